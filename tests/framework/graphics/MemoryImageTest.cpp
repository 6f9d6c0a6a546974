/*
 * Puts known pixels into an image, converts, fills or drops them, and checks what comes back. The
 * picture can be held as 32-bit ARGB pixels, as a palette with byte indices, or as pixels in a
 * display's native format. Reading through Bits can itself change the form, because GetBits
 * rebuilds the ARGB array and gives up the palette, so checks on a palette or a dropped buffer
 * stand before that read. The tests share no image; their pixels are fixed or come from a fixed
 * seed.
 */
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/ImageHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Copies width times height pixels and leaves out the guard word that follows them. The image is
// not const because GetBits may first have to rebuild the array from the palette or native form.
std::vector<std::uint32_t> Bits(Plox::MemoryImage& image)
{
    const std::uint32_t* bits = image.GetBits();
    return std::vector<std::uint32_t>(bits, bits + std::size_t(image.GetWidth()) * image.GetHeight());
}

// Gives opaque colours that differ from one another. The low byte separates the first 256; after
// that the two middle bytes do, since 7919 is odd and its multiples repeat modulo 65536 only after
// 65536 steps. Entry 1 is 0xFF1EEF01, and entry 257, with the same low byte, is 0xFF0DEF01.
std::vector<std::uint32_t> DistinctColors(int count)
{
    std::vector<std::uint32_t> colors;
    for (int i = 0; i < count; ++i)
    {
        colors.push_back(0xFF000000u | std::uint32_t(i * 7919 % 65536) << 8 | std::uint32_t(i & 0xFF));
    }
    return colors;
}

} // namespace

TEST(MemoryImageTest, SetBitsCopiesWritesTheGuardAndMarksChanged)
{
    Plox::MemoryImage image;
    const std::vector<std::uint32_t> pixels = {1, 2, 3, 4, 5, 6};
    image.SetBits(pixels.data(), 3, 2, false);
    EXPECT_EQ(Bits(image), pixels);
    EXPECT_EQ(image.GetBits()[6], Plox::MemoryImage::kGuard);
    EXPECT_EQ(image.GetBitsChangedCount(), 1);
    EXPECT_TRUE(image.IsAnalysisStale());
    // Its own array: nothing at all happens.
    image.SetBits(image.GetBits(), 3, 2, true);
    EXPECT_EQ(image.GetBitsChangedCount(), 1);
    // The true passed here asks for an analysis, but with the image's own array that request is
    // ignored as well.
    EXPECT_TRUE(image.IsAnalysisStale());
}

TEST(MemoryImageTest, AnalysisFlags)
{
    // Transparency stands for a pixel of alpha 0, whatever its colour, and alpha for a pixel
    // strictly between 0 and 255. Neither implies the other: 0x00123456 sets just the first,
    // 0x80123456 just the second.
    struct Case
    {
        std::vector<std::uint32_t> pixels;
        bool transparency;
        bool alpha;
    } cases[] = {
        {{0xFF000000, 0x00123456}, true, false},
        {{0xFF000000, 0x80123456}, false, true},
        {{0xFF000000, 0xFFFFFFFF}, false, false},
    };
    for (const Case& c : cases)
    {
        Plox::MemoryImage image;
        image.SetBits(c.pixels.data(), 2, 1, true);
        EXPECT_EQ(image.HasTransparency(), c.transparency);
        EXPECT_EQ(image.HasAlpha(), c.alpha);
        EXPECT_FALSE(image.IsAnalysisStale());
    }
    Plox::MemoryImage created;
    created.Create(4, 4);
    created.AnalysePixels();
    EXPECT_TRUE(created.HasTransparency());
    EXPECT_FALSE(created.HasAlpha());
    EXPECT_EQ(Bits(created), std::vector<std::uint32_t>(16, 0));
}

