// Where each draw into a display image goes: the 3-D renderer when the image
// is the display's draw surface on the 3-D path, the memory image's software
// routines, or the surface in the screen format through the surface blitters.
//
// A surface draw locks the surface, describes the lock for the blitters,
// draws and unlocks; once it could draw, the memory pixels are stale and are
// freed. When there is no surface to draw on (no initialised display, or a
// destination with partial alpha, which never gets one) the draw runs in
// software on the memory pixels instead of being lost.

#include "framework/graphics/DDImage.h"

#include "framework/base/SaturatingCast.h"
#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/PixelBlend.h"
#include "framework/graphics/SurfaceBlitters.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Plox
{
namespace
{

Platform::Rect TruncatedRect(double x, double y, double width, double height)
{
    return Platform::Rect{TruncateToInt(x), TruncateToInt(y), TruncateToInt(width), TruncateToInt(height)};
}

} // namespace

// The first question of the public draws here: a non-null result means the draw belongs to the 3-D
// renderer, null sends it on to the software or surface choice. It relies on IsD3DTarget() being
// true only while mpDisplay is set, as the display is used without a further test.
D3DInterface* DDImage::TargetRenderer() const
{
    if (!IsD3DTarget())
    {
        return nullptr;
    }
    D3DInterface* renderer = mpDisplay->GetRenderer();
    // A renderer that exists but is not open counts as none, so callers need no check of their own
    // before drawing with it.
    return renderer != nullptr && renderer->IsOpen() ? renderer : nullptr;
}

// The result points at an image the renderer holds, so the caller must not delete it. Null means
// there is no open renderer for this image.
MemoryImage* DDImage::KeptBitmapImage(const std::uint32_t* pixels, int width, int height) const
{
    D3DInterface* renderer = TargetRenderer();
    return renderer != nullptr ? &renderer->KeptBitmap(pixels, width, height) : nullptr;
}

// Places the source rectangle unscaled at x, y. Without a clip it goes straight out; with one, the
// visible box decides between drawing nothing, the plain draw and the clipped draw.
void DDImage::BlitToRenderer(D3DInterface& renderer, Image* source, float x, float y,
                             const TRect<float>& sourceRect, const TRect<float>* clip, const Color& color,
                             int drawMode)
{
    auto* memorySource = dynamic_cast<MemoryImage*>(source);
    if (memorySource == nullptr)
    {
        return;
    }
    // Set before the clip is looked at, so a source that turns out to be wholly clipped away is
    // marked as well.
    memorySource->mDrawn = true;
    if (clip == nullptr)
    {
        renderer.DrawImage(memorySource, x, y, sourceRect, color, drawMode, false);
        return;
    }
    // The visible box is the overlap of the destination and the clip. With x = 10, a source width
    // of 20 and a clip from 15 to 100, left is 15 and right is 30: 15 of the 20 pixels remain, so
    // the clipped draw is taken.
    const double left = std::max(double(x), double(clip->mX));
    const double top = std::max(double(y), double(clip->mY));
    const double right = std::min(double(x) + sourceRect.mWidth, double(clip->mX) + clip->mWidth);
    const double bottom = std::min(double(y) + sourceRect.mHeight, double(clip->mY) + clip->mHeight);
    if (right <= left || bottom <= top)
    {
        return;
    }
    // The box keeps the full source size when the clip cuts no side, and then the clip need not be
    // passed on.
    if (right - left == double(sourceRect.mWidth) && bottom - top == double(sourceRect.mHeight))
    {
        renderer.DrawImage(memorySource, x, y, sourceRect, color, drawMode, false);
    }
    else
    {
        renderer.DrawImageAtFloat(memorySource, x, y, sourceRect, clip, color, drawMode);
    }
}

// Runs one blitter routine inside a lock and unlock pair. The result says whether the locked
// pixels could be drawn on, not whether the routine changed one; the callers use it to decide if
// the memory pixels are now stale.
template <auto Routine, typename... Args> bool DDImage::DrawOnSurface(Args&&... args)
{
    // LockPixels() stands last so that it runs only after the other two tests pass. An early
    // return therefore never leaves a lock taken here behind.
    if (mbLockBarred || mpDisplay == nullptr || !LockPixels())
    {
        return false;
    }
    // This must follow the lock, since the description it reads belongs to the locked surface.
    const SurfacePixels pixels = SurfacePixels::FromLocked(mLockDescription, *mpDisplay, gSurfaceRGBOrder);
    const bool drawable = pixels.IsDrawable();
    if (drawable)
    {
        Routine(pixels, std::forward<Args>(args)...);
    }
    // Reached for undrawable pixels too, so that the successful lock above is always paired with
    // an unlock.
    UnlockPixels();
    return drawable;
}

// Only predicts whether a surface draw can be tried; it makes no surface itself. An existing
// surface is enough whatever mHasAlpha says, as the alpha test matters just for making a new one.
bool DDImage::SurfaceUsable() const
{
    if (mpImageSurface != nullptr)
    {
        return true;
    }
    // Without a surface one is made on the first surface draw: that needs a
    // display, and an image with partial alpha never gets one.
    return mpDisplay != nullptr && mpDisplay->mpPrimarySurface != nullptr && !mHasAlpha;
}

// The two member functions are fixed at compile time and drawMode picks one at run time. A mode
// that is neither normal nor additive draws nothing and leaves the memory pixels alone.
template <auto Normal, auto Additive, typename... Args>
void DDImage::SurfaceDraw(int drawMode, Args&&... args)
{
    bool drawn = false;
    if (drawMode == kDrawModeNormal)
    {
        drawn = (this->*Normal)(std::forward<Args>(args)...);
    }
    else if (drawMode == kDrawModeAdditive)
    {
        drawn = (this->*Additive)(std::forward<Args>(args)...);
    }
    // The memory pixels go only after a draw that reached the surface. After a failed one the
    // surface is no newer than they are, so freeing them could lose the picture.
    if (drawn)
    {
        DiscardMemoryPixels();
    }
}

// For routines that handle the draw mode themselves or ignore it, so one routine serves instead of
// a normal and additive pair. The software callable runs only when no surface can be used; a
// surface draw that returns false is not repeated in software.
template <auto Routine, typename Software, typename... Args>
void DDImage::DrawTransformed(const Software& software, Args&&... args)
{
    if (!SurfaceUsable())
    {
        software();
        return;
    }
    if (DrawOnSurface<Routine>(std::forward<Args>(args)...))
    {
        DiscardMemoryPixels();
    }
}

// The result tells the caller whether the renderer took the polygon; on false nothing was drawn. A
// count of zero is accepted and passed on as an empty list.
bool DDImage::FillPolygon3D(const TPoint<float>* points, int count, const TRect<float>& clip,
                            const Color& color, int drawMode, int offsetX, int offsetY, bool /*flag*/)
{
    // Only the 3-D renderer fills polygons; the drawing context's points are
    // whole numbers.
    D3DInterface* renderer = TargetRenderer();
    if (renderer == nullptr || points == nullptr || count < 0)
    {
        return false;
    }
    // The negative counts were turned away above, because this cast would turn -1 into an enormous
    // size.
    std::vector<TPoint<int>> corners(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        corners[std::size_t(i)] = TPoint<int>(int(points[i].mX), int(points[i].mY));
    }
    renderer->FillPolygon(corners.data(), count, &clip, color, drawMode, offsetX, offsetY);
    return true;
}

// Tries the three targets in a fixed order: renderer, then memory pixels, then surface. DrawLine
// also comes here for straight lines.
void DDImage::FillRect(const TRect<float>& rect, const Color& color, int drawMode)
{
    if (D3DInterface* renderer = TargetRenderer())
    {
        renderer->FillRect(rect, color, drawMode);
        return;
    }
    AnalysePixels();
    // With no target renderer, Display3DOn() still being true means that the display is in 3-D but
    // this image is not being drawn by it. Such an image is kept in memory pixels rather than on a
    // surface.
    if (TransparentDestination() || Display3DOn() || !SurfaceUsable())
    {
        MemoryImage::FillRect(rect, color, drawMode);
        return;
    }
    SurfaceDraw<&DDImage::FillRectNormal, &DDImage::FillRectAdditive>(drawMode, rect, color);
}

// Sloped lines go to the line blitters, while horizontal and vertical ones become rectangles and
// pass through the routing of FillRect again.
void DDImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (D3DInterface* renderer = TargetRenderer())
    {
        renderer->DrawLine(x1, y1, x2, y2, color, drawMode);
        return;
    }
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
        // The + 1 counts both end points: a line from (5, 2) to (5, 9) becomes a rectangle at (5,
        // 2), 1 wide and 8 high. Equal end points give a single pixel.
        const TRect<float> rect(float(x), float(y), float(std::fabs(x2 - x1) + 1),
                                float(std::fabs(y2 - y1) + 1));
        FillRect(rect, color, drawMode);
        return;
    }
    AnalysePixels();
    SurfaceDraw<&DDImage::LineNormal, &DDImage::LineAdditive>(drawMode, x1, y1, x2, y2, color);
}

