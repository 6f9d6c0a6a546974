/*
 * Draws into a display's surfaces in memory, presents them in a window and reads the shown frame
 * back pixel by pixel. The parameterised tests run in three pixel layouts from a shared fixture;
 * the others cover flipping, surface lifetime, background prefaulting and a window that is
 * destroyed and made again. Tests that read a frame back call SetKeepPresentedFrame(true) before
 * they present. Pointers to surfaces are fetched after Open, because opening again replaces the
 * surfaces.
 */
#include "platform/Display2D.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

using Platform::Display2D;
using Platform::PixelFormat;
using Platform::PixelLayout;
using Platform::Rect;
using Platform::Window;

Platform::WindowConfig Config(int width, int height)
{
    Platform::WindowConfig config;
    config.title = "display test";
    config.clientWidth = width;
    config.clientHeight = height;
    return config;
}

class Display2DLayoutTest : public ::testing::TestWithParam<PixelLayout>
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests use
        // the window and the display without checking them again.
        ASSERT_TRUE(window.Create(Config(32, 24))) << window.LastError();
        ASSERT_TRUE(display.Open(GetParam(), 4, 3, false));
        display.SetKeepPresentedFrame(true);
    }

    // Declared before the display and therefore destroyed after it, since members go in reverse
    // order. PresentFailsWithoutAWindowAndSurvivesItsRecreation covers the opposite order.
    Window window;
    Display2D display;
};

TEST_P(Display2DLayoutTest, OpensSurfacesInTheChosenFormat)
{
    EXPECT_EQ(display.Format(), PixelFormat::ForLayout(GetParam()));
    ASSERT_NE(display.Primary(), nullptr);
    EXPECT_EQ(display.Primary()->Width(), 4);
    // SetUp opened the display with false as the last argument, which gives no back buffer, so
    // Flip has nothing to exchange and must refuse.
    EXPECT_EQ(display.BackBuffer(), nullptr);
    EXPECT_FALSE(display.Flip());
    const auto offscreen = display.CreateSurface(64, 64);
    ASSERT_NE(offscreen, nullptr);
    EXPECT_EQ(offscreen->Format(), display.Format());
    // A zero width gives a null pointer, not an empty surface.
    EXPECT_EQ(display.CreateSurface(0, 5), nullptr);
}

TEST_P(Display2DLayoutTest, PresentScalesIntoTheRectangleWithBlackAround)
{
    const PixelFormat& f = display.Format();
    Platform::Surface& screen = *display.Primary();
    // Colours every layout shows exactly, with what the window must show.
    struct Swatch
    {
        int r, g, b;
        std::uint32_t shown;
    };
    // Channels at 0 or 255 survive packing into 5 or 6 bits and widening back, so one shown value
    // serves all three layouts. A value such as 100 would not: in 5 bits it becomes level 12,
    // which widens to about 99.
    const Swatch swatches[] = {
        {255, 0, 0, 0xFF0000}, {0, 255, 0, 0x00FF00}, {0, 0, 255, 0x0000FF}, {255, 255, 255, 0xFFFFFF}};
    for (int y = 0; y < 3; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            // Each pixel differs from its left and upper neighbours, so a picture shifted by one
            // pixel on either axis shows wrong colours.
            const Swatch& s = swatches[(x + y) % 4];
            screen.SetPixel(x, y, f.Pack(s.r, s.g, s.b));
        }
    }

    // The 4 x 3 screen doubled into (6, 4, 8, 6) of the 32 x 24 window.
    const Rect dest{6, 4, 8, 6};
    ASSERT_TRUE(display.PresentPrimary(window, dest)) << display.LastError();
    const Platform::PresentedFrame& frame = display.LastPresentedFrame();
    ASSERT_EQ(frame.width, 32);
    ASSERT_EQ(frame.height, 24);
    for (int y = 0; y < 24; ++y)
    {
        for (int x = 0; x < 32; ++x)
        {
            const bool inside = x >= dest.x && x < dest.Right() && y >= dest.y && y < dest.Bottom();
            // Each screen pixel covers 2 x 2 window pixels: window (9, 7) gives (9 - 6) / 2 = 1
            // and (7 - 4) / 2 = 1, so swatch 2, blue. The right and bottom edges, 14 and 10, are
            // exclusive. Offsets left of or above the rectangle would be negative, but the index
            // is worked out only inside it.
            const std::uint32_t expected =
                inside ? swatches[((x - dest.x) / 2 + (y - dest.y) / 2) % 4].shown : 0x000000u;
            // ASSERT stops at the first wrong pixel, where EXPECT could report up to 768 of them.
            ASSERT_EQ(frame.At(x, y), expected) << "at " << x << "," << y;
        }
    }
    EXPECT_EQ(display.PresentCount(), 1u);
}