// Fills keep the analysis current by counting what they overwrite: after every one of a
// random run of opaque, translucent and clearing fills and coverage spans, the flags are those
// a full scan of the pixels finds, with no scan pending. The bits change (new image data), and
// the counting starts again only after a scan.
TEST(MemoryImageTest, FillsKeepTheAnalysisWithoutARescan)
{
    constexpr int kSize = 24;
    std::vector<std::uint32_t> start(kSize * kSize, 0xFF102030u);
    // One translucent and one clear pixel among 576, both in the top row, so a single fill across
    // them can take either count down to zero and must then turn its flag off.
    start[5] = 0x80102030u;
    start[7] = 0x00000000u;
    Plox::MemoryImage image;
    image.SetBits(start.data(), kSize, kSize, true);
    ASSERT_TRUE(image.HasTransparency());
    ASSERT_TRUE(image.HasAlpha());
    const std::vector<std::uint8_t> coverage(kSize * kSize, 0x7F);
    std::uint32_t seed = 12345;
    auto next = [&seed](int range)
    {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % std::uint32_t(range));
    };
    for (int step = 0; step < 300; ++step)
    {
        SCOPED_TRACE(step);
        // The corner lies between -2 and 25 and the sides between 1 and 12, so on this 24 pixel
        // square a rectangle may hang over an edge or miss the picture. Pixels outside must not
        // enter the counts.
        const Plox::TRect<float> rect(float(next(kSize + 4) - 2), float(next(kSize + 4) - 2),
                                      float(next(kSize / 2) + 1), float(next(kSize / 2) + 1));
        const int changedBefore = image.GetBitsChangedCount();
        switch (next(4))
        {
        case 0:
            image.FillRect(rect, Plox::Color(next(256), 40, 50, 255), 0);
            break;
        case 1:
            image.FillRect(rect, Plox::Color(10, next(256), 50, next(256)), 0);
            break;
        case 2:
            image.ClearRect(rect);
            break;
        default:
        {
            const Plox::ImageSpan spans[2] = {{next(kSize), next(kSize) - 2, next(kSize)},
                                              {next(kSize), 0, kSize + 3}};
            image.FillSpansWithCoverage(spans, 2, Plox::Color(200, 100, 0, next(256)), 0, coverage.data(), 0,
                                        0, kSize, kSize);
            break;
        }
        }
        EXPECT_GT(image.GetBitsChangedCount(), changedBefore);
        ASSERT_FALSE(image.IsAnalysisStale());
        // A fresh image scans the same pixels from nothing and serves as the reference. The
        // comparison is an ASSERT because a wrong count would carry over into the following steps.
        Plox::MemoryImage scanned;
        scanned.SetBits(image.GetBits(), kSize, kSize, true);
        ASSERT_EQ(image.HasTransparency(), scanned.HasTransparency());
        ASSERT_EQ(image.HasAlpha(), scanned.HasAlpha());
    }
    // New bits: the flags wait for a scan again, and after it fills count again.
    image.SetBits(start.data(), kSize, kSize, false);
    EXPECT_TRUE(image.IsAnalysisStale());
    image.FillRect(Plox::TRect<float>(0, 0, kSize, kSize), Plox::Color(1, 2, 3, 255), 0);
    EXPECT_TRUE(image.IsAnalysisStale());
    image.AnalysePixels();
    // Counting resumes from the scan's result: of 576 opaque pixels one becomes clear, so
    // transparency turns on and alpha stays off.
    image.ClearRect(Plox::TRect<float>(0, 0, 1, 1));
    EXPECT_FALSE(image.IsAnalysisStale());
    EXPECT_TRUE(image.HasTransparency());
    EXPECT_FALSE(image.HasAlpha());
}

TEST(MemoryImageTest, ForcedModeSurvivesChanges)
{
    Plox::MemoryImage image;
    const std::vector<std::uint32_t> pixels = {0, 0x80FFFFFF};
    image.SetBits(pixels.data(), 2, 1, false);
    image.SetImageMode(false, false);
    for (int i = 0; i < 3; ++i)
    {
        image.MarkPixelsChanged();
        image.AnalysePixels();
    }
    EXPECT_FALSE(image.HasTransparency());
    EXPECT_FALSE(image.HasAlpha());
}

TEST(MemoryImageTest, PalettisesUpTo256ColoursAndRestoresExactly)
{
    auto pixels = DistinctColors(256);
    pixels.push_back(pixels[5]); // repeats reuse their index
    pixels.push_back(pixels[0]);
    Plox::MemoryImage image;
    image.SetBits(pixels.data(), 2, int(pixels.size() / 2), false);
    ASSERT_TRUE(image.ConvertToPalette());
    EXPECT_FALSE(image.HasBits());
    EXPECT_TRUE(image.IsPalettized());
    EXPECT_EQ(image.GetPalette()[0], pixels[0]);
    EXPECT_EQ(image.GetPalette()[255], pixels[255]);
    EXPECT_EQ(image.GetPaletteIndices()[256], 5);
    EXPECT_EQ(Bits(image), pixels);
    EXPECT_FALSE(image.HasPalette());
}