// Differs from DrawLine only on the surface path; the renderer and the software path get the same
// calls as a plain line.
void DDImage::DrawSmoothLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (D3DInterface* renderer = TargetRenderer())
    {
        renderer->DrawLine(x1, y1, x2, y2, color, drawMode);
        return;
    }
    if (TransparentDestination() || Display3DOn() || !SurfaceUsable())
    {
        MemoryImage::DrawLine(x1, y1, x2, y2, color, drawMode);
        return;
    }
    // A horizontal or vertical line has no steps to smooth, so the plain line's rectangle gives
    // the same shape.
    if (x1 == x2 || y1 == y2)
    {
        DrawLine(x1, y1, x2, y2, color, drawMode);
        return;
    }
    SurfaceDraw<&DDImage::SmoothLineNormal, &DDImage::SmoothLineAdditive>(drawMode, x1, y1, x2, y2, color);
}

void DDImage::FillSpansWithCoverage(const ImageSpan* spans, int count, const Color& color, int drawMode,
                                    const std::uint8_t* coverage, int coverageX, int coverageY,
                                    int coverageRowLength, int coverageHeight)
{
    // The renderer is only tested for here, not used: the helper reaches it through Blit, once the
    // spans have been turned into an image.
    if (TargetRenderer() != nullptr)
    {
        FillSpansThroughImage(spans, count, color, drawMode, coverage, coverageX, coverageY,
                              coverageRowLength, coverageHeight);
        return;
    }
    // The surface path blends by coverage alone; the draw mode is not used.
    DrawTransformed<SurfaceBlitters::FillSpansWithCoverage>(
        [&]
        {
            MemoryImage::FillSpansWithCoverage(spans, count, color, drawMode, coverage, coverageX, coverageY,
                                               coverageRowLength, coverageHeight);
        },
        spans, count, color, coverage, coverageX, coverageY, coverageRowLength, coverageHeight);
}

