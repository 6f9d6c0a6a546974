/*
 * Checks the display's arithmetic and name lookups without opening a window. Tables of cases feed
 * the full-screen rectangle and refresh-rate functions, while the channel tables and the 16-bit
 * pixel format are checked at chosen entries. One display object is built with no application
 * state and is only given a pixel format, never initialised.
 */
#include "framework/graphics/DisplayGeometry.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/DisplayResult.h"

#include <gtest/gtest.h>

namespace
{

using Plox::TRect;

struct PresentationCase
{
    int desktopWidth;
    int desktopHeight;
    bool active3D;
    TRect<int> expected;
    bool letterbox;
};

TEST(DisplayGeometryTest, FullScreenPresentationStretchesIn2DAndKeepsTheAspectIn3D)
{
    // The 1024 x 768 frame is 4:3. On 1920 x 1080 in 3-D the width becomes 1080 * 4 / 3 = 1440,
    // leaving 240 on each side; on 1280 x 1024 the height becomes 960, leaving 32 above and below.
    // 1600 x 1200 is already 4:3, so it has no letterbox.
    const PresentationCase cases[] = {
        {1920, 1080, false, {0, 0, 1920, 1080}, false}, {1920, 1080, true, {240, 0, 1440, 1080}, true},
        {1280, 1024, false, {0, 0, 1280, 1024}, false}, {1280, 1024, true, {0, 32, 1280, 960}, true},
        {1600, 1200, true, {0, 0, 1600, 1200}, false},
    };
    for (const PresentationCase& c : cases)
    {
        const Plox::Presentation p =
            Plox::ComputeFullScreenPresentation(1024, 768, c.desktopWidth, c.desktopHeight, c.active3D);
        EXPECT_EQ(p.mRect, c.expected) << c.desktopWidth << "x" << c.desktopHeight << " 3D " << c.active3D;
        EXPECT_EQ(p.mLetterbox, c.letterbox) << c.desktopWidth << "x" << c.desktopHeight;
    }
}

TEST(DisplayGeometryTest, RefreshRatesOutsideSixtyToHundredAreReplaced)
{
    const struct
    {
        int reported;
        int rate;
        int frameMs;
        bool unusable;
    } cases[] = {{0, 60, 16, true},
                 {59, 60, 16, true},
                 {120, 100, 10, true},
                 {75, 75, 13, false},
                 {60, 60, 16, false}};
    for (const auto& c : cases)
    {
        // Starts as the opposite of the expected answer, so a call that never writes the flag
        // fails.
        bool unusable = !c.unusable;
        const int rate = Plox::ClampRefreshRate(c.reported, &unusable);
        EXPECT_EQ(rate, c.rate) << c.reported;
        EXPECT_EQ(1000 / rate, c.frameMs) << c.reported;
        EXPECT_EQ(unusable, c.unusable) << c.reported;
    }
}

TEST(DisplayGeometryTest, TablesFor565Masks)
{
    // Two 5-bit values add up to at most 31 + 31 = 62, hence 63 entries, with sums above 31 held
    // at 31.
    const std::vector<int> red = Plox::MakeSaturationTable(5);
    ASSERT_EQ(red.size(), 63u);
    EXPECT_EQ(red[0], 0);
    EXPECT_EQ(red[30], 30);
    EXPECT_EQ(red[31], 31);
    EXPECT_EQ(red[62], 31);
    const std::vector<int> native = Plox::MakeNativeChannelTable(0xF800);
    EXPECT_EQ(native[255], 0xF800);
    EXPECT_EQ(native[0], 0);

    Plox::DDInterface display(nullptr);
    display.SetPixelFormat(16, 0xF800, 0x07E0, 0x001F);
    EXPECT_EQ(display.miRedFieldShift, 11);
    EXPECT_EQ(display.miGreenFieldShift, 5);
    EXPECT_EQ(display.miBlueFieldShift, 0);
    EXPECT_EQ(display.miGreenFieldBits, 6);
    EXPECT_EQ(display.ColorToNative(0xFF0000), 0xF800u);
    EXPECT_EQ(display.ColorToNative(0xFFFFFF), 0xFFFFu);
}

TEST(DisplayGeometryTest, ResultNames)
{
    EXPECT_STREQ(Plox::GetDisplayResultName(0), "RESULT_OK");
    EXPECT_STREQ(Plox::GetDisplayResultName(3), "RESULT_SURFACE_FAIL");
    EXPECT_STREQ(Plox::GetDisplayResultName(6), "RESULT_INVALID_COLORDEPTH");
    EXPECT_STREQ(Plox::GetDisplayResultName(7), "RESULT_UNKNOWN");
    EXPECT_STREQ(Plox::GetDisplayResultName(-1), "RESULT_UNKNOWN");
}

} // namespace
