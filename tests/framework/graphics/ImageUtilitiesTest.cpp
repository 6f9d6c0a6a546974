/*
 * Holds the image utilities (colour conversion, blending, tinting, mirroring, hue shift and
 * copying) to exact pixel words. Images of a few literal pixels are made through the shared image
 * host, one operation runs, and the result is read back as ARGB words and compared. The arithmetic
 * is integer and rounds down, so expected channels often sit one below the ideal value, such as
 * 0xFE for full white times 255. Some operations change the image they are given and others return
 * a new one, null when the request is refused.
 */
#include "framework/graphics/ImageUtilities.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/ImageHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// The vector must hold width x height words, row by row from the top: only its pointer goes to
// SetBits, so nothing here catches a short one.
std::unique_ptr<Plox::DDImage> MakeSurfaceImage(int width, int height, const std::vector<std::uint32_t>& pixels)
{
    auto image = Plox::GetImageHost().CreateImage();
    image->SetBits(pixels.data(), width, height, false);
    return image;
}

// Copies the pixels out, so a result stays comparable after the image changes again. The reference
// is not const because GetBits hands out writable pixels; ask about a palette before calling this.
std::vector<std::uint32_t> Bits(Plox::MemoryImage& image)
{
    const std::uint32_t* bits = image.GetBits();
    return std::vector<std::uint32_t>(bits, bits + std::size_t(image.GetWidth()) * image.GetHeight());
}

} // namespace

TEST(ImageUtilitiesTest, HslAndArgbConversionsGiveTheTabledValues)
{
    struct HslCase
    {
        int hue, saturation, lightness;
        std::uint32_t argb;
    };
    // The largest and smallest channels add up to twice the lightness: 254 + 0 at 127, 255 + 1 at
    // 128. Full red at lightness 127 therefore stops at 0xFE.
    const HslCase toArgb[] = {
        {0, 255, 127, 0xFFFE0000u},   // red just below half lightness
        {0, 255, 128, 0xFFFF0101u},   // and at half lightness
        {100, 0, 200, 0xFFC8C8C8u},   // no saturation: the grey of the lightness
        {213, 0, 17, 0xFF111111u},    //
        {85, 255, 127, 0xFF00FE00u},  // green
        {171, 255, 127, 0xFF0500FEu}, // blue, a touch of red from the sector step
    };
    for (const HslCase& c : toArgb)
    {
        EXPECT_EQ(Plox::HslToArgb(c.hue, c.saturation, c.lightness), c.argb)
            << c.hue << "," << c.saturation << "," << c.lightness;
    }

    struct ArgbCase
    {
        int red, green, blue;
        // Packed from the top as 0xFF, lightness, saturation, hue: 0xFF96782A is lightness 150,
        // saturation 120, hue 42.
        std::uint32_t hsl;
    };
    const ArgbCase toHsl[] = {
        {128, 128, 128, 0xFF800000u}, // grey: hue and saturation 0, lightness 128
        {200, 200, 100, 0xFF96782Au}, // hue 42, saturation 120, lightness 150
        // Pure red: hue 256 and saturation 256 do not fit their fields. Stored
        // as hue 0 and saturation 255, the lightness (127) stays intact.
        {255, 0, 0, 0xFF7FFF00u},
        {0, 255, 0, 0xFF7FFF55u}, // saturation 256 held to 255, hue 85
        {0, 0, 255, 0xFF7FFFAAu}, // hue 170
        {255, 255, 255, 0xFFFF0000u},
        {0, 0, 0, 0xFF000000u},
    };
    for (const ArgbCase& c : toHsl)
    {
        EXPECT_EQ(Plox::ArgbToHsl(c.red, c.green, c.blue), c.hsl) << c.red << "," << c.green << "," << c.blue;
    }
}

TEST(ImageUtilitiesTest, ArrayConversionsKeepTheTopByteAndWorkInPlace)
{
    std::vector<std::uint32_t> words = {0x12C8C864u, 0x00808080u, 0xABFF0000u};
    // Source and destination are the same buffer, so a word has to be read before its slot is
    // written.
    Plox::ArgbArrayToHsl(words.data(), words.data(), words.size());
    EXPECT_EQ(words, (std::vector<std::uint32_t>{0x1296782Au, 0x00800000u, 0xAB7FFF00u}));
    // Red comes back as 0xFE because its lightness was rounded down to 127. The first word, a
    // yellow whose hue was rounded down to 42, is checked for its top byte alone.
    Plox::HslArrayToArgb(words.data(), words.data(), words.size());
    EXPECT_EQ(words[1], 0x00808080u);
    EXPECT_EQ(words[2], 0xABFE0000u);
    EXPECT_EQ(words[0] & 0xFF000000u, 0x12000000u);
}

