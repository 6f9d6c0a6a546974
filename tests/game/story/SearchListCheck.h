#pragma once

// A search list as a player reads it: each entry's text drawn inside the HUD's search bar, the
// bar's picture where the frame shows it.
#include "game/core/HiddenObjectsList.h"

#include "tests/game/app/ScreenLayout.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Story
{
inline void ExpectSearchListInItsBar(StoryPlayer& player, const HiddenObjectsList& list)
{
    // The bar slides in with the HUD's switch; the entries are read once it is there.
    if (TMenuWidget* hud = player.Hud())
        player.PlayUntil([hud] { return !hud->IsSwitching(); }, 3.0f);
    const std::vector<Plox::DrawnPicture> pictures = ScreenLayout::DrawnPictures(player.App());
    const Plox::DrawnPicture* bar = nullptr;
    for (const Plox::DrawnPicture& picture : pictures)
        if (picture.name.find("IMAGE_GUI_BACKGROUND1") != std::string::npos)
            bar = &picture;
    ASSERT_NE(bar, nullptr) << "the search bar is not drawn";
    const Plox::TRect<float>& area = bar->destination;
    const std::vector<ScreenLayout::TextBox> texts = ScreenLayout::DrawnTexts(player.App());
    for (const HiddenObjectsList::sHiddenType& entry : list.GetEntries())
    {
        bool drawn = false;
        for (const ScreenLayout::TextBox& text : texts)
        {
            if (text.text != entry.mDisplay)
                continue;
            drawn = true;
            EXPECT_TRUE(float(text.box.mX) >= area.mX && float(text.box.mY) >= area.mY &&
                        float(text.box.mX + text.box.mWidth) <= area.mX + area.mWidth &&
                        float(text.box.mY + text.box.mHeight) <= area.mY + area.mHeight)
                << ScreenLayout::Describe(text) << " lies outside the search bar at " << area.mX << "," << area.mY
                << " " << area.mWidth << "x" << area.mHeight;
        }
        EXPECT_TRUE(drawn) << "the entry is not drawn: " << testing::PrintToString(entry.mDisplay);
    }
}
} // namespace Story
