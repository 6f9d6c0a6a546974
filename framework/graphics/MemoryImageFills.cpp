// Rectangle fills, coverage spans and lines drawn into a memory image.
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelBlend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Plox
{

using namespace PixelBlend;

namespace
{

// A rectangle truncated to ints and held to the image.
struct PixelBox
{
    int x0;
    int y0;
    int x1; // exclusive
    int y1; // exclusive
};

PixelBox ToPixelBox(const TRect<float>& rect, int width, int height)
{
    const long long x = TruncateToInt(rect.mX);
    const long long y = TruncateToInt(rect.mY);
    const long long w = TruncateToInt(rect.mWidth);
    const long long h = TruncateToInt(rect.mHeight);
    return {int(std::clamp<long long>(x, 0, width)), int(std::clamp<long long>(y, 0, height)),
            int(std::clamp<long long>(x + w, 0, width)), int(std::clamp<long long>(y + h, 0, height))};
}

} // namespace

void MemoryImage::FillRect(const TRect<float>& rect, const Color& color, int /*drawMode*/)
{
    std::uint32_t* bits = GetBits();
    // Asked after GetBits, because the counts are usable only when ARGB bits exist, and before any
    // write, because the answer decides whether each overwritten pixel is counted.
    const bool counted = CountsCurrent();
    const PixelBox box = ToPixelBox(rect, mWidth, mHeight);
    const ClampedColor c = Clamp(color);
    const std::uint32_t packed = std::uint32_t(color.ToInt());
    for (int y = box.y0; y < box.y1; ++y)
    {
        std::uint32_t* row = bits + std::size_t(y) * std::size_t(mWidth);
        // An opaque colour replaces the pixels outright, so no blending is needed. The old pixels
        // have to be uncounted before the fill, while their alpha can still be read.
        if (color.mAlpha == 255)
        {
            if (counted)
            {
                // The opaque pixels written count as neither class.
                std::for_each(row + box.x0, row + box.x1, [this](std::uint32_t old) { UncountPixel(old); });
            }
            std::fill(row + box.x0, row + box.x1, packed);
        }
        else if (c.a != 0)
        {
            for (int x = box.x0; x < box.x1; ++x)
            {
                const std::uint32_t blended = OverFill(row[x], c.r, c.g, c.b, c.a);
                if (counted)
                {
                    // The old pixel leaves the counts and the blended one enters them, since
                    // blending can move a pixel from one alpha class to another.
                    UncountPixel(row[x]);
                    CountPixel(blended);
                }
                row[x] = blended;
            }
        }
    }
    // With the counts kept, the transparency flags follow from them and the next draw needs no
    // scan of the image; without them the analysis becomes stale.
    PixelsChanged(counted);
}

// Sets the pixels to transparent black instead of blending, so whatever was there is lost, alpha
// included.
void MemoryImage::ClearRect(const TRect<float>& rect)
{
    std::uint32_t* bits = GetBits();
    const bool counted = CountsCurrent();
    const PixelBox box = ToPixelBox(rect, mWidth, mHeight);
    for (int y = box.y0; y < box.y1; ++y)
    {
        std::uint32_t* row = bits + std::size_t(y) * std::size_t(mWidth);
        if (counted)
        {
            std::for_each(row + box.x0, row + box.x1,
                          [this](std::uint32_t old)
                          {
                              // Uncounting before counting makes the result right for any old
                              // pixel: an opaque one raises the transparent count by 1, an already
                              // clear one leaves it unchanged.
                              UncountPixel(old);
                              CountPixel(0u);
                          });
        }
        std::fill(row + box.x0, row + box.x1, 0u);
    }
    PixelsChanged(counted);
}

void MemoryImage::FillSpansWithCoverage(const ImageSpan* spans, int count, const Color& color,
                                        int /*drawMode*/, const std::uint8_t* coverage, int coverageX,
                                        int coverageY, int coverageRowLength, int coverageHeight)
{
    std::uint32_t* bits = GetBits();
    const bool counted = CountsCurrent();
    const ClampedColor c = Clamp(color);
    // The coverage map's extent: a span reaching outside it (or the image) is
    // cut rather than read or written past the end.
    const long long coverageSize = (long long)std::max(coverageRowLength, 0) * std::max(coverageHeight, 0);
    for (int i = 0; i < count; ++i)
    {
        const ImageSpan& span = spans[i];
        if (span.mY < 0 || span.mY >= mHeight)
        {
            continue;
        }
        std::uint32_t* row = bits + std::size_t(span.mY) * std::size_t(mWidth);
        // The index in the coverage map of the span's first pixel. With the map's corner at (10,
        // 20) and 16 bytes a row, a span starting at (12, 21) begins at 1 * 16 + 2 = 18.
        const long long base = (long long)(span.mY - coverageY) * coverageRowLength + (span.mX - coverageX);
        for (int k = 0; k < span.mWidth; ++k)
        {
            const long long x = (long long)span.mX + k;
            const long long at = base + k;
            if (x < 0 || x >= mWidth || at < 0 || at >= coverageSize)
            {
                continue;
            }
            // Adding 1 makes full coverage exact: 255 gives back the colour's alpha unchanged, and
            // 0 gives 0, so the pixel is skipped. An alpha of 128 under a coverage of 127 gives
            // 64.
            const std::uint32_t t = (c.a * (std::uint32_t(coverage[at]) + 1)) >> 8;
            if (t != 0)
            {
                const std::uint32_t blended = OverFill(row[x], c.r, c.g, c.b, t);
                if (counted)
                {
                    UncountPixel(row[x]);
                    CountPixel(blended);
                }
                row[x] = blended;
            }
        }
    }
    PixelsChanged(counted);
}

void MemoryImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    // A level line becomes a fill one pixel high. Both end pixels belong to it, hence the + 1:
    // from 2 to 5 is 4 pixels wide.
    if (y1 == y2)
    {
        const int left = TruncateToInt(std::min(x1, x2));
        const int right = TruncateToInt(std::max(x1, x2));
        FillRect(TRect<float>(float(left), float(y1), float(right) - float(left) + 1.0f, 1.0f), color,
                 drawMode);
        // FillRect has already ended the draw through PixelsChanged. Going on to MarkPixelsChanged
        // would throw away the counts it kept current.
        return;
    }
    if (x1 == x2)
    {
        const int top = TruncateToInt(std::min(y1, y2));
        const int bottom = TruncateToInt(std::max(y1, y2));
        FillRect(TRect<float>(float(x1), float(top), 1.0f, float(bottom) - float(top) + 1.0f), color,
                 drawMode);
        return;
    }
    if (drawMode == kDrawModeNormal)
    {
        DrawLineNormal(x1, y1, x2, y2, color);
    }
    else if (drawMode == kDrawModeAdditive)
    {
        DrawLineAdditive(x1, y1, x2, y2, color);
    }
    // The sloped walks write pixels without counting them, so the analysis can't be kept.
    MarkPixelsChanged();
}

