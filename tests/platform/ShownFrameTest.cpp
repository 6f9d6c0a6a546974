// What a presented frame looks like on a real X display (a private X virtual framebuffer, where
// it is installed): read back from the X server, not from the renderer.
#include "platform/Display2D.h"
#include "platform/Window.h"
#include "platform/WindowNative.h"

#include "support/VirtualDisplay.h"
#include "tests/platform/ScopedEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Platform::PixelLayout;
using Platform::WindowMode;

struct ShownCase
{
    const char* name;
    int screenWidth;
    int screenHeight;
    // The screen modes the window is made in one after the other; the frame is checked in each.
    std::vector<WindowMode> modes;
    PixelLayout layout;
};

std::string Name(WindowMode mode)
{
    return mode == WindowMode::Windowed ? "windowed" : "full screen";
}

// Where the frame's middle and a point near each corner of it show on the screen.
std::vector<Platform::Rect> Probes(const Platform::Window& window, int left, int top)
{
    const int w = window.ClientWidth();
    const int h = window.ClientHeight();
    return {{left + w / 2, top + h / 2, 1, 1},
            {left + 8, top + 8, 1, 1},
            {left + w - 9, top + 8, 1, 1},
            {left + 8, top + h - 9, 1, 1},
            {left + w - 9, top + h - 9, 1, 1}};
}

// The program's own order: the window is made hidden, its renderer is made before it shows,
// and frames follow once it is shown. Each frame over the
// whole window must be what the X server shows there, in every screen mode and after a switch.
TEST(ShownFrameTest, TheXServerShowsEachPresentedFrame)
{
    const std::vector<ShownCase> cases = {
        {"full screen, unscaled", 1024, 768, {WindowMode::FullScreenDesktop}, PixelLayout::Xrgb8888},
        {"full screen, scaled", 1280, 1024, {WindowMode::FullScreenDesktop}, PixelLayout::Xrgb8888},
        {"windowed", 1280, 1024, {WindowMode::Windowed}, PixelLayout::Xrgb8888},
        {"16-bit frame, full screen", 1024, 768, {WindowMode::FullScreenDesktop}, PixelLayout::Rgb565},
        {"mode switches",
         1280,
         1024,
         {WindowMode::Windowed, WindowMode::FullScreenDesktop, WindowMode::Windowed},
         PixelLayout::Xrgb8888},
    };
    for (const ShownCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        PloxTest::VirtualDisplay display(c.screenWidth, c.screenHeight);
        if (!display.IsRunning())
            GTEST_SKIP() << "no X virtual framebuffer (Xvfb) to run a display on";
        const ScopedEnv driver("SDL_VIDEODRIVER", std::nullopt);
        const ScopedEnv x11("DISPLAY", display.Name());
        const ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);

        Platform::Window window;
        Platform::Display2D frames;
        ASSERT_TRUE(frames.Open(c.layout, 1024, 768, false));
        Platform::Surface& frame = *frames.Primary();
        // Colours each layout holds exactly: one per frame, so an old frame cannot pass.
        const std::uint32_t colours[] = {0x00FF0000, 0x0000FF00, 0x000000FF};
        int step = 0;
        for (const WindowMode mode : c.modes)
        {
            SCOPED_TRACE(Name(mode));
            Platform::WindowConfig config;
            config.title = "Plox";
            config.clientWidth = 1024;
            config.clientHeight = 768;
            config.mode = mode;
            config.startHidden = true;
            ASSERT_TRUE(window.Create(config)) << window.LastError();
            const Platform::Rect whole{0, 0, window.ClientWidth(), window.ClientHeight()};
            // The start-up asks for the renderer (what it can do) before the window shows.
            ASSERT_NE(Platform::WindowNativeAccess::Renderer(window), nullptr);
            Platform::DesktopInfo desktop;
            ASSERT_TRUE(Platform::QueryDesktop(desktop));
            window.Show();
            window.RaiseAndFocus();

            const std::uint32_t colour = colours[step++ % 3];
            frame.Fill(frame.Format().Pack(static_cast<int>(colour >> 16), static_cast<int>((colour >> 8) & 0xFF),
                                           static_cast<int>(colour & 0xFF)));
            // A present of the whole frame, then one of a changed part (as the game's loop does).
            ASSERT_TRUE(frames.PresentPrimary(window, whole)) << frames.LastError();
            window.PumpEvents(nullptr);
            ASSERT_TRUE(frames.PresentPrimary(window, whole, &whole, 1)) << frames.LastError();

            const PloxTest::VirtualDisplay::Screen screen = display.ReadScreen();
            ASSERT_EQ(screen.width, c.screenWidth);
            const Platform::Point origin = window.ClientOrigin();
            for (const Platform::Rect& probe : Probes(window, origin.x, origin.y))
            {
                ASSERT_TRUE(probe.x >= 0 && probe.y >= 0 && probe.x < screen.width && probe.y < screen.height);
                EXPECT_EQ(screen.At(probe.x, probe.y), colour) << "at " << probe.x << ", " << probe.y;
            }
        }
        window.Destroy();
    }
}

} // namespace
