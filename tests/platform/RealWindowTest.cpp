#include "platform/Display2D.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{

// Opens a real window for a while and presents a test picture into it, so that
// someone can look at it (or take a screenshot) on a real or virtual display.
// Runs only when PLOX_REAL_WINDOW_MS gives how long to keep the window open.
TEST(RealWindowTest, ShowsATestPicture)
{
    const char* ms = std::getenv("PLOX_REAL_WINDOW_MS");
    if (ms == nullptr)
    {
        GTEST_SKIP() << "set PLOX_REAL_WINDOW_MS to open a real window";
    }
    Platform::Window window;
    Platform::WindowConfig config;
    config.title = "Plox display check \xC5\xBC\xC3\xB3\xC5\x82w";
    config.clientWidth = 800;
    config.clientHeight = 600;
    ASSERT_TRUE(window.Create(config)) << window.LastError();

    // A 5:6:5 screen of 400 x 300: eight colour bars over a grey ramp, a white
    // frame, and a keyed "cursor" square stretched in from an off-screen surface.
    Platform::Display2D display;
    ASSERT_TRUE(display.Open(Platform::PixelLayout::Rgb565, 400, 300, true));
    display.SetKeepPresentedFrame(true);
    const Platform::PixelFormat& f = display.Format();
    Platform::Surface& back = *display.BackBuffer();
    const int bars[8][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                            {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
    for (int i = 0; i < 8; ++i)
    {
        back.Fill(Platform::Rect{i * 50, 0, 50, 200}, f.Pack(bars[i][0], bars[i][1], bars[i][2]));
    }
    for (int x = 0; x < 400; ++x)
    {
        const int v = x * 255 / 399;
        back.Fill(Platform::Rect{x, 200, 1, 100}, f.Pack(v, v, v));
    }
    const std::uint32_t white = f.Pack(255, 255, 255);
    back.Fill(Platform::Rect{0, 0, 400, 2}, white);
    back.Fill(Platform::Rect{0, 298, 400, 2}, white);
    back.Fill(Platform::Rect{0, 0, 2, 300}, white);
    back.Fill(Platform::Rect{398, 0, 2, 300}, white);

    auto cursor = display.CreateSurface(8, 8);
    const std::uint32_t key = f.Pack(255, 0, 255);
    cursor->Fill(key);
    cursor->Fill(Platform::Rect{0, 0, 6, 6}, f.Pack(255, 128, 0));
    cursor->Fill(Platform::Rect{1, 1, 4, 4}, f.Pack(0, 0, 0));
    cursor->SetSourceColorKey(key);
    back.Blit(Platform::Rect{180, 120, 32, 32}, *cursor, cursor->Bounds(), true);
    ASSERT_TRUE(display.Flip());

    // Presented with the 4:3 picture letterboxed into a 4:3 area of the 800 x 600
    // client: 40 pixels of black on the left and right.
    const Platform::Rect dest{40, 30, 720, 540};
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(ms));
    bool closed = false;
    while (!closed && std::chrono::steady_clock::now() < end)
    {
        window.PumpEvents(
            [&](const Platform::WindowEvent& e)
            {
                closed = closed || e.kind == Platform::WindowEventKind::Close ||
                         e.kind == Platform::WindowEventKind::Quit;
            });
        ASSERT_TRUE(display.PresentPrimary(window, dest)) << display.LastError();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const Platform::PresentedFrame& frame = display.LastPresentedFrame();
    EXPECT_EQ(frame.At(10, 300), 0u);                   // bar
    EXPECT_EQ(frame.At(45, 100) & 0xFFFFFF, 0xFFFFFFu); // white frame
}

} // namespace
