// Stretched copies into a memory image: the nearest-pixel stretch and the
// two-pass resampling stretch.
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelBlend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Plox
{

using namespace PixelBlend;

TRect<float> MemoryImage::ClipToBounds(const TRect<float>& clip) const
{
    return clip.Intersection(TRect<float>(0.0f, 0.0f, float(mWidth), float(mHeight)));
}

// Cuts the destination to the clip and takes the matching share off the source, in doubles so that
// fractions survive. With a destination at 0, 100 wide, a source at 0, 50 wide, and a clip
// starting at 20, the destination becomes 20 to 100 and the source starts at 20 * 50 / 100 = 10
// with width 50 - 20 * 50 / 100 = 40.
bool MemoryImage::ClipStretchRects(const TRect<float>& destRect, const TRect<float>& sourceRect,
                                   const TRect<float>& clip, TRect<float>& clippedDest,
                                   TRect<double>& clippedSource)
{
    clippedDest = destRect.Intersection(clip);
    const double sx = sourceRect.mX;
    const double sy = sourceRect.mY;
    const double sw = sourceRect.mWidth;
    const double sh = sourceRect.mHeight;
    const double dw = destRect.mWidth;
    const double dh = destRect.mHeight;
    clippedSource.mX = sx + (double(clippedDest.mX) - double(destRect.mX)) * sw / dw;
    clippedSource.mWidth = sw + (double(clippedDest.mWidth) - dw) * sw / dw;
    clippedSource.mY = sy + (double(clippedDest.mY) - double(destRect.mY)) * sh / dh;
    clippedSource.mHeight = sh + (double(clippedDest.mHeight) - dh) * sh / dh;
    // An empty destination rectangle makes the divisions above yield NaN, which fails these
    // comparisons, so it is reported as nothing to draw, just like a rectangle clipped away
    // entirely.
    return clippedSource.mWidth > 0 && clippedSource.mHeight > 0;
}

void MemoryImage::CopyScaled(Image* source, const TRect<float>& destRect, const TRect<float>& sourceRect,
                             const TRect<float>& clip, const Color& color, int /*drawMode*/, bool fast)
{
    if (source == nullptr)
    {
        return;
    }
    source->mDrawn = true;
    TRect<float> clippedDest;
    TRect<double> clippedSource;
    // The clip is first held to this image, because StretchFast writes its rows without testing
    // the destination position.
    if (!ClipStretchRects(destRect, sourceRect, ClipToBounds(clip), clippedDest, clippedSource))
    {
        return;
    }
    if (fast)
    {
        StretchFast(source, clippedDest, clippedSource, color);
    }
    else
    {
        StretchSmooth(source, clippedDest, clippedSource);
    }
}

// Walks the destination pixels and takes the nearest source pixel at or before each running
// position, with no filtering. It relies on CopyScaled for a destination rectangle that lies
// within this image.
void MemoryImage::StretchFast(Image* source, const TRect<float>& clippedDest,
                              const TRect<double>& clippedSource, const Color& color)
{
    auto* memorySource = dynamic_cast<MemoryImage*>(source);
    if (memorySource == nullptr)
    {
        return;
    }
    if (IsOpaqueWhite(color))
    {
        std::uint32_t* dest = GetBits();
        const std::uint32_t* bits = memorySource->GetBits();
        const int sourceWidth = memorySource->GetWidth();
        const int sourceHeight = memorySource->GetHeight();
        const int X = TruncateToInt(clippedDest.mX);
        const int Y = TruncateToInt(clippedDest.mY);
        const int W = TruncateToInt(clippedDest.mWidth);
        const int H = TruncateToInt(clippedDest.mHeight);
        // This is the source distance per destination pixel: 40 source columns over 80 pixels give
        // 0.5, so each column is used twice. A W or H of zero gives no usable step, but then no
        // pixel is visited either.
        const double stepX = clippedSource.mWidth / W;
        const double stepY = clippedSource.mHeight / H;
        double sy = clippedSource.mY;
        for (int j = 0; j < H && sourceWidth > 0 && sourceHeight > 0; ++j, sy += stepY)
        {
            // Samples are held to the source image: rounding may carry the
            // running position onto the pixel past the rectangle.
            const int row = std::clamp(TruncateToInt(sy), 0, sourceHeight - 1);
            const std::uint32_t* sourceRow = bits + std::size_t(row) * std::size_t(sourceWidth);
            std::uint32_t* destRow = dest + std::size_t(Y + j) * std::size_t(mWidth) + std::size_t(X);
            double sx = clippedSource.mX;
            for (int i = 0; i < W; ++i, sx += stepX)
            {
                const std::uint32_t s = sourceRow[std::clamp(TruncateToInt(sx), 0, sourceWidth - 1)];
                if (Alpha(s) != 0)
                {
                    destRow[i] = OverBlit(destRow[i], s, Alpha(s));
                }
            }
        }
    }
    MarkPixelsChanged();
}

namespace
{

// Four accumulators per cell, in the order blue, green, red, alpha.
using Cell = std::array<int, 4>;

// One channel of a straight-alpha source (colour c, alpha a) over a straight-
// alpha destination (colour d, alpha da) whose result alpha is out (not 0).
std::uint32_t OverStraight(std::uint32_t c, std::uint32_t a, std::uint32_t d, std::uint32_t da,
                           std::uint32_t out)
{
    // The colours are weighted by their alphas and divided by the result alpha, so over a fully
    // clear destination the source colour comes out unchanged. The clamp is needed because the
    // result alpha was rounded down: with c and d at 255 and both alphas at 128, out is 191 and
    // the quotient is 256.
    const std::uint32_t value = (c * a * 255 + d * da * (255 - a)) / (out * 255);
    return value > 255 ? 255 : value;
}

void AddWeighted(Cell& cell, std::uint32_t pixel, int weight)
{
    cell[0] += int(Blue(pixel)) * weight;
    cell[1] += int(Green(pixel)) * weight;
    cell[2] += int(Red(pixel)) * weight;
    cell[3] += int(Alpha(pixel)) * weight;
}

void AddWeighted(Cell& cell, const Cell& from, int weight)
{
    for (int k = 0; k < 4; ++k)
    {
        cell[std::size_t(k)] += from[std::size_t(k)] * weight;
    }
}

// Adds a source unit (a column or a row) covering destination positions
// [p, p + u) to the cells it falls on; scale is 257 or 256. Cells past the
// buffer receive nothing.
template <typename Add> void AddArea(double p, double u, int scale, int cellCount, Add add)
{
    // The unit may be at most one cell long, so it touches two cells at the most. With p 1.75, u
    // 0.5 and scale 257 it ends at 2.25, and cells 1 and 2 each receive 0.25 * 257, cut to 64. A
    // unit ending exactly on a cell border gives the next cell a weight of 0.
    const int low = TruncateToInt(std::floor(p));
    const int high = TruncateToInt(std::floor(p + u));
    auto addAt = [&](int index, int weight)
    {
        if (index >= 0 && index < cellCount)
        {
            add(index, weight);
        }
    };
    if (low == high)
    {
        addAt(low, TruncateToInt(u * scale));
        return;
    }
    addAt(low, TruncateToInt((double(high) - p) * scale));
    addAt(low + 1, TruncateToInt((p + u - double(high)) * scale));
}

} // namespace

// Resamples in two passes, columns first and then rows, and blends the result at the end. Each
// axis chooses its own method: enlarging mixes two neighbouring samples, while shrinking or
// keeping the size adds up the area that each source unit covers. ClipStretchRects has already
// ensured that the source width and height are above zero, which the divisions here depend on.
void MemoryImage::StretchSmooth(Image* source, const TRect<float>& clippedDest,
                                const TRect<double>& clippedSource)
{
    auto* memorySource = dynamic_cast<MemoryImage*>(source);
    if (memorySource == nullptr)
    {
        return;
    }
    const int X = TruncateToInt(clippedDest.mX);
    const int Y = TruncateToInt(clippedDest.mY);
    const int W = std::max(TruncateToInt(clippedDest.mWidth), 0);
    const int H = std::max(TruncateToInt(clippedDest.mHeight), 0);
    const double sx = clippedSource.mX;
    const double sy = clippedSource.mY;
    const double sw = clippedSource.mWidth;
    const double sh = clippedSource.mHeight;
    const int imageWidth = memorySource->GetWidth();
    const int imageHeight = memorySource->GetHeight();

    // The source columns and rows used, held to the image.
    int firstColumn = TruncateToInt(std::floor(sx));
    int firstRow = TruncateToInt(std::floor(sy));
    // The fraction of the start counts too: a source from 2.5 with width 3 touches columns 2 to 5,
    // and ceil(0.5 + 3) gives those 4.
    int columns = TruncateToInt(std::ceil(sx - std::floor(sx) + sw));
    int rows = TruncateToInt(std::ceil(sy - std::floor(sy) + sh));
    firstColumn = std::max(firstColumn, 0);
    firstRow = std::max(firstRow, 0);
    columns = std::min(columns, imageWidth - firstColumn);
    rows = std::min(rows, imageHeight - firstRow);
    if (columns < 1 || rows < 1)
    {
        return;
    }
    // A palette image is read through its indices and colour table, without calling GetBits on it.
    const bool palette = memorySource->HasPalette() && memorySource->GetPaletteIndices() != nullptr;
    const std::uint32_t* bits = palette ? nullptr : memorySource->GetBits();
    const std::uint32_t* colours = memorySource->GetPalette();
    const std::uint8_t* indices = memorySource->GetPaletteIndices();
    auto pixelAt = [&](int column, int row)
    {
        const std::size_t at = std::size_t(row) * std::size_t(imageWidth) + std::size_t(column);
        return palette ? colours[indices[at]] : bits[at];
    };

    // Destination pixel k lives in cell k + 1. Cell 0 and the cells after W catch the parts of
    // source units that stick out over the edges of the rectangle; they are filled but not drawn.
    // The vertical buffer has the same margin in rows.
    const int cellsPerRow = W + 4;
    std::vector<Cell> horizontal(std::size_t(cellsPerRow) * std::size_t(rows), Cell{});
    std::vector<Cell> vertical(std::size_t(cellsPerRow) * std::size_t(H + 4), Cell{});
    const int lastColumn = firstColumn + columns - 1;
    const int lastRow = rows - 1;

    // Horizontal pass: each used source row into W destination cells.
    for (int r = 0; r < rows; ++r)
    {
        Cell* cells = &horizontal[std::size_t(r) * std::size_t(cellsPerRow)];
        const int sourceRow = firstRow + r;
        if (W > sw)
        {
            // The step makes the first sample fall on the first source column and the last on the
            // final one: 2 columns into 3 pixels give 0.5, thus positions 0, 0.5 and 1. A single
            // pixel is handled apart to avoid dividing by zero; its step is multiplied by 0
            // anyway.
            const double step = W == 1 ? sw : (sw - 1) / (W - 1);
            for (int i = 1; i <= W; ++i)
            {
                const double x = sx + step * (i - 1);
                const int column = std::clamp(TruncateToInt(x), firstColumn, lastColumn);
                // The right-hand tap never reads past the last used column.
                const int next = std::min(TruncateToInt(x) + 1, lastColumn);
                const double fraction = x - std::trunc(x);
                // The second weight is the remainder, so the pair adds up to 257 whatever the
                // rounding: a fraction of 0.5 gives 128 and 129.
                const int q = TruncateToInt((1 - fraction) * 257);
                AddWeighted(cells[i], pixelAt(column, sourceRow), q);
                AddWeighted(cells[i], pixelAt(std::max(next, firstColumn), sourceRow), 257 - q);
            }
        }
        else
        {
            const double u = W / sw;
            for (int i = 0; i < columns; ++i)
            {
                const std::uint32_t pixel = pixelAt(firstColumn + i, sourceRow);
                // Here u is at most 1, as AddArea requires. The position is taken from the
                // unrounded start, plus one for the margin cell. With sx 0.5 and u 0.5 the first
                // column covers 0.75 to 1.25, so half of it falls into cell 0 and is left out of
                // the picture.
                AddArea(u * (i + firstColumn - sx) + 1, u, 257, cellsPerRow,
                        [&](int index, int weight) { AddWeighted(cells[index], pixel, weight); });
            }
        }
    }

    // Vertical pass: the rows of cells into H destination rows.
    auto rowOf = [&](std::vector<Cell>& buffer, int row)
    { return &buffer[std::size_t(row) * std::size_t(cellsPerRow)]; };
    auto addRow = [&](int to, const Cell* from, int weight)
    {
        Cell* cells = rowOf(vertical, to);
        for (int k = 0; k < cellsPerRow; ++k)
        {
            AddWeighted(cells[k], from[k], weight);
        }
    };
    if (H > sh)
    {
        const double step = H == 1 ? sh : (sh - 1) / (H - 1);
        for (int i = 1; i <= H; ++i)
        {
            // Rows in the horizontal buffer count from the first used source row, so only the
            // fraction of sy goes into this position.
            const double y = (sy - std::trunc(sy)) + step * (i - 1);
            // The lower tap never reads past the last used row, which is
            // paired with itself.
            const int row = std::clamp(TruncateToInt(y), 0, lastRow);
            const int next = std::min(row + 1, lastRow);
            const double fraction = y - std::trunc(y);
            // This pass weighs by 256, which with the 257 of the first pass gives a full channel
            // 255 * 257 * 256 = 16776960. Shifted right by 16 that is 255, and the surplus absorbs
            // some of the loss from truncated weights. The sum fits an int easily.
            const int q = TruncateToInt((1 - fraction) * 256);
            addRow(i, rowOf(horizontal, row), q);
            addRow(i, rowOf(horizontal, next), 256 - q);
        }
    }
    else
    {
        const double u = H / sh;
        for (int i = 0; i < rows; ++i)
        {
            const Cell* from = rowOf(horizontal, i);
            AddArea(u * (i + firstRow - sy) + 1, u, 256, H + 4,
                    [&](int index, int weight) { addRow(index, from, weight); });
        }
    }

    // Compositing: the top 16 bits of each cell are the channel.
    std::uint32_t* dest = GetBits();
    for (int j = 0; j < H; ++j)
    {
        const int destY = Y + j;
        // Rows outside this image are skipped here, and columns in the inner loop below, so this
        // stretch does not depend on a clipped destination for its writes.
        if (destY < 0 || destY >= mHeight)
        {
            continue;
        }
        const Cell* cells = rowOf(vertical, j + 1);
        std::uint32_t* row = dest + std::size_t(destY) * std::size_t(mWidth);
        for (int k = 0; k < W; ++k)
        {
            const int destX = X + k;
            const Cell& cell = cells[k + 1];
            const std::uint32_t a = std::uint32_t(cell[3]) >> 16;
            // Skipping zero coverage also keeps the result alpha above zero, which OverStraight
            // needs for its division.
            if (a == 0 || destX < 0 || destX >= mWidth)
            {
                continue;
            }
            std::uint32_t& d = row[destX];
            const std::uint32_t red = std::uint32_t(cell[2]) >> 16;
            const std::uint32_t green = std::uint32_t(cell[1]) >> 16;
            const std::uint32_t blue = std::uint32_t(cell[0]) >> 16;
            const std::uint32_t da = Alpha(d);
            // The source covers its share of what the destination leaves open: 128 over 128 gives
            // 128 + 127 * 128 / 255 = 191. Over an opaque destination the result stays 255.
            const std::uint32_t alpha = da + ((255 - da) * a) / 255;
            if (da == 255)
            {
                // The two weights add up to 256, so the shifted sum of two channels cannot pass
                // 255 and needs no clamp.
                const std::uint32_t inv = 256 - a;
                d = Pack(alpha, (red * a >> 8) + ((Red(d) * inv) >> 8),
                         (green * a >> 8) + ((Green(d) * inv) >> 8),
                         (blue * a >> 8) + ((Blue(d) * inv) >> 8));
            }
            else
            {
                // A destination that is not opaque keeps straight colour: the
                // coverage goes into the alpha only, so drawing this image later
                // does not weight its soft edges twice.
                d = Pack(alpha, OverStraight(red, a, Red(d), da, alpha),
                         OverStraight(green, a, Green(d), da, alpha),
                         OverStraight(blue, a, Blue(d), da, alpha));
            }
        }
    }
    MarkPixelsChanged();
}

} // namespace Plox
