// An image loaded from an indexed file palettises to exactly what the same picture from a
// true-colour file palettises to (palette, indices, analysis), taking the decoder's palette
// form; once its pixels may have changed the form is not used.
#include "framework/base/ImageLib.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/ImageHost.h"
#include "framework/graphics/PalettisedLoad.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ImagePaletteFormTests
{

struct PaletteState
{
    bool palettised = false;
    std::vector<std::uint32_t> palette;
    std::vector<std::uint8_t> indices;
    bool transparency = false;
    bool alpha = false;

    bool operator==(const PaletteState&) const = default;
};

PaletteState Palettise(Plox::MemoryImage& image)
{
    PaletteState state;
    state.palettised = image.ConvertToPalette();
    state.transparency = image.HasTransparency();
    state.alpha = image.HasAlpha();
    if (state.palettised)
    {
        state.palette.assign(image.GetPalette(), image.GetPalette() + 256);
        const std::size_t count = std::size_t(image.GetWidth()) * std::size_t(image.GetHeight());
        state.indices.assign(image.GetPaletteIndices(), image.GetPaletteIndices() + count);
    }
    return state;
}

struct LoadedPair
{
    std::unique_ptr<Plox::DDImage> indexed;
    std::unique_ptr<Plox::DDImage> trueColour;
};

LoadedPair LoadBothWays(PloxTest::TempDir& dir, int width, int height,
                        const std::function<std::uint32_t(int x, int y)>& pixel)
{
    ImageLib::Image picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.GetBits()[y * width + x] = pixel(x, y);
    EXPECT_TRUE(ImageLib::WritePNGImage(dir.File("indexed.png"), picture,
                                        ImageLib::PngLayout::kIndexedWhenFewColours));
    EXPECT_TRUE(ImageLib::WritePNGImage(dir.File("rgba.png"), picture));
    LoadedPair pair;
    pair.indexed = Plox::GetImageHost().LoadImage(dir.File("indexed.png"), false);
    pair.trueColour = Plox::GetImageHost().LoadImage(dir.File("rgba.png"), false);
    return pair;
}

TEST(ImagePaletteFormTest, IndexedFilesPalettiseAsTheirTrueColourTwins)
{
    struct Case
    {
        const char* name;
        int width;
        int height;
        std::function<std::uint32_t(int, int)> pixel;
    };
    const std::vector<Case> cases = {
        {"opaque flat areas", 40, 12,
         [](int x, int y) { return x < 20 ? 0xFF3366AAu : (y % 3 ? 0xFF000000u : 0xFFFFFFFFu); }},
        {"clear, partial and opaque", 17, 9,
         [](int x, int y) {
             return (x + y) % 4 == 0 ? 0u : (x + y) % 4 == 1 ? 0x80102030u : 0xFF405060u + std::uint32_t(x);
         }},
        {"a single colour", 3, 3, [](int, int) { return 0xFFABCDEFu; }},
        {"256 colours", 32, 8,
         [](int x, int y) { return 0xFF000000u | std::uint32_t(y * 32 + x) * 0x00010101u; }},
    };
    for (const Case& c : cases)
    {
        PloxTest::TempDir dir;
        LoadedPair pair = LoadBothWays(dir, c.width, c.height, c.pixel);
        ASSERT_TRUE(pair.indexed && pair.trueColour) << c.name;
        EXPECT_TRUE(pair.indexed->HasPaletteOffer()) << c.name;
        EXPECT_FALSE(pair.trueColour->HasPaletteOffer()) << c.name;
        const PaletteState indexed = Palettise(*pair.indexed);
        const PaletteState trueColour = Palettise(*pair.trueColour);
        EXPECT_TRUE(indexed.palettised) << c.name;
        EXPECT_TRUE(indexed == trueColour) << c.name;
        EXPECT_FALSE(pair.indexed->HasPaletteOffer()) << c.name;
        // Both come back to the same ARGB pixels.
        const std::size_t count = std::size_t(c.width) * std::size_t(c.height);
        const std::vector<std::uint32_t> a(pair.indexed->GetBits(), pair.indexed->GetBits() + count);
        const std::vector<std::uint32_t> b(pair.trueColour->GetBits(), pair.trueColour->GetBits() + count);
        EXPECT_EQ(a, b) << c.name;
    }
}

// A load palettised as it is read takes an indexed file's palette form as the image's palette
// at once, with no ARGB pixels made: the same palette, indices and analysis as palettising the
// true-colour twin. A true-colour file loads as ARGB pixels all the same.
TEST(ImagePaletteFormTest, PalettisedLoadTakesTheIndexedFileAsItsPalette)
{
    const auto pixel = [](int x, int y)
    { return (x + y) % 5 == 0 ? 0u : (x + y) % 5 == 1 ? 0x80102030u : 0xFF405060u + std::uint32_t(y); };
    PloxTest::TempDir dir;
    LoadedPair expected = LoadBothWays(dir, 13, 7, pixel);
    ASSERT_TRUE(expected.trueColour);
    const PaletteState palettised = Palettise(*expected.trueColour);
    for (const bool analyse : {false, true})
    {
        std::unique_ptr<Plox::DDImage> indexed;
        std::unique_ptr<Plox::DDImage> trueColour;
        {
            Plox::PalettisedLoadScope scope(true);
            indexed = Plox::GetImageHost().LoadImage(dir.File("indexed.png"), analyse);
            trueColour = Plox::GetImageHost().LoadImage(dir.File("rgba.png"), analyse);
        }
        ASSERT_TRUE(indexed && trueColour);
        EXPECT_FALSE(indexed->HasBits());
        EXPECT_TRUE(indexed->HasPalette());
        EXPECT_TRUE(indexed->IsPalettized());
        EXPECT_FALSE(indexed->IsAnalysisStale());
        EXPECT_TRUE(trueColour->HasBits());
        EXPECT_FALSE(trueColour->HasPalette());
        EXPECT_TRUE(Palettise(*indexed) == palettised);
        EXPECT_TRUE(Palettise(*trueColour) == palettised);
    }
    // Outside the scope the indexed file loads as ARGB pixels with the form offered.
    std::unique_ptr<Plox::DDImage> plain = Plox::GetImageHost().LoadImage(dir.File("indexed.png"), false);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->HasBits());
    EXPECT_TRUE(plain->HasPaletteOffer());
}

// Whatever may change the pixels drops the form, so the palette is built from what they are.
TEST(ImagePaletteFormTest, ChangedPixelsArePalettisedAsTheyAre)
{
    const auto pixel = [](int x, int) { return x < 4 ? 0xFF112233u : 0xFF445566u; };
    const std::vector<std::pair<const char*, std::function<void(Plox::DDImage&)>>> changes = {
        {"written through the bits", [](Plox::DDImage& image) { image.GetBits()[5] = 0xFF778899u; }},
        {"marked changed", [](Plox::DDImage& image) { image.MarkPixelsChanged(); }},
    };
    for (const auto& [name, change] : changes)
    {
        PloxTest::TempDir dir;
        LoadedPair pair = LoadBothWays(dir, 8, 2, pixel);
        ASSERT_TRUE(pair.indexed && pair.trueColour) << name;
        change(*pair.indexed);
        change(*pair.trueColour);
        EXPECT_FALSE(pair.indexed->HasPaletteOffer()) << name;
        EXPECT_TRUE(Palettise(*pair.indexed) == Palettise(*pair.trueColour)) << name;
    }
}

} // namespace ImagePaletteFormTests