TEST(ImageUtilitiesTest, CrossFadeMixesEveryChannelByTheWeight)
{
    auto black = MakeSurfaceImage(2, 1, {0xFF000000u, 0xFF000000u});
    auto white = MakeSurfaceImage(2, 1, {0xFFFFFFFFu, 0xFFFFFFFFu});
    const Plox::TRect<int> all(0, 0, 2, 1);
    // The weight is the second image's share: 255 x 0.5 rounds down to 0x7F, while alpha, 255 on
    // both sides, stays whole.
    auto half = Plox::BlendImages(Plox::GetImageHost(), black.get(), all, white.get(), all, 0.5);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(Bits(*half), (std::vector<std::uint32_t>{0xFF7F7F7Fu, 0xFF7F7F7Fu}));
    auto first = Plox::BlendImages(Plox::GetImageHost(), black.get(), all, white.get(), all, 0.0);
    EXPECT_EQ(Bits(*first), Bits(*black));
    auto second = Plox::BlendImages(Plox::GetImageHost(), black.get(), all, white.get(), all, 1.0);
    EXPECT_EQ(Bits(*second), Bits(*white));
    // A weight outside 0..1 is held there rather than overflowing the channels.
    auto beyond = Plox::BlendImages(Plox::GetImageHost(), black.get(), all, white.get(), all, 3.0);
    EXPECT_EQ(Bits(*beyond), Bits(*white));
}

TEST(ImageUtilitiesTest, CrossFadeRefusesRectanglesOutsideTheirImages)
{
    auto a = MakeSurfaceImage(2, 2, {1, 2, 3, 4});
    auto b = MakeSurfaceImage(2, 2, {5, 6, 7, 8});
    Plox::ImageHost& host = Plox::GetImageHost();
    const Plox::TRect<int> all(0, 0, 2, 2);
    // Rectangles are x, y, width, height. The first starts left of its image, the next ends at
    // column 3 of 2, and the third has a negative height.
    EXPECT_EQ(Plox::BlendImages(host, a.get(), {-1, 0, 1, 1}, b.get(), all, 0.5), nullptr);
    EXPECT_EQ(Plox::BlendImages(host, a.get(), all, b.get(), {1, 0, 2, 2}, 0.5), nullptr);
    EXPECT_EQ(Plox::BlendImages(host, a.get(), {0, 0, 2, -1}, b.get(), all, 0.5), nullptr);
    // The second rectangle is read over the first one's size: a smaller one
    // would read past the second image.
    EXPECT_EQ(Plox::BlendImages(host, a.get(), all, b.get(), {1, 1, 1, 1}, 0.5), nullptr);
    // At weight 0 the result is the first image's bottom right pixel, 4, and takes the size of the
    // rectangle, not of the image.
    auto corner = Plox::BlendImages(host, a.get(), {1, 1, 1, 1}, b.get(), {0, 0, 1, 1}, 0.0);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(Bits(*corner), std::vector<std::uint32_t>{4});
}

TEST(ImageUtilitiesTest, TintDarkensByAShiftAndBrightensAbove255)
{
    auto image = MakeSurfaceImage(1, 1, {0xFFFFFFFFu});
    // (255 x 255) >> 8 is 254, so a tint of 255 is not neutral; alpha is scaled as well.
    Plox::TintImage(image.get(), Plox::Color(255, 255, 255, 255));
    EXPECT_EQ(Bits(*image)[0], 0xFEFEFEFEu);
    auto other = MakeSurfaceImage(1, 1, {0xFFFFFFFFu});
    // 256 leaves white as it is: 255 x 256 / 255 is 256, held to 255.
    Plox::TintImage(other.get(), Plox::Color(256, 256, 256, 256));
    EXPECT_EQ(Bits(*other)[0], 0xFFFFFFFFu);
    auto mixed = MakeSurfaceImage(1, 1, {0x80402010u});
    // Red is 64 x 512 / 255 = 128. Alpha shows that one component above 255 changes the formula
    // for the others: 128 x 255 / 255 keeps 0x80, where the shift would give 0x7F.
    Plox::TintImage(mixed.get(), Plox::Color(512, 128, 0, 255));
    // Above 255: channel x component / 255, held to 255.
    EXPECT_EQ(Bits(*mixed)[0], 0x80801000u);
}

