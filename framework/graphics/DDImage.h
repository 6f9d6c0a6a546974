#pragma once

#include "framework/graphics/ImageDisplay.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SurfacePixels.h"

#include "platform/Surface.h"

#include <memory>

namespace Plox
{

class D3DInterface;

// The image of everything that ends up on the screen: a memory image (its
// ARGB memory pixels work on every display format, so code that reads pixels
// works everywhere) that can also keep its pixels on a display surface in the
// screen format. Draws go, per call, to the software routines of the memory
// image or to the surface (see the routing in DDImageRouting.cpp).
//
// Where the pixels live: memory only; memory and surface (after
// EnsureSurface); surface only (after a surface draw); or an attached surface
// that came from the display and is never given up on purge or free requests.
class DDImage : public MemoryImage
{
public:
    // A new image on the default display (ImageDisplay::GetDefault), or on the
    // given one; the image is registered with that display for its life.
    DDImage();
    explicit DDImage(ImageDisplay* display);
    DDImage(const DDImage&) = delete;
    DDImage& operator=(const DDImage&) = delete;
    ~DDImage() override;

    // Routed draws.
    bool FillPolygon3D(const TPoint<float>* points, int count, const TRect<float>& clip, const Color& color,
                       int drawMode, int offsetX, int offsetY, bool flag) override;
    void FillRect(const TRect<float>& rect, const Color& color, int drawMode) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void DrawSmoothLine(double x1, double y1, double x2, double y2, const Color& color,
                        int drawMode) override;
    void FillSpansWithCoverage(const ImageSpan* spans, int count, const Color& color, int drawMode,
                               const std::uint8_t* coverage, int coverageX, int coverageY,
                               int coverageRowLength, int coverageHeight) override;
    void Blit(Image* source, int x, int y, const TRect<float>& sourceRect, const Color& color,
              int drawMode) override;
    void CopyAtFloat(Image* source, float x, float y, const TRect<float>& sourceRect,
                     const TRect<float>& clip, const Color& color, int drawMode) override;
    void CopyTurned(Image* source, float x, float y, const TRect<float>& sourceRect, const TRect<float>& clip,
                    const Color& color, int drawMode, double angle, float centerX, float centerY) override;
    void CopyScaled(Image* source, const TRect<float>& destRect, const TRect<float>& sourceRect,
                    const TRect<float>& clip, const Color& color, int drawMode, bool fast) override;
    void CopyWithMatrix(Image* source, float x, float y, const PloxMatrix3& matrix, const TRect<float>& clip,
                        const Color& color, int drawMode, const TRect<float>& sourceRect,
                        bool bilinear) override;
    void CopyTexturedTriangles(Image* source, const TexturedTriangle* triangles, int count,
                               const TRect<float>& clip, const Color& color, int drawMode, float offsetX,
                               float offsetY, bool bilinear) override;
    void CopyFlipped(Image* source, int x, int y, const TRect<float>& sourceRect, const Color& color,
                     int drawMode) override;
    void CopyScaledFlipped(Image* source, const TRect<float>& destRect, const TRect<float>& sourceRect,
                           const TRect<float>& clip, const Color& color, int drawMode) override;

    // Memory-image operations that also look after the surface.
    void DropPixelData() override;
    void FreeExtraBuffers() override;
    void Rebuild() override;
    void MarkPixelsChanged() override;
    void AnalysePixels() override;
    void FreeNativeData() override;
    void Create(int width, int height) override;
    std::uint32_t* GetBits() override;
    bool ConvertToPalette() override;

    // New surfaces go to video memory (only the screen image asks for it).
    virtual void SetUseVideoMemory(bool use);
    virtual bool BuildSurface() { return EnsureSurface(); }

    // Surface draws: lock, draw in the screen format, unlock. True when the
    // surface could be locked and drawn (the caller then discards the memory
    // pixels, which the draw made stale).
    virtual bool FillRectNormal(const TRect<float>& rect, const Color& color);
    virtual bool FillRectAdditive(const TRect<float>& rect, const Color& color);
    virtual bool CopyNormal(Image* source, int x, int y, const TRect<float>& sourceRect, const Color& color);
    virtual bool CopyAdditive(Image* source, int x, int y, const TRect<float>& sourceRect,
                              const Color& color);
    virtual bool LineNormal(double x1, double y1, double x2, double y2, const Color& color);
    virtual bool LineAdditive(double x1, double y1, double x2, double y2, const Color& color);
    virtual bool SmoothLineNormal(double x1, double y1, double x2, double y2, const Color& color);
    // Draws nothing.
    virtual bool SmoothLineAdditive(double x1, double y1, double x2, double y2, const Color& color);
    virtual bool CopyFlippedNormal(Image* source, int x, int y, const TRect<float>& sourceRect,
                                   const Color& color);
    virtual bool CopyFlippedAdditive(Image* source, int x, int y, const TRect<float>& sourceRect,
                                     const Color& color);

