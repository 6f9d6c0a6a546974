#pragma once

#include "platform/Geometry.h"
#include "platform/PixelFormat.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace Platform
{

// Outcome of a surface operation.
enum class SurfaceResult
{
    Ok,
    InvalidRect,    // a rectangle with a negative width or height, or an empty stretch source
    FormatMismatch, // copies need both surfaces in the same pixel format
    NotLocked,      // Unlock without a matching Lock
};

// Name of a result for error texts, such as "SURFACE_INVALID_RECT".
const char* SurfaceResultName(SurfaceResult result);

// What a lock hands out: the first pixel, the bytes per row and the format.
struct LockedPixels
{
    std::uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    PixelFormat format;
};

// A drawing surface in plain memory: width x height pixels of 16 or 32 bits in
// the given format, rows `Pitch()` bytes apart (rows are padded to 16 bytes, so
// code must step by the pitch, not by width x bytes per pixel). New surfaces are
// black. A surface is never lost: its memory stays valid until it is destroyed.
//
// Surfaces take no lock of their own; the display that owns them serialises
// access from its threads.
class Surface
{
public:
    // Throws std::invalid_argument for a size below 1 or a format that is not
    // 16 or 32 bits per pixel.
    Surface(int width, int height, const PixelFormat& format);

    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    int Pitch() const { return mPitch; }
    const PixelFormat& Format() const { return mFormat; }
    Rect Bounds() const { return Rect{0, 0, mWidth, mHeight}; }

    // Gives the pixel memory. Locks nest: every Lock needs one Unlock.
    LockedPixels Lock();
    SurfaceResult Unlock();
    int LockCount() const { return mLockCount; }

    // Reads or writes one pixel value (the low 16 bits on 16-bit surfaces);
    // positions outside the surface read 0 and write nothing.
    std::uint32_t GetPixel(int x, int y) const;
    void SetPixel(int x, int y, std::uint32_t value);

    // The source colour key: pixels of this surface whose colour bits equal the
    // key's are skipped by copies that ask for the key.
    void SetSourceColorKey(std::uint32_t key) { mColorKey = key; }
    void ClearSourceColorKey() { mColorKey.reset(); }
    std::optional<std::uint32_t> SourceColorKey() const { return mColorKey; }

    // Fills `rect` (clipped to the surface) with the pixel value.
    SurfaceResult Fill(const Rect& rect, std::uint32_t value);
    SurfaceResult Fill(std::uint32_t value) { return Fill(Bounds(), value); }

    // Copies `sourceRect` of `source` into `destRect` of this surface. Rectangles
    // of different sizes stretch with nearest sampling (each destination pixel
    // takes the source pixel under its centre). A destination pixel is written
    // only when it lies inside this surface and its source pixel inside the
    // source surface, so both surfaces clip. With `useSourceKey` and a key set
    // on the source, pixels equal to the key are skipped. The source may be this
    // surface; overlapping areas copy as if through a temporary.
    SurfaceResult Blit(const Rect& destRect, const Surface& source, const Rect& sourceRect,
                       bool useSourceKey = false);

    // The same copy written only inside `clip` (pixels of this surface): every pixel written is
    // the one the whole Blit would write there, scaled or not, so a changed part of a scaled
    // frame is brought up to date by copying just around it.
    SurfaceResult BlitClipped(const Rect& destRect, const Surface& source, const Rect& sourceRect,
                              const Rect& clip);

    // Copies `sourceRect` of `source` to (x, y) of this surface, unscaled.
    SurfaceResult BlitAt(int x, int y, const Surface& source, const Rect& sourceRect,
                         bool useSourceKey = false)
    {
        return Blit(Rect{x, y, sourceRect.width, sourceRect.height}, source, sourceRect, useSourceKey);
    }

    // Exchanges the pixels of two surfaces of the same size and format, as a
    // flip does (colour keys stay with their surfaces); false when they differ.
    bool SwapContents(Surface& other);

    // Has the system put memory under all the pixels now, as their first writes would, without
    // changing them; safe while another thread reads or writes them. Does nothing where the
    // system cannot.
    void PrefaultPages();

    // Direct access for platform code: the start of row y.
    const std::uint8_t* Row(int y) const { return mMemory.get() + static_cast<std::size_t>(y) * mPitch; }
    std::uint8_t* Row(int y) { return mMemory.get() + static_cast<std::size_t>(y) * mPitch; }

private:
    struct FreeMemory
    {
        void operator()(std::uint8_t* memory) const { std::free(memory); }
    };

    SurfaceResult BlitWithin(const Rect& destRect, const Surface& source, const Rect& sourceRect,
                             bool useSourceKey, const Rect& clip);

    int mWidth;
    int mHeight;
    int mPitch;
    PixelFormat mFormat;
    // Zeroed by the allocator: a large surface comes as pages the system zeroes on their first
    // touch, so the pixels a frame overwrites before it is shown are not written twice (and a
    // surface's part that is never drawn costs no memory).
    std::unique_ptr<std::uint8_t, FreeMemory> mMemory;
    std::optional<std::uint32_t> mColorKey;
    int mLockCount = 0;
};

} // namespace Platform
