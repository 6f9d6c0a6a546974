/*
 * Turns drawing calls into a list of self-contained records, each with a box of the target pixels
 * it may touch. Begin opens a list and routes the drawn logs to the real target, the drawing calls
 * append through Add, and TakeDraws hands the list over and ends the routing. Arrays passed in are
 * copied, since the records outlive the call. The boxes may be too large but must not be too
 * small, because a pixel outside them is taken as untouched. SameDraw then judges whether records
 * of two paints match.
 */
#include "framework/graphics/DrawRecorder.h"

#include "framework/base/KindByType.h"
#include "framework/graphics/DrawnLog.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PaintCovers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Plox
{

namespace
{

// A float box's pixels with one to spare all round (smooth sampling reaches a pixel past the
// edges), or nothing for a box that is empty or beyond any target.
TRect<int> PixelsAround(const TRect<float>& box)
{
    // The tests are written as negated "in range" checks so that a NaN, which fails every
    // comparison, also ends up here. The 1.0e7 limit keeps the conversions to int below within
    // range.
    if (!(box.mWidth > 0.0f && box.mHeight > 0.0f) || !(std::fabs(box.mX) < 1.0e7f && std::fabs(box.mY) < 1.0e7f &&
                                                         box.mWidth < 1.0e7f && box.mHeight < 1.0e7f))
    {
        return {};
    }
    // With x 10.5 and width 4 the edges are 10.5 and 14.5: x0 = 10 - 1 = 9, x1 = 15 + 1 = 16, so
    // the box is 7 wide and covers pixels 9 to 15. Flooring, unlike a plain cast, also rounds
    // negative positions outwards.
    const int x0 = int(std::floor(box.mX)) - 1;
    const int y0 = int(std::floor(box.mY)) - 1;
    const int x1 = int(std::ceil(box.mX + box.mWidth)) + 1;
    const int y1 = int(std::ceil(box.mY + box.mHeight)) + 1;
    return TRect<int>(x0, y0, x1 - x0, y1 - y0);
}

// The clip rectangle's pixels: every pixel a draw cut to it can write.
TRect<int> PixelsOfClip(const TRect<float>& clip)
{
    if (!(clip.mWidth > 0.0f && clip.mHeight > 0.0f))
    {
        return {};
    }
    return PixelsAround(clip);
}

// Smallest box holding the points. The count must be at least 1, as the first point is read
// unasked. Points in a row give a box of zero width or height, which PixelsAround turns into
// nothing unless the caller widens it first.
TRect<float> BoxOfPoints(const float* xs, const float* ys, int count)
{
    float left = xs[0];
    float top = ys[0];
    float right = xs[0];
    float bottom = ys[0];
    for (int i = 1; i < count; ++i)
    {
        left = std::min(left, xs[i]);
        top = std::min(top, ys[i]);
        right = std::max(right, xs[i]);
        bottom = std::max(bottom, ys[i]);
    }
    return TRect<float>(left, top, right - left, bottom - top);
}

// Compares bytes, not values: 0.0f and -0.0f count as different, while a NaN matches the same NaN.
// A needless mismatch only costs a redraw.
bool SameBits(const TRect<float>& a, const TRect<float>& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

DrawRecorder::~DrawRecorder()
{
    if (DrawnLogStandIn::sStandIn == this)
    {
        DrawnLogStandIn::sStandIn = nullptr;
        DrawnLogStandIn::sTarget = nullptr;
    }
}

// The target is held by address for the logs, so it must live until TakeDraws. Draws of an earlier
// paint that were not taken are dropped here.
void DrawRecorder::Begin(const Image& target, bool onSurface)
{
    mWidth = target.GetWidth();
    mHeight = target.GetHeight();
    DrawnLogStandIn::sStandIn = this;
    DrawnLogStandIn::sTarget = &target;
    mbOnSurface = onSurface;
    mDraws.clear();
    // The last paint's blocks become the ones KeepPixels may reuse, and the emptied list collects
    // this paint's. Blocks older than that lose the recorder's hold on them, so nothing piles up
    // over many paints.
    mKeptBefore.swap(mKept);
    mKept.clear();
}

RecordedDraws DrawRecorder::TakeDraws()
{
    if (DrawnLogStandIn::sStandIn == this)
    {
        DrawnLogStandIn::sStandIn = nullptr;
        DrawnLogStandIn::sTarget = nullptr;
    }
    RecordedDraws draws;
    draws.swap(mDraws);
    // Only the older blocks go. Those in mKept stay, as the next Begin offers them for reuse; the
    // draws handed over also own theirs through `kept`.
    mKeptBefore.clear();
    return draws;
}

// Call it between Begin and TakeDraws, before the draw that uses the result, since Add looks the
// block up in mKept. Reusing the earlier block returns the same address and serial, which is what
// lets SameDraw match the two draws without looking at pixels.
MemoryImage* DrawRecorder::KeepPixels(const std::uint32_t* pixels, int width, int height)
{
    const std::size_t count = std::size_t(width) * std::size_t(height);
    for (const auto& kept : mKeptBefore)
    {
        // The sizes are compared first, so memcmp reads no further than the kept block holds; 2 x
        // 8 and 4 x 4 blocks have equal counts but must not match.
        if (kept && kept->GetWidth() == width && kept->GetHeight() == height &&
            std::memcmp(kept->GetBits(), pixels, count * sizeof(std::uint32_t)) == 0)
        {
            mKept.push_back(kept);
            return kept.get();
        }
    }
    auto block = std::make_shared<MemoryImage>();
    block->SetBits(pixels, width, height, true);
    mKept.push_back(block);
    return block.get();
}

// Every record starts here. The reference returned points into mDraws and is good only until the
// next draw is added, since growing the vector may move its elements.
RecordedDraw& DrawRecorder::Add(RecordedDraw::Kind kind, Image* source, const Color& color, int drawMode)
{
    RecordedDraw& draw = mDraws.emplace_back();
    draw.kind = kind;
    draw.source = source;
    draw.color = color;
    draw.drawMode = drawMode;
    if (source != nullptr)
    {
        // The recorder makes no draw, so it has to mark the source as drawn itself.
        source->mDrawn = true;
        draw.sourceSerial = source->GetSerial();
        // Only a picture whose pixels live in memory counts its changes; any other is taken to
        // have changed at every paint.
        const auto* memory = CastByType<MemoryImage>(source);
        draw.sourceSteady = memory != nullptr && memory->PixelsLiveInMemory();
        draw.sourceChanges = memory != nullptr ? memory->GetBitsChangedCount() : 0;
        for (const auto& kept : mKept)
        {
            if (kept.get() == source)
            {
                // Sharing ownership keeps the block's pixels alive with the record, even after the
                // recorder has let go of it.
                draw.kept = kept;
            }
        }
    }
    return draw;
}

// Fills in what the copying draws have in common. The reach is still empty and `cuttable` still
// true on return, so the caller sets the reach and clears `cuttable` where a cut would alter
// pixels.
RecordedDraw& DrawRecorder::AddCopy(RecordedDraw::Kind kind, Image* source, double x, double y,
                                    const TRect<float>& sourceRect, const TRect<float>& clip, const Color& color,
                                    int drawMode)
{
    RecordedDraw& draw = Add(kind, source, color, drawMode);
    draw.x1 = x;
    draw.y1 = y;
    draw.sourceRect = sourceRect;
    draw.clip = clip;
    return draw;
}

RecordedDraw& DrawRecorder::AddLine(RecordedDraw::Kind kind, double x1, double y1, double x2, double y2,
                                    const Color& color, int drawMode)
{
    RecordedDraw& draw = Add(kind, nullptr, color, drawMode);
    draw.x1 = x1;
    draw.y1 = y1;
    draw.x2 = x2;
    draw.y2 = y2;
    draw.cuttable = false;
    const float xs[2] = {float(x1), float(x2)};
    const float ys[2] = {float(y1), float(y2)};
    const TRect<float> box = BoxOfPoints(xs, ys, 2);
    // Widening by one on each side keeps level and upright lines from giving an empty box. A line
    // from (5, 3) to (9, 3) has the box 4 x 0; widened it is (4, 2, 6, 2), and PixelsAround makes
    // it (3, 1, 8, 4).
    draw.reach = Reach(TRect<float>(box.mX - 1.0f, box.mY - 1.0f, box.mWidth + 2.0f, box.mHeight + 2.0f));
    return draw;
}

TRect<int> DrawRecorder::Reach(const TRect<float>& box, const TRect<float>& clip) const
{
    // An empty clip leaves an empty reach, so a draw without a clip must use the other overload.
    // The clip gets the spare pixel too, so the reach may run one past it.
    return PixelsAround(box).Intersection(PixelsOfClip(clip)).Intersection(TRect<int>(0, 0, mWidth, mHeight));
}

TRect<int> DrawRecorder::Reach(const TRect<float>& box) const
{
    return PixelsAround(box).Intersection(TRect<int>(0, 0, mWidth, mHeight));
}

bool DrawRecorder::FillPolygon3D(const TPoint<float>* points, int count, const TRect<float>& clip,
                                 const Color& color, int drawMode, int offsetX, int offsetY, bool flag)
{
    RecordedDraw& draw = Add(RecordedDraw::Kind::Polygon3D, nullptr, color, drawMode);
    // A negative count is taken as none.
    draw.points.assign(points, points + std::max(count, 0));
    draw.clip = clip;
    draw.offsetX = offsetX;
    draw.offsetY = offsetY;
    draw.flag = flag;
    draw.cuttable = false;
    // The polygon's own bounds are not worked out; the whole clip stands for them, which is larger
    // than needed but misses nothing within it.
    draw.reach = Reach(clip, clip);
    return true;
}

void DrawRecorder::FillRect(const TRect<float>& rect, const Color& color, int drawMode)
{
    RecordedDraw& draw = Add(RecordedDraw::Kind::FillRect, nullptr, color, drawMode);
    draw.rect = rect;
    draw.reach = Reach(rect);
}

void DrawRecorder::DrawRect(const TRect<float>& rect, const Color& color, int drawMode)
{
    RecordedDraw& draw = Add(RecordedDraw::Kind::DrawRect, nullptr, color, drawMode);
    draw.rect = rect;
    draw.cuttable = false;
    // The outline runs along the far edges too.
    draw.reach = Reach(TRect<float>(rect.mX, rect.mY, rect.mWidth + 1.0f, rect.mHeight + 1.0f));
}

void DrawRecorder::ClearRect(const TRect<float>& rect)
{
    RecordedDraw& draw = Add(RecordedDraw::Kind::ClearRect, nullptr, Color(), 0);
    draw.rect = rect;
    draw.reach = Reach(rect);
}

void DrawRecorder::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    AddLine(RecordedDraw::Kind::Line, x1, y1, x2, y2, color, drawMode);
}

void DrawRecorder::DrawSmoothLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    AddLine(RecordedDraw::Kind::SmoothLine, x1, y1, x2, y2, color, drawMode);
}

void DrawRecorder::FillSpans(const ImageSpan* spans, int count, const Color& color, int drawMode)
{
    RecordedDraw& draw = Add(RecordedDraw::Kind::Spans, nullptr, color, drawMode);
    draw.spans.assign(spans, spans + std::max(count, 0));
    TRect<int> box;
    for (const ImageSpan& span : draw.spans)
    {
        // Spans lie on whole pixels, so the box takes no spare: a span at x 3, y 7 of width 5 adds
        // exactly pixels 3 to 7 of row 7.
        box = box.Union(TRect<int>(span.mX, span.mY, span.mWidth, 1));
    }
    draw.reach = box.Intersection(TRect<int>(0, 0, mWidth, mHeight));
}

void DrawRecorder::FillSpansWithCoverage(const ImageSpan* spans, int count, const Color& color, int drawMode,
                                         const std::uint8_t* coverage, int coverageX, int coverageY,
                                         int coverageRowLength, int coverageHeight)
{
    // Recorded as plain spans first, then relabelled. This relies on FillSpans adding exactly one
    // record, which back() then finds; the reach holds as it is, since coverage is applied to the
    // same spans.
    FillSpans(spans, count, color, drawMode);
    RecordedDraw& draw = mDraws.back();
    draw.kind = RecordedDraw::Kind::CoveredSpans;
    if (coverage != nullptr && coverageRowLength > 0 && coverageHeight > 0)
    {
        // The whole table is copied, row length times height: 16 by 4 gives 64 bytes. Without a
        // usable table the copy stays empty, but the four settings below are still kept for
        // SameDraw.
        draw.coverage.assign(coverage, coverage + std::size_t(coverageRowLength) * std::size_t(coverageHeight));
    }
    draw.coverageX = coverageX;
    draw.coverageY = coverageY;
    draw.coverageRowLength = coverageRowLength;
    draw.coverageHeight = coverageHeight;
}

void DrawRecorder::Blit(Image* source, int x, int y, const TRect<float>& sourceRect, const Color& color,
                        int drawMode)
{
    // A copy at whole pixels can be cut, so `cuttable` stays true, unlike in CopyAtFloat. The
    // empty clip only fills the field, and the reach ignores it.
    RecordedDraw& draw = AddCopy(RecordedDraw::Kind::Blit, source, x, y, sourceRect, TRect<float>(), color, drawMode);
    draw.reach = Reach(TRect<float>(float(x), float(y), sourceRect.mWidth, sourceRect.mHeight));
}

void DrawRecorder::CopyAtFloat(Image* source, float x, float y, const TRect<float>& sourceRect,
                               const TRect<float>& clip, const Color& color, int drawMode)
{
    RecordedDraw& draw = AddCopy(RecordedDraw::Kind::CopyAtFloat, source, x, y, sourceRect, clip, color, drawMode);
    draw.cuttable = false;
    draw.reach = Reach(TRect<float>(x, y, sourceRect.mWidth, sourceRect.mHeight), clip);
}

void DrawRecorder::CopyTurned(Image* source, float x, float y, const TRect<float>& sourceRect,
                              const TRect<float>& clip, const Color& color, int drawMode, double angle,
                              float centerX, float centerY)
{
    RecordedDraw& draw = AddCopy(RecordedDraw::Kind::CopyTurned, source, x, y, sourceRect, clip, color, drawMode);
    draw.cuttable = false;
    draw.angle = angle;
    draw.centerX = centerX;
    draw.centerY = centerY;
    // The corners of the picture turned round its centre, as the turned copy places them.
    const float c = float(std::cos(double(float(angle))));
    const float s = float(std::sin(double(float(angle))));
    float xs[4];
    float ys[4];
    int corner = 0;
    for (const float u : {0.0f, sourceRect.mWidth})
    {
        for (const float v : {0.0f, sourceRect.mHeight})
        {
            const float fu = u - centerX;
            const float fv = v - centerY;
            // For a 20 x 10 picture with centre (10, 5) at x = y = 0 and a quarter turn, c is
            // about 0 and s about 1. Corner (0, 0) has fu = -10 and fv = -5 and lands at (5, 15);
            // corner (20, 10) lands at (15, -5). The box is thus about 10 wide and 20 high.
            xs[corner] = centerX + fu * c + fv * s + x;
            ys[corner] = centerY + fv * c - fu * s + y;
            ++corner;
        }
    }
    const TRect<float> box = BoxOfPoints(xs, ys, 4);
    // Two pixels more on each side, on top of the one PixelsAround adds, leave room for rounding
    // and smoothed edges.
    draw.reach = Reach(TRect<float>(box.mX - 2.0f, box.mY - 2.0f, box.mWidth + 4.0f, box.mHeight + 4.0f), clip);
}

void DrawRecorder::CopyScaled(Image* source, const TRect<float>& destRect, const TRect<float>& sourceRect,
                              const TRect<float>& clip, const Color& color, int drawMode, bool fast)
{
    // Shares the record and the reach of the flipped copy, as both fill the same destination; only
    // the kind and the flag are then changed.
    CopyScaledFlipped(source, destRect, sourceRect, clip, color, drawMode);
    RecordedDraw& draw = mDraws.back();
    draw.kind = RecordedDraw::Kind::CopyScaled;
    draw.flag = fast;
}

void DrawRecorder::CopyWithMatrix(Image* source, float x, float y, const PloxMatrix3& matrix,
                                  const TRect<float>& clip, const Color& color, int drawMode,
                                  const TRect<float>& sourceRect, bool bilinear)
{
    RecordedDraw& draw =
        AddCopy(RecordedDraw::Kind::CopyWithMatrix, source, x, y, sourceRect, clip, color, drawMode);
    draw.matrix = matrix;
    draw.flag = bilinear;
    TRect<int> around;
    // MatrixCopyReach fills `around` only as part of this test, so the box is read after it
    // succeeds. When it fails, the whole clip serves as the reach.
    draw.reach = MatrixCopyReach(matrix, sourceRect, x, y, around)
                     ? around.Intersection(PixelsOfClip(clip)).Intersection(TRect<int>(0, 0, mWidth, mHeight))
                     : Reach(clip, clip);
}

void DrawRecorder::CopyTexturedTriangles(Image* source, const TexturedTriangle* triangles, int count,
                                         const TRect<float>& clip, const Color& color, int drawMode,
                                         float offsetX, float offsetY, bool bilinear)
{
    RecordedDraw& draw =
        AddCopy(RecordedDraw::Kind::Triangles, source, offsetX, offsetY, TRect<float>(), clip, color, drawMode);
    draw.cuttable = false;
    draw.triangles.assign(triangles, triangles + std::max(count, 0));
    draw.flag = bilinear;
    TRect<int> box;
    for (const TexturedTriangle& triangle : draw.triangles)
    {
        const float xs[3] = {triangle.mVertices[0].mX + offsetX, triangle.mVertices[1].mX + offsetX,
                             triangle.mVertices[2].mX + offsetX};
        const float ys[3] = {triangle.mVertices[0].mY + offsetY, triangle.mVertices[1].mY + offsetY,
                             triangle.mVertices[2].mY + offsetY};
        // The corners are moved by the offset before boxing, because the stored triangles keep
        // their own coordinates and the offset sits in x1 and y1.
        box = box.Union(PixelsAround(BoxOfPoints(xs, ys, 3)));
    }
    // A box that cannot be worked out (a flat or far-off triangle) leaves the clip as the reach.
    const bool known = !draw.triangles.empty() && box.mWidth > 0 && box.mHeight > 0;
    draw.reach = (known ? box.Intersection(PixelsOfClip(clip)) : PixelsOfClip(clip))
                     .Intersection(TRect<int>(0, 0, mWidth, mHeight));
}

void DrawRecorder::CopyFlipped(Image* source, int x, int y, const TRect<float>& sourceRect, const Color& color,
                               int drawMode)
{
    RecordedDraw& draw =
        AddCopy(RecordedDraw::Kind::CopyFlipped, source, x, y, sourceRect, TRect<float>(), color, drawMode);
    draw.reach = Reach(TRect<float>(float(x), float(y), sourceRect.mWidth, sourceRect.mHeight));
}

void DrawRecorder::CopyScaledFlipped(Image* source, const TRect<float>& destRect, const TRect<float>& sourceRect,
                                     const TRect<float>& clip, const Color& color, int drawMode)
{
    RecordedDraw& draw =
        AddCopy(RecordedDraw::Kind::CopyScaledFlipped, source, 0.0, 0.0, sourceRect, clip, color, drawMode);
    draw.cuttable = false;
    // The destination goes into `rect`; x1 and y1 stay 0 for scaled copies.
    draw.rect = destRect;
    draw.reach = Reach(destRect, clip);
}

bool SameDraw(const RecordedDraw& a, const RecordedDraw& b)
{
    // The address alone would not do, as a new picture can take a freed one's place; the serial
    // tells them apart and the change count catches edited pixels. A source that is not steady on
    // both sides never matches, even with itself. Draws without a source skip that test.
    if (a.kind != b.kind || a.source != b.source || a.sourceSerial != b.sourceSerial ||
        a.sourceChanges != b.sourceChanges || (a.source != nullptr && !(a.sourceSteady && b.sourceSteady)))
    {
        return false;
    }
    // The rectangles and the matrix are compared by bytes, the doubles by value, so a NaN position
    // never matches and is simply drawn again.
    const bool samePlace = SameBits(a.rect, b.rect) && SameBits(a.sourceRect, b.sourceRect) &&
                           SameBits(a.clip, b.clip) && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 &&
                           a.y2 == b.y2 && a.angle == b.angle && a.centerX == b.centerX && a.centerY == b.centerY &&
                           std::memcmp(a.matrix.m, b.matrix.m, sizeof a.matrix.m) == 0;
    // `reach`, `cuttable` and `kept` are left out, as they follow from the compared fields
    // together with the target's size.
    if (!samePlace || !(a.color == b.color) || a.drawMode != b.drawMode || a.flag != b.flag ||
        a.offsetX != b.offsetX || a.offsetY != b.offsetY || a.coverageX != b.coverageX ||
        a.coverageY != b.coverageY || a.coverageRowLength != b.coverageRowLength ||
        a.coverageHeight != b.coverageHeight || a.coverage != b.coverage || a.points != b.points)
    {
        return false;
    }
    // Equal counts are settled first, so that the byte comparisons below stay inside both arrays.
    if (a.spans.size() != b.spans.size() || a.triangles.size() != b.triangles.size())
    {
        return false;
    }
    // Empty lists are passed over before memcmp, as data() of an empty vector may be null.
    return (a.spans.empty() || std::memcmp(a.spans.data(), b.spans.data(), a.spans.size() * sizeof(ImageSpan)) == 0) &&
           (a.triangles.empty() ||
            std::memcmp(a.triangles.data(), b.triangles.data(), a.triangles.size() * sizeof(TexturedTriangle)) == 0);
}

DrawRecorder* AsDrawRecorder(Image* image)
{
    // The cast goes through const and takes it off again, which is allowed because the pointer
    // came in as non-const.
    return const_cast<DrawRecorder*>(CastByType<DrawRecorder>(static_cast<const Image*>(image)));
}

const DrawRecorder* AsDrawRecorder(const Image* image)
{
    return CastByType<DrawRecorder>(image);
}

} // namespace Plox
