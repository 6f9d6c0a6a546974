// A click made a moment after the window took the keyboard focus, on a real X display with the
// pointer's and the focus's events made by the X server's test input (xdotool). A program on a
// busy machine reads its events late, and then reads the focus and the press in one go: the press
// must reach it all the same, as it reaches a program that read the focus at once.
#include "platform/Window.h"

#include "support/ShellQuote.h"
#include "support/VirtualDisplay.h"
#include "tests/platform/ScopedEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
using Platform::WindowEventKind;

const char* const kTitle = "Plox click after focus";

class ClickAfterFocusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no xdotool to send the pointer's X events with";
        if (!mDisplay.IsRunning())
            GTEST_SKIP() << "no X virtual framebuffer (Xvfb) to run a display on";
    }

    bool XInput(const std::string& arguments) const { return mDisplay.Run("xdotool " + arguments) == 0; }

    // Pumps 1 ms apart until an event of `kind` has come since the last Forget (within a bound
    // far beyond any machine's delay); `retry` runs every 200 ms meanwhile.
    bool PumpUntil(WindowEventKind kind, const std::function<void()>& retry = nullptr)
    {
        const auto seen = [&] { return std::find(mSeen.begin(), mSeen.end(), kind) != mSeen.end(); };
        const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
        Clock::time_point nextRetry = Clock::now() + std::chrono::milliseconds(200);
        bool found = seen();
        while (!found && Clock::now() < end)
        {
            mWindow.PumpEvents([&](const Platform::WindowEvent& e) { mSeen.push_back(e.kind); });
            found = seen();
            if (!found && retry && Clock::now() >= nextRetry)
            {
                retry();
                nextRetry = Clock::now() + std::chrono::milliseconds(200);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return found;
    }
    void Forget() { mSeen.clear(); }

    PloxTest::VirtualDisplay mDisplay{800, 600};
    const ScopedEnv mDriver{"SDL_VIDEODRIVER", std::nullopt};
    const ScopedEnv mX11{"DISPLAY", mDisplay.Name()};
    const ScopedEnv mWayland{"WAYLAND_DISPLAY", std::nullopt};
    Platform::Window mWindow;
    std::vector<WindowEventKind> mSeen;
};

// The window loses the focus to the desktop; then it takes the focus and is clicked 50 ms later
// while the program reads nothing (busy elsewhere), so the program reads both at once. Each of
// three rounds must bring the press (the toolkit dropped a press read within a few milliseconds
// of the focus, taking it for the click that gave the focus, however long before it was made).
TEST_F(ClickAfterFocusTest, APressReadTogetherWithTheFocusBeforeItArrives)
{
    Platform::WindowConfig config;
    config.title = kTitle;
    config.clientWidth = 200;
    config.clientHeight = 150;
    config.preferredPosition = Platform::Point{20, 20};
    ASSERT_TRUE(mWindow.Create(config)) << mWindow.LastError();
    const Platform::Point origin = mWindow.ClientOrigin();
    const Platform::Point inside{origin.x + 60, origin.y + 40};
    int nudge = 0;
    ASSERT_TRUE(PumpUntil(WindowEventKind::MouseMove,
                          [&]
                          {
                              XInput("mousemove " + std::to_string(inside.x + (++nudge % 2)) + " " +
                                     std::to_string(inside.y));
                          }))
        << "the pointer never came over the window";
    const std::string focusAndClick = "search --name " + PloxTest::ShellQuote(std::string("^") + kTitle + "$") +
                                      " windowfocus sleep 0.05 click 1";
    for (int round = 1; round <= 3; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        // The desktop (the root window) takes the focus.
        Forget();
        ASSERT_TRUE(XInput("search --maxdepth 0 '' windowfocus 2>/dev/null"));
        ASSERT_TRUE(PumpUntil(WindowEventKind::FocusLost)) << "the window did not lose the focus";
        Forget();
        ASSERT_TRUE(XInput(focusAndClick));
        EXPECT_TRUE(PumpUntil(WindowEventKind::MouseDown)) << "the press made 50 ms after the focus came was lost";
        // The release, and what else the click brought, before the next round.
        PumpUntil(WindowEventKind::MouseUp);
    }
    mWindow.Destroy();
}

} // namespace
