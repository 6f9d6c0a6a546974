// Comparing two paints' recorded draws and making recorded draws on a real target, whole or cut
// to the parts where the paints differ.
#include "framework/base/SaturatingCast.h"
#include "framework/graphics/ChangedParts.h"
#include "framework/graphics/DrawRecorder.h"
#include "platform/Geometry.h"

#include <algorithm>

namespace Plox
{

namespace
{

// How far ahead in either list a draw is looked for before both are taken as changed: a draw
// put in or left out (a picture shown or hidden) is matched round, a longer run is not.
constexpr std::size_t kLookAhead = 16;
// How many times the parts may grow round draws that cannot be cut before all is drawn again.
constexpr int kGrowRounds = 8;

TRect<float> AsFloat(const TRect<int>& rect)
{
    return TRect<float>(float(rect.mX), float(rect.mY), float(rect.mWidth), float(rect.mHeight));
}

bool HasArea(const TRect<float>& rect)
{
    return rect.mWidth > 0.0f && rect.mHeight > 0.0f;
}

std::vector<ImageSpan> SpansWithin(const std::vector<ImageSpan>& spans, const TRect<int>& part)
{
    std::vector<ImageSpan> cut;
    for (const ImageSpan& span : spans)
    {
        if (span.mY < part.mY || span.mY >= part.mY + part.mHeight)
        {
            continue;
        }
        const int left = std::max(span.mX, part.mX);
        const int right = std::min(span.mX + span.mWidth, part.mX + part.mWidth);
        if (right > left)
        {
            cut.push_back(ImageSpan{span.mY, left, right - left});
        }
    }
    return cut;
}

// The pixels a clip lets a draw write, as the rasterizer takes it: its corner and its size each
// cut to whole pixels.
TRect<int> ClipPixels(const TRect<float>& clip)
{
    return TRect<int>(TruncateToInt(clip.mX), TruncateToInt(clip.mY), TruncateToInt(clip.mWidth),
                      TruncateToInt(clip.mHeight));
}

// The draw's clip narrowed to the part. Narrowed in whole pixels: a clip whose edges lie between
// pixels, cut at a part's edge as floats, would lose a row or column to the cutting of its new
// size (a clip from 376.4 cut at 381 is 4.6 high, taken as 4: row 380 is drawn by no part).
TRect<float> ClipWithin(const TRect<float>& clip, const TRect<int>& part)
{
    return AsFloat(ClipPixels(clip).Intersection(part));
}

// The draw as recorded, cut to the clip `within` (the whole target when null).
void Replay(const RecordedDraw& draw, Image& target, const TRect<int>* within)
{
    const TRect<float> part = within != nullptr ? AsFloat(*within) : TRect<float>();
    // The draw's clip narrowed to the part, as a paint clipped to the part would pass it.
    const TRect<float> clip = within != nullptr ? ClipWithin(draw.clip, *within) : draw.clip;
    const bool takesClip = within == nullptr || HasArea(clip);
    switch (draw.kind)
    {
    case RecordedDraw::Kind::FillRect:
    case RecordedDraw::Kind::ClearRect:
    {
        const TRect<float> rect = within != nullptr ? draw.rect.Intersection(part) : draw.rect;
        if (within != nullptr && !HasArea(rect))
        {
            return;
        }
        if (draw.kind == RecordedDraw::Kind::FillRect)
        {
            target.FillRect(rect, draw.color, draw.drawMode);
        }
        else
        {
            target.ClearRect(rect);
        }
        return;
    }
    case RecordedDraw::Kind::DrawRect:
        target.DrawRect(draw.rect, draw.color, draw.drawMode);
        return;
    case RecordedDraw::Kind::Line:
        target.DrawLine(draw.x1, draw.y1, draw.x2, draw.y2, draw.color, draw.drawMode);
        return;
    case RecordedDraw::Kind::SmoothLine:
        target.DrawSmoothLine(draw.x1, draw.y1, draw.x2, draw.y2, draw.color, draw.drawMode);
        return;
    case RecordedDraw::Kind::Spans:
    case RecordedDraw::Kind::CoveredSpans:
    {
        const std::vector<ImageSpan> cut = within != nullptr ? SpansWithin(draw.spans, *within) : draw.spans;
        if (cut.empty())
        {
            return;
        }
        if (draw.kind == RecordedDraw::Kind::Spans)
        {
            target.FillSpans(cut.data(), int(cut.size()), draw.color, draw.drawMode);
        }
        else
        {
            target.FillSpansWithCoverage(cut.data(), int(cut.size()), draw.color, draw.drawMode,
                                         draw.coverage.empty() ? nullptr : draw.coverage.data(), draw.coverageX,
                                         draw.coverageY, draw.coverageRowLength, draw.coverageHeight);
        }
        return;
    }
    case RecordedDraw::Kind::Blit:
    case RecordedDraw::Kind::CopyFlipped:
    {
        const TRect<float> destination(float(draw.x1), float(draw.y1), draw.sourceRect.mWidth,
                                       draw.sourceRect.mHeight);
        const TRect<float> clipped = within != nullptr ? destination.Intersection(part) : destination;
        if (within != nullptr && !HasArea(clipped))
        {
            return;
        }
        const TRect<float>& source = draw.sourceRect;
        if (draw.kind == RecordedDraw::Kind::Blit)
        {
            // Cut as a clipped picture copy cuts its source: by the part's offset from the origin.
            const TRect<float> cut = within != nullptr ? TRect<float>(source.mX + clipped.mX - destination.mX,
                                                                      source.mY + clipped.mY - destination.mY,
                                                                      clipped.mWidth, clipped.mHeight)
                                                       : source;
            target.Blit(draw.source, int(clipped.mX), int(clipped.mY), cut, draw.color, draw.drawMode);
        }
        else
        {
            // A mirrored copy takes its columns from the source's other side.
            const TRect<float> cut =
                within != nullptr
                    ? TRect<float>(source.mX + std::trunc(source.mWidth - clipped.mWidth) -
                                       std::trunc(clipped.mX - destination.mX),
                                   source.mY + clipped.mY - destination.mY, clipped.mWidth, clipped.mHeight)
                    : source;
            target.CopyFlipped(draw.source, int(clipped.mX), int(clipped.mY), cut, draw.color, draw.drawMode);
        }
        return;
    }
    case RecordedDraw::Kind::CopyAtFloat:
        if (takesClip)
        {
            target.CopyAtFloat(draw.source, float(draw.x1), float(draw.y1), draw.sourceRect, clip, draw.color,
                               draw.drawMode);
        }
        return;
    case RecordedDraw::Kind::CopyTurned:
        if (takesClip)
        {
            target.CopyTurned(draw.source, float(draw.x1), float(draw.y1), draw.sourceRect, clip, draw.color,
                              draw.drawMode, draw.angle, draw.centerX, draw.centerY);
        }
        return;
    case RecordedDraw::Kind::CopyScaled:
        if (takesClip)
        {
            target.CopyScaled(draw.source, draw.rect, draw.sourceRect, clip, draw.color, draw.drawMode, draw.flag);
        }
        return;
    case RecordedDraw::Kind::CopyWithMatrix:
        if (takesClip)
        {
            target.CopyWithMatrix(draw.source, float(draw.x1), float(draw.y1), draw.matrix, clip, draw.color,
                                  draw.drawMode, draw.sourceRect, draw.flag);
        }
        return;
    case RecordedDraw::Kind::Triangles:
        if (takesClip)
        {
            target.CopyTexturedTriangles(draw.source, draw.triangles.data(), int(draw.triangles.size()), clip,
                                         draw.color, draw.drawMode, float(draw.x1), float(draw.y1), draw.flag);
        }
        return;
    case RecordedDraw::Kind::CopyScaledFlipped:
        if (takesClip)
        {
            target.CopyScaledFlipped(draw.source, draw.rect, draw.sourceRect, clip, draw.color, draw.drawMode);
        }
        return;
    case RecordedDraw::Kind::Polygon3D:
        target.FillPolygon3D(draw.points.data(), int(draw.points.size()), draw.clip, draw.color, draw.drawMode,
                             draw.offsetX, draw.offsetY, draw.flag);
        return;
    }
}

bool Reaches(const RecordedDraw& draw, const TRect<int>& part)
{
    const TRect<int> overlap = draw.reach.Intersection(part);
    return overlap.mWidth > 0 && overlap.mHeight > 0;
}

bool ReachesAny(const RecordedDraw& draw, const std::vector<TRect<int>>& parts)
{
    for (const TRect<int>& part : parts)
    {
        if (Reaches(draw, part))
        {
            return true;
        }
    }
    return false;
}

// True when the parts hold every pixel of `area`.
bool Inside(const TRect<int>& area, const std::vector<TRect<int>>& parts)
{
    std::vector<Platform::Rect> left{Platform::Rect{area.mX, area.mY, area.mWidth, area.mHeight}};
    for (const TRect<int>& part : parts)
    {
        std::vector<Platform::Rect> next;
        const Platform::Rect cut{part.mX, part.mY, part.mWidth, part.mHeight};
        for (const Platform::Rect& piece : left)
        {
            Platform::Rect outside[4];
            const int count = Platform::Outside(piece, cut, outside);
            next.insert(next.end(), outside, outside + count);
        }
        left.swap(next);
        if (left.empty())
        {
            return true;
        }
    }
    return left.empty();
}

} // namespace

DrawsChange CompareDraws(const RecordedDraws& before, const RecordedDraws& after)
{
    DrawsChange change;
    auto unmatched = [&](const RecordedDraw& draw) { AddChangedPart(change.parts, draw.reach); };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < before.size() && j < after.size())
    {
        if (SameDraw(before[i], after[j]))
        {
            ++i;
            ++j;
            continue;
        }
        // The nearest match of either draw further on in the other list; the draws skipped
        // to reach it have no match.
        std::size_t skipAfter = 0;
        std::size_t skipBefore = 0;
        for (std::size_t k = 1; k <= kLookAhead && skipAfter == 0 && skipBefore == 0; ++k)
        {
            if (j + k < after.size() && SameDraw(before[i], after[j + k]))
            {
                skipAfter = k;
            }
            else if (i + k < before.size() && SameDraw(before[i + k], after[j]))
            {
                skipBefore = k;
            }
        }
        if (skipAfter == 0 && skipBefore == 0)
        {
            unmatched(before[i++]);
            unmatched(after[j++]);
            continue;
        }
        for (; skipAfter > 0; --skipAfter)
        {
            unmatched(after[j++]);
        }
        for (; skipBefore > 0; --skipBefore)
        {
            unmatched(before[i++]);
        }
    }
    for (; i < before.size(); ++i)
    {
        unmatched(before[i]);
    }
    for (; j < after.size(); ++j)
    {
        unmatched(after[j]);
    }
    change.parts = PartsApart(change.parts);
    // A draw that cannot be cut, reaching a part, is made whole: the parts grow to hold it.
    for (int round = 0; round < kGrowRounds; ++round)
    {
        bool grown = false;
        for (const RecordedDraw& draw : after)
        {
            if (!draw.cuttable && ReachesAny(draw, change.parts) && !Inside(draw.reach, change.parts))
            {
                change.parts.push_back(draw.reach);
                grown = true;
            }
        }
        if (!grown)
        {
            return change;
        }
        std::vector<TRect<int>> merged;
        for (const TRect<int>& part : change.parts)
        {
            AddChangedPart(merged, part);
        }
        change.parts = PartsApart(merged);
    }
    change.whole = true;
    change.parts.clear();
    return change;
}

void ReplayDraws(const RecordedDraws& draws, Image& target, const std::vector<TRect<int>>& parts)
{
    for (const RecordedDraw& draw : draws)
    {
        if (!draw.cuttable)
        {
            if (ReachesAny(draw, parts))
            {
                Replay(draw, target, nullptr);
            }
            continue;
        }
        for (const TRect<int>& part : parts)
        {
            if (Reaches(draw, part))
            {
                Replay(draw, target, &part);
            }
        }
    }
}

void ReplayDraws(const RecordedDraws& draws, Image& target)
{
    for (const RecordedDraw& draw : draws)
    {
        Replay(draw, target, nullptr);
    }
}

} // namespace Plox