TEST(MemoryImageTest, A257thColourRefusesAndKeepsTheBits)
{
    const auto pixels = DistinctColors(258);
    Plox::MemoryImage image;
    image.SetBits(pixels.data(), 258, 1, false);
    // The limit is passed at index 256, when 256 colours have already been found. That partial
    // palette must not stay behind, and the ARGB array may go only once the conversion has
    // succeeded.
    EXPECT_FALSE(image.ConvertToPalette());
    EXPECT_TRUE(image.HasBits());
    EXPECT_FALSE(image.HasPalette());
    EXPECT_FALSE(image.IsPalettized());
    EXPECT_EQ(Bits(image), pixels);
}

TEST(MemoryImageTest, OneColourPalettisesToIndexZero)
{
    const std::vector<std::uint32_t> pixels(12, 0xFF00FF00);
    Plox::MemoryImage image;
    image.SetBits(pixels.data(), 4, 3, false);
    ASSERT_TRUE(image.ConvertToPalette());
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(image.GetPaletteIndices()[i], 0);
    }
}

TEST(MemoryImageTest, CreateAtANewSizeDropsThePaletteForm)
{
    const std::vector<std::uint32_t> pixels(4, 0xFF00FF00);
    Plox::MemoryImage image;
    image.SetBits(pixels.data(), 2, 2, false);
    ASSERT_TRUE(image.ConvertToPalette());
    image.Create(3, 3);
    EXPECT_FALSE(image.HasPalette());
    EXPECT_EQ(Bits(image), std::vector<std::uint32_t>(9, 0));
}

TEST(MemoryImageTest, AlphaRunsPerRow)
{
    const std::vector<std::uint32_t> row = {0xFF000000, 0xFF000000, 0x00000000,
                                            0x80000000, 0x80000000, 0x80000000};
    Plox::MemoryImage image;
    image.SetBits(row.data(), 6, 1, false);
    // An entry tells how many pixels from there on are of the same kind: opaque, clear or
    // translucent. Two opaque, one clear and three translucent pixels give 2 1, then 1, then 3 2
    // 1, so a reader may start in the middle of a run.
    const std::uint8_t* runs = image.GetAlphaRuns();
    EXPECT_EQ(std::vector<int>(runs, runs + 6), (std::vector<int>{2, 1, 1, 3, 2, 1}));

    std::vector<std::uint32_t> wide(600, 0xFF000000);
    Plox::MemoryImage twoRows;
    twoRows.SetBits(wide.data(), 300, 2, false);
    // Entries are bytes, so longer runs are capped at 255: pixel 0 has 300 to go, pixel 45 exactly
    // 255 and pixel 46 has 254. Entry 299 is 1 although the next row goes on in the same colour.
    const std::uint8_t* long_ = twoRows.GetAlphaRuns();
    EXPECT_EQ(long_[0], 255);
    EXPECT_EQ(long_[45], 255);
    EXPECT_EQ(long_[46], 254);
    EXPECT_EQ(long_[299], 1);
    EXPECT_EQ(long_[300], 255); // runs stop at the row end
}

TEST(MemoryImageTest, NativeBitsPremultiplyAndConvertBack)
{
    Plox::NativeDisplay rgb565;
    rgb565.SetPixelFormat(16, 0xF800, 0x07E0, 0x001F);
    EXPECT_EQ(rgb565.miGreenFieldBits, 6);
    EXPECT_EQ(rgb565.miRedFieldShift, 11);
    const std::vector<std::uint32_t> pixels = {0x00FFFFFF, 0xFFFFFFFF, 0xFF8040C0};
    Plox::MemoryImage image;
    image.SetBits(pixels.data(), 3, 1, false);
    const std::uint32_t* native = image.GetNativeBits(rgb565);
    EXPECT_EQ(native[0], 0u);
    EXPECT_EQ(native[1], 0xFF00FFFFu);
    // Alpha stays in the top byte and the 565 value fills the low 16 bits: 0x80 becomes 16 shifted
    // by 11, 0x40 becomes 16 shifted by 5 and 0xC0 becomes 24, together 0xFF008218.
    EXPECT_EQ(native[2], 0xFF000000u | (0x80u >> 3) << 11 | (0x40u >> 2) << 5 | (0xC0u >> 3));
    EXPECT_TRUE(image.HasNativeBits());

    // 32-bit native form, ARGB bits dropped, then rebuilt from the native form.
    const std::vector<std::uint32_t> opaque = {0xFF102030, 0x00000000, 0xFFFFFFFF};
    // These pixels survive the round trip because their alpha is 255 or the whole pixel is 0. A
    // clear pixel with colour, like 0x00FFFFFF above, premultiplies to 0 and its colour could not
    // be brought back.
    Plox::MemoryImage purged;
    purged.SetBits(opaque.data(), 3, 1, true);
    // Nothing has asked for native pixels yet, so this call has to make them before it releases
    // the ARGB array they come from.
    purged.DropPixelData();
    EXPECT_TRUE(purged.IsPurged());
    EXPECT_FALSE(purged.HasBits());
    EXPECT_TRUE(purged.HasNativeBits());
    // A copy made from the native form gets ARGB bits; the source stays without.
    Plox::MemoryImage copy(purged);
    EXPECT_FALSE(purged.HasBits());
    EXPECT_TRUE(copy.HasBits());
    EXPECT_EQ(Bits(copy), opaque);
    EXPECT_EQ(Bits(purged), opaque);
}

