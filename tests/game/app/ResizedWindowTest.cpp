// A window the desktop resizes (a tiling desktop, a frame edge dragged): the picture is scaled
// into it with its shape kept, bars where the shapes differ (full screen: over the whole window),
// and a click lands where the picture shows the game; the game's own cursor is drawn where the
// pointer is. Headless, on a desktop of 2000 x 1600, driven through the window's events.
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/Checkbox.h"
#include "game/screens/SettingsDialog.h"

#include "platform/Display2D.h"

#include "tests/game/app/PlayerTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

class ResizedWindowTest : public GameAppTest::PlayerOnDesktop<2000, 1600>
{
protected:
    struct Case
    {
        int width;
        int height;
        Plox::TRect<int> picture; // where the 1024 x 768 picture is shown in the window
    };

    // The window takes each size in turn: the picture is shown at its place, the game's cursor
    // is drawn where the pointer is, and clicks on the drawn Options and on the drawn exit of the
    // options reach them.
    void ExpectThePictureToFollowTheWindow(const std::vector<Case>& cases)
    {
        // A window draws the cursor into the picture before it is scaled, full screen into the
        // screen's buffer of the window's size.
        const bool fullScreen = app->GetMainWindow()->Mode() == Platform::WindowMode::FullScreenDesktop;
        const auto& dialog = Menu()->GetSettingsDialog();
        Plox::DDInterface* display = app->GetDDInterface();
        display->GetDisplay2D().SetKeepPresentedFrame(true);
        const auto optionsClip = Menu()->GetMenuScene()->GetClipAs("_root.Menu.button2");
        ASSERT_TRUE(optionsClip);
        const Plox::PloxVector2 options = optionsClip->GetTransform()->GetAbsolutePosition();
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
            app->GetMainWindow()->ResizeClient(c.width, c.height);
            Play(0.2f);
            ASSERT_EQ(app->GetMainWindow()->ClientWidth(), c.width);
            ASSERT_EQ(app->GetMainWindow()->ClientHeight(), c.height);
            const auto drawnAt = [&c](float gameX, float gameY)
            {
                return Platform::Point{c.picture.mX + int(gameX * float(c.picture.mWidth) / 1024.0f),
                                       c.picture.mY + int(gameY * float(c.picture.mHeight) / 768.0f)};
            };

            // The picture fills its place; the rest of the window is black.
            const Platform::PresentedFrame& frame = display->GetDisplay2D().LastPresentedFrame();
            ASSERT_EQ(frame.width, c.width);
            ASSERT_EQ(frame.height, c.height);
            const Platform::Point middle = drawnAt(512.0f, 384.0f);
            EXPECT_NE(frame.At(middle.x, middle.y), 0u) << "no picture in the middle";
            if (c.picture.mX > 0)
            {
                EXPECT_EQ(frame.At(c.picture.mX / 2, c.height / 2), 0u) << "no bar on the left";
            }
            if (c.picture.mY > 0)
            {
                EXPECT_EQ(frame.At(c.width / 2, c.picture.mY / 2), 0u) << "no bar at the top";
            }

            // The pointer over the drawn Options button: the game's cursor is drawn there.
            const Platform::Point overOptions = drawnAt(options.x, options.y);
            MoveInWindow(overOptions.x, overOptions.y);
            Play(0.1f);
            EXPECT_NEAR(display->miCursorDrawnX, fullScreen ? overOptions.x : options.x, 2.0);
            EXPECT_NEAR(display->miCursorDrawnY, fullScreen ? overOptions.y : options.y, 2.0);

            // A click there opens the options, a click on their drawn exit closes them.
            ClickInWindow(overOptions.x, overOptions.y);
            Play(0.5f);
            ASSERT_TRUE(dialog->IsActive()) << "a click on the drawn Options missed";
            const Plox::PloxVector2 exit = MiddleOf(*dialog->GetExitButton());
            const Platform::Point overExit = drawnAt(exit.x, exit.y);
            ClickInWindow(overExit.x, overExit.y);
            Play(0.5f);
            ASSERT_FALSE(dialog->IsActive()) << "a click on the drawn exit missed";
        }
    }
};

TEST_F(ResizedWindowTest, ClicksAndTheCursorFollowThePictureAtEveryWindowSize)
{
    StartToMenu();
    CreateFirstPlayer("Ann");
    // The player turns full screen off in the options and closes them.
    ClickMenuButton("_root.Menu.button2");
    Play(0.5f);
    const auto& dialog = Menu()->GetSettingsDialog();
    ASSERT_TRUE(dialog->IsActive()) << "the options button did nothing";
    ClickWidget(*dialog->GetFullscreenBox());
    Play(0.5f);
    ASSERT_EQ(app->GetMainWindow()->Mode(), Platform::WindowMode::Windowed);
    ClickWidget(*dialog->GetExitButton());
    Play(0.5f);
    ASSERT_FALSE(dialog->IsActive()) << "the options did not close";

    ExpectThePictureToFollowTheWindow({
        {800, 600, {0, 0, 800, 600}},
        {1600, 1200, {0, 0, 1600, 1200}},
        {1000, 600, {100, 0, 800, 600}},
        {1024, 900, {0, 66, 1024, 768}},
    });
}

// Full screen, the window given another size than the desktop's from outside (a window manager,
// the X server): full screen scales the picture to the whole window, and the pointer, the cursor
// and the clicks follow that size (they stayed mapped for the desktop's size).
TEST_F(ResizedWindowTest, AFullScreenWindowResizedFromOutsideKeepsClicksAndTheCursorOnThePicture)
{
    StartToMenu();
    CreateFirstPlayer("Ann");
    ASSERT_EQ(app->GetMainWindow()->Mode(), Platform::WindowMode::FullScreenDesktop);
    ExpectThePictureToFollowTheWindow({
        {800, 600, {0, 0, 800, 600}},
        {1280, 960, {0, 0, 1280, 960}},
        {2000, 1600, {0, 0, 2000, 1600}},
    });
}

} // namespace
