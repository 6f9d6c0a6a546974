// Where each draw into a display image goes: the memory image's software
// routines, or the surface in the screen format. (The 3-D renderer is a third
// place; until it exists, a 3-D target draws in software.)
//
// The surface routines that write 16- and 32-bit pixels are not all here yet:
// fills with an opaque colour and copies of opaque or colour-keyed display
// images use the surface's own fill and copy, which give the exact result;
// every other surface draw runs through the memory pixels (DrawThroughMemory).

#include "framework/graphics/DDImage.h"

#include "framework/graphics/DDInterface.h"

#include <cmath>

namespace Plox
{
namespace
{

bool IsOpaqueWhite(const Color& color)
{
    return color.mRed == 255 && color.mGreen == 255 && color.mBlue == 255 && color.mAlpha == 255;
}

} // namespace

bool DDImage::DrawThroughMemory(const std::function<void()>& draw)
{
    if (GetBits() == nullptr)
    {
        return false;
    }
    draw();
    if (mbSurfaceAttached)
    {
        // Back onto the attached surface; the caller then frees the memory copy.
        if (mBits)
        {
            MarkPixelsChanged();
        }
        return true;
    }
    // The memory pixels are now the image; the surface is made again from
    // them by the next surface draw.
    if (mpImageSurface)
    {
        MarkPixelsChanged();
    }
    return false;
}

void DDImage::SurfaceDraw(int drawMode, const std::function<bool()>& normal,
                          const std::function<bool()>& additive)
{
    bool drawn = false;
    if (drawMode == kDrawModeNormal)
    {
        drawn = normal();
    }
    else if (drawMode == kDrawModeAdditive)
    {
        drawn = additive();
    }
    if (drawn)
    {
        DiscardMemoryPixels();
    }
}

void DDImage::RouteTransformed(int drawMode, const std::function<void()>& software)
{
    if (TransparentDestination() || Display3DOn() || !SurfaceUsable())
    {
        software();
        return;
    }
    SurfaceDraw(
        drawMode, [&] { return DrawThroughMemory(software); }, [&] { return DrawThroughMemory(software); });
}

bool DDImage::FillPolygon3D(const TPoint<float>* /*points*/, int /*count*/, const TRect<float>& /*clip*/,
                            const Color& /*color*/, int /*drawMode*/, int /*offsetX*/, int /*offsetY*/,
                            bool /*flag*/)
{
    // Only the 3-D renderer fills polygons.
    return false;
}

void DDImage::FillRect(const TRect<float>& rect, const Color& color, int drawMode)
{
    AnalysePixels();
    if (TransparentDestination() || Display3DOn() || !SurfaceUsable())
    {
        MemoryImage::FillRect(rect, color, drawMode);
        return;
    }
    SurfaceDraw(
        drawMode, [&] { return FillRectNormal(rect, color); }, [&] { return FillRectAdditive(rect, color); });
}

void DDImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (TransparentDestination() || Display3DOn() || !SurfaceUsable())
    {
        MemoryImage::DrawLine(x1, y1, x2, y2, color, drawMode);
        return;
    }
    if (x1 == x2 || y1 == y2)
    {
        // A straight line is a one-pixel-wide rectangle from its smaller end.
        const double x = std::min(x1, x2);
        const double y = std::min(y1, y2);
        const TRect<float> rect(float(x), float(y), float(std::fabs(x2 - x1) + 1),
                                float(std::fabs(y2 - y1) + 1));
        FillRect(rect, color, drawMode);
        return;
    }
    AnalysePixels();
    SurfaceDraw(
        drawMode, [&] { return LineNormal(x1, y1, x2, y2, color); },
        [&] { return LineAdditive(x1, y1, x2, y2, color); });
}

void DDImage::DrawSmoothLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (TransparentDestination() || Display3DOn() || !SurfaceUsable())
    {
        MemoryImage::DrawLine(x1, y1, x2, y2, color, drawMode);
        return;
    }
    if (x1 == x2 || y1 == y2)
    {
        DrawLine(x1, y1, x2, y2, color, drawMode);
        return;
    }
    SurfaceDraw(
        drawMode, [&] { return SmoothLineNormal(x1, y1, x2, y2, color); },
        [&] { return SmoothLineAdditive(x1, y1, x2, y2, color); });
}

