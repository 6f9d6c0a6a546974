#pragma once
// Where a picture with an alpha channel draws anything at all, and which pixels of a span can
// be passed over because every texel they read draws nothing.
//
// A blended draw leaves a pixel as it is when its sample's alpha is 8 or less: a nearest sample
// is one texel, a smooth one a weighted mean of four whose weights add up to less than one, so a
// pixel whose texels all have an alpha of 8 or less is never written. A glow's or a frame's empty
// middle, a sprite's clear surroundings: a span crossing them need not read them.
#include "framework/raster/RasterTypes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Plox
{

// The runs of texel indices (rows back to back) that hold a texel with an alpha above 8, sorted
// and apart; a gap of fewer than kDrawnTexelGap texels between two runs is closed (passing over a
// few pixels saves less than splitting a span costs). A texture so broken up that it would need
// more than one run per kDrawnTexelSparseness texels gets one run over all of it.
constexpr std::uint32_t kDrawnTexelGap = 8;
constexpr std::int64_t kDrawnTexelSparseness = 32;
// Spans of fewer pixels are drawn whole: looking up their stretches costs more than the clear
// pixels it would pass over (a clear block of eight costs the span one test).
constexpr std::int64_t kShortestSplitSpan = 32;
std::vector<TexelRun> FindDrawnTexelRuns(const std::uint32_t* texels, std::int64_t count);

// For each row 0 to height of a width-wide texture, the first of the runs that ends after the
// row's first texel (height + 1 entries, the last the run count): a span finds its runs there
// instead of searching the list.
std::vector<std::uint32_t> IndexRunsByRow(const std::vector<TexelRun>& runs, std::int32_t width,
                                          std::int32_t height);

// A box of texels: columns x to x + width - 1, rows y to y + height - 1.
struct TexelBox
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    friend bool operator==(const TexelBox&, const TexelBox&) = default;
};

// The largest box round the picture's middle texel whose texels are all fully clear (alpha 0), so
// that any draw of the picture leaves the pixels under it as they are, whatever its level (a
// glow's empty middle); empty when the middle texel is not clear. Looks at every texel once or
// twice and at each pair of rows once: for pictures of screen size and less.
TexelBox ClearBoxRoundMiddle(const std::uint32_t* texels, std::int32_t width, std::int32_t height);

