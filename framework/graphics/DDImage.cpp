/*
 * Keeps one image's pixels in ARGB memory, on a display surface in the screen format, or in both,
 * and converts between the two. EnsureSurface packs memory pixels onto a new surface and chooses a
 * colour key for transparent ones, while GetBits reads a surface back when no ARGB copy exists.
 * Both work between LockPixels and UnlockPixels, which share one lock description and nest by a
 * depth count. The purge, free and change routines decide which copy may go, so they must read
 * pixels back before dropping a surface that holds the only copy. An attached surface is exempt
 * from purging and freeing.
 */
#include "framework/graphics/DDImage.h"

#include "framework/graphics/ImageDisplay.h"

#include <algorithm>
#include <vector>

namespace Plox
{
namespace
{

// An ARGB pixel in the surface format: the top bits of each 8-bit channel, no
// rounding, alpha dropped.
std::uint32_t PackArgb(std::uint32_t c, const Platform::PixelFormat& f)
{
    // The right shift drops a channel's low bits, and the mask removes the higher channels that
    // are shifted along with it. In 5-6-5, 0xFFFF8040 gives red 31, green 32 and blue 8, packed as
    // 0xFC08. Channels must not be wider than 8 bits, or the blue shift count goes negative.
    return (((c >> (8 - f.blueBits)) << f.blueShift) & f.blueMask) |
           (((c >> (16 - f.greenBits)) << f.greenShift) & f.greenMask) |
           (((c >> (24 - f.redBits)) << f.redShift) & f.redMask);
}

// A surface value as an opaque ARGB pixel; the low bits of narrow channels
// stay 0 (a 5-bit 31 reads back as 248).
std::uint32_t UnpackToArgb(std::uint32_t p, const Platform::PixelFormat& f)
{
    // Bits of higher channels land at bit 8 or above after the left shift, so 0xFF is enough to
    // remove them. The 5-6-5 value 0xFC08 comes back as 0xFFF88040.
    const std::uint32_t red = ((p >> f.redShift) << (8 - f.redBits)) & 0xFF;
    const std::uint32_t green = ((p >> f.greenShift) << (8 - f.greenBits)) & 0xFF;
    const std::uint32_t blue = ((p >> f.blueShift) << (8 - f.blueBits)) & 0xFF;
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

// One bit per colour value, for finding a colour key no visible pixel uses.
class ValueBitmap
{
public:
    // Rounds up to whole 64-bit words: 0x10000 values take 8 KB, 0x1000000 take 2 MB. Set and Test
    // check no range, so v must stay below the count given here.
    explicit ValueBitmap(std::uint32_t values) : mWords((values + 63) / 64, 0) {}
    void Set(std::uint32_t v) { mWords[v / 64] |= std::uint64_t(1) << (v % 64); }
    bool Test(std::uint32_t v) const { return (mWords[v / 64] >> (v % 64)) & 1; }

private:
    std::vector<std::uint64_t> mWords;
};

} // namespace

DDImage::DDImage() : DDImage(ImageDisplay::GetDefault()) {}

// A null display is accepted: the image then has no host, is not registered and cannot make a
// surface.
DDImage::DDImage(ImageDisplay* display)
    : MemoryImage(display != nullptr ? display->GetImageHost() : nullptr), mpDisplay(display)
{
    Init();
}

void DDImage::Init()
{
    mpImageSurface.reset();
    mbSurfaceAttached = false;
    mbLockBarred = false;
    mbSurfaceInVideoMemory = false;
    mbSurfaceWanted = false;
    miLockDepth = 0;
    if (mpDisplay != nullptr)
    {
        // The display is handed this raw pointer, so the destructor has to take it back.
        // ForgetDisplay clears mpDisplay when the display goes first, which makes the destructor
        // skip that call.
        mpDisplay->AddImage(this);
    }
}

DDImage::~DDImage()
{
    // One Unlock is enough at any depth, because only the outermost LockPixels locked the surface.
    if (miLockDepth > 0 && mLockedSurface)
    {
        mLockedSurface->Unlock();
    }
    mLockedSurface.reset();
    mpImageSurface.reset();
    if (mpDisplay != nullptr)
    {
        mpDisplay->RemoveImage(this);
    }
}

bool DDImage::IsD3DTarget() const
{
    return mpDisplay != nullptr && mpDisplay->mb3DActive && mpImageSurface != nullptr &&
           mpImageSurface == mpDisplay->mpRenderSurface;
}

// May return a null pointer when no surface can be made. The reference is to the member itself, so
// it changes when the surface is dropped; copy it to keep the surface alive.
const SurfacePtr& DDImage::GetSurface()
{
    if (!mpImageSurface)
    {
        EnsureSurface();
    }
    return mpImageSurface;
}

bool DDImage::EnsureSurface()
{
    if (mpImageSurface)
    {
        return true;
    }
    // Must run before the test below, which relies on up-to-date flags.
    AnalysePixels();
    if (mHasAlpha)
    {
        // Partial alpha is drawn in software from the memory pixels only.
        return false;
    }
    // Set before anything can fail, so Rebuild and DropPixelData try again later even if no
    // surface can be made now.
    mbSurfaceWanted = true;
    if (mpDisplay == nullptr || mWidth <= 0 || mHeight <= 0)
    {
        return false;
    }
    // The ARGB pixels to put on the surface (palette expanded, or made from
    // the native pixels); asked before the surface exists so they come from
    // memory.
    const std::uint32_t* bits = MemoryImage::GetBits();

    Platform::AutoCrit lock(mpDisplay->mDisplayLock);
    SurfacePtr surface;
    if (mpDisplay->CreateSurface(mWidth, mHeight, surface) != ImageDisplay::kCreateOk)
    {
        return false;
    }
    // Assigned before locking because LockPixels calls GetSurface, which would otherwise find no
    // surface and enter this method again.
    mpImageSurface = surface;
    if (!LockPixels())
    {
        mpImageSurface.reset();
        return false;
    }
    const Platform::LockedPixels& locked = mLockDescription;
    const Platform::PixelFormat& format = locked.format;
    const bool wide = format.bitCount == 32;
    if (format.bitCount != 16 && !wide)
    {
        UnlockPixels();
        mpImageSurface.reset();
        return false;
    }
    const std::size_t count = PixelCount();
    auto visibleValue = [&](std::uint32_t c) { return wide ? (c & 0xFFFFFFu) : PackArgb(c, format); };

    // The key starts as the packed colour of the first pixel that is not opaque. Packing can make
    // it clash: in 5-6-5 a clear 0x00000000 gives key 0, and so does an opaque 0xFF070307. The
    // search below then takes 1, provided no visible pixel packs to 1.
    std::uint32_t key = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        if ((bits[i] >> 24) < 255)
        {
            key = wide ? (bits[i] & format.ColorMask()) : PackArgb(bits[i], format);
            break;
        }
    }
    if (mHasTrans)
    {
        bool clash = false;
        for (std::size_t i = 0; i < count && !clash; ++i)
        {
            clash = (bits[i] >> 24) == 255 && visibleValue(bits[i]) == key;
        }
        if (clash)
        {
            // The key would hide an opaque pixel: take the lowest value no
            // visible pixel uses (only values inside the colour masks, so the
            // key compares as itself).
            const std::uint32_t values = wide ? 0x1000000u : 0x10000u;
            ValueBitmap used(values);
            for (std::size_t i = 0; i < count; ++i)
            {
                if ((bits[i] >> 24) != 0)
                {
                    used.Set(visibleValue(bits[i]));
                }
            }
            const std::uint32_t colorMask = format.ColorMask();
            for (std::uint32_t v = 0; v < values; ++v)
            {
                if ((v & ~colorMask) == 0 && !used.Test(v))
                {
                    key = v;
                    break;
                }
            }
        }
    }
    for (int y = 0; y < mHeight; ++y)
    {
        const std::uint32_t* in = bits + std::size_t(y) * std::size_t(mWidth);
        // The pitch is in bytes and can exceed the width times the pixel size, so each row start
        // is computed from it.
        std::uint8_t* row = locked.pixels + std::size_t(y) * std::size_t(locked.pitch);
        for (int x = 0; x < mWidth; ++x)
        {
            const std::uint32_t c = in[x];
            const std::uint32_t value = mHasTrans && (c >> 24) < 255 ? key : PackArgb(c, format);
            if (wide)
            {
                reinterpret_cast<std::uint32_t*>(row)[x] = value;
            }
            else
            {
                reinterpret_cast<std::uint16_t*>(row)[x] = std::uint16_t(value);
            }
        }
    }
    if (mHasTrans)
    {
        mpImageSurface->SetSourceColorKey(key);
    }
    UnlockPixels();
    return true;
}

// Returns the ARGB copy if there is one, lets the memory image make it if there is no surface, and
// otherwise reads the surface back as opaque pixels. Callers must expect null when locking is
// barred or fails, as it does on a 3-D target.
std::uint32_t* DDImage::GetBits()
{
    // Writable bits: a palette form offered with them may no longer hold.
    DropPaletteForm();
    if (mBits)
    {
        return mBits.get();
    }
    if (!mpImageSurface)
    {
        return MemoryImage::GetBits();
    }
    if (mbLockBarred || !LockPixels())
    {
        return nullptr;
    }
    const Platform::LockedPixels& locked = mLockDescription;
    const Platform::PixelFormat& format = locked.format;
    auto bits = AllocateBits(PixelCount());
    const int width = std::min(mWidth, locked.width);
    const int height = std::min(mHeight, locked.height);
    for (int y = 0; y < height; ++y)
    {
        const std::uint8_t* row = locked.pixels + std::size_t(y) * std::size_t(locked.pitch);
        std::uint32_t* out = bits.get() + std::size_t(y) * std::size_t(mWidth);
        for (int x = 0; x < width; ++x)
        {
            const std::uint32_t p = format.bitCount == 32 ? reinterpret_cast<const std::uint32_t*>(row)[x]
                                                          : reinterpret_cast<const std::uint16_t*>(row)[x];
            out[x] = UnpackToArgb(p, format);
        }
    }
    UnlockPixels();
    mBits = std::move(bits);
    mCountsValid = false;
    return mBits.get();
}

void DDImage::WriteBitsToSurface()
{
    // The surface is tested before LockPixels, which would otherwise create one.
    if (!mBits || !mpImageSurface || !LockPixels())
    {
        return;
    }
    const Platform::LockedPixels& locked = mLockDescription;
    const int width = std::min(mWidth, locked.width);
    const int height = std::min(mHeight, locked.height);
    for (int y = 0; y < height; ++y)
    {
        const std::uint32_t* in = mBits.get() + std::size_t(y) * std::size_t(mWidth);
        std::uint8_t* row = locked.pixels + std::size_t(y) * std::size_t(locked.pitch);
        for (int x = 0; x < width; ++x)
        {
            const std::uint32_t value = PackArgb(in[x], locked.format);
            if (locked.format.bitCount == 32)
            {
                reinterpret_cast<std::uint32_t*>(row)[x] = value;
            }
            else
            {
                reinterpret_cast<std::uint16_t*>(row)[x] = std::uint16_t(value);
            }
        }
    }
    UnlockPixels();
}

// Only the outermost call locks the surface; nested calls reuse mLockDescription. Two calls give
// depth 2 and one surface lock, which the second UnlockPixels releases.
bool DDImage::LockPixels()
{
    if (IsD3DTarget())
    {
        return false;
    }
    if (miLockDepth == 0)
    {
        mLockDescription = Platform::LockedPixels{};
        const SurfacePtr& surface = GetSurface();
        if (!surface)
        {
            return false;
        }
        mLockDescription = surface->Lock();
        // Held apart from mpImageSurface, so dropping or replacing that pointer during a lock
        // neither destroys the locked surface nor sends the unlock to another one.
        mLockedSurface = surface;
    }
    ++miLockDepth;
    return true;
}

bool DDImage::UnlockPixels()
{
    if (IsD3DTarget() || miLockDepth <= 0)
    {
        return false;
    }
    if (--miLockDepth == 0 && mLockedSurface)
    {
        mLockedSurface->Unlock();
        mLockedSurface.reset();
    }
    return true;
}

// Returns 0 for a surface and 1 for null; with null the earlier size stays.
int DDImage::AttachSurface(const SurfacePtr& surface)
{
    // The surface is the image from now on: memory pixels of an earlier size
    // or content must not be read in its place.
    DiscardMemoryPixels();
    mbSurfaceAttached = true;
    mpImageSurface = surface;
    if (surface)
    {
        mWidth = surface->Width();
        mHeight = surface->Height();
    }
    mbLockBarred = false;
    return surface ? 0 : 1;
}

void DDImage::SetUseVideoMemory(bool use)
{
    if (use == mbSurfaceInVideoMemory)
    {
        return;
    }
    mbSurfaceInVideoMemory = use;
    // Pixels are pulled into memory first, since the surface is dropped, not moved. The next
    // EnsureSurface makes a new one.
    GetBits();
    DeleteDDSurface();
}

void DDImage::DeleteDDSurface()
{
    if (!mpImageSurface)
    {
        return;
    }
    // Reads back only when no palette, ARGB or texture form is left to hold the image.
    if (!mColorTable && !mBits && !mTextureData)
    {
        GetBits();
    }
    mpImageSurface.reset();
    mbSurfaceAttached = false;
}

// Leaves the surface, the size and mTextureData alone. Call it only when the surface holds the
// current pixels.
void DDImage::DiscardMemoryPixels()
{
    mBits.reset();
    mCountsValid = false;
    mNativeAlphaData.reset();
    mRLAdditiveData.reset();
    mRLAlphaData.reset();
    mColorTable.reset();
    mColorIndices.reset();
}

void DDImage::DropPixelData()
{
    if (mbSurfaceAttached)
    {
        return;
    }
    mPurgeBits = true;
    // Runs while the pixels are still there to be examined.
    AnalysePixels();
    if (Display3DOn())
    {
        if (mpImageSurface)
        {
            // Called outright because DeleteDDSurface skips the read-back when a palette or
            // texture form exists.
            GetBits();
            DeleteDDSurface();
        }
        MemoryImage::DropPixelData();
    }
    else if (mbSurfaceWanted && EnsureSurface())
    {
        // The surface now holds the pixels, so the memory forms can go. Images with partial alpha
        // never get here, as EnsureSurface refuses them.
        mBits.reset();
        mCountsValid = false;
        mColorIndices.reset();
        mColorTable.reset();
    }
    else
    {
        MemoryImage::DropPixelData();
    }
}

void DDImage::FreeExtraBuffers()
{
    if (mbSurfaceAttached)
    {
        return;
    }
    MemoryImage::FreeExtraBuffers();
    // Comes after the base call so that DeleteDDSurface sees which memory forms remain and reads
    // the surface back if there are none.
    DeleteDDSurface();
}

void DDImage::FreeNativeData()
{
    if (mbSurfaceAttached)
    {
        return;
    }
    MemoryImage::FreeNativeData();
    DeleteDDSurface();
}

void DDImage::Rebuild()
{
    // Memory comes first, because EnsureSurface packs its pixels from there.
    MemoryImage::Rebuild();
    if (mbSurfaceWanted)
    {
        EnsureSurface();
    }
}

void DDImage::MarkPixelsChanged()
{
    MemoryImage::MarkPixelsChanged();
    if (mbSurfaceAttached)
    {
        // An attached surface cannot be made again from the memory pixels:
        // it takes the changed pixels instead.
        WriteBitsToSurface();
        return;
    }
    // Dropped without a read-back: the memory pixels are newer, and DeleteDDSurface could fetch
    // the old ones. The next GetSurface builds a fresh surface.
    mpImageSurface.reset();
}

void DDImage::AnalysePixels()
{
    // While a surface exists the earlier flags stand. Pixels read back from it are all opaque, so
    // examining them would lose the transparency.
    if (!mpImageSurface)
    {
        MemoryImage::AnalysePixels();
    }
}

void DDImage::Create(int width, int height)
{
    if (mbSurfaceAttached)
    {
        // Detached before MarkPixelsChanged below, which would otherwise treat the image as still
        // attached. The old pixels are not read back.
        mpImageSurface.reset();
        mbSurfaceAttached = false;
    }
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width != mWidth || height != mHeight)
    {
        mColorIndices.reset();
        mColorTable.reset();
    }
    mBits.reset();
    mCountsValid = false;
    mWidth = width;
    mHeight = height;
    MarkPixelsChanged();
}

bool DDImage::ConvertToPalette()
{
    if (!MemoryImage::ConvertToPalette())
    {
        return false;
    }
    // Dropped only after a successful conversion; with a colour table present, no read-back is
    // needed.
    DeleteDDSurface();
    return true;
}

// True for any image on a display in 3-D mode, whereas IsD3DTarget also requires the image to hold
// the render surface.
bool DDImage::Display3DOn() const
{
    return mpDisplay != nullptr && mpDisplay->mb3DActive;
}

} // namespace Plox