void DDImage::FillSpansWithCoverage(const ImageSpan* spans, int count, const Color& color, int drawMode,
                                    const std::uint8_t* coverage, int coverageX, int coverageY,
                                    int coverageRowLength, int coverageHeight)
{
    auto software = [&]
    {
        MemoryImage::FillSpansWithCoverage(spans, count, color, drawMode, coverage, coverageX, coverageY,
                                           coverageRowLength, coverageHeight);
    };
    if (!SurfaceUsable())
    {
        software();
        return;
    }
    SurfaceDraw(
        drawMode, [&] { return DrawThroughMemory(software); }, [&] { return DrawThroughMemory(software); });
}

void DDImage::Blit(Image* source, int x, int y, const TRect<float>& sourceRect, const Color& color,
                   int drawMode)
{
    if (source == nullptr)
    {
        return;
    }
    const bool cursorArea = mpDisplay != nullptr && (this == mpDisplay->mpSavedAreaImage.get() ||
                                                     this == mpDisplay->mpWorkAreaImage.get());
    if (TransparentDestination() || (Display3DOn() && !cursorArea) || !SurfaceUsable())
    {
        MemoryImage::Blit(source, x, y, sourceRect, color, drawMode);
    }
    else
    {
        SurfaceDraw(
            drawMode, [&] { return CopyNormal(source, x, y, sourceRect, color); },
            [&] { return CopyAdditive(source, x, y, sourceRect, color); });
    }
    source->mDrawn = true;
}

void DDImage::CopyAtFloat(Image* source, float x, float y, const TRect<float>& sourceRect,
                          const TRect<float>& clip, const Color& color, int drawMode)
{
    CopyTurned(source, x, y, sourceRect, clip, color, drawMode, 0.0, 0.0f, 0.0f);
}

void DDImage::CopyTurned(Image* source, float x, float y, const TRect<float>& sourceRect,
                         const TRect<float>& clip, const Color& color, int drawMode, double angle,
                         float centerX, float centerY)
{
    auto software = [&]
    { MemoryImage::CopyTurned(source, x, y, sourceRect, clip, color, drawMode, angle, centerX, centerY); };
    RouteTransformed(drawMode, software);
}

void DDImage::CopyScaled(Image* source, const TRect<float>& destRect, const TRect<float>& sourceRect,
                         const TRect<float>& clip, const Color& color, int drawMode, bool fast)
{
    auto software = [&]
    { MemoryImage::CopyScaled(source, destRect, sourceRect, clip, color, drawMode, fast); };
    RouteTransformed(drawMode, software);
}

void DDImage::CopyWithMatrix(Image* source, float x, float y, const PloxMatrix3& matrix,
                             const TRect<float>& clip, const Color& color, int drawMode,
                             const TRect<float>& sourceRect, bool bilinear)
{
    auto software = [&]
    { MemoryImage::CopyWithMatrix(source, x, y, matrix, clip, color, drawMode, sourceRect, bilinear); };
    RouteTransformed(drawMode, software);
}

void DDImage::CopyTexturedTriangles(Image* source, const TexturedTriangle* triangles, int count,
                                    const TRect<float>& clip, const Color& color, int drawMode, float offsetX,
                                    float offsetY, bool bilinear)
{
    auto software = [&]
    {
        MemoryImage::CopyTexturedTriangles(source, triangles, count, clip, color, drawMode, offsetX, offsetY,
                                           bilinear);
    };
    RouteTransformed(drawMode, software);
}

void DDImage::CopyFlipped(Image* source, int x, int y, const TRect<float>& sourceRect, const Color& color,
                          int drawMode)
{
    if (source == nullptr)
    {
        return;
    }
    SurfaceDraw(
        drawMode, [&] { return CopyFlippedNormal(source, x, y, sourceRect, color); },
        [&] { return CopyFlippedAdditive(source, x, y, sourceRect, color); });
}

