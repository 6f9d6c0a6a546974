/*
 * Checks the system font through its metrics and the pixels it draws. Text goes into plain 32-bit
 * buffers, where FindInk measures the changed area and Drawn gives whole images that can be
 * compared for equality. Those two support the tests of fallback, styles, clipping and faces
 * shared between fonts. The last tests make fonts while the set-up is running and on several
 * threads at once. They expect the DejaVu Sans family to be installed.
 */
#include "platform/SystemFont.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{

using Platform::SystemFont;

// A bounding box with inclusive edges. It starts inside out, so the first pixel found sets all
// four sides; `right` still at -1 means that none was found.
struct InkBox
{
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;
    int bottom = -1;
    bool Empty() const { return right < 0; }
};

// The box of every pixel that is no longer the background.
InkBox FindInk(const std::vector<std::uint32_t>& pixels, int width, int height, std::uint32_t background)
{
    InkBox box;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // Rows are taken to follow each other without padding, so the buffer must be exactly
            // `width` pixels wide.
            if (pixels[std::size_t(y) * width + x] != background)
            {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

TEST(SystemFontTest, PointSizesBecomePixelSizesAtTheResolution)
{
    // Pixels are points * resolution / 72, rounded to nearest: 10 points at 96 give 13.33, so 13,
    // and 11 give 14.67, so 15. The sign is kept, and at 72 the two sizes are equal.
    const std::vector<std::pair<int, int>> cases = {{12, 16}, {24, 32}, {10, 13},
                                                    {11, 15}, {0, 0},   {-12, -16}};
    for (const auto& [points, pixels] : cases)
    {
        EXPECT_EQ(Platform::SystemFont::PixelSizeForPoints(points, 96), pixels) << points;
    }
    EXPECT_EQ(Platform::SystemFont::PixelSizeForPoints(12, 72), 12);
}

TEST(SystemFontTest, MissingFamilyFallsBackAndInkStaysInsideWidthAndHeight)
{
    Platform::SystemFont font("No Such Family Anywhere", 20, false, false, false);
    EXPECT_TRUE(font.IsFallback());
    EXPECT_EQ(font.FaceFamily(), Platform::SystemFont::kFallbackFamily);
    EXPECT_GT(font.Ascent(), 0);
    EXPECT_GT(font.Height(), font.Ascent());

    const std::wstring text = L"Hello, World";
    const int width = font.TextWidth(text);
    EXPECT_GT(width, 0);
    // Leaves 20 pixels around the text on each side, so ink that strays outside its box is found
    // and not clipped away.
    const int canvasWidth = width + 40;
    const int canvasHeight = font.Height() + 40;
    std::vector<std::uint32_t> pixels(std::size_t(canvasWidth) * canvasHeight, 0xFF000000u);
    font.DrawText(pixels.data(), canvasWidth, canvasHeight, canvasWidth, 20, 20, text, 255, 255, 255);
    const InkBox ink = FindInk(pixels, canvasWidth, canvasHeight, 0xFF000000u);
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.left, 20);
    // `right` is inclusive, so the last inked column has to be below 20 + width. The same holds
    // for `bottom` and the height.
    EXPECT_LT(ink.right, 20 + width);
    EXPECT_GE(ink.top, 20);
    EXPECT_LT(ink.bottom, 20 + font.Height());
    for (std::uint32_t pixel : pixels)
    {
        ASSERT_EQ(pixel >> 24, 0xFFu) << "the top byte of every pixel is kept";
    }
}

TEST(SystemFontTest, InstalledFamilyStylesAndUnderline)
{
    Platform::SystemFont regular("DejaVu Sans", 16, false, false, false);
    // The family name is matched without regard to case: the lower-case spelling is no fallback.
    Platform::SystemFont bold("dejavu sans", 16, true, false, false);
    Platform::SystemFont underlined("DejaVu Sans", 16, false, false, true);
    EXPECT_FALSE(regular.IsFallback());
    EXPECT_FALSE(bold.IsFallback());
    EXPECT_GT(bold.TextWidth(L"Hello"), regular.TextWidth(L"Hello"));
    EXPECT_EQ(regular.TextWidth(L""), 0);
    // The width of this pair is the sum of its letters' widths, with no kerning between them.
    EXPECT_EQ(regular.TextWidth(L"ab"), regular.TextWidth(L"a") + regular.TextWidth(L"b"));

    // The underline adds ink below the baseline under a text without descenders.
    const int width = 60;
    const int height = 30;
    std::vector<std::uint32_t> plain(std::size_t(width) * height, 0);
    std::vector<std::uint32_t> lined(plain);
    regular.DrawText(plain.data(), width, height, width, 0, 0, L"mmm", 255, 255, 255);
    underlined.DrawText(lined.data(), width, height, width, 0, 0, L"mmm", 255, 255, 255);
    EXPECT_LT(FindInk(plain, width, height, 0).bottom, FindInk(lined, width, height, 0).bottom);
    EXPECT_LE(FindInk(lined, width, height, 0).bottom, underlined.Height());

    // A copy shares the face: the same metrics.
    Platform::SystemFont copy(bold);
    EXPECT_EQ(copy.TextWidth(L"Hello"), bold.TextWidth(L"Hello"));
    EXPECT_EQ(copy.Height(), bold.Height());
}

// The pixels of a text drawn in white on black with its line top at (2, 2).
std::vector<std::uint32_t> Drawn(const Platform::SystemFont& font, const std::wstring& text)
{
    // A fixed canvas makes any two results the same size, so comparing the vectors compares the
    // images.
    const int width = 200;
    const int height = 40;
    std::vector<std::uint32_t> pixels(std::size_t(width) * height, 0xFF000000u);
    font.DrawText(pixels.data(), width, height, width, 2, 2, text, 255, 255, 255);
    return pixels;
}

TEST(SystemFontTest, FontsOfOneFileSizeAndStyleShareAFaceAndDrawTheSameGlyphs)
{
    const std::wstring text = L"Shared, W\u00f6rld! gjq";
    std::vector<std::uint32_t> fresh;
    int freshWidth = 0;
    {
        Platform::SystemFont first("DejaVu Sans", 18, false, true, false);
        fresh = Drawn(first, text);
        freshWidth = first.TextWidth(text);
    }
    Platform::SystemFont font("DejaVu Sans", 18, false, true, false);
    const Platform::SystemFont copy(font);
    // Differs from `font` in the spelling of the name and the underline, and neither leads to a
    // separate face. The next three differ from it in family, size and slant, and `bold` in
    // weight.
    const Platform::SystemFont again("dejavu sans", 18, false, true, true);
    const Platform::SystemFont fallback("No Such Family Anywhere", 18, false, true, false);
    const Platform::SystemFont larger("DejaVu Sans", 19, false, true, false);
    const Platform::SystemFont upright("DejaVu Sans", 18, false, false, false);
    const Platform::SystemFont bold("DejaVu Sans", 18, true, true, false);
    EXPECT_TRUE(copy.SharesFaceWith(font));
    EXPECT_TRUE(again.SharesFaceWith(font)); // underline is drawn, not a face of its own
    // The missing family resolves to the same file as DejaVu Sans, so the face is shared, yet the
    // fallback flag stays with each font.
    EXPECT_TRUE(fallback.SharesFaceWith(font));
    EXPECT_TRUE(fallback.IsFallback());
    EXPECT_FALSE(font.IsFallback());
    EXPECT_FALSE(larger.SharesFaceWith(font));
    EXPECT_FALSE(upright.SharesFaceWith(font));
    EXPECT_FALSE(bold.SharesFaceWith(font));

    // Other fonts drawing in between leave nothing behind in the shared face.
    for (const Platform::SystemFont* other : {&larger, &upright, &bold, &again})
    {
        Drawn(*other, L"Other text 0123");
        EXPECT_EQ(Drawn(copy, text), fresh);
        EXPECT_EQ(copy.TextWidth(text), freshWidth);
    }
    EXPECT_EQ(Drawn(fallback, text), fresh);
    EXPECT_NE(Drawn(upright, text), fresh);
    EXPECT_NE(Drawn(bold, text), fresh);
}

TEST(SystemFontTest, DrawingIsClippedToTheBuffer)
{
    Platform::SystemFont font("DejaVu Sans", 40, false, false, true);
    std::vector<std::uint32_t> pixels(10 * 10, 0);
    // A 40-pixel font on a 10 x 10 buffer: the first text starts above and to the left of it, the
    // second runs off the right and bottom. The null buffer has to be accepted without drawing.
    font.DrawText(pixels.data(), 10, 10, 10, -15, -20, L"WWW", 255, 0, 0);
    font.DrawText(pixels.data(), 10, 10, 10, 5, 5, L"WWW", 255, 0, 0);
    font.DrawText(nullptr, 10, 10, 10, 0, 0, L"W", 255, 0, 0);
    EXPECT_FALSE(FindInk(pixels, 10, 10, 0).Empty());
}

// The set-up runs on its own thread beside the program's start: a font made meanwhile waits for it
// and draws as one made after it; a second set-up in the same process (a second application)
// finds everything ready.
TEST(SystemFontTest, FontsMadeWhileTheSetUpRunsDrawAsThoseMadeAfterIt)
{
    const std::wstring text = L"Set up, gjq";
    std::vector<std::uint32_t> during;
    int widthDuring = 0;
    {
        // Stays alive until the end of the block, and being declared first it is destroyed after
        // the font that is used alongside it.
        const Platform::SystemFontSetUp setUp;
        const Platform::SystemFont font("DejaVu Sans", 16, false, false, false);
        during = Drawn(font, text);
        widthDuring = font.TextWidth(text);
        EXPECT_FALSE(font.IsFallback());
    }
    {
        const Platform::SystemFontSetUp again;
    }
    // Made once both set-ups are over; its image and width must equal those taken during the
    // first.
    const Platform::SystemFont after("DejaVu Sans", 16, false, false, false);
    EXPECT_EQ(Drawn(after, text), during);
    EXPECT_EQ(after.TextWidth(text), widthDuring);
}

TEST(SystemFontTest, FontsAreMadeAndUsedOnSeveralThreads)
{
    std::vector<std::thread> threads;
    // Sized before the threads start and never resized, so each thread can write its own element
    // without a lock.
    std::vector<int> widths(4, 0);
    for (int i = 0; i < 4; ++i)
    {
        // `i` is captured by value because the loop goes on changing it while the threads run.
        threads.emplace_back(
            [&widths, i]
            {
                for (int round = 0; round < 5; ++round)
                {
                    // Threads 0 and 1 use the regular weight, 2 and 3 the bold one. Within each
                    // pair one asks for the missing family, which falls back to the same face, so
                    // both must measure the same width.
                    Platform::SystemFont font(i % 2 == 0 ? "DejaVu Sans" : "Missing Face", 14, i >= 2, false,
                                              false);
                    std::vector<std::uint32_t> pixels(100 * 20, 0);
                    font.DrawText(pixels.data(), 100, 20, 100, 0, 0, L"Thread", 255, 255, 255);
                    widths[std::size_t(i)] = font.TextWidth(L"Thread");
                }
            });
    }
    // Joining comes before `widths` is read: it makes the threads' writes visible here and keeps
    // the vector from destroying a running thread, which would end the program.
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(widths[0], widths[1]);
    EXPECT_EQ(widths[2], widths[3]);
}

} // namespace