TEST(MemoryImageTest, RebuildRepeatsPaletteAndPurge)
{
    const std::vector<std::uint32_t> pixels = {0xFF0000FF, 0xFF00FF00};
    Plox::MemoryImage image;
    image.SetBits(pixels.data(), 2, 1, false);
    ASSERT_TRUE(image.ConvertToPalette());
    image.DropPixelData();
    image.FreeExtraBuffers(); // the caches go, the palette form stays
    EXPECT_TRUE(image.HasPalette());
    EXPECT_FALSE(image.HasNativeBits());
    image.Rebuild();
    EXPECT_TRUE(image.HasPalette());
    EXPECT_TRUE(image.HasNativeBits());
    EXPECT_EQ(Bits(image), pixels);
}

TEST(MemoryImageTest, AdditiveRunsSplitBlackFromColour)
{
    // 0xFF010101 counts as colour although it is nearly black. That needs a host display that
    // keeps the low bits: in a 565 format the channels, shifted down by 2 or 3, would become 0.
    const std::vector<std::uint32_t> pixels = {0xFF000000, 0xFF000000, 0xFF010101, 0x00FFFFFF};
    Plox::MemoryImage image;
    image.SetBits(pixels.data(), 4, 1, false);
    const std::uint8_t* runs = image.GetAdditiveRuns(Plox::GetImageHost().GetNativeDisplay());
    // Transparent pixels premultiply to black.
    EXPECT_EQ(std::vector<int>(runs, runs + 4), (std::vector<int>{2, 1, 1, 1}));
}

TEST(MemoryImageTest, AdoptBitsTakesTheArrayAsItIsAndWritesTheGuard)
{
    const std::vector<std::uint32_t> pixels = {0xFF000001, 0x80000002, 0x00000003, 0xFF000004, 0xFF000005, 0xFF000006};
    // One element more than there are pixels, because the image writes its guard into the array it
    // takes over.
    auto array = std::make_unique<std::uint32_t[]>(pixels.size() + 1);
    std::copy(pixels.begin(), pixels.end(), array.get());
    const std::uint32_t* given = array.get();
    Plox::MemoryImage image;
    image.SetBits(pixels.data(), 2, 2, false); // an earlier picture of another size is replaced
    ASSERT_TRUE(image.ConvertToPalette());
    image.AdoptBits(std::move(array), 3, 2, true);
    EXPECT_EQ(image.GetBits(), given);
    EXPECT_FALSE(image.HasPalette());
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(image.GetHeight(), 2);
    EXPECT_EQ(Bits(image), pixels);
    EXPECT_EQ(image.GetBits()[6], Plox::MemoryImage::kGuard);
    EXPECT_FALSE(image.IsAnalysisStale());
    EXPECT_TRUE(image.HasAlpha());

    // No array: a cleared picture of the size, as SetBits without pixels gives.
    image.AdoptBits(nullptr, 2, 1, false);
    EXPECT_EQ(Bits(image), std::vector<std::uint32_t>(2, 0u));
    EXPECT_EQ(image.GetBits()[2], Plox::MemoryImage::kGuard);
}

TEST(MemoryImageTest, RunsOfOneColourPalettiseToTheIndexOfTheirColour)
{
    // Runs, a colour coming back after others, and a run that starts the picture.
    const std::vector<std::uint32_t> pixels = {7, 7, 7, 9, 9, 7, 7, 3, 9, 9, 9, 3, 3, 3, 7, 1};
    Plox::MemoryImage image;
    image.SetBits(pixels.data(), 4, 4, false);
    ASSERT_TRUE(image.ConvertToPalette());
    // A colour gets its index when first met: 7 is 0, 9 is 1, 3 is 2 and 1 is 3. A colour that
    // returns after others finds its old index.
    const std::vector<std::uint8_t> expected = {0, 0, 0, 1, 1, 0, 0, 2, 1, 1, 1, 2, 2, 2, 0, 3};
    EXPECT_EQ(std::vector<std::uint8_t>(image.GetPaletteIndices(), image.GetPaletteIndices() + 16), expected);
    EXPECT_EQ(Bits(image), pixels);
}
