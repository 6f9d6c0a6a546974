/*
 * Tests how system fonts are sized, measured, duplicated and drawn. Most drawing tests pass a
 * recording target to DrawString and then inspect the position, size and pixels of the bitmap it
 * received. The parameterised suite at the end goes through a real graphics context instead and
 * searches the finished images for ink. Expected positions are mostly derived from the font's own
 * metrics, so they don't depend on which face the machine supplies.
 */
#include "framework/graphics/SysFont.h"

#include "DisplayTestFixture.h"
#include "RecordingTextTarget.h"
#include "framework/graphics/FontHost.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/SystemFont.h"

#include <gtest/gtest.h>

namespace
{

using Plox::SysFont;
using PloxTest::RecordingTextTarget;

// The expected values follow from coverage = 255 - (white - black) for each channel, held to 255,
// and colour = black * 255 / coverage. In the half-covered red case, red has coverage 255 - (0xFF
// - 0x80) = 0x80 and colour 0x80 * 255 / 0x80 = 0xFF, while green and blue have coverage 0x7F and
// colour 0. The smallest coverage, 0x7F, becomes alpha, giving 0x7FFF0000.
TEST(SysFontTest, CombiningTheWhiteAndBlackRenderings)
{
    struct Case
    {
        std::uint32_t white;
        std::uint32_t black;
        std::uint32_t expected;
    };
    const std::vector<Case> cases = {
        {0x00123456, 0x00123456, 0xFF123456}, // drawn the same on both: opaque
        {0xAA123456, 0x55123456, 0xFF123456}, // top bytes are ignored
        {0x00FFFFFF, 0x00000000, 0x00000000}, // untouched: fully transparent
        {0x00FF8080, 0x00800000, 0x7FFF0000}, // half-covered red
        {0x00FF8F8F, 0x00800F0F, 0x7FFF1E1E}, // coverage per channel, alpha the smallest
        {0x00FF6440, 0x00003240, 0x00003E40}, // zero coverage in red: no division by zero
        {0x006464FF, 0x00C8C8FF, 0xFFC8C8FF}, // lighter over black than white: coverage held to 255
    };
    for (const Case& c : cases)
    {
        // Starts with a value no case expects, so a pixel that is never written fails even where
        // the result should be 0.
        std::uint32_t out = 0xDEADBEEF;
        SysFont::CombineRenderings(&c.white, &c.black, &out, 1);
        EXPECT_EQ(out, c.expected) << std::hex << c.white << " " << c.black;
    }
}

TEST(SysFontTest, MissingFaceDrawsVisibleTextWithinItsWidthAndHeight)
{
    SysFont font("Not An Installed Face", 12);
    // The size is in points at 96 dots per inch: 12 * 96 / 72 = 16 pixels.
    EXPECT_EQ(font.GetSystemFont().PixelSize(), 16);
    EXPECT_GT(font.GetAscent(), 0);
    EXPECT_EQ(font.GetDescent(), font.GetHeight() - font.GetAscent());
    EXPECT_EQ(font.GetTopPadding(), 0);
    EXPECT_EQ(font.GetLineSpacing(), font.GetHeight());

    RecordingTextTarget target;
    target.offsetX = 100.0f; // the context adds its own translation when it paints
    // The 5 by 5 clip is far smaller than the text, yet the bitmap below has the full string
    // width: the font leaves clipping to the target. The y argument is the baseline, so the
    // bitmap's top is 40 less the ascent.
    font.DrawString(target, 10, 40, L"Quick text", Plox::Color(200, 30, 40, 255),
                    Plox::TRect<int>(0, 0, 5, 5));
    ASSERT_EQ(target.bitmaps.size(), 1u);
    const auto& bitmap = target.bitmaps[0];
    EXPECT_EQ(bitmap.x, 10);
    EXPECT_EQ(bitmap.y, 40 - font.GetAscent());
    EXPECT_EQ(bitmap.width, font.StringWidth(L"Quick text"));
    EXPECT_EQ(bitmap.height, font.GetHeight());
    int opaque = 0;
    for (std::uint32_t pixel : bitmap.pixels)
    {
        if (pixel >> 24 == 255)
        {
            ++opaque;
            EXPECT_EQ(pixel & 0xFFFFFF, 0xC81E28u) << "fully covered pixels are the text colour";
        }
    }
    // Without a minimum count, the colour check in the loop would pass even if no pixel were fully
    // covered.
    EXPECT_GT(opaque, 20);
}

TEST(SysFontTest, EmptyTextAndMeasuringContextsDrawNothing)
{
    SysFont font("DejaVu Sans", 10);
    RecordingTextTarget target;
    EXPECT_EQ(font.StringWidth(L""), 0);
    EXPECT_EQ(font.CharWidth(L'W'), font.StringWidth(L"W"));
    // The pair advance equals the plain width of the first character, so no kerning is applied
    // between W and A.
    EXPECT_EQ(font.CharAdvanceWithPair(L'W', L'A'), font.CharWidth(L'W'));
    font.DrawString(target, 0, 20, L"", Plox::Color::White, Plox::TRect<int>());
    // Switched off only after the empty string was drawn, so each call has a single reason to draw
    // nothing: first no text, then no destination. The one check at the end covers both.
    target.hasDestination = false;
    font.DrawString(target, 0, 20, L"text", Plox::Color::White, Plox::TRect<int>());
    EXPECT_TRUE(target.bitmaps.empty());
}

TEST(SysFontTest, ShadowIsOpaqueBlackUnderTheText)
{
    SysFont font("DejaVu Sans", 20, true);
    font.SetShadow(true);
    RecordingTextTarget target;
    font.DrawString(target, 0, 30, L"II", Plox::Color::White, Plox::TRect<int>());
    ASSERT_EQ(target.bitmaps.size(), 1u);
    int shadow = 0;
    int text = 0;
    for (std::uint32_t pixel : target.bitmaps[0].pixels)
    {
        // Each comparison adds 0 or 1. Only fully opaque black and white count, so blended edge
        // pixels fall in neither total.
        shadow += pixel == 0xFF000000u;
        text += pixel == 0xFFFFFFFFu;
    }
    EXPECT_GT(shadow, 0);
    EXPECT_GT(text, 0);
}

TEST(SysFontTest, DuplicateKeepsMetricsAndClearsFlagsAndName)
{
    SysFont font("DejaVu Sans", 14, false, true, true);
    font.SetShadow(true);
    font.SetSimulateBold(true);
    font.SetName("!sys:DejaVu Sans");
    // Duplicate returns a raw pointer that the caller owns; sys below only borrows from copy.
    std::unique_ptr<Plox::Font> copy(font.Duplicate());
    auto* sys = dynamic_cast<SysFont*>(copy.get());
    ASSERT_NE(sys, nullptr);
    // Both flags and the name were set on the original beforehand, so these checks show they are
    // reset rather than copied, while face style and metrics carry over.
    EXPECT_FALSE(sys->GetShadow());
    EXPECT_FALSE(sys->GetSimulateBold());
    EXPECT_EQ(sys->GetName(), "");
    EXPECT_EQ(sys->GetAscent(), font.GetAscent());
    EXPECT_EQ(sys->GetHeight(), font.GetHeight());
    EXPECT_TRUE(sys->GetSystemFont().IsItalic());
    EXPECT_TRUE(sys->GetSystemFont().IsUnderline());
    EXPECT_EQ(sys->StringWidth(L"Copy"), font.StringWidth(L"Copy"));
}

TEST(SysFontTest, ApplicationFormSizesPointsAtTheScreensResolution)
{
    struct Host : Plox::FontHost
    {
        int dotsPerInch = 96;
        int GetScreenDotsPerInch() const override { return dotsPerInch; }
    } host;
    struct Case
    {
        int dotsPerInch;
        int points;
        int pixels;
    };
    // Pixels are points * dots per inch / 72, rounded to nearest: 10 * 96 / 72 = 13.33 gives 13, 8
    // * 96 / 72 = 10.67 gives 11, and 14 * 192 / 72 = 37.33 gives 37.
    for (const Case& c : {Case{96, 10, 13}, Case{96, 8, 11}, Case{120, 12, 20}, Case{192, 14, 37}})
    {
        // Set before the font is constructed, because the pixel size is checked straight after
        // construction.
        host.dotsPerInch = c.dotsPerInch;
        SysFont font(&host, "DejaVu Sans", c.points, 238, true, false, true);
        EXPECT_EQ(font.GetSystemFont().PixelSize(), c.pixels)
            << c.dotsPerInch << " dpi, " << c.points << " pt";
        EXPECT_TRUE(font.GetSystemFont().IsBold());
        EXPECT_FALSE(font.GetSystemFont().IsItalic());
        EXPECT_TRUE(font.GetSystemFont().IsUnderline());
        EXPECT_FALSE(font.GetShadow());
        EXPECT_FALSE(font.GetSimulateBold());
    }
    // Without an application the default host's 96 dots per inch give the same font as
    // the face-and-size form.
    SysFont plain("DejaVu Sans", 12, false, true, false);
    SysFont forNoApp(nullptr, "DejaVu Sans", 12, 0, false, true, false);
    EXPECT_EQ(forNoApp.GetSystemFont().PixelSize(), plain.GetSystemFont().PixelSize());
    EXPECT_EQ(forNoApp.GetAscent(), plain.GetAscent());
    EXPECT_EQ(forNoApp.GetHeight(), plain.GetHeight());
    EXPECT_EQ(forNoApp.StringWidth(L"Width"), plain.StringWidth(L"Width"));
    EXPECT_TRUE(forNoApp.GetSystemFont().IsItalic());
}

TEST(SysFontTest, TextOnADisplaySurfaceLandsOnePixelLower)
{
    SysFont font("DejaVu Sans", 12);
    // Both passes draw the same text at the same baseline, so the target's onSurface flag alone
    // accounts for the extra row.
    for (bool onSurface : {false, true})
    {
        RecordingTextTarget target;
        target.onSurface = onSurface;
        font.DrawString(target, 7, 30, L"Lower", Plox::Color(0, 0, 0), Plox::TRect<int>(0, 0, 100, 100));
        ASSERT_EQ(target.bitmaps.size(), 1u);
        EXPECT_EQ(target.bitmaps[0].x, 7);
        EXPECT_EQ(target.bitmaps[0].y, 30 - font.GetAscent() + (onSurface ? 1 : 0));
    }
}

// The same text drawn through a context onto a memory image and onto a display image:
// the ink on the surface starts one row lower and keeps its columns.
class SysFontSurfaceTest : public PloxTest::DisplayFixture
{
protected:
    struct InkBox
    {
        // Both stay -1 when no ink is found, which the test uses to detect a blank image.
        int top = -1;
        int left = -1;
    };
    static InkBox FindInk(Plox::MemoryImage& image)
    {
        InkBox box;
        const std::uint32_t* bits = image.GetBits();
        for (int y = 0; y < image.GetHeight(); ++y)
        {
            for (int x = 0; x < image.GetWidth(); ++x)
            {
                // Dark ink only: 16-bit surfaces read white back a little darker.
                if (((bits[y * image.GetWidth() + x] >> 8) & 0xFFu) < 0x80u)
                {
                    // Rows are scanned downwards, so the first dark pixel fixes top for good. The
                    // leftmost one may lie in a later row, so left keeps being lowered.
                    box.top = box.top < 0 ? y : box.top;
                    box.left = box.left < 0 || x < box.left ? x : box.left;
                }
            }
        }
        return box;
    }
};

TEST_P(SysFontSurfaceTest, TextOnADisplayImageIsOneRowBelowTextOnAMemoryImage)
{
    SysFont font("DejaVu Sans", 14);
    const std::vector<std::uint32_t> white(std::size_t(80 * 40), 0xFFFFFFFFu);
    Plox::MemoryImage memory;
    memory.SetBits(white.data(), 80, 40, true);
    auto surface = MakeImage(80, 40, white);
    // Has to succeed before drawing, otherwise the second image would not be drawn as a display
    // image and the comparison would mean nothing.
    ASSERT_TRUE(surface->EnsureSurface());

    InkBox boxes[2];
    Plox::MemoryImage* images[2] = {&memory, surface.get()};
    for (int i = 0; i < 2; ++i)
    {
        Plox::Graphics g(images[i]);
        g.SetFont(&font);
        g.SetColor(Plox::Color(0, 0, 0));
        g.DrawString(L"Hg", 5, 25);
        boxes[i] = FindInk(*images[i]);
    }
    // If nothing was drawn on the memory image, top would be -1 and the next line would accept a
    // surface top of 0.
    ASSERT_GE(boxes[0].top, 0);
    EXPECT_EQ(boxes[1].top, boxes[0].top + 1);
    EXPECT_EQ(boxes[1].left, boxes[0].left);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SysFontSurfaceTest,
                         ::testing::Values(Platform::PixelLayout::Xrgb8888, Platform::PixelLayout::Rgb565),
                         PloxTest::LayoutName);

} // namespace