void DDImage::CopyScaledFlipped(Image* source, const TRect<float>& destRect, const TRect<float>& sourceRect,
                                const TRect<float>& clip, const Color& color, int drawMode)
{
    auto software = [&]
    { MemoryImage::CopyScaledFlipped(source, destRect, sourceRect, clip, color, drawMode); };
    RouteTransformed(drawMode, software);
}

// --- surface draws ---

bool DDImage::FillRectNormal(const TRect<float>& rect, const Color& color)
{
    if (color.mAlpha != 255)
    {
        return DrawThroughMemory([&] { MemoryImage::FillRect(rect, color, kDrawModeNormal); });
    }
    if (!LockPixels())
    {
        return false;
    }
    const Platform::PixelFormat& format = mLockDescription.format;
    const Platform::Rect area{int(rect.mX), int(rect.mY), int(rect.mWidth), int(rect.mHeight)};
    mLockedSurface->Fill(area, format.Pack(color.mRed, color.mGreen, color.mBlue));
    UnlockPixels();
    return true;
}

bool DDImage::FillRectAdditive(const TRect<float>& rect, const Color& color)
{
    return DrawThroughMemory([&] { MemoryImage::FillRect(rect, color, kDrawModeAdditive); });
}

bool DDImage::FastSurfaceCopy(Image* source, int x, int y, const TRect<float>& sourceRect, const Color& color)
{
    auto* display = dynamic_cast<DDImage*>(source);
    if (display == nullptr || display == this || !IsOpaqueWhite(color) || !display->EnsureSurface())
    {
        return false;
    }
    if (!LockPixels())
    {
        return false;
    }
    const Platform::Rect from{int(sourceRect.mX), int(sourceRect.mY), int(sourceRect.mWidth),
                              int(sourceRect.mHeight)};
    const Platform::SurfaceResult result =
        mLockedSurface->BlitAt(x, y, *display->mpImageSurface, from, display->HasTransparency());
    UnlockPixels();
    return result == Platform::SurfaceResult::Ok;
}

bool DDImage::CopyNormal(Image* source, int x, int y, const TRect<float>& sourceRect, const Color& color)
{
    if (FastSurfaceCopy(source, x, y, sourceRect, color))
    {
        return true;
    }
    return DrawThroughMemory([&] { MemoryImage::Blit(source, x, y, sourceRect, color, kDrawModeNormal); });
}

bool DDImage::CopyAdditive(Image* source, int x, int y, const TRect<float>& sourceRect, const Color& color)
{
    return DrawThroughMemory([&] { MemoryImage::Blit(source, x, y, sourceRect, color, kDrawModeAdditive); });
}

bool DDImage::LineNormal(double x1, double y1, double x2, double y2, const Color& color)
{
    return DrawThroughMemory([&] { MemoryImage::DrawLine(x1, y1, x2, y2, color, kDrawModeNormal); });
}

bool DDImage::LineAdditive(double x1, double y1, double x2, double y2, const Color& color)
{
    return DrawThroughMemory([&] { MemoryImage::DrawLine(x1, y1, x2, y2, color, kDrawModeAdditive); });
}

bool DDImage::SmoothLineNormal(double x1, double y1, double x2, double y2, const Color& color)
{
    return DrawThroughMemory([&] { MemoryImage::DrawSmoothLine(x1, y1, x2, y2, color, kDrawModeNormal); });
}

bool DDImage::SmoothLineAdditive(double /*x1*/, double /*y1*/, double /*x2*/, double /*y2*/,
                                 const Color& /*color*/)
{
    return false;
}

bool DDImage::CopyFlippedNormal(Image* source, int x, int y, const TRect<float>& sourceRect,
                                const Color& color)
{
    return DrawThroughMemory([&]
                             { MemoryImage::CopyFlipped(source, x, y, sourceRect, color, kDrawModeNormal); });
}

bool DDImage::CopyFlippedAdditive(Image* source, int x, int y, const TRect<float>& sourceRect,
                                  const Color& color)
{
    return DrawThroughMemory(
        [&] { MemoryImage::CopyFlipped(source, x, y, sourceRect, color, kDrawModeAdditive); });
}

} // namespace Plox
