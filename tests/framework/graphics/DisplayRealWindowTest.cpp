/*
 * Opens a real window on request and animates a test picture in it until the time runs out or the
 * window is closed. Environment variables choose the duration, the pixel layout and the 3-D path,
 * and all of them are read before the display is initialised. The source picture and cursor are
 * built once; each pass of the loop then pumps events, redraws the whole screen image, moves the
 * cursor and presents. Bars, ramp and box are drawn directly on the screen image, the pictures
 * through a drawing context.
 */
#include "framework/graphics/D3DTester.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/DisplayAppState.h"
#include "framework/graphics/DisplayImageHost.h"
#include "framework/graphics/Graphics.h"

#include "platform/Registry.h"

#include "platform/Window.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>
#include <vector>

namespace
{

// Runs the game's display for real: a 1024 x 768 window, a frame of colour
// bars with a framed box, and the software cursor circling over it. Runs only
// when PLOX_REAL_WINDOW_MS says how long to keep the window open;
// PLOX_PIXEL_LAYOUT=565 or 555 picks a 16-bit screen; PLOX_REAL_3D=1 stores
// "Is3D" and runs the frames on the 3-D path (after the hardware test).
TEST(DisplayRealWindowTest, ShowsTheGameDisplay)
{
    const char* ms = std::getenv("PLOX_REAL_WINDOW_MS");
    if (ms == nullptr)
    {
        GTEST_SKIP() << "set PLOX_REAL_WINDOW_MS to open a real window";
    }
    Platform::Window window;
    Platform::WindowConfig config;
    config.title = "Plox display back end";
    config.clientWidth = 1024;
    config.clientHeight = 768;
    ASSERT_TRUE(window.Create(config)) << window.LastError();

    Plox::DisplayAppState app;
    app.mWidth = 1024;
    app.mHeight = 768;
    const char* layout = std::getenv("PLOX_PIXEL_LAYOUT");
    if (layout != nullptr && std::strcmp(layout, "565") == 0)
    {
        app.mPixelLayout = Platform::PixelLayout::Rgb565;
    }
    else if (layout != nullptr && std::strcmp(layout, "555") == 0)
    {
        app.mPixelLayout = Platform::PixelLayout::Rgb555;
    }
    // Locals are destroyed in reverse order, so the images made below go before the display, and
    // the display goes before the registry, host, application state and window it was given.
    Plox::DisplayImageHost host;
    app.mImageHost = &host;
    PloxTest::TempDir dir;
    Platform::Registry registry(dir.File("registry.dat"));
    // Only the presence of the variable counts: PLOX_REAL_3D=0 also selects the 3-D path.
    const bool want3D = std::getenv("PLOX_REAL_3D") != nullptr;
    Plox::DDInterface display(&app);
    host.SetDisplay(&display);
    if (want3D)
    {
        ASSERT_TRUE(registry.WriteInt32("SOFTWARE\\Plox\\RealWindow", "Is3D", 1));
        app.mRegistry = &registry;
        app.mRegistryKey = "Plox\\RealWindow";
        app.mTest3DRequested = true;
        // Set before Init and checked again after it, so a run that falls back from 3-D stops here
        // instead of showing the 2-D path.
        display.mb3DActive = true;
    }
    ASSERT_EQ(display.Init(&window, true), 0) << display.msErrorText;
    if (want3D)
    {
        ASSERT_TRUE(display.mb3DActive) << "the 3-D test failed: " << display.GetTester()->GetFailure();
        const Platform::AdapterInfo adapter = display.GetDevice3D().Adapter();
        std::cout << "3-D path on renderer \"" << adapter.rendererName << "\" (" << adapter.description
                  << (adapter.accelerated ? ", accelerated" : ", not accelerated") << ")\n";
    }

    // A picture with a transparent corner, drawn plain, turned and added.
    std::vector<std::uint32_t> picture(96 * 64);
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 96; ++x)
        {
            const std::uint32_t alpha = (x < 12 && y < 12) ? 0 : 255;
            // The largest values are 95 * 2 + 60 = 250 for red and 63 * 3 = 189 for green, so no
            // channel spills into its neighbour.
            picture[std::size_t(y * 96 + x)] =
                alpha << 24 | std::uint32_t(x * 2 + 60) << 16 | std::uint32_t(y * 3) << 8 | 0x80u;
        }
    }
    Plox::DDImage image(&display);
    image.SetBits(picture.data(), 96, 64, true);

    // A 32 x 32 arrow-like cursor: a white triangle with a black edge.
    std::vector<std::uint32_t> arrow(32 * 32, 0);
    for (int y = 0; y < 32; ++y)
    {
        // Each row is half as wide as its depth: row 10 covers x 0 to 5, with 0 and 5 black. Row
        // 31 ends at x = 15 and is black throughout, closing the triangle.
        for (int x = 0; x <= y / 2 && x < 32; ++x)
        {
            const bool edge = x == 0 || x == y / 2 || y == 31;
            arrow[std::size_t(y * 32 + x)] = edge ? 0xFF000000u : 0xFFFFFFFFu;
        }
    }
    Plox::DDImage cursor(&display);
    cursor.SetBits(arrow.data(), 32, 32, true);
    ASSERT_TRUE(display.SetCursorImage(&cursor));

    const Plox::Color bars[8] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                                 {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
    const auto start = std::chrono::steady_clock::now();
    // Text that is not a number gives 0, so the loop never runs and the frame count check at the
    // end fails.
    const auto end = start + std::chrono::milliseconds(std::atoi(ms));
    bool closed = false;
    int frame = 0;
    while (!closed && std::chrono::steady_clock::now() < end)
    {
        window.PumpEvents(
            [&](const Platform::WindowEvent& e)
            {
                // Keeps an earlier close request when later events arrive in the same pump.
                closed = closed || e.kind == Platform::WindowEventKind::Close ||
                         e.kind == Platform::WindowEventKind::Quit;
            });
        Plox::DDImage* screen = display.GetScreenImage();
        for (int i = 0; i < 8; ++i)
        {
            screen->FillRect(Plox::TRect<float>(float(i * 128), 0, 128, 560), bars[i], Plox::kDrawModeNormal);
        }
        for (int x = 0; x < 1024; x += 4)
        {
            // The 256 strips are 4 pixels wide and run from 0 at x = 0 to 1020 * 255 / 1023 = 254
            // at the last one.
            const int v = x * 255 / 1023;
            screen->FillRect(Plox::TRect<float>(float(x), 560, 4, 208), Plox::Color(v, v, v),
                             Plox::kDrawModeNormal);
        }
        screen->FillRect(Plox::TRect<float>(312, 200, 400, 200), Plox::Color(0, 0, 0), Plox::kDrawModeNormal);
        // The frame lies on the box's own outermost pixels: 312 + 400 - 1 = 711 and 200 + 200 - 1
        // = 399.
        screen->DrawLine(312, 200, 711, 200, Plox::Color(255, 128, 0), Plox::kDrawModeNormal);
        screen->DrawLine(312, 399, 711, 399, Plox::Color(255, 128, 0), Plox::kDrawModeNormal);
        screen->DrawLine(312, 200, 312, 399, Plox::Color(255, 128, 0), Plox::kDrawModeNormal);
        screen->DrawLine(711, 200, 711, 399, Plox::Color(255, 128, 0), Plox::kDrawModeNormal);
        Plox::Graphics g(screen);
        g.PaintImage(&image, 340, 230);
        g.PaintImageTurned(&image, 480, 260, 0.3 + frame * 0.02);
        g.SetDrawMode(Plox::kDrawModeAdditive);
        g.PaintImage(&image, 600, 300);
        g.SetDrawMode(Plox::kDrawModeNormal);
        // The cursor circles around the box.
        const double t = frame * 0.05;
        // The path is an ellipse about the box's centre (512, 300), starting at (812, 300) and
        // staying inside the window. One round takes about 126 frames, as 2 * pi / 0.05 is 125.7.
        display.SetCursorPos(512 + int(300 * std::cos(t)), 300 + int(200 * std::sin(t)));
        ASSERT_TRUE(display.PresentFrame()) << display.msErrorText;
        ++frame;
        // Sleeping at least 16 ms a frame keeps the animation, which advances by frame count
        // rather than by time, at a watchable speed.
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    EXPECT_GT(frame, 0);
}

} // namespace
