#include "framework/raster/PlacedCopy.h"

#include "framework/raster/OpaqueRows.h"

#include <algorithm>

namespace Plox
{

namespace
{

// The rasterizer steps a texel a pixel in 16.16 fixed point truncated (65535 for 65536), so its
// samples fall behind by a texel in 65536 pixels; a placement clears the sample points by a
// quarter pixel, so up to this size every pixel still takes its own texel.
constexpr std::int32_t kLongestPlacedSide = 4096;

} // namespace

bool CopyPlacedOpaque(const RasterTextureImage& texture, const PlacedPicture& placed, const RasterRect& clip,
                      const RasterDestination& destination)
{
    if (texture.texels == nullptr || texture.hasAlpha || texture.hasTransparency || texture.width <= 0 ||
        texture.height <= 0 || destination.pixels == nullptr || destination.bytesPerPixel != 4 ||
        RasterFormatPixelBytes(destination.format) != 4 ||
        destination.pitch < std::uint32_t(destination.width) * 4u)
    {
        return false;
    }
    if (placed.width <= 0 || placed.height <= 0 || placed.width > kLongestPlacedSide ||
        placed.height > kLongestPlacedSide || placed.sourceX < 0 || placed.sourceY < 0 ||
        std::int64_t{placed.sourceX} + placed.width > texture.width ||
        std::int64_t{placed.sourceY} + placed.height > texture.height)
    {
        return false;
    }
    const std::int64_t left = std::max<std::int64_t>({placed.x, clip.x, 0});
    const std::int64_t top = std::max<std::int64_t>({placed.y, clip.y, 0});
    // Held, as the rasterizer holds its box, within the range of 16.16 coordinates.
    const std::int64_t right = std::min<std::int64_t>(
        {std::int64_t{placed.x} + placed.width, std::int64_t{clip.x} + clip.width, destination.width, 32767});
    const std::int64_t bottom = std::min<std::int64_t>(
        {std::int64_t{placed.y} + placed.height, std::int64_t{clip.y} + clip.height, destination.height, 32767});
    if (right <= left)
    {
        return true;
    }
    for (std::int64_t row = top; row < bottom; ++row)
    {
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(destination.pixels) +
                                                     row * std::int64_t{destination.pitch}) +
                    left;
        const std::uint32_t* texels = texture.texels + (placed.sourceY + (row - placed.y)) * texture.width +
                                      placed.sourceX + (left - placed.x);
        StoreOpaqueRow32(out, texels, right - left);
    }
    return true;
}

} // namespace Plox
