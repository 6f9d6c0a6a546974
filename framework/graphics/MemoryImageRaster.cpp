// Matrix and triangle draws into a memory image through the triangle
// rasterizer.
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelBlend.h"

namespace Plox
{

using namespace PixelBlend;

namespace
{

RasterRect ToRasterRect(const TRect<float>& clip)
{
    return {TruncateToInt(clip.mX), TruncateToInt(clip.mY), TruncateToInt(clip.mWidth), TruncateToInt(clip.mHeight)};
}

RasterTint ToTint(const Color& color)
{
    const ClampedColor c = Clamp(color);
    return {std::int32_t(c.a), std::int32_t(c.r), std::int32_t(c.g), std::int32_t(c.b)};
}

// The texture as the rasterizer reads it, with its flags brought up to date.
RasterTextureImage ToTexture(MemoryImage* source)
{
    source->AnalysePixels();
    const std::uint32_t* texels = source->GetBits();
    return {texels, source->GetWidth(), source->GetHeight(), source->HasAlpha(), source->HasTransparency()};
}

} // namespace

RasterDestination MemoryImage::GetRasterDestination()
{
    const bool opaque = mForcedMode && !mHasAlpha && !mHasTrans;
    return {GetBits(),
            std::uint32_t(mWidth) * 4u,
            mWidth,
            mHeight,
            opaque ? kRasterFormatRgb888 : kRasterFormatArgb8888,
            4};
}

void MemoryImage::DrawQuadWithMatrix(MemoryImage* source, float x, float y, const PloxMatrix3& matrix,
                                     const TRect<int>& sourceRect, const RasterRect& clip, const Color& color,
                                     int drawMode, bool bilinear, const RasterDestination& destination)
{
    const float width = float(source->GetWidth());
    const float height = float(source->GetHeight());
    const float uLeft = float(sourceRect.mX) / width;
    const float uRight = float(sourceRect.mX + sourceRect.mWidth) / width;
    const float vTop = float(sourceRect.mY) / height;
    const float vBottom = float(sourceRect.mY + sourceRect.mHeight) / height;
    const float halfW = float(sourceRect.mWidth) / 2;
    const float halfH = float(sourceRect.mHeight) / 2;
    const float corners[4][4] = {{-halfW, -halfH, uLeft, vTop},
                                 {halfW, -halfH, uRight, vTop},
                                 {-halfW, halfH, uLeft, vBottom},
                                 {halfW, halfH, uRight, vBottom}};
    RasterVertex vertices[4];
    for (int i = 0; i < 4; ++i)
    {
        const PloxVector3 placed = matrix.TransformVector(PloxVector3(corners[i][0], corners[i][1], 1.0f));
        vertices[i] = {placed.x + x - 0.5f, placed.y + y - 0.5f, corners[i][2], corners[i][3], 0xFFFFFFFFu};
    }
    const RasterTextureImage texture = ToTexture(source);
    RasterizeTriangleList(vertices, 4, &texture, ToTint(color), drawMode, clip, destination, bilinear, false);
}

void MemoryImage::DrawTriangleList(MemoryImage* source, const TexturedTriangle* triangles, int count,
                                   const RasterRect& clip, const Color& color, int drawMode, float offsetX,
                                   float offsetY, bool bilinear, const RasterDestination& destination)
{
    RasterTextureImage texture{};
    if (source != nullptr)
    {
        texture = ToTexture(source);
    }
    const RasterTint tint = ToTint(color);
    for (int t = 0; t < count; ++t)
    {
        RasterVertex vertices[3];
        bool coloured = false;
        for (int k = 0; k < 3; ++k)
        {
            const TexturedVertex& in = triangles[t].mVertices[k];
            vertices[k] = {in.mX + offsetX, in.mY + offsetY, in.mU, in.mV, in.mColor};
            coloured = coloured || in.mColor != 0;
        }
        RasterizeTriangleList(vertices, 3, source != nullptr ? &texture : nullptr, tint, drawMode, clip,
                              destination, bilinear, coloured);
    }
}

void MemoryImage::CopyWithMatrix(Image* source, float x, float y, const PloxMatrix3& matrix,
                                 const TRect<float>& clip, const Color& color, int drawMode,
                                 const TRect<float>& sourceRect, bool bilinear)
{
    if (source == nullptr)
    {
        return;
    }
    source->mDrawn = true;
    const RasterDestination destination = GetRasterDestination();
    if (auto* memorySource = dynamic_cast<MemoryImage*>(source))
    {
        const TRect<int> rect(TruncateToInt(sourceRect.mX), TruncateToInt(sourceRect.mY), TruncateToInt(sourceRect.mWidth),
                              TruncateToInt(sourceRect.mHeight));
        DrawQuadWithMatrix(memorySource, x, y, matrix, rect, ToRasterRect(clip), color, drawMode, bilinear,
                           destination);
    }
    MarkPixelsChanged();
}

void MemoryImage::CopyTexturedTriangles(Image* source, const TexturedTriangle* triangles, int count,
                                        const TRect<float>& clip, const Color& color, int drawMode,
                                        float offsetX, float offsetY, bool bilinear)
{
    if (source != nullptr)
    {
        source->mDrawn = true;
    }
    const RasterDestination destination = GetRasterDestination();
    DrawTriangleList(dynamic_cast<MemoryImage*>(source), triangles, count, ToRasterRect(clip), color,
                     drawMode, offsetX, offsetY, bilinear, destination);
    MarkPixelsChanged();
}

} // namespace Plox
