#pragma once

#include "platform/Geometry.h"
#include "platform/PixelFormat.h"
#include "platform/SharedMemoryPresent.h"
#include "platform/Surface.h"

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Platform
{

class Window;

// A frame as it was shown: window-sized 0x00RRGGBB pixels, row after row.
struct PresentedFrame
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// The 2-D screen: a primary surface, optionally a back buffer to flip with, and
// off-screen surfaces, all in memory in one pixel layout; and the step that
// shows a surface in the window.
//
// Present shows a region of a surface in a rectangle of the window's client
// area; the rest of the client area is black. Where the window's renderer is
// SDL's software one and the region is shown unscaled from a 32-bit surface, the
// pixels are copied once: straight into a shared image the X server reads, or
// where there is none into the window's own pixels; otherwise they are uploaded
// to a texture (16-bit layouts are widened to 32 bits on the way) that the
// renderer scales into the rectangle. A present may name the part that
// changed since the last one: only that part is copied and sent to the window.
// The display owns no window: each Present names the window to draw into.
//
// Not locked internally. The owner serialises access: the cursor thread may
// write into the primary surface under the owner's lock, but only the main
// thread presents, and only the main thread opens or closes the display.
class Display2D
{
public:
    Display2D();
    ~Display2D();
    Display2D(const Display2D&) = delete;
    Display2D& operator=(const Display2D&) = delete;

    // Makes the primary surface of width x height in `layout`, and with
    // `withBackBuffer` the back buffer of the same size. Drops the surfaces an
    // earlier Open made (objects that still share them keep them alive).
    bool Open(PixelLayout layout, int width, int height, bool withBackBuffer);
    void Close();
    bool IsOpen() const { return mPrimary != nullptr; }

    PixelLayout Layout() const { return mLayout; }
    const PixelFormat& Format() const { return mFormat; }
    const std::shared_ptr<Surface>& Primary() const { return mPrimary; }
    const std::shared_ptr<Surface>& BackBuffer() const { return mBackBuffer; }

    // A new black off-screen surface in the display's format; null when the
    // display is closed or the size is not positive.
    std::shared_ptr<Surface> CreateSurface(int width, int height) const;

    // Has the system put memory under the pixels of `surfaces` on a thread of its own, while the
    // caller goes on: the first frames then write into pages that are there instead of stopping
    // at the first touch of each (on a busy virtual machine a full-screen buffer's pages cost a
    // tenth of a second). The pixels stay as they are; the surfaces are kept alive until done.
    void PrefaultInBackground(std::vector<std::shared_ptr<Surface>> surfaces);

    // Exchanges the pixels of the primary surface and the back buffer; false
    // without a back buffer.
    bool Flip();

    // Shows `source` (clipped to the surface) scaled into `dest` (client pixels of
    // the window), black elsewhere. False, with LastError set, when the window is
    // closed or the renderer fails. `changed`, when given, is the part of the
    // surface (in its own pixels) that may differ from what the last Present of
    // the same surface, source and dest showed: the rest is not copied again
    // (a present that cannot rely on the last one copies everything).
    // `changedCount` rectangles from `changed` together make that part.
    bool Present(Window& window, const Surface& surface, const Rect& source, const Rect& dest,
                 const Rect* changed = nullptr, std::size_t changedCount = 1);
    // Shows the whole primary surface scaled into `dest`; `changed` as Present's.
    bool PresentPrimary(Window& window, const Rect& dest, const Rect* changed = nullptr,
                        std::size_t changedCount = 1);

    // Linear filtering when scaling; nearest sampling (the default) otherwise.
    void SetLinearFilter(bool linear) { mLinearFilter = linear; }
    bool GetLinearFilter() const { return mLinearFilter; }

    // With keeping on, every Present reads the shown pixels back from the
    // renderer before it shows them (for tests and screenshots; costs time).
    void SetKeepPresentedFrame(bool keep) { mKeepPresented = keep; }
    const PresentedFrame& LastPresentedFrame() const { return mPresented; }

    // Whether presents straight into the window's pixels may send them through shared memory
    // of the display's own (on by default; off keeps the toolkit's update, for comparisons).
    void SetUseSharedMemory(bool use) { mUseSharedMemory = use; }
    // Whether the last present into the window's pixels went through that shared memory.
    bool LastPresentShared() const { return mLastPresentShared; }
    // Whether the last present copied the whole picture (it could not rely on what the present
    // before it showed) rather than only the parts named as changed.
    bool LastPresentWhole() const { return mLastPresentWhole; }

    // Shows the window's last picture again (the window system lost it under another window)
    // without presenting anew: from the shared image where the last present went, else from the
    // window's own pixels. False when neither holds that picture any more (the window or its
    // size changed, or the window's pixels were passed by): the caller presents.
    bool ShowAgain(Window& window);

    std::uint64_t PresentCount() const { return mPresentCount; }
    // Pixels copied towards the window by the presents so far (for tests and benchmarks).
    std::uint64_t PresentedPixelCount() const { return mPresentedPixels; }
    const std::string& LastError() const { return mError; }

private:
    void JoinPrefault();

    struct TextureSlot;
    struct LastShown
    {
        const Surface* surface = nullptr;
        const void* target = nullptr;   // the window's pixels, the shared image or the texture shown into
        std::uint64_t targetSerial = 0; // which pixels or image of that target
        Rect source;
        Rect dest;
        int targetWidth = 0;
        int targetHeight = 0;
        bool operator==(const LastShown&) const = default;
    };
    struct WindowTarget
    {
        std::uint8_t* pixels = nullptr;
        int pitch = 0;
    };
    enum class DirectResult
    {
        NotPossible,
        Shown,
        Failed
    };

    bool Fail(const std::string& what);
    DirectResult PresentToWindowPixels(Window& window, const Surface& surface, const Rect& area,
                                       const Rect& dest, const Rect* changed, std::size_t changedCount);
    bool ReadBack(const void* pixels, int width, int height, int pitch);
    void PartsToCopy(const Rect& whole, const Rect* changed, std::size_t changedCount, bool onlyChanged);
    void ReleaseTexture();
    void ConvertRegion(const Surface& surface, const Rect& area);

    PixelLayout mLayout = PixelLayout::Xrgb8888;
    PixelFormat mFormat;
    std::shared_ptr<Surface> mPrimary;
    std::shared_ptr<Surface> mBackBuffer;
    std::unique_ptr<TextureSlot> mTexture;
    std::vector<std::uint32_t> mUpload;     // XRGB8888 staging rows for the texture
    std::vector<Rect> mParts;               // the parts the present under way copies
    std::vector<Rect> mSentParts;           // the parts of the window it sends
    SharedMemoryPresent mSharedPresent;
    bool mUseSharedMemory = true;
    bool mLastPresentShared = false;
    bool mLastPresentWhole = true;
    // The last present went into the shared image, not into the window's own pixels.
    bool mWindowPixelsStale = false;
    std::vector<std::uint32_t> mWidenTable; // 16-bit value -> XRGB8888 in mWidenFormat
    PixelFormat mWidenFormat;
    PresentedFrame mPresented;
    bool mLinearFilter = false;
    bool mKeepPresented = false;
    std::uint64_t mPresentCount = 0;
    std::uint64_t mPresentedPixels = 0;
    LastShown mLastShown;
    std::string mError;
    std::thread mPrefault;
};

} // namespace Platform
