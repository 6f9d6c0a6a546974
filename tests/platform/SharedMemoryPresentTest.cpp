// Presents into the window's pixels reach the X server through the display's own shared image
// (no round trip per present) where the window lives on a local X server, and through the
// toolkit's update elsewhere: either way the server must show exactly the frame presented.
#include "platform/Display2D.h"
#include "platform/Window.h"

#include "support/VirtualDisplay.h"
#include "tests/platform/ScopedEnv.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Changed parts presented one after the other over a whole frame, through the shared image and
// through the toolkit's update: after each, the X server shows each part's colour inside it and
// the frame before it everywhere else (an old part never comes back, a new one never misses).
TEST(SharedMemoryPresentTest, TheXServerShowsEachChangedPartAndNothingElse)
{
    PloxTest::VirtualDisplay display(640, 480);
    if (!display.IsRunning())
        GTEST_SKIP() << "no X virtual framebuffer (Xvfb) to run a display on";
    const ScopedEnv driver("SDL_VIDEODRIVER", std::nullopt);
    const ScopedEnv x11("DISPLAY", display.Name());
    const ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);

    struct Step
    {
        Platform::Rect part;
        std::uint32_t colour;
    };
    const std::vector<Step> steps = {{{10, 10, 40, 30}, 0x00FF0000},     // a part inside
                                     {{30, 20, 50, 50}, 0x0000FF00},     // overlapping the last
                                     {{0, 0, 320, 1}, 0x000000FF},       // a row along the top edge
                                     {{319, 100, 1, 140}, 0x00FFFF00},   // a column along the right edge
                                     {{200, 200, 120, 40}, 0x00FF00FF}}; // the bottom right corner
    for (const bool shared : {true, false})
    {
        SCOPED_TRACE(shared ? "through the shared image" : "through the toolkit's update");
        Platform::Window window;
        Platform::WindowConfig config;
        config.title = "Plox";
        config.clientWidth = 320;
        config.clientHeight = 240;
        ASSERT_TRUE(window.Create(config)) << window.LastError();
        window.Show();
        window.PumpEvents(nullptr);
        Platform::Display2D frames;
        frames.SetUseSharedMemory(shared);
        ASSERT_TRUE(frames.Open(Platform::PixelLayout::Xrgb8888, 320, 240, false));
        Platform::Surface& frame = *frames.Primary();
        frame.Fill(0x00404040);
        const Platform::Rect whole{0, 0, 320, 240};
        ASSERT_TRUE(frames.PresentPrimary(window, whole)) << frames.LastError();
        EXPECT_EQ(frames.LastPresentShared(), shared);
        std::vector<std::uint32_t> expected(320 * 240, 0x00404040);
        for (const Step& step : steps)
        {
            frame.Fill(step.part, step.colour);
            for (int y = step.part.y; y < step.part.Bottom(); ++y)
                for (int x = step.part.x; x < step.part.Right(); ++x)
                    expected[static_cast<std::size_t>(y) * 320 + static_cast<std::size_t>(x)] = step.colour;
            ASSERT_TRUE(frames.PresentPrimary(window, whole, &step.part, 1)) << frames.LastError();
            EXPECT_EQ(frames.LastPresentShared(), shared);
            const PloxTest::VirtualDisplay::Screen screen = display.ReadScreen();
            const Platform::Point origin = window.ClientOrigin();
            ASSERT_TRUE(origin.x >= 0 && origin.y >= 0 && origin.x + 320 <= screen.width &&
                        origin.y + 240 <= screen.height);
            int wrong = 0;
            for (int y = 0; y < 240; ++y)
                for (int x = 0; x < 320; ++x)
                    wrong += screen.At(origin.x + x, origin.y + y) !=
                             expected[static_cast<std::size_t>(y) * 320 + static_cast<std::size_t>(x)];
            EXPECT_EQ(wrong, 0) << "after the part at " << step.part.x << ", " << step.part.y;
        }
        window.Destroy();
    }
}

