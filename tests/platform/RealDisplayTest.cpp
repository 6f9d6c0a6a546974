// The window on a real X display (a private X virtual framebuffer, where it is installed).
#include "platform/Window.h"

#include "support/VirtualDisplay.h"
#include "tests/platform/ScopedEnv.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// An X server whose last client leaves resets itself and refuses the connections made while it
// does. On a display where the program is the only client (no window manager, no other program),
// the window of each screen mode opens, on that display: the program never lets go of it.
TEST(RealDisplayTest, TheWindowOfEachScreenModeOpensOnADisplayWithNoOtherClient)
{
    PloxTest::VirtualDisplay display(1280, 1024);
    if (!display.IsRunning())
        GTEST_SKIP() << "no X virtual framebuffer (Xvfb) to run a display on";
    const ScopedEnv driver("SDL_VIDEODRIVER", std::nullopt);
    const ScopedEnv x11("DISPLAY", display.Name());
    const ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);

    // Reading the desktop before the window opens is the program's own start.
    Platform::DesktopInfo desktop;
    ASSERT_TRUE(Platform::QueryDesktop(desktop));
    EXPECT_EQ(desktop.bounds.width, 1280);
    Platform::Window window;
    for (int change = 0; change < 16; ++change)
    {
        Platform::WindowConfig config;
        config.title = "Plox";
        config.clientWidth = 1024;
        config.clientHeight = 768;
        config.mode = change % 2 == 0 ? Platform::WindowMode::Windowed : Platform::WindowMode::FullScreenDesktop;
        ASSERT_TRUE(window.Create(config)) << "change " << change << ": " << window.LastError();
        window.PumpEvents(nullptr);
        // The desktop of the display itself, not of a driver that draws into memory.
        ASSERT_TRUE(Platform::QueryDesktop(desktop));
        EXPECT_EQ(desktop.bounds.width, 1280) << "change " << change;
    }
    window.Destroy();
}

} // namespace