TEST(ImageUtilitiesTest, TintedCopyLeavesThePalettizedSourceAndKeepsAPalette)
{
    auto source = MakeSurfaceImage(2, 2, {0xFFFFFFFFu, 0xFF808080u, 0xFFFFFFFFu, 0xFF000000u});
    ASSERT_TRUE(source->ConvertToPalette());
    auto copy = Plox::MakeTintedImage(Plox::GetImageHost(), source.get(), Plox::Color(128, 128, 128, 255));
    ASSERT_NE(copy, nullptr);
    // Both palette checks come before the pixels are read through the writable GetBits.
    EXPECT_TRUE(source->HasPalette());
    EXPECT_TRUE(copy->HasPalette());
    EXPECT_EQ(Bits(*copy), (std::vector<std::uint32_t>{0xFE7F7F7Fu, 0xFE404040u, 0xFE7F7F7Fu, 0xFE000000u}));
    EXPECT_EQ(Bits(*source),
              (std::vector<std::uint32_t>{0xFFFFFFFFu, 0xFF808080u, 0xFFFFFFFFu, 0xFF000000u}));

    auto plain = MakeSurfaceImage(1, 1, {0xFFFFFFFFu});
    auto plainCopy = Plox::MakeTintedImage(Plox::GetImageHost(), plain.get(), Plox::Color(0, 0, 0, 256));
    EXPECT_EQ(Bits(*plainCopy)[0], 0xFF000000u);
    EXPECT_EQ(Bits(*plain)[0], 0xFFFFFFFFu);
}

TEST(ImageUtilitiesTest, MirrorsReverseRowsAndColumns)
{
    auto image = MakeSurfaceImage(3, 2, {1, 2, 3, 4, 5, 6});
    Plox::MirrorHorizontally(image.get());
    EXPECT_EQ(Bits(*image), (std::vector<std::uint32_t>{3, 2, 1, 6, 5, 4}));
    // Works on the already mirrored rows, so the two together reverse the whole pixel order.
    Plox::MirrorVertically(image.get());
    EXPECT_EQ(Bits(*image), (std::vector<std::uint32_t>{6, 5, 4, 3, 2, 1}));
    auto narrow = MakeSurfaceImage(1, 3, {7, 8, 9});
    // A single column has nothing to swap, so the change count must stay put.
    const int changes = narrow->GetBitsChangedCount();
    Plox::MirrorHorizontally(narrow.get());
    EXPECT_EQ(Bits(*narrow), (std::vector<std::uint32_t>{7, 8, 9}));
    EXPECT_EQ(narrow->GetBitsChangedCount(), changes);
}

TEST(ImageUtilitiesTest, HueShiftTurnsTheColourCircleAndKeepsAlpha)
{
    auto image = MakeSurfaceImage(2, 1, {0x80FF0000u, 0xFF808080u});
    Plox::ShiftHue(image.get(), 85);
    // Red (hue 256, taken as 0 after the wrap) moved to green; grey stays grey.
    EXPECT_EQ(Bits(*image), (std::vector<std::uint32_t>{0x8000FE00u, 0xFF808080u}));
    auto minusOne = MakeSurfaceImage(1, 1, {0xFF00FF00u});
    auto plus255 = MakeSurfaceImage(1, 1, {0xFF00FF00u});
    // -1 and 255 lie 256 apart, one full turn of the hue circle, so they must agree.
    Plox::ShiftHue(minusOne.get(), -1);
    Plox::ShiftHue(plus255.get(), 255);
    EXPECT_EQ(Bits(*minusOne), Bits(*plus255));
}

TEST(ImageUtilitiesTest, CopiesTakeTheRectangleAndTheCelLayout)
{
    auto source =
        MakeSurfaceImage(3, 2, {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u, 0xFF000005u, 0xFF000006u});
    source->mNumCols = 3;
    // Columns 1 and 2 of both rows. The cel count is carried over as 3 although the part is only 2
    // pixels wide.
    auto part = Plox::CopyImageRect(Plox::GetImageHost(), source.get(), {1, 0, 2, 2});
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetWidth(), 2);
    EXPECT_EQ(Bits(*part), (std::vector<std::uint32_t>{0xFF000002u, 0xFF000003u, 0xFF000005u, 0xFF000006u}));
    EXPECT_EQ(part->mNumCols, 3);
    auto whole = Plox::CopyWholeImage(Plox::GetImageHost(), source.get());
    EXPECT_EQ(Bits(*whole), Bits(*source));
    EXPECT_EQ(Plox::CopyWholeImage(Plox::GetImageHost(), nullptr), nullptr);
    EXPECT_EQ(Plox::CopyImageRect(Plox::GetImageHost(), source.get(), {0, 0, -1, 2}), nullptr);
}