// The way each present takes (the shared image or the toolkit's update) changes between presents,
// as it does when the shared image cannot be made for a new window: the present that takes the
// other way must still leave the whole frame there. After each present the X server shows the
// frame, and so does the frame kept for tests; after the window lost its picture (unmapped and
// mapped again), showing it again without a present brings back the last frame whole.
TEST(SharedMemoryPresentTest, EitherWayAfterTheOtherShowsTheWholeFrameAndShowsItAgain)
{
    PloxTest::VirtualDisplay display(640, 480);
    if (!display.IsRunning())
        GTEST_SKIP() << "no X virtual framebuffer (Xvfb) to run a display on";
    const ScopedEnv driver("SDL_VIDEODRIVER", std::nullopt);
    const ScopedEnv x11("DISPLAY", display.Name());
    const ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);

    struct Case
    {
        const char* name;
        std::vector<bool> shared; // the way of each present after the first, whole one
    };
    const std::vector<Case> cases = {
        {"the shared image, then the toolkit's update", {true, true, false, false}},
        {"the toolkit's update, then the shared image", {false, false, true, true}},
        {"back and forth", {true, false, true, false, true}},
    };
    const Platform::Rect parts[] = {{10, 10, 40, 30}, {200, 100, 60, 60}, {0, 230, 320, 10}, {150, 0, 20, 240},
                                    {60, 60, 100, 100}};
    const std::uint32_t colours[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFF00, 0x00FF00FF};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Platform::Window window;
        Platform::WindowConfig config;
        config.title = "Plox";
        config.clientWidth = 320;
        config.clientHeight = 240;
        ASSERT_TRUE(window.Create(config)) << window.LastError();
        window.Show();
        window.PumpEvents(nullptr);
        Platform::Display2D frames;
        frames.SetKeepPresentedFrame(true);
        ASSERT_TRUE(frames.Open(Platform::PixelLayout::Xrgb8888, 320, 240, false));
        Platform::Surface& frame = *frames.Primary();
        std::vector<std::uint32_t> expected(320 * 240, 0x00404040);
        const auto wrongOnScreen = [&]
        {
            const PloxTest::VirtualDisplay::Screen screen = display.ReadScreen();
            const Platform::Point origin = window.ClientOrigin();
            if (origin.x < 0 || origin.y < 0 || origin.x + 320 > screen.width || origin.y + 240 > screen.height)
                return -1;
            int wrong = 0;
            for (int y = 0; y < 240; ++y)
                for (int x = 0; x < 320; ++x)
                    wrong += screen.At(origin.x + x, origin.y + y) !=
                             expected[static_cast<std::size_t>(y) * 320 + static_cast<std::size_t>(x)];
            return wrong;
        };
        const Platform::Rect whole{0, 0, 320, 240};
        frame.Fill(0x00404040);
        frames.SetUseSharedMemory(c.shared.front());
        ASSERT_TRUE(frames.PresentPrimary(window, whole)) << frames.LastError();
        for (std::size_t i = 0; i < c.shared.size(); ++i)
        {
            const Platform::Rect& part = parts[i];
            frame.Fill(part, colours[i]);
            for (int y = part.y; y < part.Bottom(); ++y)
                for (int x = part.x; x < part.Right(); ++x)
                    expected[static_cast<std::size_t>(y) * 320 + static_cast<std::size_t>(x)] = colours[i];
            frames.SetUseSharedMemory(c.shared[i]);
            ASSERT_TRUE(frames.PresentPrimary(window, whole, &part, 1)) << frames.LastError();
            EXPECT_EQ(frames.LastPresentShared(), c.shared[i]) << "present " << i;
            EXPECT_EQ(frames.LastPresentedFrame().pixels, expected) << "present " << i;
            EXPECT_EQ(wrongOnScreen(), 0) << "present " << i;
        }
        window.Hide();
        window.PumpEvents(nullptr);
        window.Show();
        window.PumpEvents(nullptr);
        ASSERT_NE(wrongOnScreen(), 0) << "the window kept its picture: nothing to show again";
        ASSERT_TRUE(frames.ShowAgain(window));
        EXPECT_EQ(wrongOnScreen(), 0) << "shown again";
        window.Destroy();
    }
}

// A display closed and opened again (a restart of the display on the same window) lets go of the
// shared image the last picture went through; the window's own pixels never got that picture.
// Showing the window again must then either show the last picture or leave it to a present.
TEST(SharedMemoryPresentTest, AWindowIsNeverShownAgainFromPixelsThatMissedTheLastPicture)
{
    PloxTest::VirtualDisplay display(640, 480);
    if (!display.IsRunning())
        GTEST_SKIP() << "no X virtual framebuffer (Xvfb) to run a display on";
    const ScopedEnv driver("SDL_VIDEODRIVER", std::nullopt);
    const ScopedEnv x11("DISPLAY", display.Name());
    const ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);

    Platform::Window window;
    Platform::WindowConfig config;
    config.title = "Plox";
    config.clientWidth = 320;
    config.clientHeight = 240;
    ASSERT_TRUE(window.Create(config)) << window.LastError();
    window.Show();
    window.PumpEvents(nullptr);
    Platform::Display2D frames;
    ASSERT_TRUE(frames.Open(Platform::PixelLayout::Xrgb8888, 320, 240, false));
    frames.Primary()->Fill(0x00336699);
    const Platform::Rect whole{0, 0, 320, 240};
    ASSERT_TRUE(frames.PresentPrimary(window, whole)) << frames.LastError();
    ASSERT_TRUE(frames.LastPresentShared());
    frames.Close();
    ASSERT_TRUE(frames.Open(Platform::PixelLayout::Xrgb8888, 320, 240, false));
    window.Hide();
    window.PumpEvents(nullptr);
    window.Show();
    window.PumpEvents(nullptr);
    if (frames.ShowAgain(window))
    {
        const PloxTest::VirtualDisplay::Screen screen = display.ReadScreen();
        const Platform::Point origin = window.ClientOrigin();
        ASSERT_TRUE(origin.x >= 0 && origin.y >= 0 && origin.x + 320 <= screen.width &&
                    origin.y + 240 <= screen.height);
        int wrong = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                wrong += screen.At(origin.x + x, origin.y + y) != 0x00336699u;
        EXPECT_EQ(wrong, 0);
    }
    window.Destroy();
}

// Without an X server behind the window (the test's dummy video driver) the present keeps the
// toolkit's update and still succeeds.
TEST(SharedMemoryPresentTest, AWindowWithoutAnXServerKeepsTheToolkitsUpdate)
{
    Platform::Window window;
    Platform::WindowConfig config;
    config.title = "Plox";
    config.clientWidth = 64;
    config.clientHeight = 48;
    ASSERT_TRUE(window.Create(config)) << window.LastError();
    Platform::Display2D frames;
    frames.SetKeepPresentedFrame(true);
    ASSERT_TRUE(frames.Open(Platform::PixelLayout::Xrgb8888, 64, 48, false));
    frames.Primary()->Fill(0x00123456);
    const Platform::Rect whole{0, 0, 64, 48};
    ASSERT_TRUE(frames.PresentPrimary(window, whole)) << frames.LastError();
    EXPECT_FALSE(frames.LastPresentShared());
    EXPECT_EQ(frames.LastPresentedFrame().At(10, 10), 0x00123456u);
}

} // namespace
