// The rotated copy (and the copy at a fractional position, which is a rotated
// copy by 0): bilinear sampling in 16.16 fixed point, normal and additive.
#include "framework/graphics/BlitRows.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelBlend.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Plox
{

using namespace PixelBlend;

// Turns the four corners of the source rectangle about (centerX, centerY), moves them by (x, y)
// and intersects their bounding box with the clip. With y pointing down, a positive angle turns
// the picture anticlockwise. The size is cut to whole pixels first, as CopyTurned cuts it.
// `destination` is written even when the result is false, which means the overlap is empty.
bool MemoryImage::GetRotatedBounds(float x, float y, const TRect<float>& sourceRect, const TRect<float>& clip,
                                   double angle, float centerX, float centerY, TRect<double>& destination)
{
    const float a = float(angle);
    const float c = float(std::cos(double(a)));
    const float s = float(std::sin(double(a)));
    const int sw = TruncateToInt(sourceRect.mWidth);
    const int sh = TruncateToInt(sourceRect.mHeight);
    float minX = 10000000.0f;
    float minY = 10000000.0f;
    float maxX = -10000000.0f;
    float maxY = -10000000.0f;
    for (const int u : {0, sw})
    {
        for (const int v : {0, sh})
        {
            const float fu = float(u) - centerX;
            const float fv = float(v) - centerY;
            const float X = centerX + fu * c + fv * s + x;
            const float Y = centerY + fv * c - fu * s + y;
            minX = std::min(minX, X);
            minY = std::min(minY, Y);
            maxX = std::max(maxX, X);
            maxY = std::max(maxY, Y);
        }
    }
    const TRect<double> box(minX, minY, double(maxX) - double(minX), double(maxY) - double(minY));
    destination = box.Intersection(TRect<double>(clip.mX, clip.mY, clip.mWidth, clip.mHeight));
    return destination.mWidth > 0 && destination.mHeight > 0;
}

// With angle 0 the steps are 65536 along u and 0 along v, so each row stays at one source height.
// At x = 2.25, column 3 reads source position 0.75, a blend of texels 0 and 1.
void MemoryImage::CopyAtFloat(Image* source, float x, float y, const TRect<float>& sourceRect,
                              const TRect<float>& clip, const Color& color, int drawMode)
{
    CopyTurned(source, x, y, sourceRect, clip, color, drawMode, 0.0, 0.0f, 0.0f);
}

namespace
{

// Where one row of the rotated copy reads: the 16.16 source position of the
// row's first pixel and the steps per pixel.
struct RowWalk
{
    long long u;
    long long v;
    long long su;
    long long sv;
};

// Narrows [first, last] so that every bilinear tap of the row lies inside the
// source; false when the row is not drawn at all.
bool LimitAxis(long long p, long long step, long long size, bool isU, long long& first, long long& last)
{
    if (step == 0)
    {
        // A position that does not move must itself lie below size - 1, because the tap after it
        // is read too.
        return p >= 0 && p < (size - 1) * 65536;
    }
    if (step > 0)
    {
        // This test is needed even with the limit on `last` below: a small negative numerator
        // there divides to 0, which would let pixel 0 through.
        if ((p >> 16) >= size - 1)
        {
            return false;
        }
        // The position at `first` is above 65536 - step, so it is never negative. For p = -16384
        // and step 65536 this gives 1, which is position 49152.
        first = std::max(first, (65536 - p) / step);
        // Keeps the position at least 0x7FFF short of size - 1. With size 10, p = 0 and step
        // 65536, 557057 / 65536 gives 8, whose second tap is texel 9, the last one.
        last = std::min(last, (size * 65536 - p - 0x17FFF) / step);
        return true;
    }
    // Walking downwards from below 0 never enters the source.
    if (p < 0)
    {
        return false;
    }
    first = std::max(first, (size * 65536 - p - 0x27FFF) / step);
    // u stops while still at 0x7FFF or more, v may go down to 0. From p = 200000 with step -65536,
    // u ends at pixel 2 (position 68928) and v at pixel 3 (position 3392). A negative result
    // leaves the row empty.
    last = std::min(last, isU ? (0x7FFF - p) / step : -(p / step));
    return true;
}

// Either `bits` is set, or `palette` and `indices` are, and Tap's template argument must agree.
// `pitch` and `origin` count pixels, not bytes; `origin` is the index of the source rectangle's
// top left pixel.
struct TurnSource
{
    const std::uint32_t* bits;
    const std::uint32_t* palette;
    const std::uint8_t* indices;
    std::size_t pitch;
    std::size_t origin;
};

template <bool kPalette> std::uint32_t Tap(const TurnSource& s, std::size_t at)
{
    if constexpr (kPalette)
    {
        return s.palette[s.indices[at]];
    }
    else
    {
        return s.bits[at];
    }
}

// One of the eight loops: palette or ARGB source, normal or additive, opaque
// white or another colour.
template <bool kPalette, bool kAdditive, bool kTinted>
void TurnRows(const TurnSource& source, std::uint32_t* dest, int destWidth, int x0, int y0, int rows,
              const std::vector<RowWalk>& walks, const std::vector<long long>& firsts,
              const std::vector<long long>& lasts, const ClampedColor& c)
{
    const std::uint8_t* table = SaturationTable();
    // The additive tint with alpha folded in, at most 255: red 200 at alpha 128 gives 25600 / 255
    // = 100.
    const std::uint32_t rf = (c.r * c.a) / 255;
    const std::uint32_t gf = (c.g * c.a) / 255;
    const std::uint32_t bf = (c.b * c.a) / 255;
    for (int j = 0; j < rows; ++j)
    {
        const long long first = firsts[std::size_t(j)];
        const long long last = lasts[std::size_t(j)];
        if (first > last)
        {
            continue;
        }
        const RowWalk& walk = walks[std::size_t(j)];
        // Jumps straight to the first drawn pixel; the skipped positions may lie outside the
        // source and must not be read.
        long long u = walk.u + first * walk.su;
        long long v = walk.v + first * walk.sv;
        std::uint32_t* row = dest + std::size_t(y0 + j) * std::size_t(destWidth);
        if constexpr (!kPalette && !kAdditive && !kTinted)
        {
            // The white copy's rows have vector forms; an image turned onto
            // itself keeps the one-pixel order.
            const BlitRows::TurnWalk turn{source.bits + source.origin, source.pitch, u, v, walk.su, walk.sv};
            const int count = int(last - first + 1);
            if (source.bits == dest)
            {
                BlitRows::TurnRowScalar(row + x0 + first, count, turn);
            }
            else
            {
                BlitRows::TurnRow(row + x0 + first, count, turn);
            }
            continue;
        }
        for (long long i = first; i <= last; ++i, u += walk.su, v += walk.sv)
        {
            // The whole parts pick the texel and the low 16 bits are left for the weights. With
            // origin 0, pitch 10, u = 2.5 and v = 1.25, `at` is 12 and the taps are 12, 13, 22 and
            // 23.
            const std::size_t at = source.origin + std::size_t(v >> 16) * source.pitch + std::size_t(u >> 16);
            const std::uint32_t taps[4] = {Tap<kPalette>(source, at), Tap<kPalette>(source, at + 1),
                                           Tap<kPalette>(source, at + source.pitch),
                                           Tap<kPalette>(source, at + source.pitch + 1)};
            // Only the normal tinted copy passes the colour's alpha here. The additive one already
            // has it in rf, gf and bf, and would apply it twice.
            const BlitRows::TurnSums sums = BlitRows::SumTaps(taps, u, v, kTinted && !kAdditive ? c.a : 256);
            const std::uint32_t total = sums.total;
            const std::uint32_t sumR = sums.red;
            const std::uint32_t sumG = sums.green;
            const std::uint32_t sumB = sums.blue;
            if (total == 0)
            {
                continue;
            }
            std::uint32_t& d = row[x0 + i];
            if constexpr (kAdditive)
            {
                if constexpr (kTinted)
                {
                    // The destination keeps its alpha. Red drops its low 8 bits before the
                    // multiplication, green and blue after it, so equal sums can differ by one
                    // between channels.
                    d = Pack(Alpha(d), table[Red(d) + (((sumR >> 8) * rf) >> 8)],
                             table[Green(d) + ((sumG * gf) >> 16)], table[Blue(d) + ((sumB * bf) >> 16)]);
                }
                else
                {
                    d = Pack(Alpha(d), table[Red(d) + (sumR >> 8)], table[Green(d) + (sumG >> 8)],
                             table[Blue(d) + (sumB >> 8)]);
                }
            }
            else
            {
                std::uint32_t r;
                std::uint32_t g;
                std::uint32_t b;
                if constexpr (kTinted)
                {
                    // Adding 1 makes a channel of 255 leave the sum's value unchanged. Here red
                    // keeps its low bits until the end: a sum of 511 with channel 128 gives 1 in
                    // red but 0 in green or blue.
                    r = (sumR * (c.r + 1)) >> 16;
                    g = ((sumG >> 8) * (c.g + 1)) >> 8;
                    b = ((sumB >> 8) * (c.b + 1)) >> 8;
                }
                else
                {
                    r = sumR >> 8;
                    g = sumG >> 8;
                    b = sumB >> 8;
                }
                d = BlitRows::TurnOnto(d, total, r, g, b);
            }
        }
    }
}

} // namespace

void MemoryImage::CopyTurned(Image* source, float x, float y, const TRect<float>& sourceRect,
                             const TRect<float>& clip, const Color& color, int drawMode, double angle,
                             float centerX, float centerY)
{
    if (source == nullptr)
    {
        return;
    }
    // Set before the tests below, so a source that falls outside the clip still counts as drawn.
    source->mDrawn = true;
    TRect<double> bounds;
    if (!GetRotatedBounds(x, y, sourceRect, ClipToBounds(clip), angle, centerX, centerY, bounds))
    {
        return;
    }
    auto* memorySource = dynamic_cast<MemoryImage*>(source);
    if (memorySource == nullptr)
    {
        return;
    }
    std::uint32_t* dest = GetBits();

    // The source rectangle held to the source image, so that the taps stay
    // inside it whatever the caller asked for.
    long long sx = TruncateToInt(sourceRect.mX);
    long long sy = TruncateToInt(sourceRect.mY);
    long long sw = TruncateToInt(sourceRect.mWidth);
    long long sh = TruncateToInt(sourceRect.mHeight);
    sw = std::min(sw, memorySource->GetWidth() - sx);
    sh = std::min(sh, memorySource->GetHeight() - sy);
    // Bilinear sampling needs two texels each way. A rectangle starting at column 63 of a 64 pixel
    // wide image is held to width 1 and draws nothing; one starting beyond the edge gets a width
    // of 0 or less.
    if (sx < 0 || sy < 0 || sw < 2 || sh < 2)
    {
        MarkPixelsChanged();
        return;
    }

    TurnSource pixels{};
    pixels.pitch = std::size_t(memorySource->GetWidth());
    pixels.origin = std::size_t(sy) * pixels.pitch + std::size_t(sx);
    const bool palette = memorySource->HasPalette() && memorySource->GetPaletteIndices() != nullptr;
    if (palette)
    {
        pixels.palette = memorySource->GetPalette();
        pixels.indices = memorySource->GetPaletteIndices();
    }
    else
    {
        pixels.bits = memorySource->GetBits();
    }

    const double cosA = std::cos(angle);
    const double sinA = std::sin(angle);
    // One pixel to the right moves the source position by (cos, sin), the inverse of the turn in
    // GetRotatedBounds.
    const long long su = TruncateToInt(65536.0 * cosA);
    const long long sv = TruncateToInt(65536.0 * sinA);
    const int x0 = TruncateToInt(bounds.mX);
    const int y0 = TruncateToInt(bounds.mY);
    // An inclusive index, relative to x0: a width of 10.5 gives 9.
    const long long lastColumn = TruncateToInt(bounds.mWidth - 1);
    const float dx0 = float(x0) - centerX - x;
    // Rows j = 0, 1, ... while j < the destination height.
    const int rows = int(std::ceil(bounds.mHeight));
    std::vector<RowWalk> walks(static_cast<std::size_t>(rows));
    // First 1 and last 0 mark a row as empty until the loop below finds something to draw in it.
    std::vector<long long> firsts(std::size_t(rows), 1);
    std::vector<long long> lasts(std::size_t(rows), 0);
    for (int j = 0; j < rows; ++j)
    {
        const float dy = float(y0 + j) - centerY - y;
        RowWalk& walk = walks[std::size_t(j)];
        // Each row starts from its own exact position, so the truncation of the steps builds up
        // only along a row, not from row to row.
        walk = {TruncateToInt(65536.0 * (double(centerX) + double(dx0) * cosA - double(dy) * sinA)),
                TruncateToInt(65536.0 * (double(centerY) + double(dx0) * sinA + double(dy) * cosA)), su, sv};
        long long first = 0;
        long long last = lastColumn;
        // Both axes narrow the same range, leaving the pixels valid for u and v together. If
        // either fails, the row keeps its empty range.
        if (LimitAxis(walk.u, su, sw, true, first, last) && LimitAxis(walk.v, sv, sh, false, first, last))
        {
            firsts[std::size_t(j)] = first;
            lasts[std::size_t(j)] = last;
        }
    }

    const ClampedColor c = Clamp(color);
    const bool tinted = !IsOpaqueWhite(color);
    const bool additive = drawMode == kDrawModeAdditive;
    // Any other draw mode writes no pixels, though the image is still marked as changed.
    if (drawMode == kDrawModeNormal || additive)
    {
        using Loop =
            void (*)(const TurnSource&, std::uint32_t*, int, int, int, int, const std::vector<RowWalk>&,
                     const std::vector<long long>&, const std::vector<long long>&, const ClampedColor&);
        static constexpr Loop kLoops[8] = {TurnRows<false, false, false>, TurnRows<false, false, true>,
                                           TurnRows<false, true, false>,  TurnRows<false, true, true>,
                                           TurnRows<true, false, false>,  TurnRows<true, false, true>,
                                           TurnRows<true, true, false>,   TurnRows<true, true, true>};
        // The index must follow the order of kLoops: a palette source, normal mode and a tint give
        // 4 + 0 + 1 = 5, TurnRows<true, false, true>.
        kLoops[(palette ? 4 : 0) + (additive ? 2 : 0) + (tinted ? 1 : 0)](pixels, dest, mWidth, x0, y0, rows,
                                                                          walks, firsts, lasts, c);
    }
    MarkPixelsChanged();
}

} // namespace Plox
