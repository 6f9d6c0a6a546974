// The integer-position blit of a memory image into a memory image, normal and
// additive, untinted and tinted.
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelBlend.h"

#include <algorithm>
#include <cstring>

namespace Plox
{

using namespace PixelBlend;

namespace
{

// A blit's rectangles after holding them to both images: the source's first
// pixel, the destination's first pixel and the size.
struct BlitArea
{
    int sx;
    int sy;
    int dx;
    int dy;
    int width;
    int height;
};

bool ClipBlitArea(int x, int y, const TRect<float>& sourceRect, int sourceWidth, int sourceHeight,
                  int destWidth, int destHeight, BlitArea& area)
{
    long long sx = TruncateToInt(sourceRect.mX);
    long long sy = TruncateToInt(sourceRect.mY);
    long long w = TruncateToInt(sourceRect.mWidth);
    long long h = TruncateToInt(sourceRect.mHeight);
    long long dx = x;
    long long dy = y;
    // Cut whatever lies before the first pixel of either image...
    const long long cutX = std::max({0LL, -sx, -dx});
    const long long cutY = std::max({0LL, -sy, -dy});
    sx += cutX;
    dx += cutX;
    w -= cutX;
    sy += cutY;
    dy += cutY;
    h -= cutY;
    // ...and past the last.
    w = std::min({w, sourceWidth - sx, destWidth - dx});
    h = std::min({h, sourceHeight - sy, destHeight - dy});
    if (w <= 0 || h <= 0)
    {
        return false;
    }
    area = {int(sx), int(sy), int(dx), int(dy), int(w), int(h)};
    return true;
}

// The source's pixels as the blit reads them: its palette when it has one
// (the blit never converts a source), else its ARGB bits.
struct SourcePixels
{
    const std::uint32_t* bits = nullptr;
    const std::uint32_t* palette = nullptr;
    const std::uint8_t* indices = nullptr;
    int width = 0;