// Copies unscaled to a whole-pixel position. CopyScaled and FillSpansThroughImage also end here
// with their temporary images, so a change in this routing affects them as well.
void DDImage::Blit(Image* source, int x, int y, const TRect<float>& sourceRect, const Color& color,
                   int drawMode)
{
    if (source == nullptr)
    {
        return;
    }
    if (D3DInterface* renderer = TargetRenderer())
    {
        BlitToRenderer(*renderer, source, float(x), float(y), sourceRect, nullptr, color, drawMode);
        source->mDrawn = true;
        return;
    }
    // The display's cursor area images are composed on surfaces even while the display is in 3-D,
    // so they are exempt from the rule that sends other images to memory pixels.
    const bool cursorArea = mpDisplay != nullptr && mpDisplay->IsCursorAreaImage(this);
    if (TransparentDestination() || (Display3DOn() && !cursorArea) || !SurfaceUsable())
    {
        MemoryImage::Blit(source, x, y, sourceRect, color, drawMode);
    }
    else
    {
        SurfaceDraw<&DDImage::CopyNormal, &DDImage::CopyAdditive>(drawMode, source, x, y, sourceRect, color);
    }
    source->mDrawn = true;
}

// Keeps the fractional position. The renderer draws it directly; elsewhere it is a turn by an
// angle of zero, so the turned copy's routing and clipping serve both.
void DDImage::CopyAtFloat(Image* source, float x, float y, const TRect<float>& sourceRect,
                          const TRect<float>& clip, const Color& color, int drawMode)
{
    if (D3DInterface* renderer = TargetRenderer())
    {
        if (source != nullptr)
        {
            BlitToRenderer(*renderer, source, x, y, sourceRect, &clip, color, drawMode);
            source->mDrawn = true;
        }
        return;
    }
    // A null source may get this far, as CopyTurned returns on it before anything else.
    CopyTurned(source, x, y, sourceRect, clip, color, drawMode, 0.0, 0.0f, 0.0f);
}

