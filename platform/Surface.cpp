/*
 * Holds pixels of 16 or 32 bits in padded rows and fills, copies, stretches and swaps them. Both
 * public copies go through BlitWithin, which validates the rectangles, narrows the area to be
 * written, and runs CopyRows for the pixel size in use. CopyRows samples by the unclipped
 * rectangles and writes by the clipped one, so clipping leaves out pixels but doesn't shift the
 * others. A surface copied onto itself is first saved to a snapshot, which then becomes the source
 * of a second BlitWithin call. The lock count is bookkeeping that drawing doesn't consult.
 */
#include "platform/Surface.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include <sys/mman.h>
#include <unistd.h>

namespace Platform
{

namespace
{

// In bytes. It is a multiple of both pixel sizes, 2 and 4, so a row always starts on a whole
// pixel.
constexpr int kRowAlignment = 16;

// Nearest source index for destination offset `i` of `destSize` pixels mapped
// onto `sourceSize` pixels: the source pixel under the destination pixel's centre.
int NearestIndex(int i, int destSize, int sourceSize)
{
    // The centre (i + 0.5) * sourceSize / destSize with both parts doubled to stay in integers.
    // For 2 source pixels on 4 destination pixels, offsets 0 to 3 give 2/8, 6/8, 10/8 and 14/8, so
    // indices 0, 0, 1, 1. The destination size must not be 0.
    const std::int64_t scaled = (2 * static_cast<std::int64_t>(i) + 1) * sourceSize;
    std::int64_t q = scaled / (2 * static_cast<std::int64_t>(destSize));
    // Integer division rounds towards zero. Offset -1 in the same 2 on 4 case gives -2/8, which
    // becomes 0 and would pass for a real source pixel; the correction makes it -1.
    if (scaled < 0 && q * 2 * destSize != scaled)
    {
        --q; // floor for negative offsets
    }
    return static_cast<int>(q);
}

// Pixels are read through memcpy because the memory is an array of bytes: a cast to a wider
// pointer would break the language's aliasing and alignment rules.
template <typename Pixel> Pixel Load(const std::uint8_t* p)
{
    Pixel v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The writing counterpart of Load, with memcpy for the same reason.
template <typename Pixel> void Store(std::uint8_t* p, Pixel v)
{
    std::memcpy(p, &v, sizeof v);
}

// An unscaled copy without a colour key: the columns of a row that lie inside the source are
// one run, copied whole (no source column is looked up per pixel).
template <typename Pixel>
void CopyUnscaledRows(Surface& dest, const Surface& source, const Rect& destRect, const Rect& sourceRect,
                      const Rect& clipped)
{
    // Adding dx or dy to a destination position gives its source position. With destRect.x 10 and
    // sourceRect.x -3, dx is -13, so columns 10 to 12 fall before the source and left becomes at
    // least 13. The sums are in 64 bits so that extreme coordinates don't overflow.
    const std::int64_t dx = std::int64_t{sourceRect.x} - destRect.x;
    const std::int64_t dy = std::int64_t{sourceRect.y} - destRect.y;
    const std::int64_t left = std::max<std::int64_t>(clipped.x, -dx);
    const std::int64_t right = std::min<std::int64_t>(clipped.Right(), source.Width() - dx);
    const std::int64_t top = std::max<std::int64_t>(clipped.y, -dy);
    const std::int64_t bottom = std::min<std::int64_t>(clipped.Bottom(), source.Height() - dy);
    // A negative run length would turn into a huge byte count in the casts below. An empty range
    // of rows needs no such test, as the loop then doesn't run.
    if (left >= right)
    {
        return;
    }
    const auto bytes = static_cast<std::size_t>(right - left) * sizeof(Pixel);
    const auto outAt = static_cast<std::size_t>(left) * sizeof(Pixel);
    const auto inAt = static_cast<std::size_t>(left + dx) * sizeof(Pixel);
    for (std::int64_t y = top; y < bottom; ++y)
    {
        std::memmove(dest.Row(static_cast<int>(y)) + outAt, source.Row(static_cast<int>(y + dy)) + inAt, bytes);
    }
}

// The general copy: the source column of each destination column is worked out once, then reused
// for every row. The caller must pass non-empty rectangles, and a clipped area that lies inside
// both destRect and the destination surface.
template <typename Pixel>
void CopyRows(Surface& dest, const Surface& source, const Rect& destRect, const Rect& sourceRect,
              const Rect& clipped, std::optional<std::uint32_t> key, std::uint32_t colorMask)
{
    // A key rules out the run copy, since each pixel must then be compared before it is written.
    if (destRect.width == sourceRect.width && destRect.height == sourceRect.height && !key)
    {
        CopyUnscaledRows<Pixel>(dest, source, destRect, sourceRect, clipped);
        return;
    }
    // The key and each pixel are masked alike, so bits outside colorMask can't spoil a match:
    // under mask 0x00FFFFFF, the pixel 0xFFFF00FF equals the key 0x00FF00FF.
    const Pixel keyBits = key ? static_cast<Pixel>(*key & colorMask) : Pixel{};
    const auto mask = static_cast<Pixel>(colorMask);

    // Source column of every clipped destination column; -1 when outside the source.
    std::vector<int> columns(static_cast<std::size_t>(clipped.width));
    int firstValid = -1;
    int lastValid = -1;
    for (int i = 0; i < clipped.width; ++i)
    {
        // The offset counts from destRect.x, not from the clipped edge. With 2 source columns on 4
        // and clipped.x two to the right of destRect.x, i = 0 asks for offset 2 and gets source
        // column 1, just as the unclipped copy would.
        const int sx =
            sourceRect.x + NearestIndex(clipped.x + i - destRect.x, destRect.width, sourceRect.width);
        const bool inside = sx >= 0 && sx < source.Width();
        columns[static_cast<std::size_t>(i)] = inside ? sx : -1;
        if (inside)
        {
            if (firstValid < 0)
            {
                firstValid = i;
            }
            lastValid = i;
        }
    }
    // No column reaches the source. Returning here also keeps -1 out of the unsigned conversions
    // below.
    if (firstValid < 0)
    {
        return;
    }

    // The source columns rise with the destination's, so those outside the source lie only
    // before firstValid and after lastValid.
    const std::size_t first = static_cast<std::size_t>(firstValid);
    const std::size_t last = static_cast<std::size_t>(lastValid);
    const std::size_t spanBytes = (last - first + 1) * sizeof(Pixel);
    const std::uint8_t* previousOut = nullptr;
    // Source rows below 0 are skipped before the comparison, so -1 never matches and previousOut
    // is not read before it is set.
    int previousSy = -1;
    for (int row = 0; row < clipped.height; ++row)
    {
        const int y = clipped.y + row;
        const int sy = sourceRect.y + NearestIndex(y - destRect.y, destRect.height, sourceRect.height);
        if (sy < 0 || sy >= source.Height())
        {
            continue;
        }
        std::uint8_t* out = dest.Row(y) + static_cast<std::size_t>(clipped.x) * sizeof(Pixel);
        const std::uint8_t* in = source.Row(sy);
        // Only without a key may a finished row be reused: a keyed copy leaves old destination
        // pixels in the row above, and these would be carried down with it.
        if (!key)
        {
            // A row scaled up takes the same source row as the one above it: copied from there
            // (the destination is another surface than the source).
            if (sy == previousSy)
            {
                std::memcpy(out + first * sizeof(Pixel), previousOut + first * sizeof(Pixel), spanBytes);
            }
            else
            {
                for (std::size_t i = first; i <= last; ++i)
                {
                    Store<Pixel>(out + i * sizeof(Pixel),
                                 Load<Pixel>(in + static_cast<std::size_t>(columns[i]) * sizeof(Pixel)));
                }
            }
            previousOut = out;
            previousSy = sy;
            continue;
        }
        for (int i = firstValid; i <= lastValid; ++i)
        {
            const int sx = columns[static_cast<std::size_t>(i)];
            if (sx < 0)
            {
                continue;
            }
            const auto v = Load<Pixel>(in + static_cast<std::size_t>(sx) * sizeof(Pixel));
            if (key && static_cast<Pixel>(v & mask) == keyBits)
            {
                continue;
            }
            Store<Pixel>(out + static_cast<std::size_t>(i) * sizeof(Pixel), v);
        }
    }
}

// Does no bounds check of its own: the area must already be clipped to the surface, as Fill does.
template <typename Pixel> void FillRows(Surface& dest, const Rect& area, Pixel value)
{
    for (int y = area.y; y < area.Bottom(); ++y)
    {
        std::uint8_t* out = dest.Row(y) + static_cast<std::size_t>(area.x) * sizeof(Pixel);
        for (int i = 0; i < area.width; ++i)
        {
            Store<Pixel>(out + static_cast<std::size_t>(i) * sizeof(Pixel), value);
        }
    }
}

// Copies move raw pixel values without converting them, so the masks must agree as well as the
// size.
bool SameFormat(const PixelFormat& a, const PixelFormat& b)
{
    return a.bitCount == b.bitCount && a.redMask == b.redMask && a.greenMask == b.greenMask &&
           a.blueMask == b.blueMask;
}

} // namespace

// Never returns null: a value outside the enumerators gets the last name.
const char* SurfaceResultName(SurfaceResult result)
{
    switch (result)
    {
    case SurfaceResult::Ok:
        return "SURFACE_OK";
    case SurfaceResult::InvalidRect:
        return "SURFACE_INVALID_RECT";
    case SurfaceResult::FormatMismatch:
        return "SURFACE_FORMAT_MISMATCH";
    case SurfaceResult::NotLocked:
        return "SURFACE_NOT_LOCKED";
    }
    return "SURFACE_UNKNOWN";
}

Surface::Surface(int width, int height, const PixelFormat& format)
    : mWidth(width), mHeight(height), mPitch(0), mFormat(format)
{
    if (width < 1 || height < 1)
    {
        throw std::invalid_argument("Surface: width and height must be at least 1");
    }
    if (format.bitCount != 16 && format.bitCount != 32)
    {
        throw std::invalid_argument("Surface: only 16 and 32 bits per pixel are supported");
    }
    const std::int64_t rowBytes = static_cast<std::int64_t>(width) * format.BytesPerPixel();
    // Rounds up to the next multiple of 16: a row of 10 bytes takes 16, one of 20 takes 32.
    const std::int64_t pitch = (rowBytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    // The pitch must fit the int it is stored in, and the whole surface may take at most 4 GiB.
    // The first test also keeps the product in the second from overflowing.
    if (pitch > 0x7FFFFFFF || pitch * height > (std::int64_t{1} << 32))
    {
        throw std::invalid_argument("Surface: too large");
    }
    mPitch = static_cast<int>(pitch);
    mMemory.reset(static_cast<std::uint8_t*>(
        std::calloc(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height), 1)));
    if (!mMemory)
    {
        throw std::bad_alloc();
    }
}

void Surface::PrefaultPages()
{
#ifdef MADV_POPULATE_WRITE
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0)
    {
        return;
    }
    const std::uintptr_t page = static_cast<std::uintptr_t>(pageSize);
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(mMemory.get());
    const std::uintptr_t end =
        start + static_cast<std::uintptr_t>(mPitch) * static_cast<std::uintptr_t>(mHeight);
    // Only whole pages of the pixels: the pages at either end may hold the allocator's own data.
    const std::uintptr_t first = (start + page - 1) / page * page;
    // With pages of 4096 bytes, pixels from 5000 to 20000 give the range 8192 to 16384.
    const std::uintptr_t last = end / page * page;
    // Pixels that cover no whole page can put last at or below first, and the unsigned difference
    // would then wrap.
    if (last > first)
    {
        // A system without this request refuses it; the pages then come with the first writes.
        madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
    }
#endif
}

LockedPixels Surface::Lock()
{
    ++mLockCount;
    return LockedPixels{mMemory.get(), mPitch, mWidth, mHeight, mFormat};
}

SurfaceResult Surface::Unlock()
{
    if (mLockCount == 0)
    {
        return SurfaceResult::NotLocked;
    }
    --mLockCount;
    return SurfaceResult::Ok;
}

std::uint32_t Surface::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
    {
        return 0;
    }
    const std::uint8_t* p = Row(y) + static_cast<std::size_t>(x) * mFormat.BytesPerPixel();
    return mFormat.bitCount == 16 ? Load<std::uint16_t>(p) : Load<std::uint32_t>(p);
}

