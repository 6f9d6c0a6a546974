#pragma once

// The pictures of a location's scene that a player takes for things and that answer a click with
// no words: each drawn copy of each picture is clicked on its middle through the widget manager,
// as a player clicks it, and the words of a message drawn in the location's message box are waited
// for (a bounded number of updates). Tests of each location run it over the pictures its scenes
// draw as things.

#include "framework/app/PloxAppBase.h"
#include "framework/base/PloxVector.h"
#include "framework/graphics/TRect.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/GamesBase.h"
#include "game/core/Hint.h"

#include "tests/game/app/ScreenLayout.h"
#include "tests/game/locations/DrawnItems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace GameAppTest
{

// The texts drawn wholly inside the location's message box (GamesBase::GetHintRect, laid out
// again by every paint of a message, so as the last paint drew it): where a player reads the
// message. The same words elsewhere (a hover text at the pointer, a label) are not its lines.
inline std::vector<ScreenLayout::TextBox> TextsInMessageBox(const std::vector<ScreenLayout::TextBox>& texts,
                                                            const Plox::TRect<float>& box)
{
    // A line lands on whole pixels, the box on fractions of one.
    constexpr float kSlack = 1.0f;
    std::vector<ScreenLayout::TextBox> inside;
    for (const ScreenLayout::TextBox& text : texts)
        if (float(text.box.mX) >= box.mX - kSlack && float(text.box.mY) >= box.mY - kSlack &&
            float(text.box.mX + text.box.mWidth) <= box.mX + box.mWidth + kSlack &&
            float(text.box.mY + text.box.mHeight) <= box.mY + box.mHeight + kSlack)
            inside.push_back(text);
    return inside;
}

// Whether a thing a player can click lies at the point: one of the areas the hit test reaches
// (ScreenLayout::ClickableAreas). A widget over the whole screen (the screen itself, a blocker)
// takes every click and stands for no thing, so it is none of them.
inline bool AThingTakesAClickAt(const Plox::WidgetManager& manager, int x, int y)
{
    const std::vector<ScreenLayout::ClickArea> areas = ScreenLayout::ClickableAreas(manager);
    return std::any_of(areas.begin(), areas.end(),
                       [x, y](const ScreenLayout::ClickArea& area)
                       {
                           return x >= area.rect.mX && y >= area.rect.mY && x < area.rect.mX + area.rect.mWidth &&
                                  y < area.rect.mY + area.rect.mHeight;
                       });
}

// The words a click on the point brings to the screen: the location's message, once its own lines
// are drawn in its message box (ScreenLayout::LinesDrawn over TextsInMessageBox); empty when none
// comes within `bound` updates. `update` runs one update of the application. What the screen shows
// before the click goes first: a screen that takes no click within a minute, or a message that is
// still up `bound` updates after it was put away, fails the test (a click then would be a click on
// it, and its words no answer). A point where no widget takes the click (the hit test finds none)
// fails too: an empty answer means that something took the click and said nothing.
template <class Update>
std::wstring WordsOfAClickAt(Plox::PloxAppBase& app, GamesBase& location, const Plox::PloxVector2& at,
                             const Update& update, int bound = 50)
{
    const int x = int(at.x);
    const int y = int(at.y);
    const std::string where = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    // Whatever covers the screen whole (a fade, a pointing at something, a blocker while a found
    // trace is told) goes by itself: waited for, within a minute of the game's time.
    location.ClearMessageState();
    Plox::WidgetManager* manager = app.GetWidgetManager();
    for (int i = 0; i < 6000 && ScreenLayout::ClickableAreas(*manager).empty(); ++i)
        update();
    if (ScreenLayout::ClickableAreas(*manager).empty())
    {
        ADD_FAILURE() << "the screen took no click within a minute, so none is made at " << where;
        return {};
    }
    // The message put away fades out while still drawn: its words are not the click's.
    for (int i = 0; i < bound && location.IsMessageShowing(); ++i)
        update();
    if (location.IsMessageShowing())
    {
        ADD_FAILURE() << "the message "
                      << testing::PrintToString(location.GetMessageHint() ? location.GetMessageHint()->GetText()
                                                                          : std::wstring())
                      << " is still up " << bound << " updates after it was put away, so no click is made at "
                      << where;
        return {};
    }
    if (!AThingTakesAClickAt(*manager, x, y))
    {
        ADD_FAILURE() << "no widget takes the click at " << where
                      << ": nothing a player can click lies there, so its silence says nothing";
        return {};
    }
    manager->DispatchMouseMotion(x, y);
    manager->DispatchMouseDown(x, y, 1);
    manager->DispatchMouseUp(x, y, 1);
    for (int i = 0; i < bound; ++i)
    {
        update();
        if (!location.IsMessageShowing())
            continue;
        const std::wstring words = location.GetMessageHint()->GetText();
        // The paint that logs the texts lays the message box out as it draws it.
        const std::vector<ScreenLayout::TextBox> texts = ScreenLayout::DrawnTexts(app);
        if (ScreenLayout::LinesDrawn(TextsInMessageBox(texts, location.GetHintRect()), words))
            return words;
    }
    return {};
}

// One line for each drawn copy of the pictures (by id) that a click on its middle leaves without
// words, and one for each picture not drawn at all.
template <class Update>
std::vector<std::string> WordlessPictures(Plox::PloxAppBase& app, GamesBase& location,
                                          const std::vector<std::string>& ids, const Update& update)
{
    std::vector<std::string> wordless;
    for (const std::string& id : ids)
    {
        const std::vector<Plox::PloxVector2> middles = DrawnMiddlesOf(app, id);
        if (middles.empty())
            wordless.push_back(id + " is not drawn");
        for (const Plox::PloxVector2& middle : middles)
            if (WordsOfAClickAt(app, location, middle, update).empty())
                wordless.push_back(id + " at (" + std::to_string(int(middle.x)) + ", " +
                                   std::to_string(int(middle.y)) + ") says nothing when clicked");
        location.ClearMessageState();
    }
    return wordless;
}

} // namespace GameAppTest
