#include "framework/raster/RasterizeTriangleList.h"

#include "framework/base/SaturatingCast.h"
#include "framework/raster/FixedMath.h"
#include "framework/raster/LayerSamples.h"
#include "framework/raster/PolygonClipper.h"
#include "framework/raster/TriRasterizerTable.h"

#include <algorithm>
#include <cmath>

namespace Plox
{
namespace
{

// Coordinates whose 16.16 form fits a signed 32-bit integer.
constexpr float kFixedLimit = 32767.0f;

bool Drawable(const RasterVertex& vertex)
{
    return std::isfinite(vertex.x) && std::isfinite(vertex.y) && std::fabs(vertex.x) <= kFixedLimit &&
           std::fabs(vertex.y) <= kFixedLimit;
}

FixedVertex ToFixed(const RasterVertex& vertex, bool textured, double width, double height,
                    bool vertexColoured)
{
    FixedVertex out{};
    out.x = TruncateToInt(static_cast<double>(vertex.x) * 65536.0);
    out.y = TruncateToInt(static_cast<double>(vertex.y) * 65536.0);
    if (textured)
    {
        out.u = TruncateToInt(static_cast<double>(vertex.u) * width * 65536.0);
        out.v = TruncateToInt(static_cast<double>(vertex.v) * height * 65536.0);
    }
    if (vertexColoured)
    {
        const std::uint32_t c = vertex.colour;
        out.a = static_cast<std::int32_t>((c >> 8) & 0xFF0000u);
        out.r = static_cast<std::int32_t>(c & 0xFF0000u);
        out.g = static_cast<std::int32_t>((c & 0xFF00u) << 8);
        out.b = static_cast<std::int32_t>((c & 0xFFu) << 16);
    }
    return out;
}

// The placement of a see-through strip of four corners drawn with a picture that has an identity,
// when the cache may keep its samples: null when it may not (see LayerSamples.h). The clip's box
// is cut to the columns and rows the corners reach (a row never reaches past the triangle's own
// columns), so the same layer drawn under a wider repaint box is the same placement.
bool LayerPlacementOf(const RasterVertex* vertices, const RasterTextureImage& texture, const RasterTarget& target,
                      const RasterDestination& destination, bool bilinear, LayerPlacement& placement)
{
    float minX = vertices[0].x;
    float maxX = vertices[0].x;
    float minY = vertices[0].y;
    float maxY = vertices[0].y;
    for (int i = 0; i < 4; ++i)
    {
        if (!Drawable(vertices[i]))
        {
            return false;
        }
        minX = std::min(minX, vertices[i].x);
        maxX = std::max(maxX, vertices[i].x);
        minY = std::min(minY, vertices[i].y);
        maxY = std::max(maxY, vertices[i].y);
    }
    const std::int32_t left = std::max(target.minX, static_cast<std::int32_t>(std::floor(minX)) - 1);
    const std::int32_t right = std::min(target.maxX, static_cast<std::int32_t>(std::ceil(maxX)) + 1);
    const std::int32_t top = std::max(target.minY, static_cast<std::int32_t>(std::floor(minY)) - 1);
    const std::int32_t bottom = std::min(target.maxY, static_cast<std::int32_t>(std::ceil(maxY)) + 1);
    if (left > right || top > bottom ||
        (std::int64_t{right} - left + 1) * (std::int64_t{bottom} - top + 1) > kLayerMostPixels)
    {
        return false;
    }
    placement.imageSerial = texture.serial;
    placement.pixelsVersion = texture.pixelsVersion;
    placement.texels = texture.texels;
    placement.textureWidth = texture.width;
    placement.textureHeight = texture.height;
    for (int i = 0; i < 4; ++i)
    {
        placement.corners[i] = vertices[i];
        placement.corners[i].colour = 0;
    }
    placement.boxLeft = left;
    placement.boxTop = top;
    placement.boxRight = right;
    placement.boxBottom = bottom;
    placement.pitch = destination.pitch;
    placement.destinationWidth = destination.width;
    placement.destinationHeight = destination.height;
    placement.format = destination.format;
    placement.bilinear = bilinear;
    return true;
}

} // namespace

std::int32_t RasterFormatCode(const RasterPixelFormat& format)
{
    if (format.bitsPerPixel == 32 && format.redMask == 0xFF0000u && format.greenMask == 0xFF00u &&
        format.blueMask == 0xFFu)
    {
        return kRasterFormatRgb888;
    }
    if (format.bitsPerPixel == 16 && format.redMask == 0xF800u && format.greenMask == 0x07E0u &&
        format.blueMask == 0x001Fu)
    {
        return kRasterFormatRgb565;
    }
    if (format.bitsPerPixel == 16 && format.redMask == 0x7C00u && format.greenMask == 0x03E0u &&
        format.blueMask == 0x001Fu)
    {
        return kRasterFormatRgb555;
    }
    return kRasterFormatArgb8888;
}

void RasterizeTriangleList(const RasterVertex* vertices, std::int32_t count,
                           const RasterTextureImage* texture, const RasterTint& tint,
                           std::int32_t /*drawMode*/, const RasterRect& clip,
                           const RasterDestination& destination, bool bilinear, bool vertexColoured)
{
    if (count < 3 || vertices == nullptr || destination.pixels == nullptr)
    {
        return;
    }
    if (destination.bytesPerPixel != RasterFormatPixelBytes(destination.format))
    {
        return;
    }
    const std::int64_t rowBytes = std::int64_t{destination.width} * destination.bytesPerPixel;
    if (destination.width <= 0 || destination.height <= 0 || destination.pitch < rowBytes)
    {
        return;
    }

    // The box of pixels drawn: the clip rectangle, both ends inclusive, within
    // the destination and within the range of 16.16 coordinates.
    const std::int64_t left = std::max<std::int64_t>(clip.x, 0);
    const std::int64_t top = std::max<std::int64_t>(clip.y, 0);
    const std::int64_t right =
        std::min<std::int64_t>({std::int64_t{clip.x} + clip.width, destination.width, 32767});
    const std::int64_t bottom =
        std::min<std::int64_t>({std::int64_t{clip.y} + clip.height, destination.height, 32767});
    if (left >= right || top >= bottom)
    {
        return;
    }
    const RasterTarget target{destination.pixels,
                              destination.pitch,
                              static_cast<std::int32_t>(left),
                              static_cast<std::int32_t>(top),
                              static_cast<std::int32_t>(right - 1),
                              static_cast<std::int32_t>(bottom - 1)};
    // Triangles are cut to the destination (within the range of 16.16 coordinates), not to the
    // clip: the walk holds every row and span to the clip's box, stepping the attributes to the
    // first pixel drawn, so a pixel comes out the same whatever clip it is drawn under, and a
    // picture drawn in several clipped parts is the picture drawn whole. The clipper's box
    // reaches the far edges of the last column and row, whose sample points lie half a pixel
    // inside; the fill rule then draws through them.
    const float boxLeft = 0.0f;
    const float boxTop = 0.0f;
    const auto boxRight = static_cast<float>(std::min<std::int64_t>(destination.width, 32767));
    const auto boxBottom = static_cast<float>(std::min<std::int64_t>(destination.height, 32767));

    const bool textured = texture != nullptr;
    const bool blended = textured && (texture->hasAlpha || texture->hasTransparency || bilinear);
    const bool tinted = tint.a != 255 || tint.r != 255 || tint.g != 255 || tint.b != 255;

    RasterTexture rasterTexture{nullptr, 0, 0};
    double textureWidth = 0.0;
    double textureHeight = 0.0;
    if (textured)
    {
        const std::int64_t texels = std::int64_t{texture->width} * texture->height;
        const bool valid =
            texture->texels != nullptr && texture->width > 0 && texture->height > 0 && texels <= INT32_MAX;
        rasterTexture = {texture->texels, valid ? texture->width : 0, valid ? static_cast<std::int32_t>(texels) : 0,
                         valid ? texture->drawnRuns : nullptr, valid ? texture->drawnRunCount : 0,
                         valid ? texture->drawnRunsByRow : nullptr};
        if (valid && texture->clearX >= 0 && texture->clearY >= 0 && texture->clearWidth > 0 &&
            texture->clearHeight > 0 && std::int64_t{texture->clearX} + texture->clearWidth <= texture->width &&
            std::int64_t{texture->clearY} + texture->clearHeight <= texture->height)
        {
            rasterTexture.clearX = texture->clearX;
            rasterTexture.clearY = texture->clearY;
            rasterTexture.clearWidth = texture->clearWidth;
            rasterTexture.clearHeight = texture->clearHeight;
        }
        textureWidth = static_cast<float>(texture->width);
        textureHeight = static_cast<float>(texture->height);
    }

    // Each triangle of the strip, cut to the destination and fanned, in 16.16 fixed point.
    auto forEachTriangle = [&](const auto& draw)
    {
        ClipVertexPool pool;
        const RasterVertex* polygon[kClipListCapacity];
        FixedVertex fixed[kClipListCapacity];
        for (std::int32_t k = 0; k + 2 < count; ++k)
        {
        const RasterVertex* triangle[3] = {&vertices[k], &vertices[k + 1], &vertices[k + 2]};
        if (k % 2 != 0)
        {
            std::swap(triangle[1], triangle[2]);
        }
        if (!Drawable(*triangle[0]) || !Drawable(*triangle[1]) || !Drawable(*triangle[2]))
        {
            continue;
        }
        const int n = ClipPolygonToRect(triangle, polygon, boxLeft, boxRight, boxTop, boxBottom, pool);
        bool drawable = n >= 3;
        for (int i = 0; i < n && drawable; ++i)
        {
            drawable = Drawable(*polygon[i]);
            fixed[i] = ToFixed(*polygon[i], textured, textureWidth, textureHeight, vertexColoured);
        }
        if (!drawable)
        {
            continue;
        }
        for (int j = 2; j < n; ++j)
        {
            const FixedVertex fan[3] = {fixed[0], fixed[j - 1], fixed[j]};
            draw(fan);
        }
    }
    };

    // A see-through layer drawn again where it was, with the standard converter, is drawn from
    // its kept samples.
    LayerPlacement placement;
    if (blended && !vertexColoured && count == 4 && texture->serial != 0 && rasterTexture.width > 0 &&
        LayerCacheEnabled() &&
        IsStandardTriRasterizer(TriRasterizerEntry(true, true, false, tinted, destination.format, bilinear)) &&
        LayerPlacementOf(vertices, *texture, target, destination, bilinear, placement))
    {
        const LayerLookup kept = LookUpLayer(placement);
        LayerSamples* samples = kept.samples;
        if (kept.record)
        {
            samples = &StartLayer(placement);
            forEachTriangle([&](const FixedVertex* fan)
                            { RecordLayerTriangle(fan, target, rasterTexture, destination.format, bilinear, *samples); });
        }
        if (samples != nullptr)
        {
            DrawLayerSamples(*samples, destination.pixels, destination.format, bilinear, tint);
            return;
        }
    }
    forEachTriangle(
        [&](const FixedVertex* fan)
        {
            DrawTriangleDispatch(textured, blended, vertexColoured, tinted, fan, target, rasterTexture, tint,
                                 destination.format, bilinear);
        });
}

void RasterMatrixQuad(std::int32_t sx, std::int32_t sy, std::int32_t sw, std::int32_t sh,
                      std::int32_t textureWidth, std::int32_t textureHeight, const float matrix[9], float x,
                      float y, RasterVertex out[4])
{
    const float halfW = static_cast<float>(sw) / 2.0f;
    const float halfH = static_cast<float>(sh) / 2.0f;
    const float w = static_cast<float>(textureWidth);
    const float h = static_cast<float>(textureHeight);
    const float u0 = static_cast<float>(sx) / w;
    const float u1 = static_cast<float>(sx + sw) / w;
    const float v0 = static_cast<float>(sy) / h;
    const float v1 = static_cast<float>(sy + sh) / h;
    const float corners[4][4] = {
        {-halfW, -halfH, u0, v0}, {halfW, -halfH, u1, v0}, {-halfW, halfH, u0, v1}, {halfW, halfH, u1, v1}};
    for (int i = 0; i < 4; ++i)
    {
        const float cx = corners[i][0];
        const float cy = corners[i][1];
        out[i].x = matrix[0] * cx + matrix[1] * cy + matrix[2] + (x - 0.5f);
        out[i].y = matrix[3] * cx + matrix[4] * cy + matrix[5] + (y - 0.5f);
        out[i].u = corners[i][2];
        out[i].v = corners[i][3];
        out[i].colour = 0xFFFFFFFFu;
    }
}

} // namespace Plox
