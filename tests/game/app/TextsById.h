#pragma once

// The words a player reads for a text id, found as the game finds them, so a test names a shown
// text by its id and compares words: never the id itself, which the game must not show.

#include "framework/app/PloxAppBase.h"
#include "framework/base/StringHelpers.h"
#include "framework/scene/Scene.h"
#include "game/core/GamesBase.h"
#include "game/core/TakeUseGamesBase.h"

#include <gtest/gtest.h>

#include <string>

namespace GameAppTest
{

// The scene's text of the id into `text`: a variable's words, or of a description record the
// text of its field (the click text "Hint" or the hover text "Context"); false when the scene has
// no variable of that name.
inline bool SceneTextOfId(const Scene* scene, const std::string& id, std::wstring& text,
                          const char* recordField = "Hint")
{
    if (scene == nullptr)
        return false;
    const auto found = scene->GetVariables().find(id);
    if (found == scene->GetVariables().end())
        return false;
    if (found->second.members)
        found->second.GetSubWideString(recordField, text, std::wstring());
    else
        text = found->second.value;
    return true;
}

// A scene text of the screen (SceneTextOfId in the sub-scene it shows, its scene or another of its
// sub-scenes, in that order), else the string tables' text of the id. An id with neither fails
// the test, named, and comes back as a text no screen shows. The words come as a message shows them:
// a line break where the text writes "\n".
inline std::wstring TextOfId(const Plox::PloxAppBase& app, const GamesBase* screen, const std::string& id,
                             const char* recordField = "Hint")
{
    std::wstring text;
    const auto inScene = [&id, &text, recordField](const Scene* scene)
    { return SceneTextOfId(scene, id, text, recordField); };
    const auto shown = [&text]
    {
        Plox::UnescapeNewlines(text);
        return text;
    };
    const auto* location = dynamic_cast<const TakeUseGamesBase*>(screen);
    if (location != nullptr && location->GetActiveSubGame() != nullptr &&
        inScene(location->GetActiveSubGame()->mScene.get()))
        return shown();
    if (screen != nullptr && inScene(screen->GetScene()))
        return shown();
    if (location != nullptr)
        for (int index = 0; index < TakeUseGamesBase::kMaxSubGames; ++index)
            if (const TakeUseGamesBase::sSubGame* subGame = location->GetSubGame(index);
                subGame != nullptr && inScene(subGame->mScene.get()))
                return shown();
    // No text of the tables is this one character.
    static const std::wstring kMissing = L"\x1";
    text = app.LookupTextOr(id, kMissing);
    if (text != kMissing)
        return shown();
    ADD_FAILURE() << "no text has the id " << id;
    return L"(no text " + std::wstring(id.begin(), id.end()) + L")";
}

} // namespace GameAppTest
