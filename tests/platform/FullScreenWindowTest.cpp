// Full screen on an X display: the full-screen state is asked of the window manager where one
// runs (the toolkit then waits up to a tenth of a second to see it answered); where none runs, or
// only the announcement of one that ended is left, nobody would answer, and the window covers the
// desktop by its own size, borderless, without asking.
#include "platform/Window.h"
#include "platform/WindowManagerPresence.h"

#include "support/VirtualDisplay.h"
#include "support/WindowManagerStandIn.h"
#include "tests/platform/ScopedEnv.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

using Announcement = PloxTest::WindowManagerStandIn::Announcement;

TEST(FullScreenWindowTest, AsksForTheFullScreenStateOnlyWhereAWindowManagerRuns)
{
    PloxTest::VirtualDisplay display(640, 480);
    if (!display.IsRunning())
        GTEST_SKIP() << "no X virtual framebuffer (Xvfb) to run a display on";
    const ScopedEnv driver("SDL_VIDEODRIVER", std::nullopt);
    const ScopedEnv x11("DISPLAY", display.Name());
    const ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);

    struct Case
    {
        const char* what;
        Announcement announcement;
        bool asked;
    };
    const Case cases[] = {{"no window manager", Announcement::Nothing, false},
                          {"a window manager", Announcement::Live, true},
                          {"the announcement of one whose window is gone", Announcement::WindowGone, false},
                          {"a check window that names nothing", Announcement::NamesNothing, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PloxTest::WindowManagerStandIn manager(display, c.announcement);
        ASSERT_TRUE(manager.IsListening());
        EXPECT_EQ(Platform::WindowManagerRuns(), c.asked);

        Platform::WindowConfig config;
        config.title = "Plox full screen";
        config.clientWidth = 320;
        config.clientHeight = 240;
        config.mode = Platform::WindowMode::FullScreenDesktop;
        Platform::Window window;
        ASSERT_TRUE(window.Create(config)) << window.LastError();
        window.PumpEvents(nullptr);
        EXPECT_EQ(manager.TakeFullScreenRequests(), c.asked ? 1 : 0);
        EXPECT_TRUE(window.IsVisible());
        EXPECT_EQ(window.Mode(), Platform::WindowMode::FullScreenDesktop);
        EXPECT_EQ(window.ClientOrigin(), (Platform::Point{0, 0}));
        EXPECT_EQ(window.ClientWidth(), 640);
        EXPECT_EQ(window.ClientHeight(), 480);
        window.Destroy();
    }
}

} // namespace