// The lock bar is tested before the renderer, so an image with mbLockBarred set takes no turned
// copy on any of the three paths.
void DDImage::CopyTurned(Image* source, float x, float y, const TRect<float>& sourceRect,
                         const TRect<float>& clip, const Color& color, int drawMode, double angle,
                         float centerX, float centerY)
{
    if (source == nullptr || mbLockBarred)
    {
        return;
    }
    AnalysePixels();
    if (D3DInterface* renderer = TargetRenderer())
    {
        if (auto* memorySource = dynamic_cast<MemoryImage*>(source))
        {
            memorySource->mDrawn = true;
            renderer->DrawImageRotated(memorySource, x, y, &clip, color, drawMode, angle, centerX, centerY,
                                       sourceRect);
        }
        return;
    }
    // Captures the arguments by reference, which holds only because it is run before this method
    // returns; it must not be stored.
    auto software = [&]
    { MemoryImage::CopyTurned(source, x, y, sourceRect, clip, color, drawMode, angle, centerX, centerY); };
    if (TransparentDestination() || Display3DOn())
    {
        software();
        return;
    }
    // The cast comes after the software choice because that routine takes the source as it is,
    // while the surface blitter needs a MemoryImage.
    auto* memorySource = dynamic_cast<MemoryImage*>(source);
    if (memorySource == nullptr)
    {
        return;
    }
    DrawTransformed<SurfaceBlitters::CopyTurned>(software, *memorySource, x, y, sourceRect, clip, color,
                                                 drawMode, angle, centerX, centerY);
}

// Both images must already have a surface, as neither pointer is tested; the callers see to that
// first.
void DDImage::BlitFromSurface(const DDImage& source, const Platform::Rect& to, const Platform::Rect& from)
{
    // One surface-to-surface copy (keyed when the source has transparency);
    // a caller's lock is given up around it and taken again after.
    const int heldLocks = miLockDepth;
    // The depth has to be saved beforehand, since this loop brings it to zero. A caller holding
    // three locks gets three unlocks, the copy and then three new locks.
    while (miLockDepth > 0)
    {
        UnlockPixels();
    }
    mpImageSurface->Blit(to, *source.mpImageSurface, from, source.HasTransparency());
    for (int i = 0; i < heldLocks; ++i)
    {
        LockPixels();
    }
}