void MemoryImage::DrawSmoothLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    // Besides being quicker, this keeps zero differences away from DrawSmoothLineNormal, which
    // divides by them to find its slope.
    if (y1 == y2 || x1 == x2)
    {
        DrawLine(x1, y1, x2, y2, color, drawMode);
        return;
    }
    if (drawMode == kDrawModeNormal)
    {
        DrawSmoothLineNormal(x1, y1, x2, y2, color);
    }
    MarkPixelsChanged();
}

namespace
{

// The Bresenham walk shared by the normal and the additive line: calls
// plot(x, y) for every pixel, in increasing major coordinate. The normal line
// starts its decision value with the start point's fraction, the additive one
// without it.
template <typename Plot>
void WalkLine(double x1, double y1, double x2, double y2, bool fractionalStart, Plot plot)
{
    // The major axis is the one with the larger extent, y on a tie, so that stepping it one pixel
    // at a time leaves no gaps.
    const bool yMajor = std::fabs(y2 - y1) >= std::fabs(x2 - x1);
    double major1 = yMajor ? y1 : x1;
    double minor1 = yMajor ? x1 : y1;
    double major2 = yMajor ? y2 : x2;
    double minor2 = yMajor ? x2 : y2;
    // The ends are swapped as whole points, so the line is the same while the loop need only count
    // upwards.
    if (major2 - major1 < 0)
    {
        std::swap(major1, major2);
        std::swap(minor1, minor2);
    }
    const double majorDelta = major2 - major1;
    double minorDelta = minor2 - minor1;
    const int minorStep = minorDelta < 0 ? -1 : 1;
    minorDelta = std::fabs(minorDelta);
    const double minorLow = std::min(minor1, minor2);
    const double minorHigh = std::max(minor1, minor2);

    auto put = [&](int major, int minor) { yMajor ? plot(minor, major) : plot(major, minor); };

    int minor = TruncateToInt(minor1);
    put(TruncateToInt(major1), minor);

    const int twiceMinor = TruncateToInt(2 * minorDelta);
    const int twiceDiff = TruncateToInt(2 * (minorDelta - majorDelta));
    // The usual Bresenham terms, doubled to stay in integers. From (0, 0) to (4, 1) they are 2, -6
    // and a start of -2, and the walk plots (0, 0), (1, 0), (2, 0), (3, 1) and (4, 1).
    const int start = TruncateToInt(2 * minorDelta - majorDelta);
    // The fraction brings the first minor step forward. The same slope starting at minor 0.5
    // begins at -1 instead of -2 and steps at the second pixel after the start, not the third.
    long long decision =
        fractionalStart ? TruncateToInt((minor1 - TruncateToInt(minor1)) * twiceMinor + start) : start;
    // The start pixel is already plotted, so the walk begins one further on. The counter is a long
    // long so that it can pass the largest int and end the loop.
    for (long long k = TruncateToInt(major1 + 1); major2 >= double(k); ++k)
    {
        if (decision < 1)
        {
            decision += twiceMinor;
        }
        else
        {
            minor += minorStep;
            decision += twiceDiff;
            // A step that leaves the range of the two ends finishes the line; the pixel is not
            // plotted.
            if (double(minor) < minorLow || double(minor) > minorHigh || double(k) < major1 ||
                double(k) > major2)
            {
                return;
            }
        }
        put(int(k), minor);
    }
}

} // namespace

