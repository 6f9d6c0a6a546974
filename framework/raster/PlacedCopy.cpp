#include "framework/raster/PlacedCopy.h"

#include "framework/raster/OpaqueRows.h"
#include "framework/raster/RasterSimd.h"
#include "framework/raster/ScanConverters.h"
#include "framework/raster/TriRasterizerTable.h"

#include <algorithm>

namespace Plox
{

namespace
{

// The rasterizer steps a texel a pixel in 16.16 fixed point truncated (65535 for 65536), so its
// samples fall behind by a texel in 65536 pixels; a placement clears the sample points by a
// quarter pixel, so up to this size every pixel still takes its own texel.
constexpr std::int32_t kLongestPlacedSide = 4096;

// The destination pixels a placed picture covers within the clip, held as the rasterizer holds
// its box within the range of 16.16 coordinates; empty when it covers none.
struct PlacedArea
{
    std::int64_t left;
    std::int64_t top;
    std::int64_t right;
    std::int64_t bottom;
};

// Whether the texture and the placement are ones a row by row draw gives exactly as the
// rasterizer: every placed pixel samples its own texel, within the texture.
bool PlacementKeepsToTexels(const RasterTextureImage& texture, const PlacedPicture& placed)
{
    return texture.texels != nullptr && texture.width > 0 && texture.height > 0 && placed.width > 0 &&
           placed.height > 0 && placed.width <= kLongestPlacedSide && placed.height <= kLongestPlacedSide &&
           placed.sourceX >= 0 && placed.sourceY >= 0 && std::int64_t{placed.sourceX} + placed.width <= texture.width &&
           std::int64_t{placed.sourceY} + placed.height <= texture.height;
}

PlacedArea AreaOf(const PlacedPicture& placed, const RasterRect& clip, const RasterDestination& destination)
{
    return {std::max<std::int64_t>({placed.x, clip.x, 0}), std::max<std::int64_t>({placed.y, clip.y, 0}),
            std::min<std::int64_t>({std::int64_t{placed.x} + placed.width, std::int64_t{clip.x} + clip.width,
                                    destination.width, 32767}),
            std::min<std::int64_t>({std::int64_t{placed.y} + placed.height, std::int64_t{clip.y} + clip.height,
                                    destination.height, 32767})};
}

// The first texel of a row of the area, and where its first pixel is.
const std::uint32_t* RowTexels(const RasterTextureImage& texture, const PlacedPicture& placed,
                               const PlacedArea& area, std::int64_t row)
{
    return texture.texels + (placed.sourceY + (row - placed.y)) * std::int64_t{texture.width} + placed.sourceX +
           (area.left - placed.x);
}

template <class Pixel>
Pixel* RowPixels(const RasterDestination& destination, const PlacedArea& area, std::int64_t row)
{
    return reinterpret_cast<Pixel*>(static_cast<unsigned char*>(destination.pixels) +
                                    row * std::int64_t{destination.pitch}) +
           area.left;
}

// The rows through the rasterizer's own one-pixel store (the reference every vector form of it
// matches), for a destination layout and a modulation.
template <class Dest, Modulation kModulation>
void BlendRowsOneByOne(const RasterTextureImage& texture, const PlacedPicture& placed, const PlacedArea& area,
                       const RasterTint& tint, const RasterDestination& destination)
{
    const TexturedPixel<Dest, false, kModulation, true> op(RasterTexture{texture.texels, texture.width, 0}, tint);
    const std::uint32_t attr[kAttrCount] = {};
    for (std::int64_t row = area.top; row < area.bottom; ++row)
    {
        auto* out = RowPixels<typename Dest::Pixel>(destination, area, row);
        const std::uint32_t* texels = RowTexels(texture, placed, area, row);
        for (std::int64_t k = 0; k < area.right - area.left; ++k)
        {
            op.Store(out + k, texels[k], texels[k] >> 24, attr);
        }
    }
}

template <class Dest>
void BlendRows(const RasterTextureImage& texture, const PlacedPicture& placed, const PlacedArea& area,
               const RasterTint& tint, bool tinted, const RasterDestination& destination)
{
    if (tinted)
        BlendRowsOneByOne<Dest, Modulation::Tint>(texture, placed, area, tint, destination);
    else
        BlendRowsOneByOne<Dest, Modulation::None>(texture, placed, area, tint, destination);
}

} // namespace

bool CopyPlacedOpaque(const RasterTextureImage& texture, const PlacedPicture& placed, const RasterRect& clip,
                      const RasterDestination& destination)
{
    if (texture.hasAlpha || texture.hasTransparency || !PlacementKeepsToTexels(texture, placed) ||
        destination.pixels == nullptr || destination.bytesPerPixel != 4 ||
        RasterFormatPixelBytes(destination.format) != 4 ||
        destination.pitch < std::uint32_t(destination.width) * 4u)
    {
        return false;
    }
    const PlacedArea area = AreaOf(placed, clip, destination);
    if (area.right <= area.left)
    {
        return true;
    }
    for (std::int64_t row = area.top; row < area.bottom; ++row)
    {
        StoreOpaqueRow32(RowPixels<std::uint32_t>(destination, area, row), RowTexels(texture, placed, area, row),
                         area.right - area.left);
    }
    return true;
}

bool BlendPlacedPicture(const RasterTextureImage& texture, const PlacedPicture& placed, const RasterRect& clip,
                        const RasterTint& tint, const RasterDestination& destination)
{
    const std::int32_t bytes = RasterFormatPixelBytes(destination.format);
    if (!(texture.hasAlpha || texture.hasTransparency) || !PlacementKeepsToTexels(texture, placed) ||
        std::int64_t{texture.width} * texture.height > INT32_MAX || destination.pixels == nullptr ||
        destination.bytesPerPixel != bytes || destination.width <= 0 || destination.height <= 0 ||
        destination.pitch < std::uint32_t(destination.width) * std::uint32_t(bytes))
    {
        return false;
    }
    const PlacedArea area = AreaOf(placed, clip, destination);
    if (area.right <= area.left || area.bottom <= area.top)
    {
        return true;
    }
    // As the rasterizer chooses: tinted by any tint other than opaque white, with the factors
    // held to 0-255.
    const bool tinted = tint.a != 255 || tint.r != 255 || tint.g != 255 || tint.b != 255;
    const int block = RasterFormatBlock(destination.format);
    if (block <= 1 && ActiveRasterSimd() == RasterSimd::kAvx2)
    {
        const TintFactors factors(tint);
        const SpanTint spanTint{factors.a, factors.r, factors.g, factors.b};
        for (std::int64_t row = area.top; row < area.bottom; ++row)
        {
            BlendedRowAvx2(RowPixels<std::uint32_t>(destination, area, row), RowTexels(texture, placed, area, row),
                           area.right - area.left, block == 1, tinted ? &spanTint : nullptr);
        }
        return true;
    }
    switch (block)
    {
    case 1:
        BlendRows<DestRgb32>(texture, placed, area, tint, tinted, destination);
        break;
    case 2:
        BlendRows<Dest565>(texture, placed, area, tint, tinted, destination);
        break;
    case 3:
        BlendRows<Dest555>(texture, placed, area, tint, tinted, destination);
        break;
    default:
        BlendRows<DestArgb32>(texture, placed, area, tint, tinted, destination);
        break;
    }
    return true;
}

} // namespace Plox
