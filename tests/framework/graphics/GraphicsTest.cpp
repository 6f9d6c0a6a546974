/*
 * Drives the drawing context over two kinds of destination. The first is an image that draws
 * nothing and records each call it gets as a line of text, so a test can compare the exact
 * sequence and coordinates left after translation, clipping and scaling. The second is a real
 * memory image whose pixels are read back, used for lines, text and polygon fills where coverage
 * matters. The text test adds a small font whose blocks go back through the context, so that they
 * meet the same translation and clip as other draws.
 */
#include "DrawTestSupport.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using Plox::Color;
using Plox::Graphics;
using Plox::Image;
using Plox::TRect;

namespace
{

std::string Text(const TRect<float>& r)
{
    // Default stream formatting drops trailing zeros, so 10.0f is written "10" while 36.5 stays
    // "36.5"; the expected strings rely on that.
    std::ostringstream out;
    out << r.mX << "," << r.mY << "," << r.mWidth << "," << r.mHeight;
    return out.str();
}

// A destination that records the operations the context calls on it.
class RecordingImage : public Image
{
public:
    // The size matters though nothing is drawn: a context starts with a clip covering its whole
    // destination, here 0,0 to width,height.
    RecordingImage(int width, int height)
    {
        mWidth = width;
        mHeight = height;
    }

    void FillRect(const TRect<float>& rect, const Color&, int) override
    {
        calls.push_back("FillRect " + Text(rect));
    }
    void DrawRect(const TRect<float>& rect, const Color&, int) override
    {
        calls.push_back("DrawRect " + Text(rect));
    }
    void ClearRect(const TRect<float>& rect) override { calls.push_back("ClearRect " + Text(rect)); }
    void DrawLine(double x1, double y1, double x2, double y2, const Color&, int) override
    {
        std::ostringstream out;
        out << "DrawLine " << x1 << "," << y1 << "," << x2 << "," << y2;
        calls.push_back(out.str());
    }
    // Image, colour and draw mode are left out of the record, so a wrong colour or mode would not
    // fail these tests; they check the chosen call and its geometry.
    void Blit(Image*, int x, int y, const TRect<float>& source, const Color&, int) override
    {
        calls.push_back("Blit " + std::to_string(x) + "," + std::to_string(y) + " " + Text(source));
    }
    void CopyAtFloat(Image*, float x, float y, const TRect<float>& source, const TRect<float>&, const Color&,
                     int) override
    {
        std::ostringstream out;
        out << "CopyAtFloat " << x << "," << y << " " << Text(source);
        calls.push_back(out.str());
    }
    // Position and source come first, then the angle, then the turning centre, which the transform
    // test expects at half the image's size.
    void CopyTurned(Image*, float x, float y, const TRect<float>& source, const TRect<float>&, const Color&,
                    int, double angle, float cx, float cy) override
    {
        std::ostringstream out;
        out << "CopyTurned " << x << "," << y << " " << Text(source) << " " << angle << " " << cx << ","
            << cy;
        calls.push_back(out.str());
    }
    // Destination first, source second; the clip rectangle passed between source and colour is not
    // recorded.
    void CopyScaled(Image*, const TRect<float>& dest, const TRect<float>& source, const TRect<float>&,
                    const Color&, int, bool) override
    {
        calls.push_back("CopyScaled " + Text(dest) + " " + Text(source));
    }
    void CopyWithMatrix(Image*, float x, float y, const Plox::PloxMatrix3&, const TRect<float>&, const Color&,
                        int, const TRect<float>& source, bool) override
    {
        std::ostringstream out;
        out << "CopyWithMatrix " << x << "," << y << " " << Text(source);
        calls.push_back(out.str());
    }
    void CopyFlipped(Image*, int x, int y, const TRect<float>& source, const Color&, int) override
    {
        calls.push_back("CopyFlipped " + std::to_string(x) + "," + std::to_string(y) + " " + Text(source));
    }