void Surface::SetPixel(int x, int y, std::uint32_t value)
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
    {
        return;
    }
    std::uint8_t* p = Row(y) + static_cast<std::size_t>(x) * mFormat.BytesPerPixel();
    // On 16-bit surfaces the upper half of the value is dropped.
    if (mFormat.bitCount == 16)
    {
        Store<std::uint16_t>(p, static_cast<std::uint16_t>(value));
    }
    else
    {
        Store<std::uint32_t>(p, value);
    }
}

SurfaceResult Surface::Fill(const Rect& rect, std::uint32_t value)
{
    // Negative sizes are an error, while an empty rectangle or one wholly outside the surface
    // succeeds and writes nothing.
    if (rect.width < 0 || rect.height < 0)
    {
        return SurfaceResult::InvalidRect;
    }
    const Rect area = rect.Intersect(Bounds());
    if (area.IsEmpty())
    {
        return SurfaceResult::Ok;
    }
    if (mFormat.bitCount == 16)
    {
        FillRows<std::uint16_t>(*this, area, static_cast<std::uint16_t>(value));
    }
    else
    {
        FillRows<std::uint32_t>(*this, area, value);
    }
    return SurfaceResult::Ok;
}

SurfaceResult Surface::Blit(const Rect& destRect, const Surface& source, const Rect& sourceRect,
                            bool useSourceKey)
{
    // The surface's own bounds as the clip add no limit beyond the one BlitWithin applies itself.
    return BlitWithin(destRect, source, sourceRect, useSourceKey, Bounds());
}