void MemoryImage::DrawLineNormal(double x1, double y1, double x2, double y2, const Color& color)
{
    std::uint32_t* bits = GetBits();
    const ClampedColor c = Clamp(color);
    const std::uint32_t ca = c.a;
    // Scales a channel by the alpha and then by 255/256, with rounding terms. At full alpha, 200
    // becomes 199 and 255 becomes 254.
    auto toLine = [ca](std::uint32_t channel)
    {
        const std::uint32_t premultiplied = ca == 255 ? channel : (ca * channel + 128) >> 8;
        return (premultiplied * 255 + 127) >> 8;
    };
    const std::uint32_t pr = toLine(c.r);
    const std::uint32_t pg = toLine(c.g);
    const std::uint32_t pb = toLine(c.b);
    const std::uint32_t packed = Pack(255, pr, pg, pb);
    // The destination's share out of 256. At alpha 128, a channel of 200 over a destination of 200
    // adds 100 and 100 and stays 200.
    const std::uint32_t keep = 256 - ca;
    WalkLine(x1, y1, x2, y2, true,
             [&](int x, int y)
             {
                 // The walk isn't clipped to the image, so each pixel has to be tested before the
                 // index is formed.
                 if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
                 {
                     return;
                 }
                 std::uint32_t& d = bits[std::size_t(y) * std::size_t(mWidth) + std::size_t(x)];
                 if (ca == 255)
                 {
                     d = packed;
                     return;
                 }
                 d = Pack(255, pr + ((Red(d) * keep + 127) >> 8), pg + ((Green(d) * keep + 127) >> 8),
                          pb + ((Blue(d) * keep + 127) >> 8));
             });
}

