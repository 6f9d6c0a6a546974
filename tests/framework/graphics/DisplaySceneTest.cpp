// The reference scene drawn through a drawing context onto the display's
// screen image (surface blitters in the screen format) against the same
// scene drawn in software into an opaque memory image.
#include "DisplayTestFixture.h"
#include "ReferenceScene.h"

#include "framework/graphics/Graphics.h"

#include <gtest/gtest.h>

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
    // roundings). The smooth stretches agree too: on the screen they resample
    // into a temporary transparent image that keeps straight colour, which is
    // then blitted with its alpha.
    // On 16-bit surfaces each layer rounds to its 5- or 6-bit fields in its
    // own way (the 5-bit weights of the opaque anti-aliased line, the additive
    // rotation's sum reduced to the field before it is scaled by the colour),
    // and in the band of sprites, where the line, the additive sprites and the
    // fills lie on top of each other, those roundings add up.
    const bool wide = GetParam() == Platform::PixelLayout::Xrgb8888;
    const TRect<int> band(60, 240, 500, 90);
    auto inBand = [&](int x, int y)
    { return x >= band.mX && x < band.mX + band.mWidth && y >= band.mY && y < band.mY + band.mHeight; };
    for (int y = 0; y < 768; ++y)
    {
        for (int x = 0; x < 1024; ++x)
        {
            const std::size_t i = std::size_t(y) * 1024 + std::size_t(x);
            const int difference = ChannelDifference(expected[i], shown[i]);
            const int tolerance = wide ? 2 : inBand(x, y) ? 48 : 28;
            EXPECT_LE(difference, tolerance) << "at (" << x << ", " << y << ")";
            if (difference > tolerance)
            {
                return; // one report is enough
            }
        }
    }
    // Untouched pixels stay black on both.
    EXPECT_EQ(shown[std::size_t(700) * 1024 + 900] & 0xFFFFFF, 0u);
    EXPECT_EQ(expected[std::size_t(700) * 1024 + 900], 0xFF000000u);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DisplaySceneTest,
                         ::testing::Values(Platform::PixelLayout::Xrgb8888, Platform::PixelLayout::Rgb565,
                                           Platform::PixelLayout::Rgb555),
                         PloxTest::LayoutName);

} // namespace