    // Calls in order of arrival. Comparisons cover the whole list, so a test with several stages
    // clears it between them.
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

} // namespace

TEST(GraphicsTest, TransparentPenSkipsRectanglesButNotLines)
{
    RecordingImage dest(200, 100);
    Graphics g(&dest);
    // Alpha 0: the two rectangles must be dropped before they reach the destination, while the
    // line is still passed on with its coordinates unchanged.
    g.SetColor(Color(255, 0, 0, 0));
    g.FillRect(1, 1, 5, 5);
    g.DrawRect(1, 1, 5, 5);
    g.DrawLine(1, 1, 20, 20);
    EXPECT_EQ(dest.calls, Calls({"DrawLine 1,1,20,20"}));
}

TEST(GraphicsTest, OutlinesInsideTheClipAreOneCallAndCrossingOnesFourFills)
{
    RecordingImage dest(200, 100);
    Graphics g(&dest);
    g.Translate(5, 5);
    // A zero-sized outline is still passed on; 10 + 5 gives 15 on both axes.
    g.DrawRect(10, 10, 0, 0);
    EXPECT_EQ(dest.calls, Calls({"DrawRect 15,15,0,0"}));
    dest.calls.clear();
    g.SetClipArea(0, 0, 20, 20); // (5, 5, 20, 20) after translation
    // Translated, the outline starts at 15,15 and its right side falls at x 35, past the clip's
    // edge at 25. The top and bottom rows, at y 15 and 15 + 5 = 20, are cut to 25 - 15 = 10
    // pixels. The left side fills the 4 rows between them, and the right side becomes an empty
    // rectangle that is still sent as the fourth fill.
    g.DrawRect(10, 10, 20, 5);
    EXPECT_EQ(dest.calls, Calls({"FillRect 15,15,10,1", "FillRect 15,20,10,1", "FillRect 15,16,1,4",
                                 "FillRect 0,0,0,0"}));
}

TEST(GraphicsTest, ImageRegionsCheckTheSourceTranslateTruncateAndScale)
{
    RecordingImage dest(200, 100);
    Plox::MemoryImage image;
    PloxTest::MakeFilled(image, 10, 10, 0xFFFFFFFFu);
    Graphics g(&dest);
    // Columns 1 to 11 run past the image's 10, and the next source starts at -1. Both draws are
    // refused whole, not trimmed to the part that exists.
    g.DrawImageRegion(&image, 3.0f, 4.0f, TRect<float>(1, 0, 10, 10));
    g.DrawImageRegion(&image, 3.0f, 4.0f, TRect<float>(-1, 0, 5, 5));
    EXPECT_TRUE(dest.calls.empty());

    // Half outside the clip: only the visible part, the source moved with it.
    g.IntersectClipArea(0, 0, 8, 100);
    // The clip ends at x 8 and the image starts at 3, so 8 - 3 = 5 columns remain.
    g.DrawImageRegion(&image, 3.0f, 4.0f, TRect<float>(0, 0, 10, 10));
    EXPECT_EQ(dest.calls, Calls({"Blit 3,4 0,0,5,10"}));
    dest.calls.clear();
    g.ResetClipArea();
    // Two columns lie left of the destination: the draw moves from x -2 to 0, the source starts at
    // column 2, and 8 columns are left.
    g.DrawImageRegion(&image, -2.0f, 4.0f, TRect<float>(0, 0, 10, 10));
    EXPECT_EQ(dest.calls, Calls({"Blit 0,4 2,0,8,10"}));
    dest.calls.clear();

    // A fractional translation is truncated for blits and scaled draws but
    // kept by float draws.
    g.OffsetByFloat(0.7f, 0.7f);
    g.PaintImage(&image, 3, 4);
    g.PaintImageAtFloat(&image, 3, 4);
    g.OffsetByFloat(-0.7f, -0.7f);
    // The fraction was taken back first, so scaling by 2 about 0,0 takes 3,4 to 6,8 and the 10 x
    // 10 source to 20 x 20.
    g.SetScale(2, 2, 0, 0);
    g.DrawImageRegion(&image, 3.0f, 4.0f, TRect<float>(0, 0, 10, 10));
    EXPECT_EQ(dest.calls, Calls({"Blit 3,4 0,0,10,10", "CopyAtFloat 3.7,4.7 0,0,10,10",
                                 "CopyScaled 6,8,20,20 0,0,10,10"}));
}

TEST(GraphicsTest, CelDrawsCheckTheirColumnAndRow)
{
    RecordingImage dest(200, 100);
    Plox::MemoryImage image;
    PloxTest::MakeFilled(image, 40, 20, 0xFFFFFFFFu);
    // 40 x 20 pixels in 4 columns and 2 rows gives cels of 10 x 10. Valid columns are 0 to 3 and
    // rows 0 to 1, so each of the first three draws is just outside one limit.
    image.mNumCols = 4;
    image.mNumRows = 2;
    Graphics g(&dest);
    g.PaintImageCell(&image, 0, 0, 4, 0);
    g.PaintImageCell(&image, 0, 0, -1, 0);
    g.PaintImageCell(&image, 0, 0, 0, 2);
    EXPECT_TRUE(dest.calls.empty());
    // A single index counts along the rows: 6 is column 6 - 4 = 2 of row 1, so the source starts
    // at 20,10.
    g.PaintImageCell(&image, 0, 0, 6);
    EXPECT_EQ(dest.calls, Calls({"Blit 0,0 20,10,10,10"}));
}

TEST(GraphicsTest, StateStackRestoresEverythingTogether)
{
    RecordingImage dest(200, 100);
    Graphics g(&dest);
    // Restoring with nothing saved must leave the context usable with its starting state, opaque
    // black.
    g.RestoreState();
    EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));
    g.SaveState();
    g.SetColor(Color(1, 2, 3, 4));
    g.Translate(7, 8);
    g.SetClipArea(1, 1, 5, 5);
    g.RestoreState();
    EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));
    EXPECT_EQ(g.mfOffsetX, 0.0f);
    EXPECT_EQ(g.GetClipArea(), TRect<float>(0, 0, 200, 100));
    EXPECT_EQ(g.GetSavedStateCount(), 0u);
    // A copy takes the state but not the stack.
    g.SaveState();
    Graphics copy(g);
    EXPECT_EQ(copy.GetSavedStateCount(), 0u);

    // A context without a destination has an empty clip, and the fill at the end has no
    // expectation of its own: it only has to return without reaching for an image.
    Graphics measuring(nullptr);
    EXPECT_EQ(measuring.GetClipArea(), TRect<float>(0, 0, 0, 0));
    EXPECT_FALSE(measuring.HasDestination());
    measuring.FillRect(0, 0, 10, 10);
}

