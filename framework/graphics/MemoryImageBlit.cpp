// The integer-position blit of a memory image into a memory image, normal and
// additive, untinted and tinted.
#include "framework/graphics/BlitRows.h"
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
    // The values are widened to long long, so the negations, sums and differences below can't
    // overflow even when the rectangle or position sits at the edge of the int range.
    long long sx = TruncateToInt(sourceRect.mX);
    long long sy = TruncateToInt(sourceRect.mY);
    long long w = TruncateToInt(sourceRect.mWidth);
    long long h = TruncateToInt(sourceRect.mHeight);
    long long dx = x;
    long long dy = y;
    // Cut whatever lies before the first pixel of either image...
    const long long cutX = std::max({0LL, -sx, -dx});
    // One cut serves both images, which keeps source and destination pixels paired. With a source
    // top of -2 and a y of -5, 5 rows go: the source starts at row 3, the destination at row 0,
    // and the height shrinks by 5.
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
    // A cut larger than the size leaves it negative, so this test covers both empty and fully
    // outside requests. The area is left as the caller set it.
    if (w <= 0 || h <= 0)
    {
        return false;
    }
    // Narrowing loses nothing here: each start lies inside its image, and the size fits in what
    // remains of both.
    area = {int(sx), int(sy), int(dx), int(dy), int(w), int(h)};
    return true;
}

// The source's pixels as the blit reads them: its palette when it has one
// (the blit never converts a source), else its ARGB bits.
struct SourcePixels
{
    // Either bits is set, or palette and indices are, never both. BlitNormal relies on a null bits
    // to know that a plain memory copy is impossible.
    const std::uint32_t* bits = nullptr;
    const std::uint32_t* palette = nullptr;
    const std::uint8_t* indices = nullptr;
    int width = 0;

    std::uint32_t At(std::size_t offset) const
    {
        return palette != nullptr ? palette[indices[offset]] : bits[offset];
    }

    // The row operations' view from offset on.
    BlitRows::SourceRow From(std::size_t offset) const
    {
        return palette != nullptr ? BlitRows::SourceFrom(palette, indices, offset)
                                  : BlitRows::SourceFrom(bits, nullptr, offset);
    }
};

// The palette is tried first because GetBits would make ARGB pixels for a palettised source. The
// pointers belong to the source and hold only while its pixel arrays stay in place.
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

// Runs a row operation over the blit area, a row at a time.
template <typename RowOp>
void ForEachRow(const SourcePixels& source, std::uint32_t* dest, int destWidth, const BlitArea& area,
                RowOp op)
{
    for (int j = 0; j < area.height; ++j)
    {
        const std::size_t sourceRow =
            std::size_t(area.sy + j) * std::size_t(source.width) + std::size_t(area.sx);
        // The offsets are worked out in size_t, since rows times width can exceed an int in a
        // large image.
        std::uint32_t* row = dest + std::size_t(area.dy + j) * std::size_t(destWidth) + std::size_t(area.dx);
        op(row, source.From(sourceRow), area.width);
    }
}

} // namespace

void MemoryImage::Blit(Image* source, int x, int y, const TRect<float>& sourceRect, const Color& color,
                       int drawMode)
{
    if (source == nullptr)
    {
        return;
    }
    // Set before the type and mode are checked, so a source counts as drawn even when no pixel is
    // written.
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
    // Blending needs ARGB pixels, and GetBits makes them when the destination holds only a palette
    // or native bits.
    std::uint32_t* dest = GetBits();
    BlitArea area{};
    if (!ClipBlitArea(x, y, sourceRect, source->GetWidth(), source->GetHeight(), mWidth, mHeight, area))
    {
        MarkPixelsChanged();
        return;
    }
    const bool white = IsOpaqueWhite(color);
    // Only an untinted draw can use the alpha runs, because a tint would change the copied pixels.
    // The destination flags must both be clear, as this path blends without regard to the
    // destination's alpha.
    if (white && !mHasAlpha && !mHasTrans)
    {
        // Opaque destination: copy opaque runs, skip transparent ones, blend
        // partial pixels with their own alpha.
        const std::uint8_t* runs = source->GetAlphaRuns();
        const SourcePixels pixels = ReadSource(source);
        BlitRows::OverParams ownAlpha;
        ownAlpha.kind = BlitRows::OverParams::kOwnAlpha;
        for (int j = 0; j < area.height; ++j)
        {
            const std::size_t sourceRow =
                std::size_t(area.sy + j) * std::size_t(pixels.width) + std::size_t(area.sx);
            std::uint32_t* row = dest + std::size_t(area.dy + j) * std::size_t(mWidth) + std::size_t(area.dx);
            int i = 0;
            while (i < area.width)
            {
                const std::size_t at = sourceRow + std::size_t(i);
                // The table is read at whatever pixel the area starts on, so an entry must give
                // the run length from that pixel onward, and be at least 1 or the loop would not
                // advance. A run of 20 with 8 pixels left in the area is cut to 8; 300 equal
                // pixels take two steps, 255 and 45, because of the cap.
                const int run = std::min<int>(runs[at], area.width - i);
                // The first pixel's alpha decides for the whole run, which holds pixels of one
                // class only.
                const std::uint32_t alpha = Alpha(pixels.At(at));
                if (alpha == 255)
                {
                    // memcpy must not get overlapping ranges, which drawing an image onto itself
                    // can produce. Those rows, and palettised sources, go pixel by pixel instead.
                    if (pixels.bits != nullptr && !BlitRows::RowsOverlap(row + i, pixels.bits + at, run))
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
                    BlitRows::OverRow(row + i, pixels.From(at), run, ownAlpha);
                }
                i += run;
            }
        }
        MarkPixelsChanged();
        return;
    }

    const ClampedColor c = Clamp(color);
    BlitRows::OverParams params;
    // White is tested first because it has equal channels too and would otherwise be taken for
    // grey. Half-transparent white does end up as kGrey, since only opaque white counts as
    // untinted.
    params.kind = white                      ? BlitRows::OverParams::kWhite
                  : c.r == c.g && c.g == c.b ? BlitRows::OverParams::kGrey
                                             : BlitRows::OverParams::kTint;
    params.red = c.r;
    params.green = c.g;
    params.blue = c.b;
    params.alpha = c.a;
    ForEachRow(ReadSource(source), dest, mWidth, area,
               [&params](std::uint32_t* row, const BlitRows::SourceRow& from, int count)
               { BlitRows::OverRow(row, from, count, params); });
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
    BlitRows::AddParams params;
    // Tells the row operation whether the source's alpha has to be weighed in, or can be ignored
    // for a source without partial alpha.
    params.sourceAlpha = source->HasAlpha();
    params.tinted = !IsOpaqueWhite(color);
    if (params.tinted)
    {
        const ClampedColor c = Clamp(color);
        // The colour's alpha is folded into its channels once here, so the row loop needs no
        // separate alpha: a red of 200 at alpha 128 becomes 100.
        params.red = (c.r * c.a) / 255;
        params.green = (c.g * c.a) / 255;
        params.blue = (c.b * c.a) / 255;
    }
    ForEachRow(ReadSource(source), dest, mWidth, area,
               [&params](std::uint32_t* row, const BlitRows::SourceRow& from, int count)
               { BlitRows::AddRow(row, from, count, params); });
    MarkPixelsChanged();
}

} // namespace Plox