// The quick way for a fast stretch: one copy between surfaces. On false nothing has been drawn and
// CopyScaled goes on to the pixel blitter.
bool DDImage::StretchBlitSurface(Image* source, const TRect<float>& clippedDest,
                                 const TRect<double>& clippedSource, const Color& color, int drawMode)
{
    auto* display = dynamic_cast<DDImage*>(source);
    // A surface copy can apply neither a tint nor a blend mode, so only opaque white in normal
    // mode qualifies. An image is also not copied onto itself this way.
    if (display == nullptr || display == this || !PixelBlend::IsOpaqueWhite(color) ||
        drawMode != kDrawModeNormal)
    {
        return false;
    }
    display->AnalysePixels();
    // The order matters: a source with partial alpha is turned away before a surface is asked for
    // on either side.
    if (display->HasAlpha() || !display->EnsureSurface() || !EnsureSurface() || mbLockBarred)
    {
        return false;
    }
    BlitFromSurface(
        *display, TruncatedRect(clippedDest.mX, clippedDest.mY, clippedDest.mWidth, clippedDest.mHeight),
        TruncatedRect(clippedSource.mX, clippedSource.mY, clippedSource.mWidth, clippedSource.mHeight));
    return true;
}

// Clips first, then splits on fast: the fast way copies surface to surface or samples the nearest
// pixel, the other resamples smoothly into a temporary image. The renderer gets the unclipped
// rectangles together with the clip.
void DDImage::CopyScaled(Image* source, const TRect<float>& destRect, const TRect<float>& sourceRect,
                         const TRect<float>& clip, const Color& color, int drawMode, bool fast)
{
    if (source == nullptr)
    {
        return;
    }
    AnalysePixels();
    source->mDrawn = true;
    if (D3DInterface* renderer = TargetRenderer())
    {
        if (auto* memorySource = dynamic_cast<MemoryImage*>(source))
        {
            renderer->DrawImageStretched(memorySource, destRect, sourceRect, &clip, color, drawMode, fast,
                                         false);
        }
        return;
    }
    auto software = [&]
    { MemoryImage::CopyScaled(source, destRect, sourceRect, clip, color, drawMode, fast); };
    TRect<float> clippedDest;
    TRect<double> clippedSource;
    if (!ClipStretchRects(destRect, sourceRect, ClipToBounds(clip), clippedDest, clippedSource))
    {
        return;
    }
    // The surface paths place whole pixels, so 10.7 becomes 10 and a width of 5.9 becomes 5. The
    // software callable still uses the original rectangles and is not affected.
    clippedDest = TRect<float>(std::trunc(clippedDest.mX), std::trunc(clippedDest.mY),
                               std::trunc(clippedDest.mWidth), std::trunc(clippedDest.mHeight));
    if (fast)
    {
        if (!SurfaceUsable())
        {
            software();
            return;
        }
        if (StretchBlitSurface(source, clippedDest, clippedSource, color, drawMode))
        {
            // The copy changed the surface alone, so the memory pixels no longer match it.
            DiscardMemoryPixels();
            return;
        }
        auto* memorySource = dynamic_cast<MemoryImage*>(source);
        if (memorySource == nullptr)
        {
            return;
        }
        const TRect<double> dest(clippedDest.mX, clippedDest.mY, clippedDest.mWidth, clippedDest.mHeight);
        DrawTransformed<SurfaceBlitters::StretchNearest>(software, *memorySource, dest, clippedSource, color,
                                                         drawMode, false);
        return;
    }
    if (TransparentDestination() || Display3DOn() || !SurfaceUsable())
    {
        software();
        return;
    }
    // The smooth stretch does not apply the colour: it resamples into a
    // temporary image, which is then blitted here with the colour and mode.
    const int width = int(clippedDest.mWidth);
    const int height = int(clippedDest.mHeight);
    // Cutting to whole pixels can leave nothing of a thin strip: a width of 0.6 is 0 here, and no
    // image can be made of that.
    if (width <= 0 || height <= 0)
    {
        return;
    }
    MemoryImage stretched(GetHost());
    stretched.Create(width, height);
    // The clip is already in clippedSource, so the temporary image holds just the visible part and
    // is filled from its own corner; the Blit below puts it in place.
    stretched.StretchSmooth(source, TRect<float>(0.0f, 0.0f, float(width), float(height)), clippedSource);
    Blit(&stretched, int(clippedDest.mX), int(clippedDest.mY),
         TRect<float>(0.0f, 0.0f, float(width), float(height)), color, drawMode);
}