void MemoryImage::DrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color)
{
    std::uint32_t* bits = GetBits();
    const std::uint8_t* table = SaturationTable();
    const ClampedColor c = Clamp(color);
    // The alpha is applied to the colour once, before the walk. Each value is at most 255, so the
    // sums used as table indices reach 510 and the table has to cover them.
    const std::uint32_t r = (c.a * c.r) / 255;
    const std::uint32_t g = (c.a * c.g) / 255;
    const std::uint32_t b = (c.a * c.b) / 255;
    WalkLine(x1, y1, x2, y2, false,
             [&](int x, int y)
             {
                 if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
                 {
                     return;
                 }
                 std::uint32_t& d = bits[std::size_t(y) * std::size_t(mWidth) + std::size_t(x)];
                 d = Pack(255, table[Red(d) + r], table[Green(d) + g], table[Blue(d) + b]);
             });
}

void MemoryImage::DrawSmoothLineNormal(double x1, double y1, double x2, double y2, const Color& color)
{
    std::uint32_t* bits = GetBits();
    const ClampedColor c = Clamp(color);
    auto plot = [&](int x, int y, std::uint32_t coverage)
    {
        if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        {
            return;
        }
        // An opaque colour uses the coverage directly. Otherwise alpha + 1 makes full coverage
        // return the alpha itself: 127 with 255 gives 128 * 255 >> 8 = 127.
        const std::uint32_t t = c.a == 255 ? coverage : ((c.a + 1) * coverage) >> 8;
        if (t != 0)
        {
            std::uint32_t& d = bits[std::size_t(y) * std::size_t(mWidth) + std::size_t(x)];
            d = OverFill(d, c.r, c.g, c.b, t);
        }
    };

    int X1 = TruncateToInt(x1);
    int Y1 = TruncateToInt(y1);
    int X2 = TruncateToInt(x2);
    int Y2 = TruncateToInt(y2);
    // The line is walked downwards. The exact ends are swapped along with the truncated ones,
    // because the slope and the start fraction below are taken from them.
    if (Y1 > Y2)
    {
        std::swap(X1, X2);
        std::swap(Y1, Y2);
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int direction = X2 >= X1 ? 1 : -1;
    const long long spanX = std::llabs((long long)X2 - X1);
    const long long spanY = (long long)Y2 - Y1;
    const bool xMajor = spanX >= spanY;
    // The movement on the minor axis for each major pixel, in fixed point with 65536 as one pixel.
    // From (0, 0) to (4, 2) it is 32768, half a row per column.
    const long long step = xMajor ? TruncateToInt(65536.0 * (y2 - y1) / std::fabs(x2 - x1))
                                  : TruncateToInt(65536.0 * std::fabs(x2 - x1) / (y2 - y1));
    long long accumulator = TruncateToInt(std::fabs(y1 - Y1) * std::fabs(x1 - X1) * 65536.0);

    plot(X1, Y1, 255 - std::uint32_t((accumulator >> 8) & 255));
    // Set before the loop because the last plot uses it even when the ends are so close that the
    // loop never runs.
    std::uint32_t v = std::uint32_t((accumulator >> 8) & 255);
    int x = X1;
    int y = Y1;
    // Both end pixels are plotted outside the loop, so it covers only those between them.
    const long long steps = (xMajor ? spanX : spanY) - 1;
    for (long long i = 0; i < steps; ++i)
    {
        accumulator += step;
        if (accumulator >= 65536)
        {
            if (xMajor)
            {
                ++y;
            }
            else
            {
                x += direction;
            }
            // The whole pixel has been taken as a minor step; the fraction is carried on so that
            // the slope doesn't drift.
            accumulator &= 0xFFFF;
        }
        if (xMajor)
        {
            x += direction;
        }
        else
        {
            ++y;
        }
        // The top 8 bits of the fraction divide the line between two neighbouring pixels whose
        // weights add up to 255. Half way, at 32768, v is 128: this pixel gets 127 and the next
        // one along the minor axis 128.
        v = std::uint32_t((accumulator >> 8) & 255);
        plot(x, y, 255 - v);
        if (xMajor)
        {
            // In the last row there is no pixel below to take the second share.
            if (y < mHeight - 1)
            {
                plot(x, y + 1, v);
            }
        }
        else if (x + direction >= 0 && x + direction <= mWidth - 1)
        {
            plot(x + direction, y, v);
        }
    }
    plot(X2, Y2, 255 - v);
}

} // namespace Plox