TEST(GraphicsTest, LinesAreClippedToTheLastPixelInside)
{
    RecordingImage dest(200, 200);
    Graphics g(&dest);
    g.SetClipArea(0, 0, 100, 100);
    g.DrawLine(5, 5, 500, 5);
    // Both ends lie left of the clip, so this line gives no call at all, which is why only two are
    // expected below.
    g.DrawLine(-50, 5, -10, 60);
    g.DrawLine(50, -50, 50, 150);
    EXPECT_EQ(dest.calls, Calls({"DrawLine 5,5,99,5", "DrawLine 50,0,50,99"}));
}

TEST(GraphicsTest, LinesEndingOnTheClipsOuterEdgeStopOnePixelInside)
{
    // The clip's right and bottom edges are outside it: a line ending exactly there is
    // cut to the last column or row inside, though the image goes on beyond.
    RecordingImage dest(200, 200);
    Graphics g(&dest);
    g.SetClipArea(10, 20, 40, 30);
    g.DrawLine(20, 25, 50, 25);
    // Drawn from right to left, yet recorded with the smaller x first: the ends are swapped as
    // well as cut.
    g.DrawLine(50, 31, 20, 31);
    g.DrawLine(30, 30, 30, 50);
    // The slope is 15 / 30 = 0.5, so cutting the end from x 50 to 49 moves y to 22 + 29 * 0.5 =
    // 36.5; the cut keeps the line's direction instead of only clamping x.
    g.DrawLine(20, 22, 50, 37);
    EXPECT_EQ(dest.calls, Calls({"DrawLine 20,25,49,25", "DrawLine 20,31,49,31", "DrawLine 30,30,30,49",
                                 "DrawLine 20,22,49,36.5"}));

    Plox::MemoryImage image;
    PloxTest::MakeFilled(image, 60, 60, 0);
    Graphics real(&image);
    real.SetClipArea(0, 0, 40, 40);
    real.SetColor(Color(255, 255, 255));
    real.DrawLine(5, 10, 40, 10);
    real.DrawLine(12, 5, 12, 40);
    EXPECT_NE(PloxTest::PixelAt(image, 39, 10), 0u);
    EXPECT_EQ(PloxTest::PixelAt(image, 40, 10), 0u);
    EXPECT_NE(PloxTest::PixelAt(image, 12, 39), 0u);
    EXPECT_EQ(PloxTest::PixelAt(image, 12, 40), 0u);
    // Each line covers pixels 5 to 39, which is 35, and the crossing at 12,10 is counted once.
    EXPECT_EQ(PloxTest::CountChanged(image, 0), 35 + 35 - 1);
}

