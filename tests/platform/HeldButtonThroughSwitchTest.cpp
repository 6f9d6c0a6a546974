// A mouse button held while the window is replaced (a switch of the screen mode) on a real X
// display, with the pointer's events made by the X server's test input (xdotool): the release made
// after the switch goes to the old window, which holds the pointer since the press; it reaches the
// program as the new window's, and the next click on the new window counts. A window destroyed at
// once after the switch loses that release, and the toolkit then drops the next press as no change.
#include "platform/Window.h"

#include "support/VirtualDisplay.h"
#include "tests/platform/ScopedEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace
{

using Clock = std::chrono::steady_clock;
using Platform::WindowEventKind;

class HeldButtonThroughSwitchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no xdotool to send the pointer's X events with";
        if (!mDisplay.IsRunning())
            GTEST_SKIP() << "no X virtual framebuffer (Xvfb) to run a display on";
    }

    bool Pointer(const std::string& arguments) const { return mDisplay.Run("xdotool " + arguments) == 0; }
    bool MoveTo(Platform::Point point) const
    {
        return Pointer("mousemove " + std::to_string(point.x) + " " + std::to_string(point.y));
    }

    // Pumps 1 ms apart until an event of `kind` comes (within a bound far beyond any machine's
    // delay); `retry` runs every 200 ms meanwhile (an event sent before the window was shown).
    bool PumpUntil(WindowEventKind kind, const std::function<void()>& retry = nullptr)
    {
        bool seen = false;
        const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
        Clock::time_point nextRetry = Clock::now() + std::chrono::milliseconds(200);
        while (!seen && Clock::now() < end)
        {
            mWindow.PumpEvents([&](const Platform::WindowEvent& e) { seen = seen || e.kind == kind; });
            if (!seen && retry && Clock::now() >= nextRetry)
            {
                retry();
                nextRetry = Clock::now() + std::chrono::milliseconds(200);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return seen;
    }

    static Platform::WindowConfig Config(int x, int y)
    {
        Platform::WindowConfig config;
        config.title = "Plox held button";
        config.clientWidth = 200;
        config.clientHeight = 150;
        config.preferredPosition = Platform::Point{x, y};
        return config;
    }

    PloxTest::VirtualDisplay mDisplay{800, 600};
    const ScopedEnv mDriver{"SDL_VIDEODRIVER", std::nullopt};
    const ScopedEnv mX11{"DISPLAY", mDisplay.Name()};
    const ScopedEnv mWayland{"WAYLAND_DISPLAY", std::nullopt};
    Platform::Window mWindow;
};

TEST_F(HeldButtonThroughSwitchTest, AReleaseAfterTheSwitchArrivesAndTheNextClickCounts)
{
    ASSERT_TRUE(mWindow.Create(Config(20, 20))) << mWindow.LastError();
    const Platform::Point oldOrigin = mWindow.ClientOrigin();
    const Platform::Point inOld{oldOrigin.x + 60, oldOrigin.y + 40};
    // The pointer goes over the window once it is shown (moved back and forth until it is).
    int nudge = 0;
    ASSERT_TRUE(PumpUntil(WindowEventKind::MouseMove,
                          [&] { MoveTo(Platform::Point{inOld.x + (++nudge % 2), inOld.y}); }))
        << "the pointer never came over the window";
    ASSERT_TRUE(Pointer("mousedown 1"));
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

    ASSERT_TRUE(Pointer("mouseup 1"));
    EXPECT_TRUE(PumpUntil(WindowEventKind::MouseUp)) << "the release made after the switch was lost";

    const Platform::Point inNew{newOrigin.x + 60, newOrigin.y + 40};
    ASSERT_TRUE(MoveTo(inNew));
    ASSERT_TRUE(Pointer("click 1"));
    EXPECT_TRUE(PumpUntil(WindowEventKind::MouseDown)) << "the first click after the switch did nothing";
    mWindow.Destroy();
}

} // namespace
