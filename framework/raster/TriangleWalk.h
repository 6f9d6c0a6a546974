#pragma once

#include "framework/raster/FixedMath.h"
#include "framework/raster/RasterTypes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace Plox
{

// Indices of the attributes a walk can carry, in the order the pixel
// operations receive them.
enum RasterAttribute : int
{
    kAttrU = 0,
    kAttrV = 1,
    kAttrA = 2,
    kAttrR = 3,
    kAttrG = 4,
    kAttrB = 5,
    kAttrCount = 6
};

// Asks for the cache lines of [from, to) to be brought in to be written; a hint only.
template <class Pixel> inline void PrefetchForWrite(const Pixel* from, const Pixel* to)
{
    const auto first = reinterpret_cast<std::uintptr_t>(from) & ~std::uintptr_t{63};
    const auto end = reinterpret_cast<std::uintptr_t>(to);
    for (std::uintptr_t line = first; line < end; line += 64)
    {
        __builtin_prefetch(reinterpret_cast<const void*>(line), 1, 3);
    }
}

namespace Detail
{

inline std::int32_t VertexAttribute(const FixedVertex& vertex, int index)
{
    switch (index)
    {
    case kAttrU:
        return vertex.u;
    case kAttrV:
        return vertex.v;
    case kAttrA:
        return vertex.a;
    case kAttrR:
        return vertex.r;
    case kAttrG:
        return vertex.g;
    default:
        return vertex.b;
    }
}

} // namespace Detail

// The scan conversion shared by every non-empty scan converter. The vertices
// are sorted by y, the triangle is cut at the middle vertex, and each half is
// drawn row by row between the long edge (which carries the attributes) and a
// short edge. A row covers the columns X with left <= X x 65536 < right; a
// half covers its top row and not its bottom one.
//
// Op supplies: Pixel (the destination word), kTexture and kColour (which
// attributes it carries), ScaleVertex (its per-triangle change of the vertex
// colours, if any) and operator()(Pixel*, attributes) for one pixel. It may
// also supply Span(first, stop, attributes, steps), which draws a whole span
// exactly as the one-pixel operator would pixel by pixel.
//
// Every row and every span is clamped to the target's box, so no pixel outside
// it is written whatever the vertices hold; spans that lie wholly inside are
// drawn exactly as computed, and attributes of a clamped span advance by whole
// steps to the first pixel drawn.
template <class Op> void WalkTriangle(const FixedVertex* input, const RasterTarget& target, const Op& op)
{
    using namespace FixedMath;
    using Pixel = typename Op::Pixel;
    constexpr int kFirst = Op::kTexture ? kAttrU : kAttrA;
    constexpr int kLast = Op::kColour ? kAttrCount : kAttrA;

    const FixedVertex* p0 = &input[0];
    const FixedVertex* p1 = &input[1];
    const FixedVertex* p2 = &input[2];
    if (p0->y > p1->y)
    {
        std::swap(p0, p1);
    }
    if (p1->y > p2->y)
    {
        std::swap(p1, p2);
    }
    if (p0->y > p1->y)
    {
        std::swap(p0, p1);
    }
    FixedVertex top = *p0;
    FixedVertex mid = *p1;
    FixedVertex bottom = *p2;
    op.ScaleVertex(top);
    op.ScaleVertex(mid);
    op.ScaleVertex(bottom);

    const std::int32_t yT = CeilRow(top.y);
    const std::int32_t yM = CeilRow(mid.y);
    const std::int32_t yB = CeilRow(bottom.y);
    if (yT == yB)
    {
        return;
    }

    // Long edge, top to bottom.
    const std::int64_t longReciprocal = Reciprocal(WrapSub(bottom.y, top.y));
    const std::int32_t longStepX = Slope(WrapSub(bottom.x, top.x), longReciprocal);
    std::int32_t longStep[kAttrCount] = {};
    for (int i = kFirst; i < kLast; ++i)
    {
        longStep[i] = Slope(WrapSub(Detail::VertexAttribute(bottom, i), Detail::VertexAttribute(top, i)),
                            longReciprocal);
    }
    const std::int32_t dyM = WrapSub(mid.y, top.y);
    const std::int32_t xLM = WrapAdd(top.x, FixedProduct(longStepX, dyM));
    if (mid.x == xLM)
    {
        return;
    }
    const std::int32_t preY = WrapSub(ToFixed(yT), top.y);
    const std::int32_t longX0 = WrapAdd(top.x, FixedProduct(longStepX, preY));
    std::int32_t long0[kAttrCount] = {};
    for (int i = kFirst; i < kLast; ++i)
    {
        long0[i] = WrapAdd(Detail::VertexAttribute(top, i), FixedProduct(longStep[i], preY));
    }

    // Per-pixel steps, from the width of the triangle at the middle vertex.
    const std::int64_t widthReciprocal = Reciprocal(WrapSub(mid.x, xLM));
    std::int32_t pixelStep[kAttrCount] = {};
    for (int i = kFirst; i < kLast; ++i)
    {
        const std::int64_t onLong =
            static_cast<std::int64_t>(Detail::VertexAttribute(top, i)) + FixedProductWide(longStep[i], dyM);
        pixelStep[i] =
            SlopeWide(static_cast<std::int64_t>(Detail::VertexAttribute(mid, i)) - onLong, widthReciprocal);
    }
    const bool longOnLeft = xLM < mid.x;
    // No row reaches past the triangle's own columns. An edge that is nearly level (a picture
    // turned by a hair) has a slope so steep that its position on a row it barely touches lands
    // far outside the triangle; kept to the vertices' span, that row ends where the triangle does.
    const std::int32_t leftmost = std::min({top.x, mid.x, bottom.x});
    const std::int32_t rightmost = std::max({top.x, mid.x, bottom.x});

    auto* const base = static_cast<unsigned char*>(target.pixels);
    const std::ptrdiff_t pitchPixels = static_cast<std::ptrdiff_t>(target.pitch / sizeof(Pixel));

    // Draws rows [rowBegin, rowEnd) of one half; the short edge is at shortX0
    // on row rowBegin.
    auto drawHalf =
        [&](std::int32_t rowBegin, std::int32_t rowEnd, std::int32_t shortX0, std::int32_t shortStep)
    {
        const std::int64_t first = std::max<std::int64_t>(rowBegin, target.minY);
        const std::int64_t last = std::min<std::int64_t>(rowEnd, std::int64_t{target.maxY} + 1);
        if (first >= last)
        {
            return;
        }
        std::int32_t longX = Advance(longX0, first - yT, longStepX);
        std::int32_t shortX = Advance(shortX0, first - rowBegin, shortStep);
        std::uint32_t longAttr[kAttrCount] = {};
        for (int i = kFirst; i < kLast; ++i)
        {
            longAttr[i] = static_cast<std::uint32_t>(Advance(long0[i], first - yT, longStep[i]));
        }
        Pixel* row = reinterpret_cast<Pixel*>(base) + first * pitchPixels;
        for (std::int64_t y = first; y < last; ++y, row += pitchPixels)
        {
            const std::int32_t left = std::max(longOnLeft ? longX : shortX, leftmost);
            const std::int32_t right = std::min(longOnLeft ? shortX : longX, rightmost);
            const std::int32_t sx = CeilPosition(left);
            const std::int32_t count = WrapSub(CeilPosition(right), sx) >> 16;
            if (count > 0)
            {
                const std::int32_t column = sx >> 16;
                const std::int64_t begin = std::max<std::int64_t>(column, target.minX);
                const std::int64_t end =
                    std::min<std::int64_t>(std::int64_t{column} + count, std::int64_t{target.maxX} + 1);
                if (begin < end)
                {
                    const std::int32_t offset = WrapSub(sx, longX);
                    std::uint32_t attr[kAttrCount] = {};
                    for (int i = kFirst; i < kLast; ++i)
                    {
                        const std::int32_t start = WrapAdd(static_cast<std::int32_t>(longAttr[i]),
                                                           FixedProduct(pixelStep[i], offset));
                        attr[i] = static_cast<std::uint32_t>(Advance(start, begin - column, pixelStep[i]));
                    }
                    Pixel* pixel = row + begin;
                    Pixel* const stop = row + end;
                    if (y + 1 < last)
                    {
                        // The next row's pixels, 4 KB or so further on, are asked for now: they are
                        // on their way while this row is drawn (a hint that reads nothing).
                        PrefetchForWrite(row + pitchPixels + begin, row + pitchPixels + end);
                    }
                    if constexpr (requires { op.Span(pixel, stop, attr, pixelStep); })
                    {
                        op.Span(pixel, stop, attr, pixelStep);
                    }
                    else
                    {
                        for (; pixel != stop; ++pixel)
                        {
                            op(pixel, attr);
                            for (int i = kFirst; i < kLast; ++i)
                            {
                                attr[i] += static_cast<std::uint32_t>(pixelStep[i]);
                            }
                        }
                    }
                }
            }
            longX = WrapAdd(longX, longStepX);
            shortX = WrapAdd(shortX, shortStep);
            for (int i = kFirst; i < kLast; ++i)
            {
                longAttr[i] += static_cast<std::uint32_t>(longStep[i]);
            }
        }
    };

    if (yM > yT)
    {
        const std::int32_t step = Slope(WrapSub(mid.x, top.x), Reciprocal(dyM));
        drawHalf(yT, yM, WrapAdd(top.x, FixedProduct(step, preY)), step);
    }
    if (yB > yM)
    {
        const std::int32_t step = Slope(WrapSub(bottom.x, mid.x), Reciprocal(WrapSub(bottom.y, mid.y)));
        const std::int32_t startX = WrapAdd(mid.x, FixedProduct(step, WrapSub(ToFixed(yM), mid.y)));
        drawHalf(yM, yB, startX, step);
    }
}

} // namespace Plox
