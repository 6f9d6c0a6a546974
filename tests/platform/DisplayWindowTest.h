#pragma once

// A fixture for window tests on a real X display: the toolkit's X11 driver on a private display,
// the pointer's and the focus's events made by the X server's test input (xdotool), and the
// window's events pumped as a program pumps them.
#include "platform/Window.h"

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

class DisplayWindowTest : public ::testing::Test
{
protected:
    using Clock = std::chrono::steady_clock;

    void SetUp() override
    {
        if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no xdotool to send the pointer's X events with";
        if (!mDisplay.IsRunning())
            GTEST_SKIP() << "no X virtual framebuffer (Xvfb) to run a display on";
    }

    bool XInput(const std::string& arguments) const { return mDisplay.Run("xdotool " + arguments) == 0; }
    bool MoveTo(Platform::Point point) const
    {
        return XInput("mousemove " + std::to_string(point.x) + " " + std::to_string(point.y));
    }

    // Pumps 1 ms apart until an event of `kind` has come since the last Forget (within a bound
    // far beyond any machine's delay); `retry` runs every 200 ms meanwhile (an event sent before
    // the window was shown).
    bool PumpUntil(Platform::WindowEventKind kind, const std::function<void()>& retry = nullptr)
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
    // The events pumped so far count no more.
    void Forget() { mSeen.clear(); }

    // Moves the pointer over `inside` (a point of the window) once the window is shown: moved
    // back and forth by a pixel until the window hears it.
    bool PointerComesOver(Platform::Point inside)
    {
        int nudge = 0;
        return PumpUntil(Platform::WindowEventKind::MouseMove,
                         [&] { MoveTo(Platform::Point{inside.x + (++nudge % 2), inside.y}); });
    }

    PloxTest::VirtualDisplay mDisplay{800, 600};
    const ScopedEnv mDriver{"SDL_VIDEODRIVER", std::nullopt};
    const ScopedEnv mX11{"DISPLAY", mDisplay.Name()};
    const ScopedEnv mWayland{"WAYLAND_DISPLAY", std::nullopt};
    Platform::Window mWindow;
    std::vector<Platform::WindowEventKind> mSeen;
};