SurfaceResult Surface::BlitClipped(const Rect& destRect, const Surface& source, const Rect& sourceRect,
                                   const Rect& clip)
{
    // The source's colour key is not applied here, even when one is set.
    return BlitWithin(destRect, source, sourceRect, false, clip);
}

SurfaceResult Surface::BlitWithin(const Rect& destRect, const Surface& source, const Rect& sourceRect,
                                  bool useSourceKey, const Rect& clip)
{
    if (destRect.width < 0 || destRect.height < 0 || sourceRect.width < 0 || sourceRect.height < 0)
    {
        return SurfaceResult::InvalidRect;
    }
    if (!SameFormat(mFormat, source.mFormat))
    {
        return SurfaceResult::FormatMismatch;
    }
    // Tested before the source, so an empty source is an error only when there are pixels to fill;
    // BlitAt with an empty rectangle thus succeeds. It also keeps a zero size out of the division
    // in NearestIndex.
    if (destRect.IsEmpty())
    {
        return SurfaceResult::Ok;
    }
    if (sourceRect.IsEmpty())
    {
        return SurfaceResult::InvalidRect;
    }
    const Rect clipped = destRect.Intersect(Bounds()).Intersect(clip);
    if (clipped.IsEmpty())
    {
        return SurfaceResult::Ok;
    }

    // The key belongs to the source, not to this surface. Asking for it when none is set gives a
    // plain copy.
    const std::optional<std::uint32_t> key = useSourceKey ? source.mColorKey : std::nullopt;
    if (&source == this)
    {
        // Read from a snapshot of the source area so overlapping copies see the
        // pixels as they were before the copy.
        const Rect area = sourceRect.Intersect(Bounds());
        // Nothing could be sampled, and the Surface constructor would throw for a size below 1.
        if (area.IsEmpty())
        {
            return SurfaceResult::Ok;
        }
        Surface snapshot(area.width, area.height, mFormat);
        // The nested call takes the key from its source, which is now the snapshot.
        snapshot.mColorKey = mColorKey;
        for (int y = 0; y < area.height; ++y)
        {
            std::memcpy(snapshot.Row(y),
                        Row(area.y + y) + static_cast<std::size_t>(area.x) * mFormat.BytesPerPixel(),
                        static_cast<std::size_t>(area.width) * mFormat.BytesPerPixel());
        }
        // The snapshot sits at `area` inside the source; sampling outside it
        // means sampling outside this surface, which clips.
        const Rect shifted{sourceRect.x - area.x, sourceRect.y - area.y, sourceRect.width, sourceRect.height};
        // On a surface 100 wide, a source rectangle at x 95 of width 10 gives a snapshot 5 wide
        // and a shifted x of 0: columns 5 to 9 miss the snapshot just as 95 + 5 to 95 + 9 miss the
        // surface. The snapshot is another object, so this recurses only once.
        return BlitWithin(destRect, snapshot, shifted, useSourceKey, clip);
    }

    if (mFormat.bitCount == 16)
    {
        CopyRows<std::uint16_t>(*this, source, destRect, sourceRect, clipped, key, mFormat.ColorMask());
    }
    else
    {
        CopyRows<std::uint32_t>(*this, source, destRect, sourceRect, clipped, key, mFormat.ColorMask());
    }
    return SurfaceResult::Ok;
}

bool Surface::SwapContents(Surface& other)
{
    if (mWidth != other.mWidth || mHeight != other.mHeight || !SameFormat(mFormat, other.mFormat))
    {
        return false;
    }
    // Only the pointers change hands, so the cost doesn't grow with the size. Equal width and
    // format mean equal pitch, which therefore stays. Pixel pointers taken from Lock or Row before
    // the swap now lead to the other surface's pixels, and the lock counts are not exchanged.
    mMemory.swap(other.mMemory);
    return true;
}

} // namespace Platform
