#pragma once

#include "framework/raster/RasterTypes.h"

#include <cstdint>

// The entry point of the software rasterizer, as the image drawing code calls it.
namespace Plox
{

// The texture as the image code hands it over: its ARGB pixels (width x height
// words, rows back to back, as the memory image's bits) and its alpha flags,
// current (the image code analyses its pixels first). Either flag makes the
// draw blended.
struct RasterTextureImage
{
    const std::uint32_t* texels;
    std::int32_t width;
    std::int32_t height;
    bool hasAlpha;
    bool hasTransparency;
    // Where its texels with an alpha above 8 lie, when the image code knows (DrawnTexels.h).
    const TexelRun* drawnRuns = nullptr;
    std::int32_t drawnRunCount = 0;
    const std::uint32_t* drawnRunsByRow = nullptr;
    // A box of fully clear texels round its middle, when the image code knows (RasterTexture).
    std::int32_t clearX = 0;
    std::int32_t clearY = 0;
    std::int32_t clearWidth = 0;
    std::int32_t clearHeight = 0;
    // The picture's identity, never given to another in the life of the process, and the version
    // of its pixels, which changes whenever they do; 0 when the image code promises neither. A
    // picture with an identity drawn again where it was, only its tint changed, is drawn from its
    // kept samples (LayerSamples.h).
    std::uint64_t serial = 0;
    std::int64_t pixelsVersion = 0;
};

// A rectangle of pixels; columns x to x + width - 1 and rows y to y + height - 1.
struct RasterRect
{
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
};

// The destination: pixel (0, 0), bytes per row, its size in pixels, the format
// code that selects the block of scan converters, and its real pixel size in
// bytes. A format whose block writes another pixel size than the destination
// has draws nothing.
struct RasterDestination
{
    void* pixels;
    std::uint32_t pitch;
    std::int32_t width;
    std::int32_t height;
    std::int32_t format;
    std::int32_t bytesPerPixel;
};

// The pixel layout of a surface, as masks.
struct RasterPixelFormat
{
    std::int32_t bitsPerPixel;
    std::uint32_t redMask;
    std::uint32_t greenMask;
    std::uint32_t blueMask;
};

// The format code for a surface layout: 0x888 for 32-bit 0xFF0000 / 0xFF00 / 0xFF,
// 0x565 and 0x555 for those 16-bit masks, and 0x8888 (the default block) for any
// other layout.
std::int32_t RasterFormatCode(const RasterPixelFormat& format);

constexpr RasterTint kRasterOpaqueWhite = {255, 255, 255, 255};

// Draws a triangle strip: triangle k is (V[k], V[k+1], V[k+2]) for even k and
// (V[k], V[k+2], V[k+1]) for odd k. Each triangle is cut to the destination,
// converted to 16.16 fixed point, fanned, and drawn by the scan converter its
// flags select within the clip rectangle (a pixel comes out the same whatever
// clip it is drawn under). A triangle with a
// coordinate that is not finite or does not fit 16.16 fixed point draws nothing.
// The tint applies when it is not opaque white; drawMode is not read.
void RasterizeTriangleList(const RasterVertex* vertices, std::int32_t count,
                           const RasterTextureImage* texture, const RasterTint& tint, std::int32_t drawMode,
                           const RasterRect& clip, const RasterDestination& destination, bool bilinear,
                           bool vertexColoured);

// The four corners of a matrix draw, as the image code draws a source rectangle
// (sx, sy, sw, sh) of a texture of size textureWidth x textureHeight: corners
// at (+-sw/2, +-sh/2) through the row-major 3 x 3 matrix (no division by the
// third row), moved by (x - 0.5, y - 0.5), colour opaque white, strip order.
void RasterMatrixQuad(std::int32_t sx, std::int32_t sy, std::int32_t sw, std::int32_t sh,
                      std::int32_t textureWidth, std::int32_t textureHeight, const float matrix[9], float x,
                      float y, RasterVertex out[4]);

} // namespace Plox
