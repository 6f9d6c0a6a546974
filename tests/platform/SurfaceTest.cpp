/*
 * Checks the software surface: its memory layout and locks, clipped fills, plain, keyed and
 * stretched copies, swapping, and when its pages become resident. Most tests run once per pixel
 * layout through SurfaceLayoutTest, which packs a few colours in the current format, paints a
 * small source with them and compares results as rows of letters made by Picture. Plain tests
 * follow for constructor limits, memory use and 16-bit truncation. The memory tests read the
 * process's resident size from /proc and are skipped under sanitizers, whose allocators would
 * distort it.
 */
#include "platform/Surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace
{

using Platform::PixelFormat;
using Platform::PixelLayout;
using Platform::Rect;
using Platform::Surface;
using Platform::SurfaceResult;

// Reads a surface as rows of characters: each pixel value is looked up in
// `legend` (value -> character); unknown values show as '?'.
std::vector<std::string> Picture(const Surface& s, const std::vector<std::pair<std::uint32_t, char>>& legend)
{
    // Colours are compared in packed form, so the legend must be built with the surface's own
    // format. The search does not stop at a match: if two entries had the same value, the later
    // letter would win.
    std::vector<std::string> rows;
    for (int y = 0; y < s.Height(); ++y)
    {
        std::string row;
        for (int x = 0; x < s.Width(); ++x)
        {
            char c = '?';
            for (const auto& [value, ch] : legend)
            {
                if (s.GetPixel(x, y) == value)
                {
                    c = ch;
                }
            }
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

// Fixture that runs each test body once per layout, with colours packed for that layout.
class SurfaceLayoutTest : public ::testing::TestWithParam<PixelLayout>
{
protected:
    // Must stay declared before the colours: members are initialised in declaration order, and
    // each colour is packed with this format.
    PixelFormat format = PixelFormat::ForLayout(GetParam());
    std::uint32_t red = format.Pack(255, 0, 0);
    std::uint32_t green = format.Pack(0, 255, 0);
    std::uint32_t blue = format.Pack(0, 0, 255);
    std::uint32_t white = format.Pack(255, 255, 255);

    std::vector<std::pair<std::uint32_t, char>> Legend() const
    {
        return {{0, '.'}, {red, 'R'}, {green, 'G'}, {blue, 'B'}, {white, 'W'}};
    }

    // Paints a 4 x 2 source: R G B W / W B G R.
    void Paint(Surface& s) const
    {
        // The lower row is the upper one mirrored, so a copy that takes the wrong row or starts at
        // the wrong column gives a different picture.
        const std::uint32_t top[] = {red, green, blue, white};
        for (int x = 0; x < 4; ++x)
        {
            s.SetPixel(x, 0, top[x]);
            s.SetPixel(x, 1, top[3 - x]);
        }
    }
};

TEST_P(SurfaceLayoutTest, NewSurfaceIsBlackWithPaddedRowsAndNestedLocks)
{
    Surface s(5, 3, format);
    // Rows are padded to a multiple of 16 bytes: five pixels need 10 bytes at 16 bits and 20 at 32
    // bits, so the pitch is at least 16 or 32.
    EXPECT_EQ(s.Pitch() % 16, 0);
    EXPECT_GE(s.Pitch(), 5 * format.BytesPerPixel());
    EXPECT_EQ(Picture(s, Legend()), (std::vector<std::string>{".....", ".....", "....."}));

    // Locks nest: both calls give the same memory, and each needs its own Unlock. The third Unlock
    // finds the count at zero and reports it.
    Platform::LockedPixels first = s.Lock();
    Platform::LockedPixels second = s.Lock();
    EXPECT_EQ(first.pixels, second.pixels);
    EXPECT_EQ(first.pitch, s.Pitch());
    EXPECT_EQ(first.format, format);
    EXPECT_EQ(s.LockCount(), 2);
    EXPECT_EQ(s.Unlock(), SurfaceResult::Ok);
    EXPECT_EQ(s.Unlock(), SurfaceResult::Ok);
    EXPECT_EQ(s.Unlock(), SurfaceResult::NotLocked);

    // Writing through the lock at the pitch lands on the pixel GetPixel reads.
    Platform::LockedPixels lock = s.Lock();
    // The pitch is in bytes, so the row offset is added before the cast and the column index after
    // it, when it counts pixels. Row 2, column 4 is the last pixel of the 5 x 3 surface.
    if (format.bitCount == 16)
    {
        reinterpret_cast<std::uint16_t*>(lock.pixels + 2 * lock.pitch)[4] = static_cast<std::uint16_t>(blue);
    }
    else
    {
        reinterpret_cast<std::uint32_t*>(lock.pixels + 2 * lock.pitch)[4] = blue;
    }
    s.Unlock();
    EXPECT_EQ(s.GetPixel(4, 2), blue);
}

TEST_P(SurfaceLayoutTest, FillClipsToTheSurface)
{
    Surface s(5, 3, format);
    // Columns -2 to 1 and rows 1 to 9 clip to columns 0 to 1 and rows 1 to 2. A rectangle wholly
    // outside is still Ok and draws nothing, while a negative width is an error.
    EXPECT_EQ(s.Fill(Rect{-2, 1, 4, 9}, red), SurfaceResult::Ok);
    EXPECT_EQ(s.Fill(Rect{4, 0, 1, 1}, green), SurfaceResult::Ok);
    EXPECT_EQ(s.Fill(Rect{9, 9, 2, 2}, blue), SurfaceResult::Ok);
    EXPECT_EQ(s.Fill(Rect{0, 0, -1, 2}, blue), SurfaceResult::InvalidRect);
    EXPECT_EQ(Picture(s, Legend()), (std::vector<std::string>{"....G", "RR...", "RR..."}));
    s.Fill(white);
    EXPECT_EQ(Picture(s, Legend()), (std::vector<std::string>{"WWWWW", "WWWWW", "WWWWW"}));
}

TEST_P(SurfaceLayoutTest, CopiesClipAgainstBothSurfaces)
{
    Surface src(4, 2, format);
    Paint(src);
    struct Case
    {
        const char* name;
        Rect dest;
        Rect source;
        std::vector<std::string> expected;
    };
    // Clipping one side must shift the other by the same amount. With the destination at (-1, -1),
    // pixel (0, 0) takes source (1, 1), so the top row starts B G R. With the source at (2, -1),
    // its first valid row lands on destination row 1, and just two columns exist to copy.
    const Case cases[] = {
        {"plain", {1, 0, 4, 2}, {0, 0, 4, 2}, {".RGBW.", ".WBGR.", "......"}},
        {"part", {0, 1, 2, 1}, {1, 1, 2, 1}, {"......", "BG....", "......"}},
        {"left and top edge", {-1, -1, 4, 2}, {0, 0, 4, 2}, {"BGR...", "......", "......"}},
        {"right and bottom edge", {4, 2, 4, 2}, {0, 0, 4, 2}, {"......", "......", "....RG"}},
        {"source outside its surface", {0, 0, 4, 2}, {2, -1, 4, 2}, {"......", "BW....", "......"}},
        {"wholly outside", {7, 0, 4, 2}, {0, 0, 4, 2}, {"......", "......", "......"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh black surface per case, so that pixels left by the previous case cannot hide a
        // missing write.
        Surface dest(6, 3, format);
        EXPECT_EQ(dest.Blit(c.dest, src, c.source), SurfaceResult::Ok);
        EXPECT_EQ(Picture(dest, Legend()), c.expected);
    }
}

TEST_P(SurfaceLayoutTest, SourceColourKeySkipsMatchingPixelsOnlyWhenAsked)
{
    Surface src(4, 2, format);
    Paint(src);
    // The key belongs to the source and takes effect when the last Blit argument asks for it.
    // Skipped green pixels show the white underneath: R G B W becomes R W B W.
    src.SetSourceColorKey(green);
    Surface dest(4, 2, format);
    dest.Fill(white);
    EXPECT_EQ(dest.BlitAt(0, 0, src, src.Bounds(), true), SurfaceResult::Ok);
    EXPECT_EQ(Picture(dest, Legend()), (std::vector<std::string>{"RWBW", "WBWR"}));

    dest.Fill(white);
    dest.BlitAt(0, 0, src, src.Bounds(), false);
    EXPECT_EQ(Picture(dest, Legend()), (std::vector<std::string>{"RGBW", "WBGR"}));

    // Asking for a keyed copy from a source without a key is allowed and copies everything.
    src.ClearSourceColorKey();
    dest.Fill(0);
    dest.BlitAt(0, 0, src, src.Bounds(), true);
    EXPECT_EQ(Picture(dest, Legend()), (std::vector<std::string>{"RGBW", "WBGR"})) << "no key: all copied";
}

TEST_P(SurfaceLayoutTest, KeyComparesOnlyTheColourBits)
{
    // A 32-bit pixel with a set top byte, or a 5:5:5 pixel with its top bit set,
    // still matches a key of the same colour.
    const std::uint32_t unused = format.bitCount == 32 ? 0xFF000000u : (format.greenBits == 5 ? 0x8000u : 0u);
    Surface src(2, 1, format);
    // The extra bits are set in the source pixel and not in the key, so a comparison of whole
    // values would miss the match. In 5:6:5 every bit carries colour and `unused` is 0, which
    // leaves a plain match.
    src.SetPixel(0, 0, red | unused);
    src.SetPixel(1, 0, blue);
    src.SetSourceColorKey(red);
    Surface dest(2, 1, format);
    dest.BlitAt(0, 0, src, src.Bounds(), true);
    EXPECT_EQ(Picture(dest, Legend()), (std::vector<std::string>{".B"}));
}

TEST_P(SurfaceLayoutTest, StretchedCopiesSampleTheNearestPixelAndClip)
{
    Surface src(4, 2, format);
    Paint(src);
    src.SetSourceColorKey(blue);
    struct Case
    {
        const char* name;
        Rect dest;
        Rect source;
        bool key;
        int width;
        int height;
        std::vector<std::string> expected;
    };
    // Each destination pixel takes the source pixel under its centre. Halving four columns samples
    // at 0.5 * 2 = 1 and 1.5 * 2 = 3, and the one row at 1, giving B R from the lower row. Four
    // columns over five sample at 0.4, 1.2, 2.0, 2.8 and 3.6, so columns 0, 1, 2, 2, 3. The scale
    // comes from the unclipped rectangles: shifted left by 2 and doubled, the first visible pixel
    // samples 2.5 / 2 = 1.25, which is G.
    const Case cases[] = {
        {"double", {0, 0, 8, 4}, {0, 0, 4, 2}, false, 8, 4, {"RRGGBBWW", "RRGGBBWW", "WWBBGGRR", "WWBBGGRR"}},
        {"halve", {0, 0, 2, 1}, {0, 0, 4, 2}, false, 2, 1, {"BR"}},
        {"by a quarter across, a half down", {0, 0, 5, 3}, {0, 0, 4, 2}, false, 5, 3, {"RGBBW", "WBGGR", "WBGGR"}},
        {"by a quarter across, a half down, keyed", {0, 0, 5, 3}, {0, 0, 4, 2}, true, 5, 3, {"RG..W", "W.GGR", "W.GGR"}},
        {"double keyed", {0, 0, 8, 2}, {0, 0, 4, 2}, true, 8, 2, {"RRGG..WW", "WW..GGRR"}},
        {"one pixel to a block",
         {1, 1, 3, 2},
         {2, 1, 1, 1},
         false,
         5,
         4,
         {".....", ".GGG.", ".GGG.", "....."}},
        {"clipped on the left", {-2, 0, 8, 2}, {0, 0, 4, 2}, false, 4, 2, {"GGBB", "BBGG"}},
        {"clipped on the right", {2, 0, 8, 1}, {0, 0, 4, 1}, false, 6, 1, {"..RRGG"}},
        {"source beyond its surface", {0, 0, 4, 1}, {2, 0, 4, 1}, false, 4, 1, {"BW.."}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Surface dest(c.width, c.height, format);
        EXPECT_EQ(dest.Blit(c.dest, src, c.source, c.key), SurfaceResult::Ok);
        EXPECT_EQ(Picture(dest, Legend()), c.expected);
    }
}

TEST_P(SurfaceLayoutTest, CopyWithinOneSurfaceReadsThePixelsAsTheyWere)
{
    Surface s(6, 1, format);
    s.Fill(Rect{0, 0, 1, 1}, red);
    s.Fill(Rect{1, 0, 1, 1}, green);
    s.Fill(Rect{2, 0, 1, 1}, blue);
    // Source and destination overlap by two pixels. Copying left to right in place would spread
    // the red over the following pixels; the expected result needs the old values.
    EXPECT_EQ(s.Blit(Rect{1, 0, 3, 1}, s, Rect{0, 0, 3, 1}), SurfaceResult::Ok);
    EXPECT_EQ(Picture(s, Legend()), (std::vector<std::string>{"RRGB.."}));
    // The same rule for a stretch: columns 1 to 3 hold R G B and are themselves overwritten while
    // being doubled across the row.
    EXPECT_EQ(s.Blit(Rect{0, 0, 6, 1}, s, Rect{1, 0, 3, 1}), SurfaceResult::Ok);
    EXPECT_EQ(Picture(s, Legend()), (std::vector<std::string>{"RRGGBB"}));
}

TEST_P(SurfaceLayoutTest, RejectsBadRectanglesAndOtherFormats)
{
    Surface src(4, 2, format);
    Paint(src);
    Surface dest(4, 2, format);
    EXPECT_EQ(dest.Blit(Rect{0, 0, -1, 2}, src, src.Bounds()), SurfaceResult::InvalidRect);
    // An empty source is refused, as it has no pixel to sample, while an empty destination below
    // is Ok and simply has nothing to draw.
    EXPECT_EQ(dest.Blit(Rect{0, 0, 4, 2}, src, Rect{0, 0, 0, 2}), SurfaceResult::InvalidRect);
    EXPECT_EQ(dest.Blit(Rect{0, 0, 0, 0}, src, src.Bounds()), SurfaceResult::Ok);
    // Picks a layout that differs from the current one, whichever parameter is running.
    const PixelLayout other =
        GetParam() == PixelLayout::Xrgb8888 ? PixelLayout::Rgb565 : PixelLayout::Xrgb8888;
    const Surface foreign(4, 2, PixelFormat::ForLayout(other));
    EXPECT_EQ(dest.Blit(dest.Bounds(), foreign, foreign.Bounds()), SurfaceResult::FormatMismatch);
    // Still black, so none of the calls above drew before returning.
    EXPECT_EQ(Picture(dest, Legend()), (std::vector<std::string>{"....", "...."}));
}

TEST_P(SurfaceLayoutTest, SwapContentsExchangesPixelsButKeepsKeys)
{
    Surface a(3, 1, format);
    Surface b(3, 1, format);
    a.Fill(red);
    b.Fill(blue);
    a.SetSourceColorKey(green);
    // The pixels change places, but each surface keeps its own key: `a` still has green and `b`
    // still has none. Surfaces of different sizes cannot be swapped, as the 2 x 1 one shows.
    EXPECT_TRUE(a.SwapContents(b));
    EXPECT_EQ(a.GetPixel(0, 0), blue);
    EXPECT_EQ(b.GetPixel(2, 0), red);
    EXPECT_EQ(a.SourceColorKey(), green);
    EXPECT_FALSE(b.SourceColorKey().has_value());
    Surface c(2, 1, format);
    EXPECT_FALSE(a.SwapContents(c));
}

// Runs the fixture's tests for the three layouts. The lambda supplies the name suffix, and
// GoogleTest requires these to be unique.
INSTANTIATE_TEST_SUITE_P(Layouts, SurfaceLayoutTest,
                         ::testing::Values(PixelLayout::Xrgb8888, PixelLayout::Rgb565, PixelLayout::Rgb555),
                         [](const auto& p) { return std::string(Platform::PixelLayoutName(p.param)); });

TEST(SurfaceTest, RefusesEmptySizesAndOtherDepths)
{
    const PixelFormat f32 = PixelFormat::ForLayout(PixelLayout::Xrgb8888);
    EXPECT_THROW(Surface(0, 4, f32), std::invalid_argument);
    EXPECT_THROW(Surface(4, -1, f32), std::invalid_argument);
    // A 24-bit format can be described but not used for a surface. The size in the next check
    // would need nearly 2^64 bytes, so the constructor has to reject it and not let the product
    // wrap to something small.
    EXPECT_THROW(Surface(4, 4, PixelFormat::FromMasks(24, 0xFF0000, 0xFF00, 0xFF)), std::invalid_argument);
    EXPECT_THROW(Surface(0x7FFFFFFF, 0x7FFFFFFF, f32), std::invalid_argument);
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
// Clang reports sanitizers through __has_feature. The nested #if is needed because a compiler
// without it could not parse the call in the same condition as the defined() test.
#define PLOX_SANITIZER_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC announces its sanitizers through predefined macros instead.
#define PLOX_SANITIZER_ALLOCATOR 1
#endif

// The process's resident memory in bytes (the second field of /proc/self/statm, in pages); unused
// where a sanitizer's allocator skips the tests that measure it.
[[maybe_unused]] std::int64_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0;
    std::int64_t resident = 0;
    statm >> size >> resident;
    // If the file cannot be read, `resident` keeps its 0 and so does the result.
    return resident * sysconf(_SC_PAGESIZE);
}

// A display's buffers are made at its start and written by the first frames: made black by
// writing zeros, every page of them was faulted in before the window showed anything, and a
// buffer's part that nothing draws stayed resident. A new surface reads black and takes its
// memory as it is written.
TEST(SurfaceTest, LargeSurfaceReadsBlackAndTakesMemoryOnlyWhereWritten)
{
#ifdef PLOX_SANITIZER_ALLOCATOR
    GTEST_SKIP() << "a sanitizer's allocator keeps its own account of the memory it hands out";
#else
    // 64 MB: above any threshold under which the allocator hands out reused heap memory.
    constexpr int kWidth = 4096;
    constexpr int kHeight = 4096;
    // Three measurements matter: before, after construction and after the fill. The surface takes
    // 4096 * 4096 * 4 bytes = 64 MB. Construction may add less than 8 MB, and the fill must add
    // more than 48 MB, which leaves room for unrelated changes in the process.
    const std::int64_t before = ResidentBytes();
    Surface s(kWidth, kHeight, PixelFormat::ForLayout(PixelLayout::Xrgb8888));
    const std::int64_t made = ResidentBytes();
    EXPECT_LT(made - before, std::int64_t(8) << 20) << "making the surface wrote its pixels";
    // Reading pixels spread over it finds black (pages read before any write are zero).
    for (int y = 0; y < kHeight; y += 509)
        for (int x = 0; x < kWidth; x += 251)
            ASSERT_EQ(s.GetPixel(x, y), 0u) << x << ", " << y;
    // Writing every pixel makes the kernel supply real pages, where the reads above could be
    // served by the shared zero page.
    s.Fill(0x00FF00);
    EXPECT_GT(ResidentBytes() - made, std::int64_t(48) << 20) << "the filled surface is resident";
    EXPECT_EQ(s.GetPixel(kWidth - 1, kHeight - 1), 0x00FF00u);
#endif
}

// Whether this system fills pages in on request (newer kernels do).
[[maybe_unused]] bool SystemPrefaultsOnRequest()
{
#ifdef MADV_POPULATE_WRITE
    // Tries the request on a single private page. The headers may define the constant while the
    // running kernel does not know it, so just a real call can tell. A failed mapping counts as
    // unsupported, and the probe page is released either way.
    const long page = sysconf(_SC_PAGESIZE);
    void* probe =
        mmap(nullptr, std::size_t(page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED)
        return false;
    const bool supported = madvise(probe, std::size_t(page), MADV_POPULATE_WRITE) == 0;
    munmap(probe, std::size_t(page));
    return supported;
#else
    return false;
#endif
}

// A display has its buffers' memory put in place on a thread of its own: afterwards the surface
// is resident and reads exactly as before, what was written before kept and the rest black.
TEST(SurfaceTest, PrefaultedSurfaceIsResidentAndKeepsItsPixels)
{
#ifdef PLOX_SANITIZER_ALLOCATOR
    GTEST_SKIP() << "a sanitizer's allocator keeps its own account of the memory it hands out";
#else
    if (!SystemPrefaultsOnRequest())
        GTEST_SKIP() << "this system does not fill pages in on request";
    constexpr int kWidth = 4096;
    constexpr int kHeight = 4096;
    Surface s(kWidth, kHeight, PixelFormat::ForLayout(PixelLayout::Xrgb8888));
    // Two pixels on pages far apart, written before the baseline is taken, show whether
    // prefaulting preserves existing contents.
    s.SetPixel(7, 3, 0x123456);
    s.SetPixel(kWidth - 1, kHeight / 2, 0xABCDEF);
    const std::int64_t before = ResidentBytes();
    s.PrefaultPages();
    // Nothing has been drawn on most pages yet, so growth of over 48 MB has to come from
    // PrefaultPages itself.
    EXPECT_GT(ResidentBytes() - before, std::int64_t(48) << 20) << "the pages were not put in place";
    EXPECT_EQ(s.GetPixel(7, 3), 0x123456u);
    EXPECT_EQ(s.GetPixel(kWidth - 1, kHeight / 2), 0xABCDEFu);
    // Samples 9 rows by 17 columns, which is enough to notice pages that no longer read as black.
    for (int y = 0; y < kHeight; y += 509)
        for (int x = 0; x < kWidth; x += 251)
            if (!(x == 7 && y == 3))
            {
                ASSERT_EQ(s.GetPixel(x, y), 0u) << x << ", " << y;
            }
#endif
}

TEST(SurfaceTest, SixteenBitPixelsKeepOnlyTheirLowBits)
{
    Surface s(2, 1, PixelFormat::ForLayout(PixelLayout::Rgb565));
    // The upper half, 0x1234, does not fit a 16-bit pixel and is dropped; 0xFFFF stays.
    s.Fill(0x1234FFFF);
    EXPECT_EQ(s.GetPixel(1, 0), 0xFFFFu);
    // With a width of 2, column 2 is the first one outside. Reads there give 0 and writes are
    // ignored, so callers need no bounds check of their own.
    EXPECT_EQ(s.GetPixel(2, 0), 0u) << "outside reads 0";
    s.SetPixel(-1, 0, 5); // outside: ignored
}

} // namespace
