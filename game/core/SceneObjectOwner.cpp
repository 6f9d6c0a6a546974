#include "game/core/SceneObjectOwner.h"

#include "game/core/GamesBase.h"
#include "game/core/Hint.h"

void SceneObjectOwner::ShowObjectTimedMessage(const std::wstring& text, float fade)
{
    GetObjectScreen().ShowTimedMessage(text, fade);
}

void SceneObjectOwner::ShowObjectMessage(const std::wstring& text, float seconds, float fade)
{
    GetObjectScreen().ShowMessage(text, static_cast<int>(seconds), fade);
}

Hint* SceneObjectOwner::GetObjectCursorHint()
{
    return GetObjectScreen().GetCursorObject().get();
}

Hint* SceneObjectOwner::ShowObjectCursorText(const std::wstring& text, int seconds)
{
    const boost::shared_ptr<Hint> hint = GetObjectScreen().GetCursorObject();
    if (!hint)
        return nullptr;
    hint->SetText(text);
    hint->Show(seconds);
    return hint.get();
}

void SceneObjectOwner::HideObjectCursorHint()
{
    if (const boost::shared_ptr<Hint> hint = GetObjectScreen().GetCursorObject())
        hint->Hide(false);
}

SceneObjectOwner* GetCurrentObjectOwner()
{
    return dynamic_cast<SceneObjectOwner*>(GamesBase::GetCurrent());
}