// Marks the source as drawn even if it turns out not to be a memory image and nothing is drawn.
// Past the cast, all paths can count on a valid memory source.
void DDImage::CopyWithMatrix(Image* source, float x, float y, const PloxMatrix3& matrix,
                             const TRect<float>& clip, const Color& color, int drawMode,
                             const TRect<float>& sourceRect, bool bilinear)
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
    if (D3DInterface* renderer = TargetRenderer())
    {
        renderer->DrawImageMatrix(memorySource, &clip, color, drawMode, sourceRect, matrix, bilinear, x, y,
                                  true);
        return;
    }
    DrawTransformed<SurfaceBlitters::CopyWithMatrix>(
        [&]
        { MemoryImage::CopyWithMatrix(source, x, y, matrix, clip, color, drawMode, sourceRect, bilinear); },
        *memorySource, x, y, matrix, sourceRect, color, drawMode, clip, bilinear);
}

void DDImage::CopyTexturedTriangles(Image* source, const TexturedTriangle* triangles, int count,
                                    const TRect<float>& clip, const Color& color, int drawMode, float offsetX,
                                    float offsetY, bool bilinear)
{
    if (source != nullptr)
    {
        source->mDrawn = true;
    }
    // A cast of a null pointer gives null, so a missing source needs no test here. The renderer
    // branch then draws nothing, while the surface routine receives the pointer itself and not a
    // reference.
    auto* memorySource = dynamic_cast<MemoryImage*>(source);
    if (D3DInterface* renderer = TargetRenderer())
    {
        if (memorySource != nullptr)
        {
            renderer->DrawImageTriangles(triangles, count, color, drawMode, memorySource, offsetX, offsetY,
                                         bilinear);
        }
        return;
    }
    DrawTransformed<SurfaceBlitters::CopyTexturedTriangles>(
        [&]
        {
            MemoryImage::CopyTexturedTriangles(source, triangles, count, clip, color, drawMode, offsetX,
                                               offsetY, bilinear);
        },
        memorySource, triangles, count, clip, color, drawMode, offsetX, offsetY, bilinear);
}

void DDImage::CopyFlipped(Image* source, int x, int y, const TRect<float>& sourceRect, const Color& color,
                          int drawMode)
{
    if (source == nullptr)
    {
        return;
    }
    if (D3DInterface* renderer = TargetRenderer())
    {
        if (auto* memorySource = dynamic_cast<MemoryImage*>(source))
        {
            memorySource->mDrawn = true;
            renderer->DrawImageMirrored(memorySource, float(x), float(y), sourceRect, color, drawMode, false);
        }
        return;
    }
    // Only the lack of a usable surface leads to software here; unlike Blit, the 3-D state of the
    // display is not asked about.
    if (!SurfaceUsable())
    {
        MemoryImage::CopyFlipped(source, x, y, sourceRect, color, drawMode);
        return;
    }
    SurfaceDraw<&DDImage::CopyFlippedNormal, &DDImage::CopyFlippedAdditive>(drawMode, source, x, y,
                                                                            sourceRect, color);
}

