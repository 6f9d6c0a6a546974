#pragma once

#include "framework/raster/RasterizeTriangleList.h"

#include <cstdint>

namespace Plox
{

// A picture placed on whole pixels: pixel (x + i, y + j) of the destination takes texel
// (sourceX + i, sourceY + j) for i below width and j below height.
struct PlacedPicture
{
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
    std::int32_t sourceX;
    std::int32_t sourceY;
};

// Copies an opaque picture so placed row by row into a 32-bit destination, within the clip:
// the pixels the rasterizer puts there for it untinted, without smoothing (each texel with its
// alpha set), without the rasterizer's walk. False, drawing nothing, for what that does not
// cover: a texture with alpha or clear texels, a destination of other than 32-bit pixels, or a
// placement reaching past the texture or wider than the rasterizer's steps keep exact.
bool CopyPlacedOpaque(const RasterTextureImage& texture, const PlacedPicture& placed, const RasterRect& clip,
                      const RasterDestination& destination);

// Draws a picture with alpha or clear texels so placed, unsmoothed, with or without a tint, into a
// destination of any of the rasterizer's formats within the clip: for each pixel the rasterizer's
// blended store of its texel (a texel with an alpha of 8 or less leaves its pixel, a weight of 240
// or more stores the colour, anything between mixes it), row by row without the rasterizer's
// walk. False, drawing nothing, for an opaque texture (CopyPlacedOpaque's, or the rasterizer's
// when tinted) or a placement reaching past the texture or wider than the rasterizer's steps
// keep exact.
bool BlendPlacedPicture(const RasterTextureImage& texture, const PlacedPicture& placed, const RasterRect& clip,
                        const RasterTint& tint, const RasterDestination& destination);

} // namespace Plox
