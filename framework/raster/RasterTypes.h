#pragma once

#include <cstdint>

namespace Plox
{

// One input vertex of a triangle strip, in destination pixels. u and v are
// fractions of the texture's width and height; colour is packed 0xAARRGGBB.
struct RasterVertex
{
    float x;
    float y;
    float u;
    float v;
    std::uint32_t colour;
};

// One vertex as the scan converters take it: every field is 16.16 fixed point.
// x, y in destination pixels, a r g b as channel (0-255) x 65536, u v in texels.
struct FixedVertex
{
    std::int32_t x;
    std::int32_t y;
    std::int32_t a;
    std::int32_t r;
    std::int32_t g;
    std::int32_t b;
    std::int32_t u;
    std::int32_t v;
};

// Texel indices begin to end - 1 (rows back to back).
struct TexelRun
{
    std::uint32_t begin;
    std::uint32_t end;
};

// The texture as the scan converters read it: width x height ARGB words, rows
// back to back. Every texel index is checked against texelCount. drawnRuns,
// when given, lists where texels with an alpha above 8 lie (DrawnTexels.h):
// blended spans pass over the pixels that read none of them.
struct RasterTexture
{
    const std::uint32_t* texels;
    std::int32_t width;
    std::int32_t texelCount;
    const TexelRun* drawnRuns = nullptr;
    std::int32_t drawnRunCount = 0;
    // Each row's first run (DrawnTexels.h IndexRunsByRow); may be absent.
    const std::uint32_t* drawnRunsByRow = nullptr;
    // A box of texels all fully clear (alpha 0), columns clearX to clearX + clearWidth - 1 and
    // rows clearY to clearY + clearHeight - 1, when given (a width of 0 gives none): blended
    // spans pass over the pixels whose every tap lies in it (DrawnTexels.h ClearStretchOfSpan).
    std::int32_t clearX = 0;
    std::int32_t clearY = 0;
    std::int32_t clearWidth = 0;
    std::int32_t clearHeight = 0;
};

// The tint colour, channels 0-255, in the order alpha, red, green, blue.
struct RasterTint
{
    std::int32_t a;
    std::int32_t r;
    std::int32_t g;
    std::int32_t b;
};

// Where a scan converter draws: pixel (0, 0), the bytes from one row to the
// next, and the box of pixels it may write (all four bounds inclusive).
struct RasterTarget
{
    void* pixels;
    std::uint32_t pitch;
    std::int32_t minX;
    std::int32_t minY;
    std::int32_t maxX;
    std::int32_t maxY;
};

// Destination format codes. Any code other than the last three selects the
// 32-bit ARGB block.
constexpr std::int32_t kRasterFormatArgb8888 = 0x8888;
constexpr std::int32_t kRasterFormatRgb888 = 0x888;
constexpr std::int32_t kRasterFormatRgb565 = 0x565;
constexpr std::int32_t kRasterFormatRgb555 = 0x555;

// Bytes per pixel that the scan converters of a format code write.
std::int32_t RasterFormatPixelBytes(std::int32_t format);

// A scan converter: draws one triangle of three records.
using TriRasterizer = void (*)(const FixedVertex* vertices, const RasterTarget& target,
                               const RasterTexture& texture, const RasterTint& tint);

} // namespace Plox