// The surface routine gets the clip already cut to this image's bounds, while the software routine
// and the renderer get it as the caller gave it.
void DDImage::CopyScaledFlipped(Image* source, const TRect<float>& destRect, const TRect<float>& sourceRect,
                                const TRect<float>& clip, const Color& color, int drawMode)
{
    if (source == nullptr)
    {
        return;
    }
    AnalysePixels();
    auto* memorySource = dynamic_cast<MemoryImage*>(source);
    if (memorySource == nullptr)
    {
        return;
    }
    if (D3DInterface* renderer = TargetRenderer())
    {
        // Nearest samples, as the surface path mirrors.
        renderer->DrawImageStretched(memorySource, destRect, sourceRect, &clip, color, drawMode, true, true);
        return;
    }
    DrawTransformed<SurfaceBlitters::CopyScaledFlipped>(
        [&] { MemoryImage::CopyScaledFlipped(source, destRect, sourceRect, clip, color, drawMode); },
        *memorySource, destRect, ClipToBounds(clip), sourceRect, color, drawMode);
}

void DDImage::FillSpansThroughImage(const ImageSpan* spans, int count, const Color& color, int drawMode,
                                    const std::uint8_t* coverage, int coverageX, int coverageY,
                                    int coverageRowLength, int coverageHeight)
{
    // The renderer has no coverage fill: the spans are drawn in software into
    // an image of their bounding box, which is then blitted here.
    if (spans == nullptr || count <= 0)
    {
        return;
    }
    // The box starts empty at the first span's corner, so spans without width cannot widen it by
    // themselves.
    int left = spans[0].mX;
    int top = spans[0].mY;
    int right = left;
    int bottom = top;
    for (int i = 0; i < count; ++i)
    {
        left = std::min(left, spans[i].mX);
        right = std::max(right, spans[i].mX + spans[i].mWidth);
        top = std::min(top, spans[i].mY);
        // A span is one row high, hence the + 1. Spans at (10, 5) of width 4 and (8, 6) of width 3
        // give left 8, right 14, top 5 and bottom 7: a box of 6 by 2.
        bottom = std::max(bottom, spans[i].mY + 1);
    }
    if (right <= left || bottom <= top)
    {
        return;
    }
    // The caller's spans are read-only, so a copy is moved to the box's corner. In the example the
    // spans land at (2, 0) and (0, 1).
    std::vector<ImageSpan> moved(spans, spans + count);
    for (ImageSpan& span : moved)
    {
        span.mX -= left;
        span.mY -= top;
    }
    MemoryImage box(GetHost());
    box.Create(right - left, bottom - top);
    // The coverage origin moves by the same amount as the spans, or each span would read the wrong
    // coverage. It may become negative: an origin of 6 with left at 8 gives -2.
    box.FillSpansWithCoverage(moved.data(), count, color, drawMode, coverage, coverageX - left,
                              coverageY - top, coverageRowLength, coverageHeight);
    // The colour is already in the box's pixels, so white is passed here; passing the colour again
    // would tint them twice.
    Blit(&box, left, top, TRect<float>(0.0f, 0.0f, float(right - left), float(bottom - top)), Color::White,
         drawMode);
}

// --- surface draws ---

bool DDImage::FillRectNormal(const TRect<float>& rect, const Color& color)
{
    return DrawOnSurface<SurfaceBlitters::FillRectNormal>(rect, color);
}

bool DDImage::FillRectAdditive(const TRect<float>& rect, const Color& color)
{
    return DrawOnSurface<SurfaceBlitters::FillRectAdditive>(rect, color);
}