TEST(GraphicsTest, BoxedImagesDrawCornersAndNeverLoopOnAnEmptyMiddle)
{
    RecordingImage dest(200, 200);
    Plox::MemoryImage image;
    // A 30 x 30 image splits into thirds of 10 pixels: corners, edge tiles and centre.
    PloxTest::MakeFilled(image, 30, 30, 0xFFFFFFFFu);
    Graphics g(&dest);
    // Smaller than two corners: the corners overlap and nothing else shows.
    g.PaintImageBoxed(TRect<float>(10, 10, 15, 15), &image);
    EXPECT_EQ(dest.calls, Calls({"Blit 10,10 0,0,10,10", "Blit 15,10 20,0,10,10", "Blit 10,15 0,20,10,10",
                                 "Blit 15,15 20,20,10,10"}));
    dest.calls.clear();
    // Without its corners the area leaves a middle 20 wide and 10 high, so two tiles fit across
    // and one down.
    g.PaintImageBoxed(TRect<float>(0, 0, 40, 30), &image);
    // 4 corners, 2 x 2 horizontal edge tiles, 1 x 2 vertical ones, 2 centre tiles.
    EXPECT_EQ(dest.calls.size(), 4u + 4u + 2u + 2u);
    dest.calls.clear();
    // A middle band below a pixel has no tiles.
    g.PaintImageBoxed(TRect<float>(0, 0, 0.5f, 0.5f), TRect<float>(0, 0, 100, 100), &image);
    EXPECT_TRUE(dest.calls.empty());
    // Boxed drawing may narrow the clip for its tiles but must leave the caller's clip as it was.
    EXPECT_EQ(g.GetClipArea(), TRect<float>(0, 0, 200, 200));
}

TEST(GraphicsTest, TransformsPickTheirDrawPath)
{
    RecordingImage dest(200, 200);
    Plox::MemoryImage image;
    PloxTest::MakeFilled(image, 10, 20, 0xFFFFFFFFu);
    Graphics g(&dest);
    Plox::DrawTransform plain;
    plain.mTransX = 50;
    plain.mTransY = 60;
    // The image is centred on the point: 50 + 1 - 5 = 46 and 60 + 2 - 10 = 52. The float draw
    // below keeps an extra half pixel, 46.5 and 52.5.
    g.PaintImageWithTransform(&image, plain, 1, 2);
    g.PaintImageWithTransformAtFloat(&image, plain, 1, 2);
    Plox::DrawTransform turned;
    turned.mbRotated = true;
    turned.mAngle = 0.5f;
    g.PaintImageWithTransform(&image, turned, 100, 100);
    Plox::DrawTransform mirrored;
    mirrored.mbScaled = true;
    // A scale of exactly -1 across and 1 down is a plain mirror and takes the flipped copy at 100
    // - 5, 100 - 10, not the scaled one.
    mirrored.mScaleX = -1;
    g.PaintImageWithTransform(&image, mirrored, 100, 100);
    Plox::DrawTransform stretched;
    stretched.mbScaled = true;
    // Doubled width only: 20 x 20 centred on 100,100 starts at 90,90.
    stretched.mScaleX = 2;
    g.PaintImageWithTransform(&image, stretched, 100, 100);
    Plox::DrawTransform complex;
    complex.mbComplex = true;
    // The matrix path gets the position as given, without taking off half the image's size.
    g.PaintImageWithTransform(&image, complex, 7, 8);
    EXPECT_EQ(dest.calls, Calls({"Blit 46,52 0,0,10,20", "CopyAtFloat 46.5,52.5 0,0,10,20",
                                 "CopyTurned 95,90 0,0,10,20 0.5 5,10", "CopyFlipped 95,90 0,0,10,20",
                                 "CopyScaled 90,90,20,20 0,0,10,20", "CopyWithMatrix 7,8 0,0,10,20"}));
}

namespace
{

// A font of fixed advance that draws each character as a 2 x 3 opaque block
// of the pen colour through the context's bitmap draw.
class BlockFont : public Plox::Font
{
public:
    BlockFont()
    {
        mAscent = 3;
        mHeight = 4;
    }
    // The advance is 3 while a block is 2 wide, so one empty column separates characters.
    int StringWidth(const std::wstring& text) override { return int(text.size()) * 3; }
    void DrawString(Plox::TextDrawTarget& target, int x, int y, const std::wstring& text, const Color& color,
                    const TRect<int>& clip) override
    {
        // Only recorded, not applied: the blocks are sent whole, so any cutting seen in the pixels
        // was done by the context.
        lastClip = clip;
        const std::uint32_t pixel = 0xFF000000u | std::uint32_t(color.ToInt() & 0xFFFFFF);
        const std::vector<std::uint32_t> block(6, pixel);
        for (std::size_t i = 0; i < text.size(); ++i)
        {
            // The y given is the baseline, so a block's top row lies mAscent above it.
            target.PaintArgbBitmap(block.data(), 2, 3, x + int(i) * 3, y - mAscent);
        }
    }
    Font* Duplicate() const override { return new BlockFont(*this); }