TEST_P(Display2DLayoutTest, PresentShowsOnlyTheSourceRegion)
{
    const PixelFormat& f = display.Format();
    Platform::Surface& screen = *display.Primary();
    screen.Fill(f.Pack(0, 0, 255));
    // The white pixel stands alone in blue, so a source rectangle off by one, or scaling that
    // blends in neighbours, would tint the corners checked below.
    screen.SetPixel(2, 1, f.Pack(255, 255, 255));
    // One pixel stretched over the whole window.
    ASSERT_TRUE(display.Present(window, screen, Rect{2, 1, 1, 1}, Rect{0, 0, 32, 24})) << display.LastError();
    const Platform::PresentedFrame& frame = display.LastPresentedFrame();
    EXPECT_EQ(frame.At(0, 0), 0xFFFFFFu);
    EXPECT_EQ(frame.At(31, 23), 0xFFFFFFu);
}

// A present that names the changed part shows what a whole present of the same surface shows,
// copying only that part; one that cannot rely on the last present (another place, another
// surface) copies everything. Unscaled (32-bit: straight into the window's pixels; 16-bit: through
// the texture) and scaled (through the texture).
TEST_P(Display2DLayoutTest, APresentOfTheChangedPartShowsWhatAWholePresentShows)
{
    // The larger screen has room for a small changed part, and 16 x 12 doubles exactly to the 32 x
    // 24 window for the scaled case.
    ASSERT_TRUE(display.Open(GetParam(), 16, 12, false));
    const PixelFormat& f = display.Format();
    Platform::Surface& screen = *display.Primary();
    // The 0xF8 masks keep the top five bits, which all three layouts can hold. Blue depends on the
    // seed alone, 40 for seed 1 and 80 for seed 2, so repainting changes every pixel, even (0, 0),
    // where red and green are 0 both times.
    const auto paint = [&](int seed)
    {
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x)
                screen.SetPixel(x, y, f.Pack((x * 16 + seed) & 0xF8, (y * 20 + seed * 3) & 0xF8, (seed * 40) & 0xF8));
    };
    struct Case
    {
        const char* name;
        Rect dest;
    };
    for (const Case& c : {Case{"unscaled", Rect{5, 4, 16, 12}}, Case{"scaled", Rect{0, 0, 32, 24}}})
    {
        // This whole present is the base for the next one: naming a changed part is enough only if
        // the rest is already in place.
        paint(1);
        ASSERT_TRUE(display.Present(window, screen, screen.Bounds(), c.dest)) << display.LastError();
        // A 3 x 2 part changes; the present names it.
        const Rect changed{6, 7, 3, 2};
        for (int y = changed.y; y < changed.Bottom(); ++y)
            for (int x = changed.x; x < changed.Right(); ++x)
                screen.SetPixel(x, y, f.Pack(0xF8, 0x08, 0x80));
        const std::uint64_t before = display.PresentedPixelCount();
        ASSERT_TRUE(display.Present(window, screen, screen.Bounds(), c.dest, &changed)) << display.LastError();
        // The count is in source pixels, 3 x 2 = 6, also in the scaled case, where they cover 24
        // pixels of the window.
        EXPECT_EQ(display.PresentedPixelCount() - before, 6u) << c.name;
        // Copied by value, so that the next present cannot alter it before the comparison.
        const Platform::PresentedFrame byPart = display.LastPresentedFrame();
        ASSERT_TRUE(display.Present(window, screen, screen.Bounds(), c.dest)) << display.LastError();
        EXPECT_EQ(byPart.pixels, display.LastPresentedFrame().pixels) << c.name;

        // Another place in the window: the named part is not enough, everything is copied.
        paint(2);
        // The named part is still the old 3 x 2 one although paint(2) changed everything, so
        // relying on it would leave seed 1 colours behind. In the scaled case the rectangle ends
        // at x = 33, one column beyond the window, and must be cut there.
        const Rect elsewhere{c.dest.x + 1, c.dest.y, c.dest.width, c.dest.height};
        ASSERT_TRUE(display.Present(window, screen, screen.Bounds(), elsewhere, &changed)) << display.LastError();
        const Platform::PresentedFrame moved = display.LastPresentedFrame();
        ASSERT_TRUE(display.Present(window, screen, screen.Bounds(), elsewhere)) << display.LastError();
        EXPECT_EQ(moved.pixels, display.LastPresentedFrame().pixels) << c.name;
    }
}

// The returned string becomes part of each test's name, so the layout names must be distinct and
// made only of characters googletest accepts there.
INSTANTIATE_TEST_SUITE_P(Layouts, Display2DLayoutTest,
                         ::testing::Values(PixelLayout::Xrgb8888, PixelLayout::Rgb565, PixelLayout::Rgb555),
                         [](const auto& p) { return std::string(Platform::PixelLayoutName(p.param)); });

TEST(Display2DTest, FlipExchangesPrimaryAndBackBuffer)
{
    Display2D display;
    ASSERT_TRUE(display.Open(PixelLayout::Rgb565, 8, 8, true));
    const auto primary = display.Primary();
    const auto back = display.BackBuffer();
    ASSERT_NE(back, nullptr);
    back->Fill(0xF800);
    EXPECT_TRUE(display.Flip());
    EXPECT_EQ(display.Primary(), primary) << "the surfaces stay; their pixels move";
    EXPECT_EQ(primary->GetPixel(7, 7), 0xF800u);
    // The exchange goes both ways: the back buffer now holds the zeros the primary had when it was
    // opened.
    EXPECT_EQ(back->GetPixel(0, 0), 0u);
}

