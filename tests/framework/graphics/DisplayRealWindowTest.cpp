#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/DisplayAppState.h"
#include "framework/graphics/DisplayImageHost.h"

#include "platform/Window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace
{

// Runs the game's display for real: a 1024 x 768 window, a frame of colour
// bars with a framed box, and the software cursor circling over it. Runs only
// when PLOX_REAL_WINDOW_MS says how long to keep the window open;
// PLOX_PIXEL_LAYOUT=565 or 555 picks a 16-bit screen.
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
    Plox::DisplayImageHost host;
    app.mImageHost = &host;
    Plox::DDInterface display(&app);
    host.SetDisplay(&display);
    ASSERT_EQ(display.Init(&window, true), 0) << display.msErrorText;

    // A 32 x 32 arrow-like cursor: a white triangle with a black edge.
    std::vector<std::uint32_t> arrow(32 * 32, 0);
    for (int y = 0; y < 32; ++y)
    {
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
    const auto end = start + std::chrono::milliseconds(std::atoi(ms));
    bool closed = false;
    int frame = 0;
    while (!closed && std::chrono::steady_clock::now() < end)
    {
        window.PumpEvents(
            [&](const Platform::WindowEvent& e)
            {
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
            const int v = x * 255 / 1023;
            screen->FillRect(Plox::TRect<float>(float(x), 560, 4, 208), Plox::Color(v, v, v),
                             Plox::kDrawModeNormal);
        }
        screen->FillRect(Plox::TRect<float>(312, 200, 400, 200), Plox::Color(0, 0, 0), Plox::kDrawModeNormal);
        screen->DrawLine(312, 200, 711, 200, Plox::Color(255, 128, 0), Plox::kDrawModeNormal);
        screen->DrawLine(312, 399, 711, 399, Plox::Color(255, 128, 0), Plox::kDrawModeNormal);
        screen->DrawLine(312, 200, 312, 399, Plox::Color(255, 128, 0), Plox::kDrawModeNormal);
        screen->DrawLine(711, 200, 711, 399, Plox::Color(255, 128, 0), Plox::kDrawModeNormal);
        // The cursor circles around the box.
        const double t = frame * 0.05;
        display.SetCursorPos(512 + int(300 * std::cos(t)), 300 + int(200 * std::sin(t)));
        ASSERT_TRUE(display.PresentFrame()) << display.msErrorText;
        ++frame;
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    EXPECT_GT(frame, 0);
}

} // namespace