    std::uint32_t At(std::size_t offset) const
    {
        return palette != nullptr ? palette[indices[offset]] : bits[offset];
    }
};

SourcePixels ReadSource(MemoryImage* source)
{
    SourcePixels pixels;
    pixels.width = source->GetWidth();
    if (source->HasPalette() && source->GetPaletteIndices() != nullptr)
    {
        pixels.palette = source->GetPalette();
        pixels.indices = source->GetPaletteIndices();
    }
    else
    {
        pixels.bits = source->GetBits();
    }
    return pixels;
}

// Runs a per-pixel operation over the blit area.
template <typename Op>
void ForEachPixel(const SourcePixels& source, std::uint32_t* dest, int destWidth, const BlitArea& area, Op op)
{
    for (int j = 0; j < area.height; ++j)
    {
        const std::size_t sourceRow =
            std::size_t(area.sy + j) * std::size_t(source.width) + std::size_t(area.sx);
        std::uint32_t* row = dest + std::size_t(area.dy + j) * std::size_t(destWidth) + std::size_t(area.dx);
        for (int i = 0; i < area.width; ++i)
        {
            row[i] = op(source.At(sourceRow + std::size_t(i)), row[i]);
        }
    }
}

// The tinted blits: the source alpha scaled by the colour's alpha, skipped at
// 0, then mixed with the weights of a source-over draw.
template <typename Mix>
void BlendTinted(const SourcePixels& source, std::uint32_t* dest, int destWidth, const BlitArea& area,
                 std::uint32_t colourAlpha, Mix mix)
{
    ForEachPixel(source, dest, destWidth, area,
                 [&](std::uint32_t s, std::uint32_t d)
                 {
                     const std::uint32_t t = (Alpha(s) * colourAlpha) / 255;
                     if (t == 0)
                     {
                         return d;
                     }
                     const OverWeights o = Weights(Alpha(d), t);
                     return mix(s, d, o.alpha, o.weight, 256 - o.weight);
                 });
}

std::uint32_t BlendOwnAlpha(std::uint32_t s, std::uint32_t d)
{
    const std::uint32_t a = Alpha(s);
    const std::uint32_t inv = 256 - a;
    const std::uint32_t rb = ((((s & 0xFF00FF) * a) >> 8) + (((d & 0xFF00FF) * inv) >> 8)) & 0xFF00FF;
    const std::uint32_t g = ((((s & 0xFF00) * a) >> 8) + (((d & 0xFF00) * inv) >> 8)) & 0xFF00;
    return rb | g | 0xFF000000u;
}

} // namespace

void MemoryImage::Blit(Image* source, int x, int y, const TRect<float>& sourceRect, const Color& color,
                       int drawMode)
{
    if (source == nullptr)
    {
        return;
    }
    source->mDrawn = true;
    auto* memorySource = dynamic_cast<MemoryImage*>(source);
    if (memorySource == nullptr)
    {
        return;
    }
    if (drawMode == kDrawModeNormal)
    {
        BlitNormal(memorySource, x, y, sourceRect, color);
    }
    else if (drawMode == kDrawModeAdditive)
    {
        BlitAdditive(memorySource, x, y, sourceRect, color);
    }
}

void MemoryImage::BlitNormal(MemoryImage* source, int x, int y, const TRect<float>& sourceRect,
                             const Color& color)
{
    std::uint32_t* dest = GetBits();
    BlitArea area{};
    if (!ClipBlitArea(x, y, sourceRect, source->GetWidth(), source->GetHeight(), mWidth, mHeight, area))
    {
        MarkPixelsChanged();
        return;
    }
    const bool white = IsOpaqueWhite(color);
    if (white && !mHasAlpha && !mHasTrans)
    {
        // Opaque destination: copy opaque runs, skip transparent ones, blend
        // partial pixels with their own alpha.
        const std::uint8_t* runs = source->GetAlphaRuns();
        const SourcePixels pixels = ReadSource(source);
        for (int j = 0; j < area.height; ++j)
        {
            const std::size_t sourceRow =
                std::size_t(area.sy + j) * std::size_t(pixels.width) + std::size_t(area.sx);
            std::uint32_t* row = dest + std::size_t(area.dy + j) * std::size_t(mWidth) + std::size_t(area.dx);
            int i = 0;
            while (i < area.width)
            {
                const std::size_t at = sourceRow + std::size_t(i);
                const int run = std::min<int>(runs[at], area.width - i);
                const std::uint32_t alpha = Alpha(pixels.At(at));
                if (alpha == 255)
                {
                    if (pixels.bits != nullptr)
                    {
                        std::memcpy(row + i, pixels.bits + at, std::size_t(run) * sizeof(std::uint32_t));
                    }
                    else
                    {
                        for (int k = 0; k < run; ++k)
                        {
                            row[i + k] = pixels.At(at + std::size_t(k));
                        }
                    }
                }
                else if (alpha != 0)
                {
                    for (int k = 0; k < run; ++k)
                    {
                        row[i + k] = BlendOwnAlpha(pixels.At(at + std::size_t(k)), row[i + k]);
                    }
                }
                i += run;
            }
        }
        MarkPixelsChanged();
        return;
    }

    const SourcePixels pixels = ReadSource(source);
    const ClampedColor c = Clamp(color);
    if (white)
    {
        ForEachPixel(pixels, dest, mWidth, area,
                     [](std::uint32_t s, std::uint32_t d)
                     { return Alpha(s) == 0 ? d : OverBlit(d, s, Alpha(s)); });
    }
    else if (c.r == c.g && c.g == c.b)
    {
        const std::uint32_t k = c.r;
        BlendTinted(
            pixels, dest, mWidth, area, c.a,
            [k](std::uint32_t s, std::uint32_t d, std::uint32_t alpha, std::uint32_t w, std::uint32_t inv)
            {
                return Pack(alpha, (((Red(s) * k) >> 8) * w + Red(d) * inv) >> 8,
                            (((Green(s) * w * k) >> 8) + Green(d) * inv) >> 8,
                            ((((Blue(s) * k) >> 8) * w) >> 8) + ((Blue(d) * inv) >> 8));
            });
    }
    else
    {
        BlendTinted(
            pixels, dest, mWidth, area, c.a,
            [&c](std::uint32_t s, std::uint32_t d, std::uint32_t alpha, std::uint32_t w, std::uint32_t inv)
            {
                return Pack(alpha, (Red(s) * w * c.r + Red(d) * inv * 256) >> 16,
                            (((Green(s) * w * c.g) >> 8) + Green(d) * inv) >> 8,
                            ((Blue(s) * w * c.b) >> 16) + ((Blue(d) * inv) >> 8));
            });
    }
    MarkPixelsChanged();
}

void MemoryImage::BlitAdditive(MemoryImage* source, int x, int y, const TRect<float>& sourceRect,
                               const Color& color)
{
    std::uint32_t* dest = GetBits();
    BlitArea area{};
    if (!ClipBlitArea(x, y, sourceRect, source->GetWidth(), source->GetHeight(), mWidth, mHeight, area))
    {
        MarkPixelsChanged();
        return;
    }
    const std::uint8_t* table = SaturationTable();
    const SourcePixels pixels = ReadSource(source);
    const bool sourceAlpha = source->HasAlpha();
    if (IsOpaqueWhite(color))
    {
        if (sourceAlpha)
        {
            ForEachPixel(pixels, dest, mWidth, area,
                         [table](std::uint32_t s, std::uint32_t d)
                         {
                             const std::uint32_t a = Alpha(s);
                             return Pack(Alpha(d), table[Red(d) + ((Red(s) * a) >> 8)],
                                         table[Green(d) + ((Green(s) * a) >> 8)],
                                         table[Blue(d) + ((Blue(s) * a) >> 8)]);
                         });
        }
        else
        {
            ForEachPixel(pixels, dest, mWidth, area,
                         [table](std::uint32_t s, std::uint32_t d) {
                             return Pack(Alpha(d), table[Red(d) + Red(s)], table[Green(d) + Green(s)],
                                         table[Blue(d) + Blue(s)]);
                         });
        }
        MarkPixelsChanged();
        return;
    }
    const ClampedColor c = Clamp(color);
    const std::uint32_t rf = (c.r * c.a) / 255;
    const std::uint32_t gf = (c.g * c.a) / 255;
    const std::uint32_t bf = (c.b * c.a) / 255;
    if (sourceAlpha)
    {
        ForEachPixel(pixels, dest, mWidth, area,
                     [&](std::uint32_t s, std::uint32_t d)
                     {
                         const std::uint32_t a = Alpha(s);
                         return Pack(Alpha(d), table[Red(d) + ((Red(s) * rf * a) >> 16)],
                                     table[Green(d) + (((Green(s) * gf * a) >> 8) >> 8)],
                                     table[Blue(d) + ((((Blue(s) * bf) >> 8) * a) >> 8)]);
                     });
    }
    else
    {
        ForEachPixel(pixels, dest, mWidth, area,
                     [&](std::uint32_t s, std::uint32_t d)
                     {
                         return Pack(Alpha(d), table[Red(d) + ((Red(s) * rf) >> 8)],
                                     table[Green(d) + ((Green(s) * gf) >> 8)],
                                     table[Blue(d) + ((Blue(s) * bf) >> 8)]);
                     });
    }
    MarkPixelsChanged();
}

} // namespace Plox