    // Nested lock of the surface (made first when missing); false for a 3-D
    // target or when there is no surface.
    virtual bool LockPixels();
    // Undoes one lock; false when not locked or for a 3-D target.
    virtual bool UnlockPixels();
    // Adopts a surface of the display (shares it) and takes its size. The
    // surface becomes the only copy of the pixels.
    virtual int AttachSurface(const SurfacePtr& surface);

    bool IsD3DTarget() const;
    // On the 3-D path, the renderer's kept image of a block of ARGB pixels
    // (see D3DInterface::KeptBitmap); null elsewhere.
    MemoryImage* KeptBitmapImage(const std::uint32_t* pixels, int width, int height) const;
    bool EnsureSurface();
    const SurfacePtr& GetSurface();
    // Pulls the pixels into memory when only the surface holds them, then
    // lets the surface go.
    void DeleteDDSurface();
    // Frees every memory form of the pixels (after a surface draw).
    void DiscardMemoryPixels();

    ImageDisplay* GetDisplay() const { return mpDisplay; }
    bool HasSurface() const { return mpImageSurface != nullptr; }
    bool IsSurfaceAttached() const { return mbSurfaceAttached; }
    bool PixelsLiveInMemory() const override { return !mbSurfaceAttached; }
    int GetLockDepth() const { return miLockDepth; }
    const Platform::LockedPixels& GetLockDescription() const { return mLockDescription; }

    // The display calls this when it goes away before the image.
    void ForgetDisplay() { mpDisplay = nullptr; }

    ImageDisplay* mpDisplay = nullptr;
    SurfacePtr mpImageSurface;
    bool mbSurfaceAttached = false;
    bool mbLockBarred = false;
    bool mbSurfaceInVideoMemory = false;
    bool mbSurfaceWanted = false;

private:
    void Init();
    bool TransparentDestination() const { return mHasTrans || mHasAlpha; }
    bool Display3DOn() const;
    // The 3-D renderer when this image is the display's draw surface on the
    // 3-D path (its draws become the renderer's); null otherwise.
    D3DInterface* TargetRenderer() const;
    // The renderer's draws of a whole image: the unclipped blit, or the
    // clipped one when the clip cuts the image (nothing when it hides it).
    void BlitToRenderer(D3DInterface& renderer, Image* source, float x, float y,
                        const TRect<float>& sourceRect, const TRect<float>* clip, const Color& color,
                        int drawMode);
    // Software draws are used instead of the surface when there is no
    // surface and none can be made (no initialised display, or partial alpha).
    bool SurfaceUsable() const;
    // The routing's steps take the surface routine (a SurfaceBlitters
    // function, or the pair of normal and additive members) as a template
    // parameter and its arguments as they are, so a draw makes no call
    // wrapper and allocates nothing. Defined in DDImageRouting.cpp, their only
    // user.
    //
    // Locks the surface, describes it for the surface blitters and runs
    // Routine(surface, args...); false (nothing drawn) when the lock is
    // barred or fails or the depth is not one the blitters draw on.
    template <auto Routine, typename... Args> bool DrawOnSurface(Args&&... args);
    // Routine drawn on the surface, which frees the memory pixels once drawn,
    // or the software draw when there is no surface to draw on.
    template <auto Routine, typename Software, typename... Args>
    void DrawTransformed(const Software& software, Args&&... args);
    // Packs the memory pixels onto the surface (attached images).
    void WriteBitsToSurface();
    // Copies `from` of the source's surface into `to` of this one.
    void BlitFromSurface(const DDImage& source, const Platform::Rect& to, const Platform::Rect& from);
    // The fast stretch of an opaque or keyed display image as one surface
    // copy; false when that cannot give the result.
    bool StretchBlitSurface(Image* source, const TRect<float>& clippedDest,
                            const TRect<double>& clippedSource, const Color& color, int drawMode);
    // The coverage fill onto the 3-D target, through a software-drawn image.
    void FillSpansThroughImage(const ImageSpan* spans, int count, const Color& color, int drawMode,
                               const std::uint8_t* coverage, int coverageX, int coverageY,
                               int coverageRowLength, int coverageHeight);
    // Routes a surface draw of mode 0 to the member Normal, of mode 1 to the
    // member Additive (both called with args); other modes draw nothing.
    template <auto Normal, auto Additive, typename... Args> void SurfaceDraw(int drawMode, Args&&... args);

    int miLockDepth = 0;
    Platform::LockedPixels mLockDescription;
    // The surface the outermost lock holds (kept alive until unlocked).
    SurfacePtr mLockedSurface;
};

} // namespace Plox