    TRect<int> lastClip;
};

} // namespace

TEST(GraphicsTest, TextGoesThroughTheFontAndItsBitmapsThroughTheContext)
{
    Plox::MemoryImage dest;
    PloxTest::MakeFilled(dest, 32, 16, 0);
    Graphics g(&dest);
    g.DrawString(L"ab", 0, 0); // no font: nothing
    EXPECT_EQ(g.StringWidth(L"ab"), 0);
    BlockFont font;
    g.SetFont(&font);
    g.SetColor(Color(0, 255, 0, 255));
    g.Translate(4, 2);
    g.SetClipArea(0, 0, 5, 20); // clip (4, 2, 5, 14)
    g.DrawString(L"ab", 1, 3);
    EXPECT_EQ(g.StringWidth(L"ab"), 6);
    // The font gets the clip in destination pixels; its height of 20 from y 2 is cut to 14 by the
    // 16-row image.
    EXPECT_EQ(font.lastClip, TRect<int>(4, 2, 5, 14));
    // First block at (1 + 4, 3 - 3 + 2); the second is cut by the clip at x 9.
    EXPECT_NE(PloxTest::PixelAt(dest, 5, 2), 0u);
    EXPECT_NE(PloxTest::PixelAt(dest, 8, 4), 0u);
    EXPECT_EQ(PloxTest::PixelAt(dest, 9, 2), 0u);
    EXPECT_EQ(PloxTest::PixelAt(dest, 5, 5), 0u);
    // The first block shows all 6 pixels; the second, at x 8 and 9, keeps only the 3 of column 8.
    EXPECT_EQ(PloxTest::CountChanged(dest, 0), 6 + 3);
}

TEST(GraphicsPolygonTest, FillsSampleAtPixelCentresWithinTheClip)
{
    Plox::MemoryImage dest;
    PloxTest::MakeFilled(dest, 16, 16, 0);
    Graphics g(&dest);
    g.SetColor(Color::White);
    const Plox::TPoint<int> square[4] = {{2, 2}, {6, 2}, {6, 6}, {2, 6}};
    g.FillPolygon(square, 4);
    // Centres from 2.5 to 5.5 lie inside the square on each axis, giving 4 x 4 pixels; 6.5 is
    // outside.
    EXPECT_EQ(PloxTest::CountChanged(dest, 0), 16);
    EXPECT_NE(PloxTest::PixelAt(dest, 2, 2), 0u);
    EXPECT_NE(PloxTest::PixelAt(dest, 5, 5), 0u);
    EXPECT_EQ(PloxTest::PixelAt(dest, 6, 6), 0u);

    // Clipped: only the part inside the clip.
    Plox::MemoryImage clipped;
    PloxTest::MakeFilled(clipped, 16, 16, 0);
    Graphics c(&clipped);
    c.SetColor(Color::White);
    c.SetClipArea(4, 0, 16, 16);
    const Plox::TPoint<int> triangle[3] = {{0, 0}, {12, 0}, {0, 12}};
    c.FillPolygon(triangle, 3);
    EXPECT_EQ(PloxTest::PixelAt(clipped, 3, 0), 0u);
    EXPECT_NE(PloxTest::PixelAt(clipped, 4, 0), 0u);
    // The slanted side is x + y = 12. The centre 10.5,0.5 sums to 11 and is filled; 11.5,1.5 sums
    // to 13 and is not.
    EXPECT_NE(PloxTest::PixelAt(clipped, 10, 0), 0u);
    EXPECT_EQ(PloxTest::PixelAt(clipped, 11, 1), 0u);

    // The smooth fill of an axis-aligned square covers its pixels fully.
    Plox::MemoryImage smooth;
    PloxTest::MakeFilled(smooth, 16, 16, 0);
    Graphics s(&smooth);
    s.SetColor(Color::White);
    s.FillPolygonSmooth(square, 4);
    // The top byte is alpha, so 0xFF means full coverage with no softened interior.
    EXPECT_EQ(PloxTest::PixelAt(smooth, 3, 3) >> 24, 0xFFu);
    EXPECT_EQ(PloxTest::PixelAt(smooth, 7, 3), 0u);
}