TEST(Display2DTest, SurfacesOutliveTheDisplayThatMadeThem)
{
    std::shared_ptr<Platform::Surface> kept;
    {
        Display2D display;
        ASSERT_TRUE(display.Open(PixelLayout::Xrgb8888, 8, 8, false));
        kept = display.Primary();
        // The surface must stay writable after both Close and the display's destruction, because
        // the shared pointer still owns it.
        display.Close();
        EXPECT_FALSE(display.IsOpen());
        EXPECT_EQ(display.CreateSurface(4, 4), nullptr);
    }
    kept->Fill(0x123456);
    EXPECT_EQ(kept->GetPixel(3, 3), 0x123456u);
}

// The buffers' memory is put in place on a thread of its own while the display is drawn into,
// flipped, reopened and closed: every pixel drawn stays, and a display that goes away first
// leaves its surfaces whole.
TEST(Display2DTest, BuffersPrefaultedWhileDrawnKeepEveryPixel)
{
    std::shared_ptr<Platform::Surface> kept;
    {
        Display2D display;
        ASSERT_TRUE(display.Open(PixelLayout::Xrgb8888, 1280, 1024, true));
        auto other = display.CreateSurface(1024, 768);
        // Drawing starts at once, without waiting for the background work, so that work must not
        // write over pixels already drawn. The null entry has to be tolerated.
        display.PrefaultInBackground({display.Primary(), display.BackBuffer(), other, nullptr});
        display.BackBuffer()->Fill(0x00FF00);
        other->Fill(0x0000FF);
        EXPECT_TRUE(display.Flip());
        EXPECT_EQ(display.Primary()->GetPixel(1279, 1023), 0x00FF00u);
        EXPECT_EQ(display.BackBuffer()->GetPixel(640, 512), 0u);
        EXPECT_EQ(other->GetPixel(1023, 767), 0x0000FFu);
        // A second request while the first may still run, then a reopen that drops the surfaces.
        display.PrefaultInBackground({display.Primary(), other});
        kept = other;
        ASSERT_TRUE(display.Open(PixelLayout::Xrgb8888, 640, 480, false));
        // The display goes out of scope right after this request, so its destruction may meet work
        // that is still running.
        display.PrefaultInBackground({display.Primary()});
    }
    EXPECT_EQ(kept->GetPixel(0, 0), 0x0000FFu);
    EXPECT_EQ(kept->GetPixel(512, 384), 0x0000FFu);
}

TEST(Display2DTest, PresentFailsWithoutAWindowAndSurvivesItsRecreation)
{
    Display2D display;
    ASSERT_TRUE(display.Open(PixelLayout::Xrgb8888, 4, 4, false));
    display.SetKeepPresentedFrame(true);
    Window window;
    EXPECT_FALSE(display.PresentPrimary(window, Rect{0, 0, 4, 4}));
    EXPECT_FALSE(display.LastError().empty());

    display.Primary()->Fill(0x00FF00);
    ASSERT_TRUE(window.Create(Config(4, 4)));
    ASSERT_TRUE(display.PresentPrimary(window, Rect{0, 0, 4, 4})) << display.LastError();
    // A screen-mode change destroys the window, and its renderer with it.
    window.Destroy();
    // The new window is larger on purpose for the check: pixel (7, 7) does not exist in the first
    // 4 x 4 window. The surface is not filled again, so its pixels must have outlived that window.
    ASSERT_TRUE(window.Create(Config(8, 8)));
    ASSERT_TRUE(display.PresentPrimary(window, Rect{0, 0, 8, 8})) << display.LastError();
    EXPECT_EQ(display.LastPresentedFrame().At(7, 7), 0x00FF00u);
    window.Destroy(); // the display is destroyed after the window here
}

TEST(Display2DTest, AnEmptyRectangleShowsABlackWindow)
{
    Window window;
    ASSERT_TRUE(window.Create(Config(8, 8)));
    Display2D display;
    ASSERT_TRUE(display.Open(PixelLayout::Xrgb8888, 4, 4, false));
    display.SetKeepPresentedFrame(true);
    display.Primary()->Fill(0xFFFFFF);
    // An empty destination is a success that clears the window, not an error. The white fill makes
    // any pixel shown by mistake stand out.
    ASSERT_TRUE(display.PresentPrimary(window, Rect{0, 0, 0, 0}));
    EXPECT_EQ(display.LastPresentedFrame().At(0, 0), 0u);
    ASSERT_TRUE(display.Present(window, *display.Primary(), Rect{10, 10, 4, 4}, Rect{0, 0, 8, 8}));
    EXPECT_EQ(display.LastPresentedFrame().At(4, 4), 0u)
        << "a source region outside the surface shows nothing";
}

} // namespace
