// A mouse button held while the window is replaced (a switch of the screen mode) on a real X
// display, with the pointer's events made by the X server's test input (xdotool): the release made
// after the switch goes to the old window, which holds the pointer since the press; it reaches the
// program as the new window's, and the next click on the new window counts. A window destroyed at
// once after the switch loses that release, and the toolkit then drops the next press as no change.
#include "platform/Window.h"

#include "tests/platform/DisplayWindowTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{

using Platform::WindowEventKind;

class HeldButtonThroughSwitchTest : public DisplayWindowTest
{
protected:
    static Platform::WindowConfig Config(int x, int y)
    {
        Platform::WindowConfig config;
        config.title = "Plox held button";
        config.clientWidth = 200;
        config.clientHeight = 150;
        config.preferredPosition = Platform::Point{x, y};
        return config;
    }
};

TEST_F(HeldButtonThroughSwitchTest, AReleaseAfterTheSwitchArrivesAndTheNextClickCounts)
{
    ASSERT_TRUE(mWindow.Create(Config(20, 20))) << mWindow.LastError();
    const Platform::Point oldOrigin = mWindow.ClientOrigin();
    const Platform::Point inOld{oldOrigin.x + 60, oldOrigin.y + 40};
    ASSERT_TRUE(PointerComesOver(inOld)) << "the pointer never came over the window";
    Forget();
    ASSERT_TRUE(XInput("mousedown 1"));
    ASSERT_TRUE(PumpUntil(WindowEventKind::MouseDown)) << "the press did not arrive";

    // The switch: a new window elsewhere, away from the pointer; the program goes on pumping.
    ASSERT_TRUE(mWindow.Create(Config(450, 350))) << mWindow.LastError();
    const Platform::Point newOrigin = mWindow.ClientOrigin();
    ASSERT_GT(newOrigin.x, inOld.x) << "the new window lies away from the pointer";
    for (int pump = 0; pump < 20; ++pump)
    {
        mWindow.PumpEvents(nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    Forget();
    ASSERT_TRUE(XInput("mouseup 1"));
    EXPECT_TRUE(PumpUntil(WindowEventKind::MouseUp)) << "the release made after the switch was lost";

    const Platform::Point inNew{newOrigin.x + 60, newOrigin.y + 40};
    ASSERT_TRUE(MoveTo(inNew));
    Forget();
    ASSERT_TRUE(XInput("click 1"));
    EXPECT_TRUE(PumpUntil(WindowEventKind::MouseDown)) << "the first click after the switch did nothing";
    mWindow.Destroy();
}

} // namespace