// Chooses between a surface-to-surface copy and the pixel blitters. A true result makes
// SurfaceDraw free the memory pixels, so the surface copy need not do it here.
bool DDImage::CopyNormal(Image* source, int x, int y, const TRect<float>& sourceRect, const Color& color)
{
    auto* memorySource = dynamic_cast<MemoryImage*>(source);
    // The lock bar needs its own test because the surface copy below does not pass through
    // DrawOnSurface, which would refuse it.
    if (mbLockBarred || memorySource == nullptr)
    {
        return false;
    }
    memorySource->mDrawn = true;
    auto* display = dynamic_cast<DDImage*>(source);
    // Only a surface the source already has counts; unlike StretchBlitSurface, this does not make
    // one for it.
    const bool sourceHasSurface = display != nullptr && display != this && display->HasSurface();
    // Refuses a single combination: a source surface in video memory copied to a destination that
    // is not.
    const bool blitAllowed = sourceHasSurface && (mbSurfaceInVideoMemory || !display->mbSurfaceInVideoMemory);
    const SurfaceBlitters::CopyPath path =
        SurfaceBlitters::SelectCopyNormalPath(*memorySource, color, sourceHasSurface, blitAllowed);
    if (path == SurfaceBlitters::CopyPath::SurfaceBlit)
    {
        if (!EnsureSurface())
        {
            return false;
        }
        const Platform::Rect from =
            TruncatedRect(sourceRect.mX, sourceRect.mY, sourceRect.mWidth, sourceRect.mHeight);
        // The destination takes the cut source size, so the copy is one to one and never scales.
        BlitFromSurface(*display, Platform::Rect{x, y, from.width, from.height}, from);
        return true;
    }
    return DrawOnSurface<SurfaceBlitters::CopyNormal>(*memorySource, x, y, sourceRect, color, path);
}

// There is no surface-to-surface way for adding, so DrawOnSurface covers the lock bar and no test
// is needed here.
bool DDImage::CopyAdditive(Image* source, int x, int y, const TRect<float>& sourceRect, const Color& color)
{
    auto* memorySource = dynamic_cast<MemoryImage*>(source);
    if (memorySource == nullptr)
    {
        return false;
    }
    memorySource->mDrawn = true;
    return DrawOnSurface<SurfaceBlitters::CopyAdditive>(*memorySource, x, y, sourceRect, color);
}

// DrawLine sends only sloped lines here; the straight ones have already become rectangles.
bool DDImage::LineNormal(double x1, double y1, double x2, double y2, const Color& color)
{
    return DrawOnSurface<SurfaceBlitters::LineNormal>(x1, y1, x2, y2, color);
}

bool DDImage::LineAdditive(double x1, double y1, double x2, double y2, const Color& color)
{
    return DrawOnSurface<SurfaceBlitters::LineAdditive>(x1, y1, x2, y2, color);
}

bool DDImage::SmoothLineNormal(double x1, double y1, double x2, double y2, const Color& color)
{
    return DrawOnSurface<SurfaceBlitters::SmoothLineNormal>(x1, y1, x2, y2, color);
}

bool DDImage::SmoothLineAdditive(double /*x1*/, double /*y1*/, double /*x2*/, double /*y2*/,
                                 const Color& /*color*/)
{
    return false;
}

bool DDImage::CopyFlippedNormal(Image* source, int x, int y, const TRect<float>& sourceRect,
                                const Color& color)
{
    auto* memorySource = dynamic_cast<MemoryImage*>(source);
    if (memorySource == nullptr)
    {
        return false;
    }
    // Set before the lock is tried, so the source counts as drawn even if the surface then cannot
    // be locked.
    memorySource->mDrawn = true;
    return DrawOnSurface<SurfaceBlitters::CopyFlippedNormal>(*memorySource, x, y, sourceRect, color);
}

bool DDImage::CopyFlippedAdditive(Image* source, int x, int y, const TRect<float>& sourceRect,
                                  const Color& color)
{
    // A null source or one of another kind gives false, which makes SurfaceDraw keep the memory
    // pixels.
    auto* memorySource = dynamic_cast<MemoryImage*>(source);
    if (memorySource == nullptr)
    {
        return false;
    }
    memorySource->mDrawn = true;
    return DrawOnSurface<SurfaceBlitters::CopyFlippedAdditive>(*memorySource, x, y, sourceRect, color);
}

} // namespace Plox