namespace Detail
{

// n / d rounded up, for d > 0.
inline std::int64_t CeilDiv(std::int64_t n, std::int64_t d)
{
    return n >= 0 ? (n + d - 1) / d : -((-n) / d);
}

// n / d rounded down, for d > 0.
inline std::int64_t FloorDiv(std::int64_t n, std::int64_t d)
{
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

// The pixels k of a span whose position start + k x step (16.16, exact in 64 bits) lies within
// [low, high]: [first, last], empty when first > last.
inline void PixelsWithin(std::int64_t start, std::int64_t step, std::int64_t low, std::int64_t high,
                         std::int64_t& first, std::int64_t& last)
{
    if (step > 0)
    {
        first = CeilDiv(low - start, step);
        last = FloorDiv(high - start, step);
    }
    else if (step < 0)
    {
        first = CeilDiv(start - high, -step);
        last = FloorDiv(start - low, -step);
    }
    else
    {
        first = low <= start && start <= high ? INT64_MIN : 1;
        last = low <= start && start <= high ? INT64_MAX : 0;
    }
}

} // namespace Detail

// Spans shorter than this are drawn whole: what passing over their clear stretch saves is less
// than splitting them costs.
constexpr std::int64_t kShortestClearStretch = 16;

// The stretch [first, end) of a span of `count` pixels at 16.16 texel coordinates (u, v),
// stepping by (du, dv) per pixel in any direction (a turned picture too), whose every pixel reads
// only texels of the texture's clear box (RasterTexture::clearX ...): nearest, the texel at
// column u >> 16 and row v >> 16; smooth, the four round (u - 0.5, v - 0.5). Those texels have an
// alpha of 0, so a blended draw leaves each of those pixels as it is. The positions are taken
// exactly as the fetches' 32-bit wrapping arithmetic takes them: a pixel counts only where its
// position, unwrapped, lies inside the box, and there the wrapped one is the same. False when
// there is no box or the stretch is shorter than kShortestClearStretch.
inline bool ClearStretchOfSpan(const RasterTexture& texture, std::uint32_t u, std::uint32_t v, std::int32_t du,
                               std::int32_t dv, std::int64_t count, bool bilinear, std::int64_t& first,
                               std::int64_t& end)
{
    if (texture.clearWidth <= 0 || texture.clearHeight <= 0 || count < kShortestClearStretch)
    {
        return false;
    }
    // A smooth pixel reads its first tap's column and the next one: that first column must lie
    // one short of the box's far edge.
    const std::int64_t reach = bilinear ? 1 : 0;
    const std::int64_t limit = bilinear ? std::int64_t{INT32_MAX} : std::int64_t{UINT32_MAX};
    std::int64_t from = 0;
    std::int64_t to = count - 1;
    const auto axis = [&](std::uint32_t position, std::int32_t step, std::int64_t boxStart, std::int64_t boxSize)
    {
        const std::int64_t lastColumn = boxStart + boxSize - 1 - reach;
        const std::int64_t high = lastColumn * 65536 + 65535;
        if (lastColumn < boxStart || high > limit)
        {
            to = -1;
            return;
        }
        // The fetch's own start: signed and half a texel back when smooth, unsigned when nearest.
        const std::int64_t start = bilinear ? std::int64_t{static_cast<std::int32_t>(position - 0x8000u)}
                                            : std::int64_t{position};
        std::int64_t axisFirst;
        std::int64_t axisLast;
        Detail::PixelsWithin(start, step, boxStart * 65536, high, axisFirst, axisLast);
        from = std::max(from, axisFirst);
        to = std::min(to, axisLast);
    };
    axis(u, du, texture.clearX, texture.clearWidth);
    axis(v, dv, texture.clearY, texture.clearHeight);
    if (to - from + 1 < kShortestClearStretch)
    {
        return false;
    }
    first = from;
    end = to + 1;
    return true;
}

// Splits a span of `count` pixels at 16.16 texel coordinates (u, v), stepping by du > 0 across
// and not at all down, as the fetches read it (nearest: the texel at column u >> 16 and row v >>
// 16; smooth: the four round (u - 0.5, v - 0.5)), into the stretches of pixels that may read a
// texel that draws: calls draw(first, end) for each stretch [first, end) in order. Stretches
// closer than kDrawnTexelGap pixels are joined. Returns false, calling nothing, when the span
// cannot be split (the texture has no runs, or an index wraps round): then all of it is drawn.
template <class Draw>
bool ForEachDrawnStretch(const RasterTexture& texture, std::uint32_t u, std::uint32_t v, std::uint32_t du,
                         std::int64_t count, bool bilinear, Draw&& draw)
{
    if (texture.drawnRuns == nullptr || texture.width <= 0 || count <= 0 || du == 0 || du > 0x7FFFFFFFu)
    {
        return false;
    }
    const std::int64_t width = texture.width;
    const std::int64_t step = du;
    // Column of pixel k: floor((start + k x du) / 65536), as long as start + k x du stays in the
    // range the fetch's own arithmetic holds it in (unsigned for nearest, signed for smooth).
    const std::int64_t start = bilinear ? std::int64_t{static_cast<std::int32_t>(u - 0x8000u)} : std::int64_t{u};
    const std::int64_t row = bilinear ? std::int64_t{static_cast<std::int32_t>(v - 0x8000u) >> 16} : std::int64_t{v >> 16};
    const std::int64_t reachEnd = start + (count - 1) * step;
    if (reachEnd > (bilinear ? std::int64_t{INT32_MAX} : std::int64_t{UINT32_MAX}))
    {
        return false;
    }
    // (A right shift of a negative number rounds down.)
    const std::int64_t rowBase = row * width;
    const std::int64_t firstIndex = rowBase + (start >> 16);
    const std::int64_t lastIndex = rowBase + (reachEnd >> 16);
    // The fetch computes indices in 32-bit wrapping arithmetic and reads nothing at an index not
    // below the texel count: every index met must map to itself or past the texels.
    const std::int64_t reach = bilinear ? width + 1 : 0;
    if (firstIndex < INT32_MIN || lastIndex + reach > INT32_MAX)
    {
        return false;
    }
    // The pixels whose first tap index lies in [low, high).
    const auto pixelsOf = [&](std::int64_t low, std::int64_t high, std::int64_t& first, std::int64_t& end)
    {
        first = std::max<std::int64_t>(Detail::CeilDiv((low - rowBase) * 65536 - start, step), 0);
        end = std::min<std::int64_t>(Detail::CeilDiv((high - rowBase) * 65536 - start, step), count);
    };
    // A pixel reads, from its first tap index i, the texels i (nearest) or i, i + 1 and one row
    // down i + width, i + width + 1 (smooth): it may draw when a run holds one of them. Each row
    // of taps has its cursor over the runs; their stretches are taken in order and joined.
    const TexelRun* const runs = texture.drawnRuns;
    const TexelRun* const runsEnd = runs + texture.drawnRunCount;
    const std::int64_t lead = bilinear ? 1 : 0;
    struct Cursor
    {
        const TexelRun* at;
        const TexelRun* end;
        std::int64_t shift;
        std::int64_t lastBegin; // runs starting past this are read by no pixel of the span
    };
    Cursor cursors[2];
    int cursorCount = 0;
    for (const std::int64_t shift : {std::int64_t{0}, width})
    {
        if (shift != 0 && !bilinear)
        {
            break;
        }
        // Runs ending after the first pixel's taps (found from the row's first run) and starting
        // at or before the last one's.
        const std::int64_t first = firstIndex + shift;
        const TexelRun* from = runs;
        if (texture.drawnRunsByRow != nullptr && first > 0)
        {
            const std::int64_t rows = texture.texelCount / width;
            from = runs + texture.drawnRunsByRow[std::min(first / width, rows)];
        }
        else if (first > 0)
        {
            from = std::upper_bound(runs, runsEnd, first,
                                    [](std::int64_t index, const TexelRun& run) { return index < run.end; });
        }
        while (from != runsEnd && std::int64_t{from->end} <= first)
        {
            ++from;
        }
        cursors[cursorCount++] = {from, runsEnd, shift, lastIndex + shift + lead};
    }
    std::int64_t openFirst = -1;
    std::int64_t openEnd = -1;
    for (;;)
    {
        Cursor* next = nullptr;
        for (int c = 0; c < cursorCount; ++c)
        {
            if (cursors[c].at != cursors[c].end && std::int64_t{cursors[c].at->begin} > cursors[c].lastBegin)
            {
                cursors[c].at = cursors[c].end;
            }
            if (cursors[c].at != cursors[c].end &&
                (next == nullptr || std::int64_t{cursors[c].at->begin} - cursors[c].shift <
                                        std::int64_t{next->at->begin} - next->shift))
            {
                next = &cursors[c];
            }
        }
        if (next == nullptr)
        {
            break;
        }
        std::int64_t first;
        std::int64_t end;
        pixelsOf(std::int64_t{next->at->begin} - next->shift - lead, std::int64_t{next->at->end} - next->shift, first,
                 end);
        ++next->at;
        if (first >= end)
        {
            continue;
        }
        if (openEnd >= 0 && first <= openEnd + std::int64_t{kDrawnTexelGap})
        {
            openEnd = std::max(openEnd, end);
            continue;
        }
        if (openEnd >= 0)
        {
            draw(openFirst, openEnd);
        }
        openFirst = first;
        openEnd = end;
    }
    if (openEnd >= 0)
    {
        draw(openFirst, openEnd);
    }
    return true;
}

} // namespace Plox
