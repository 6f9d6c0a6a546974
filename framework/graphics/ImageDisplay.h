#pragma once

#include "framework/graphics/NativeDisplay.h"

#include "platform/Surface.h"
#include "platform/Threads.h"

#include <atomic>
#include <memory>

namespace Plox
{

class D3DInterface;
class DDImage;
class MemoryImageHost;

using SurfacePtr = std::shared_ptr<Platform::Surface>;

// Set by every surface creation: the screen's blue mask lies below its green
// mask and that below its red mask. The surface blitters read it.
extern std::atomic<bool> gSurfaceRGBOrder;

// What a display image needs of the display it lives on: the screen format,
// the display's lock and surfaces, whether the 3-D path draws, new surfaces,
// and the list of live display images. The display back end (DDInterface)
// implements it; display images reach their display only through it.
class ImageDisplay : public NativeDisplay
{
public:
    // CreateSurface's results.
    static constexpr int kCreateOk = 0;
    static constexpr int kCreateFailed = 1;
    static constexpr int kInvalidPixelFormat = 2;

    // The display the parameterless DDImage constructor uses: the first one
    // constructed, until it is destroyed.
    static ImageDisplay* GetDefault();

    // The image host images of this display are made with.
    virtual MemoryImageHost* GetImageHost() const = 0;
    // Every display image registers for its life.
    virtual void AddImage(DDImage* image) = 0;
    virtual void RemoveImage(DDImage* image) = 0;
    // A new black surface in the screen format; kCreateOk on success, else a
    // failure (kInvalidPixelFormat when the screen is neither 16 nor 32 bits).
    virtual int CreateSurface(int width, int height, SurfacePtr& out) = 0;
    // The 3-D renderer (null when there is none).
    virtual D3DInterface* GetRenderer() const = 0;
    // True for the two images the software cursor keeps its area in.
    virtual bool IsCursorAreaImage(const DDImage* image) const = 0;

    Platform::CriticalSection& GetLock() { return mDisplayLock; }

    // Fields as the display images read them; the back end writes them.
    bool mb3DActive = false;
    Platform::CriticalSection mDisplayLock;
    SurfacePtr mpPrimarySurface;
    SurfacePtr mpRenderSurface;

protected:
    // Makes the display the default one when there is none / stops it being
    // the default; the back end calls these once it is whole and before it
    // is taken apart.
    static void OfferAsDefault(ImageDisplay* display);
    static void WithdrawAsDefault(ImageDisplay* display);
};

} // namespace Plox
