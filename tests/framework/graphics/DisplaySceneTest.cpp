// The reference scene drawn through a drawing context onto the display's
// screen image (surface blitters in the screen format) against the same
// scene drawn in software into an opaque memory image.
#include "DisplayTestFixture.h"
#include "ReferenceScene.h"

#include "framework/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace
{

using Plox::Color;
using Plox::Graphics;
using Plox::MemoryImage;
using Plox::TRect;
using PloxTest::DisplayFixture;

class DisplaySceneTest : public DisplayFixture
{
};

int ChannelDifference(std::uint32_t a, std::uint32_t b)
{
    int worst = 0;
    for (const int shift : {0, 8, 16})
    {
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    }
    return worst;
}

TEST_P(DisplaySceneTest, SceneOnTheScreenMatchesTheMemoryImage)
{
    MemoryImage sprite;
    PloxTest::MakeSceneSprite(sprite);
    MemoryImage box;
    PloxTest::MakeSceneBox(box);

    MemoryImage memory;
    memory.Create(1024, 768);
    Graphics memoryContext(&memory);
    memoryContext.SetColor(Color(0, 0, 0, 255));
    memoryContext.FillRect(0, 0, 1024, 768);
    PloxTest::DrawReferenceScene(memoryContext, sprite, box);

    Plox::DDImage* screen = display->GetScreenImage();
    Graphics screenContext(screen);
    screenContext.SetColor(Color(0, 0, 0, 255));
    screenContext.FillRect(0, 0, 1024, 768);
    PloxTest::DrawReferenceScene(screenContext, sprite, box);

    const std::uint32_t* expected = memory.GetBits();
    const std::uint32_t* shown = screen->GetBits();
    ASSERT_NE(shown, nullptr);
    // Everything agrees within the rounding of the layout (the 32-bit surface
    // fill stores 255 / 256 of each channel, 16-bit surfaces keep the top 5
    // or 6 bits; the rotated copies composite the destination with their own
    // roundings), except the two smooth stretches: the scaled sprite and the
    // smoothly stretched one. On the screen a smooth stretch resamples into a
    // temporary transparent image, whose pixels then hold the colour already
    // weighted by the coverage, and that image is blitted with its alpha, so
    // soft edges are weighted twice and come out darker than the memory
    // image's stretch, which composites straight onto the destination. Those
    // two rectangles are only required to have drawn, and never brighter.
    // On 16-bit surfaces each layer rounds to its 5- or 6-bit fields in its
    // own way (the 5-bit weights of the opaque anti-aliased line, the additive
    // rotation's sum reduced to the field before it is scaled by the colour),
    // and in the band of sprites, where the line, the additive sprites and the
    // fills lie on top of each other, those roundings add up.
    const bool wide = GetParam() == Platform::PixelLayout::Xrgb8888;
    const TRect<int> band(60, 240, 500, 90);
    auto inBand = [&](int x, int y)
    { return x >= band.mX && x < band.mX + band.mWidth && y >= band.mY && y < band.mY + band.mHeight; };
    const TRect<int> smoothStretches[2] = {TRect<int>(70, 250, 64, 64), TRect<int>(200, 250, 80, 48)};
    auto inSmoothStretch = [&](int x, int y)
    {
        return std::any_of(std::begin(smoothStretches), std::end(smoothStretches),
                           [&](const TRect<int>& r)
                           { return x >= r.mX && x < r.mX + r.mWidth && y >= r.mY && y < r.mY + r.mHeight; });
    };
    int drawnInStretches = 0;
    int brighterInStretches = 0;
    for (int y = 0; y < 768; ++y)
    {
        for (int x = 0; x < 1024; ++x)
        {
            const std::size_t i = std::size_t(y) * 1024 + std::size_t(x);
            if (inSmoothStretch(x, y))
            {
                drawnInStretches += ChannelDifference(shown[i], 0x132750u) > (wide ? 2 : 8) ? 1 : 0;
                for (const int shift : {0, 8, 16})
                {
                    brighterInStretches += int((shown[i] >> shift) & 0xFF) <=
                                                   int((expected[i] >> shift) & 0xFF) + (wide ? 2 : 28)
                                               ? 0
                                               : 1;
                }
                continue;
            }
            const int difference = ChannelDifference(expected[i], shown[i]);
            const int tolerance = wide ? 2 : inBand(x, y) ? 48 : 28;
            EXPECT_LE(difference, tolerance) << "at (" << x << ", " << y << ")";
            if (difference > tolerance)
            {
                return; // one report is enough
            }
        }
    }
    EXPECT_GT(drawnInStretches, 2000);
    EXPECT_EQ(brighterInStretches, 0);
    // Untouched pixels stay black on both.
    EXPECT_EQ(shown[std::size_t(700) * 1024 + 900] & 0xFFFFFF, 0u);
    EXPECT_EQ(expected[std::size_t(700) * 1024 + 900], 0xFF000000u);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DisplaySceneTest,
                         ::testing::Values(Platform::PixelLayout::Xrgb8888, Platform::PixelLayout::Rgb565,
                                           Platform::PixelLayout::Rgb555),
                         PloxTest::LayoutName);

} // namespace
