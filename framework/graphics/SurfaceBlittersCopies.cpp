/*
 * Draws a rectangle of a MemoryImage onto a surface, normally or additively, optionally tinted by
 * a colour and mirrored left to right. The drawing functions go through WithCopyArea, which marks
 * the image as drawn, clips the rectangle to both pictures and calls the copy for the surface's
 * pixel type. A normal copy needs a path first: SelectCopyNormalPath analyses the image and picks
 * one, and CopyNormal follows it without checking. Native and additive blends walk the image's run
 * tables, so transparent or black stretches are skipped whole. The native blend and the plain copy
 * hand rows or runs to the row forms where these exist, else they loop over pixels.
 */
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/NativePixels.h"
#include "framework/graphics/SurfaceBlitters.h"
#include "framework/graphics/SurfaceBlittersPixelOps.h"

namespace Plox::SurfaceBlitters
{

namespace
{

// The pixels of a copy: rows j0 to j1 - 1 and columns i0 to i1 - 1 of the
// source rectangle, all inside the source image and (after mirroring) the
// surface.
struct CopyArea
{
    // The rectangle's corner in the source; x and y are the same corner on the surface. Each may
    // be negative, because clipping moves only the index ranges.
    long long sx = 0;
    long long sy = 0;
    long long x = 0;
    long long y = 0;
    // The unclipped width. DestColumn mirrors around it, so cutting it down to the visible part
    // would shift a mirrored picture.
    long long w = 0;
    long long i0 = 0;
    long long i1 = 0;
    long long j0 = 0;
    long long j1 = 0;
    bool mirrored = false;

    // With x = 10 and w = 4, source columns 0 and 3 go to surface columns 13 and 10 when mirrored,
    // and to 10 and 13 otherwise.
    long long DestColumn(long long i) const { return mirrored ? x + w - 1 - i : x + i; }
    // A range that was clipped away has its start at or past its end, so i1 - i0 and j1 - j0 count
    // as sizes only after this test.
    bool IsEmpty() const { return i0 >= i1 || j0 >= j1; }
};

// Clips by moving the index limits and leaves both corners alone. One pair i, j names the same
// pixel in both pictures, so each limit is the stricter of the source's and the surface's. With y
// = -3, j0 becomes 3 and source row sy + 3 lands on surface row 0. The 64-bit sums keep extreme
// int positions from overflowing.
CopyArea MakeCopyArea(const SurfacePixels& surface, const MemoryImage& source, int x, int y,
                      const TRect<float>& sourceRect, bool mirrored)
{
    CopyArea area;
    area.sx = TruncToInt(sourceRect.mX);
    area.sy = TruncToInt(sourceRect.mY);
    area.w = TruncToInt(sourceRect.mWidth);
    const long long h = TruncToInt(sourceRect.mHeight);
    area.x = x;
    area.y = y;
    area.mirrored = mirrored;
    area.j0 = std::max({0LL, -area.sy, -area.y});
    area.j1 = std::min({h, source.GetHeight() - area.sy, surface.height - area.y});
    area.i0 = std::max(0LL, -area.sx);
    area.i1 = std::min(area.w, source.GetWidth() - area.sx);
    // Mirroring swaps the end of the range that each surface edge cuts. With x = -3 and w = 10,
    // columns 7 to 9 would land left of the surface, so i1 becomes 7 and column 6 lands on 0.
    // Unmirrored, i0 becomes 3 instead.
    if (mirrored)
    {
        area.i0 = std::max(area.i0, area.x + area.w - surface.width);
        area.i1 = std::min(area.i1, area.x + area.w);
    }
    else
    {
        area.i0 = std::max(area.i0, -area.x);
        area.i1 = std::min(area.i1, surface.width - area.x);
    }
    return area;
}

// Native pixels of a source: its native bits, or the native palette through
// the colour indices.
struct NativeSource
{
    // One entry for each pixel when indices is null, else a colour table looked up by index.
    const std::uint32_t* native;
    const std::uint8_t* indices;

    std::uint32_t At(std::size_t index) const
    {
        return indices != nullptr ? native[indices[index]] : native[index];
    }

    // The row forms' view from index on.
    SurfaceRows::SourceRow From(std::size_t index) const
    {
        return BlitRows::SourceFrom(native, indices, index);
    }
};

// The row forms for a copy onto this surface in the non-mirrored order, with
// the 16-bit layout; null where the one-pixel forms draw.
template <typename Pixel>
const SurfaceRows::Forms* CopyRowForms(const SurfacePixels& surface, const CopyArea& area,
                                       SurfaceRows::Layout16& layout)
{
    // The row forms take a start and a count and run in source order, so a mirrored copy, whose
    // columns go backwards, has to be drawn pixel by pixel.
    if (area.mirrored)
    {
        return nullptr;
    }
    // Only the 16-bit query takes layout. On 32 bits it keeps the caller's starting value, which
    // the 32-bit forms are not given.
    return sizeof(Pixel) == 4 ? RowForms32(surface) : RowForms16(surface, layout);
}

NativeSource NativeOf(MemoryImage& source, const NativeDisplay& display)
{
    // For a palette image this pointer is used as the colour table, which is why the indices
    // travel with it. A null index pointer is how At tells the two cases apart.
    const std::uint32_t* native = source.GetNativeBits(display);
    return {native, source.HasPalette() ? source.GetPaletteIndices() : nullptr};
}

// Walks the area run by run: a run is read at the current pixel, limited to
// the pixels left in the drawn row, and handed whole to run(i, count, first
// native pixel of the run, destination row, source row start).
template <typename RunFn>
void ForEachRun(const SurfacePixels& surface, const MemoryImage& source, const CopyArea& area,
                const std::uint8_t* runs, RunFn&& run)
{
    const long long width = source.GetWidth();
    for (long long j = area.j0; j < area.j1; ++j)
    {
        // With a negative sx this can lie before the row's first pixel. It names a pixel of the
        // image only once i, from i0 on, is added.
        const std::size_t sourceRow = std::size_t((area.sy + j) * width + area.sx);
        std::uint8_t* row = RowOf(surface, int(area.y + j));
        for (long long i = area.i0; i < area.i1;)
        {
            // Clipping can enter the table at any column, so an entry has to count from its own
            // pixel on, not from the start of its run. An entry of 20 with 5 pixels left gives 5.
            // An entry of 0 counts as 1, for otherwise the loop would never advance.
            const long long count = std::clamp<long long>(runs[sourceRow + i], 1, area.i1 - i);
            run(i, count, row, sourceRow);
            i += count;
        }
    }
}

// The native blend of one pixel for a colour: white, grey tint or general
// tint, with the 16-bit spread fast forms where the green mask allows.
struct NativeBlender
{
    enum Kind
    {
        kWhite,
        kGrey,
        kGeneral
    };
    Kind kind;
    std::uint32_t alpha; // colour alpha a
    TintFactors tint;    // c x a / 255
    // 0 when the surface has no spread form; a 16-bit blend then works channel by channel.
    std::uint32_t spreadMask;
    std::uint32_t masks[3];

    NativeBlender(const SurfacePixels& surface, const Color& color)
        : alpha(std::uint32_t(color.mAlpha)),
          tint(ScaledTint(color.mRed, color.mGreen, color.mBlue, color.mAlpha)),
          spreadMask(SpreadMaskFor(surface)), masks{surface.redMask, surface.greenMask, surface.blueMask}
    {
        // White has to be caught first: its factors are equal too, but its form needs none and
        // returns opaque pixels unchanged. Grey on 16 bits works on spread pixels, so without a
        // spread mask it falls to the general form.
        if (color == Color::White)
        {
            kind = kWhite;
        }
        else if (tint.red == tint.green && tint.green == tint.blue &&
                 (surface.bitsPerPixel == 32 || spreadMask != 0))
        {
            kind = kGrey;
        }
        else
        {
            kind = kGeneral;
        }
    }

    // n is a native pixel with alpha A > 0.
    template <typename Pixel> std::uint32_t Blend(std::uint32_t d, std::uint32_t n) const
    {
        constexpr bool wide = sizeof(Pixel) == 4;
        // The alpha sits in the top byte on 16-bit surfaces as well, where the colour fields take
        // up the low half.
        const std::uint32_t A = n >> 24;
        if (kind == kWhite)
        {
            if (A == 255)
            {
                return n;
            }
            // n is already multiplied by its alpha, so it is added whole and only the destination
            // is scaled. A field of 0x40 with A = 128 over 0x80 keeps 0x80 x 128 / 256 = 0x40 and
            // gives 0x80.
            const std::uint32_t keep = 256 - A;
            if (wide)
            {
                // Red and blue share one multiplication because eight empty bits lie above each of
                // them, enough room for a factor of up to 256.
                return n + ((d & 0xFF00FFu) * keep >> 8 & 0xFF00FFu) + ((d & 0xFF00u) * keep >> 8 & 0xFF00u);
            }
            if (spreadMask != 0)
            {
                // All three channels go through one multiplication, with the weight cut to 32nds.
                // A = 128 gives keep 128 and weight 16, which is one half. From A = 249 on, keep
                // is at most 7, the weight becomes 0 and the destination drops out.
                return Fold((Spread(d, spreadMask) * (keep >> 3)) >> 5 & spreadMask) + n;
            }
            return n + ((d & masks[1]) * keep >> 8 & masks[1]) + ((d & masks[0]) * keep >> 8 & masks[0]) +
                   ((d & masks[2]) * keep >> 8 & masks[2]);
        }
        // Two full alphas would still leave keep = 256 - 255 = 1 and mix in 1/256 of the old
        // pixel, so this case drops the destination altogether.
        const bool scaleOnly = A == 255 && alpha == 255;
        // Both alphas count: a colour alpha of 128 with A = 128 covers 128 x 128 / 255 = 64, so
        // 192/256 of the destination stays.
        const std::uint32_t keep = 256 - alpha * A / 255;
        if (kind == kGrey)
        {
            // The three factors are equal for this kind, so red's stands for all and the channels
            // can again share a multiplication.
            const std::uint32_t k = tint.red;
            if (wide)
            {
                if (scaleOnly)
                {
                    return (k * (n & 0xFF00FFu) >> 8 & 0xFF00FFu) | ((n & 0xFF00u) * k >> 8 & 0xFF00u);
                }
                return (((d & 0xFF00FFu) * keep + (n & 0xFF00FFu) * k) >> 8 & 0xFF00FFu) |
                       (((d & 0xFF00u) * keep + (n & 0xFF00u) * k) >> 8 & 0xFF00u);
            }
            if (scaleOnly)
            {
                return Fold(Spread(n, spreadMask) * (k >> 3) >> 5 & spreadMask);
            }
            return Fold((Spread(n, spreadMask) * (k >> 3) + Spread(d, spreadMask) * (keep >> 3)) >> 5 &
                        spreadMask);
        }
        // Here each channel has its own factor, so each is scaled in place and masked back to its
        // field before the sum. That keeps one channel from carrying into the next.
        const std::uint32_t factors[3] = {tint.red, tint.green, tint.blue};
        std::uint32_t result = 0;
        for (int c = 0; c < 3; ++c)
        {
            const std::uint32_t m = masks[c];
            result += scaleOnly ? ((n & m) * factors[c] >> 8 & m)
                                : (((d & m) * keep + (n & m) * factors[c]) >> 8 & m);
        }
        return result;
    }
};

// Draws run by run, the first pixel of a run deciding how all of it is treated. The image has to
// be analysed beforehand, as SelectCopyNormalPath and CopyFlippedNormal do. White copies use the
// row forms when there are some; tinted or mirrored ones go through the pixel loop.
template <typename Pixel>
void NativeBlendCopy(const SurfacePixels& surface, MemoryImage& source, const CopyArea& area,
                     const Color& color)
{
    const NativeSource native = NativeOf(source, *surface.display);
    const std::uint8_t* runs = source.GetAlphaRuns();
    const NativeBlender blender(surface, color);
    SurfaceRows::Layout16 layout = SurfaceRows::Layout16::k565;
    const SurfaceRows::Forms* forms = CopyRowForms<Pixel>(surface, area, layout);
    if (forms != nullptr && blender.kind == NativeBlender::kWhite)
    {
        // Opaque runs copied, partial runs blended (an opaque pixel blends to
        // itself), transparent runs skipped.
        constexpr bool wide = sizeof(Pixel) == 4;
        ForEachRun(surface, source, area, runs,
                   [&](long long i, long long count, std::uint8_t* row, std::size_t sourceRow)
                   {
                       const std::uint32_t alpha = native.At(sourceRow + i) >> 24;
                       if (alpha == 0)
                       {
                           return;
                       }
                       std::uint8_t* at = row + std::size_t(area.x + i) * sizeof(Pixel);
                       const SurfaceRows::SourceRow from = native.From(sourceRow + std::size_t(i));
                       if (alpha == 255)
                       {
                           (wide ? forms->copy32 : forms->copy16)(at, from, int(count), false);
                       }
                       else if (wide)
                       {
                           forms->over32(at, from, int(count), false);
                       }
                       else
                       {
                           forms->over16(at, from, int(count), layout, false);
                       }
                   });
        return;
    }
    ForEachRun(surface, source, area, runs,
               [&](long long i, long long count, std::uint8_t* row, std::size_t sourceRow)
               {
                   const std::uint32_t first = native.At(sourceRow + i);
                   if ((first >> 24) == 0)
                   {
                       return; // transparent run
                   }
                   // White over an opaque pixel gives that pixel, so such a run is stored without
                   // reading the destination. Under a tint even an opaque run has to be scaled.
                   const bool copyRun = blender.kind == NativeBlender::kWhite && (first >> 24) == 255;
                   for (long long k = i; k < i + count; ++k)
                   {
                       const int column = int(area.DestColumn(k));
                       const std::uint32_t n = native.At(sourceRow + k);
                       Store<Pixel>(row, column,
                                    copyRun ? n : blender.Blend<Pixel>(Load<Pixel>(row, column), n));
                   }
               });
}

// The plain copy of an image whose native pixels were never made: each row converted a block at
// a time into a buffer that stays in the cache and stored from there, the same pixels as from
// the native copy, without making a native copy of the whole image.
// Native pixels of ARGB ones whose alpha is 0 or 255, as the full conversion makes them: a
// channel premultiplied by 255 (+ 1) stays itself, every channel of alpha 0 becomes 0; so only
// the reduction to the fields is left, which the compiler does many pixels at a time.
class OpaqueToNative
{
public:
    // Checks the fields once so that the shifts in Store16 and Convert stay in range: with 0 to 8
    // bits, 8 - bits is never negative, and field shifts stay below 32. Callers have to ask Usable
    // before either method, since neither checks again.
    explicit OpaqueToNative(const NativeDisplay& display)
        : mBits{display.miRedFieldBits, display.miGreenFieldBits, display.miBlueFieldBits},
          mShift{display.miRedFieldShift, display.miGreenFieldShift, display.miBlueFieldShift},
          mMask{display.miRedFieldMask, display.miGreenFieldMask, display.miBlueFieldMask}
    {
        for (int c = 0; c < 3; ++c)
        {
            mUsable = mUsable && mBits[c] >= 0 && mBits[c] <= 8 && mShift[c] >= 0 && mShift[c] < 32;
            mFields.bits[c] = mBits[c];
            mFields.shift[c] = mShift[c];
            mFields.mask[c] = mMask[c];
        }
        mForms = mUsable ? SurfaceRows::Active() : nullptr;
    }
    // False for fields this form does not reduce to (wider than 8 bits, or out of range).
    bool Usable() const { return mUsable; }

    // Opaque pixels straight into a 16-bit row (the native pixels' low half): the vector form
    // when there is one, else one pixel at a time.
    void Store16(const std::uint32_t* argb, int count, std::uint8_t* row) const
    {
        // The pixel loop below writes every pixel and never looks at alpha, so this method suits
        // only images without transparent pixels.
        if (mForms != nullptr)
        {
            mForms->store16(row, argb, count, mFields);
            return;
        }
        // These shifts bring the top bits of each ARGB channel down to bit 0. For 5-6-5 fields
        // they are 19, 10 and 3, so red 200 becomes 200 / 8 = 25 before the field shift moves it
        // into place.
        const int down[3] = {16 + 8 - mBits[0], 8 + 8 - mBits[1], 8 - mBits[2]};
        for (int i = 0; i < count; ++i)
        {
            const std::uint32_t p = argb[i];
            std::uint32_t n = 0;
            for (int c = 0; c < 3; ++c)
            {
                n |= ((p >> down[c] & (0xFFu >> (8 - mBits[c]))) << mShift[c]) & mMask[c];
            }
            const auto value = std::uint16_t(n);
            std::memcpy(row + std::size_t(i) * 2, &value, 2);
        }
    }

    void Convert(const std::uint32_t* argb, int count, std::uint32_t* out) const
    {
        const int down[3] = {16 + 8 - mBits[0], 8 + 8 - mBits[1], 8 - mBits[2]};
        for (int i = 0; i < count; ++i)
        {
            const std::uint32_t p = argb[i];
            // A mask instead of a branch. Alpha 0 clears the whole pixel, colour included, and any
            // other alpha leaves the fields unscaled, so partial alpha must not come through here.
            const std::uint32_t keep = (p >> 24) != 0 ? 0xFFFFFFFFu : 0u;
            std::uint32_t n = p & 0xFF000000u;
            for (int c = 0; c < 3; ++c)
            {
                n |= ((p >> down[c] & (0xFFu >> (8 - mBits[c]))) << mShift[c]) & mMask[c];
            }
            out[i] = n & keep;
        }
    }

private:
    int mBits[3];
    int mShift[3];
    std::uint32_t mMask[3];
    bool mUsable = true;
    SurfaceRows::NativeFields mFields{};
    const SurfaceRows::Forms* mForms = nullptr;
};

// Reads the image's ARGB pixels and never asks for native ones. Unkeyed rows that the direct
// converter can handle go straight to a 16-bit surface. Others pass through the block, and the row
// form is then told by keyed whether the image has transparent pixels.
void ConvertingCopy(const SurfacePixels& surface, MemoryImage& source, const CopyArea& area,
                    void (*copy)(std::uint8_t*, const SurfaceRows::SourceRow&, int, bool),
                    std::size_t pixelBytes)
{
    constexpr long long kBlock = 512;
    std::uint32_t block[kBlock];
    // An analysed picture on this path has no partial alpha; a forced mode may hide some.
    const OpaqueToNative opaque(*surface.display);
    // Partial alpha would need the multiplication that the direct form leaves out, so a forced
    // image goes through ConvertToNative, as does a surface whose fields are not usable.
    const bool direct = opaque.Usable() && !source.IsForced();
    const std::uint32_t* bits = source.GetBits();
    const bool keyed = source.HasTransparency();
    const long long width = source.GetWidth();
    for (long long j = area.j0; j < area.j1; ++j)
    {
        // The row's first pixel may lie left of the picture (area.sx < 0 with area.i0 > 0): only
        // offsets inside it become pointers.
        const long long sourceRow = (area.sy + j) * width + area.sx;
        std::uint8_t* row = RowOf(surface, int(area.y + j));
        if (direct && !keyed && pixelBytes == 2)
        {
            opaque.Store16(bits + (sourceRow + area.i0), int(area.i1 - area.i0),
                           row + std::size_t(area.x + area.i0) * 2);
            continue;
        }
        // A row of 1200 pixels goes as 512, 512 and 176. The block is refilled from its beginning
        // each time, hence the offset 0 given to the row form.
        for (long long i = area.i0; i < area.i1; i += kBlock)
        {
            const int count = int(std::min(kBlock, area.i1 - i));
            if (direct)
            {
                opaque.Convert(bits + (sourceRow + i), count, block);
            }
            else
            {
                ConvertToNative(*surface.display, bits + (sourceRow + i), count, block);
            }
            copy(row + std::size_t(area.x + i) * pixelBytes, BlitRows::SourceFrom(block, nullptr, 0), count,
                 keyed);
        }
    }
}

// Tries the ways in order: converting while copying, the whole rectangle at once, row by row, then
// pixel by pixel. Nothing is blended or tinted: a pixel is either stored as it is or, in a keyed
// image, left out.
template <typename Pixel>
void PlainCopy(const SurfacePixels& surface, MemoryImage& source, const CopyArea& area)
{
    SurfaceRows::Layout16 layout = SurfaceRows::Layout16::k565;
    const SurfaceRows::Forms* forms = CopyRowForms<Pixel>(surface, area, layout);
    // On 16 bits the native pixels are a reduction worth doing while copying; on 32 bits the
    // kept native copy is read as it is.
    if (sizeof(Pixel) == 2 && forms != nullptr && !source.HasNativeBits() && source.HasBits() &&
        !source.HasPalette())
    {
        ConvertingCopy(surface, source, area, forms->copy16, sizeof(Pixel));
        return;
    }
    // Has to come after the test above, because asking for the native bits is what makes them, and
    // the converting copy exists to avoid that.
    const NativeSource native = NativeOf(source, *surface.display);
    const bool keyed = source.HasTransparency();
    const long long width = source.GetWidth();
    // Copying the rectangle in one go works only if each source value is stored unchanged: a key
    // would need pixels left out and indices would need a look-up. The pitch is passed as an
    // unsigned size, so a negative one is left to the row loop.
    if (sizeof(Pixel) == 4 && forms != nullptr && !keyed && native.indices == nullptr && surface.pitch > 0)
    {
        // Native pixels stored as they are: the rows in one go.
        const std::size_t firstRow = std::size_t((area.sy + area.j0) * width + area.sx + area.i0);
        forms->copyRows32(RowOf(surface, int(area.y + area.j0)) +
                              std::size_t(area.x + area.i0) * sizeof(Pixel),
                          std::size_t(surface.pitch), native.native + firstRow, std::size_t(width),
                          int(area.i1 - area.i0), int(area.j1 - area.j0));
        return;
    }
    if (forms != nullptr)
    {
        const auto copy = sizeof(Pixel) == 4 ? forms->copy32 : forms->copy16;
        for (long long j = area.j0; j < area.j1; ++j)
        {
            const std::size_t sourceRow = std::size_t((area.sy + j) * width + area.sx);
            copy(RowOf(surface, int(area.y + j)) + std::size_t(area.x + area.i0) * sizeof(Pixel),
                 native.From(sourceRow + std::size_t(area.i0)), int(area.i1 - area.i0), keyed);
        }
        return;
    }
    for (long long j = area.j0; j < area.j1; ++j)
    {
        const std::size_t sourceRow = std::size_t((area.sy + j) * width + area.sx);
        std::uint8_t* row = RowOf(surface, int(area.y + j));
        for (long long i = area.i0; i < area.i1; ++i)
        {
            const std::uint32_t n = native.At(sourceRow + i);
            // Above 0xFFFFFF means that the alpha byte is not 0: opaque black, 0xFF000000, is
            // drawn, while 0 is skipped.
            if (!keyed || n > 0xFFFFFFu)
            {
                Store<Pixel>(row, int(area.DestColumn(i)), n);
            }
        }
    }
}

// One straight (not premultiplied) ARGB pixel s over d.
template <typename Pixel>
std::uint32_t StraightBlend(const SurfacePixels& surface, std::uint32_t spreadMask, std::uint32_t d,
                            std::uint32_t s)
{
    constexpr bool wide = sizeof(Pixel) == 4;
    const std::uint32_t A = s >> 24;
    if (surface.rgbOrder)
    {
        if (wide)
        {
            // s - d may be negative and wrap; the masks remove what that leaves outside the
            // fields. Green 100 over 200 at A = 128 gives 200 - 50 = 150. Full alpha stops one
            // step short: 255 over 0 gives 255 x 255 / 256 = 254.
            const std::uint32_t rb =
                ((d & 0xFF00FFu) + (((s & 0xFF00FFu) - (d & 0xFF00FFu)) * A >> 8)) & 0xFF00FFu;
            const std::uint32_t g = ((d & 0xFF00u) + (((s & 0xFF00u) - (d & 0xFF00u)) * A >> 8)) & 0xFF00u;
            return rb | g;
        }
        if (spreadMask != 0)
        {
            const std::uint32_t spreadS = spreadMask == kSpread565 ? SpreadArgb565(s) : SpreadArgb555(s);
            const std::uint32_t spreadD = Spread(d, spreadMask);
            // Only the top five bits of alpha count, in 32nds: 255 weighs 31/32, and an alpha
            // below 8 leaves the destination as it is.
            return Fold((spreadD + ((spreadS - spreadD) * (s >> 27) >> 5)) & spreadMask);
        }
    }
    const std::uint32_t masks[3] = {surface.redMask, surface.greenMask, surface.blueMask};
    const std::uint32_t values[3] = {(s >> 16) & 0xFF, (s >> 8) & 0xFF, s & 0xFF};
    std::uint32_t result = 0;
    for (int c = 0; c < 3; ++c)
    {
        const std::uint32_t m = masks[c];
        // The order of the division guards 32 bits. A mask of 0xFF0000 times 255 x 255 would
        // overflow, so wide pixels divide first. A 16-bit mask of at most 0xF800 gives 4128307200,
        // which still fits, and dividing last keeps more precision.
        const std::uint32_t added = wide ? m * ((values[c] * A) / 256) : (m * values[c] * A) / 256;
        // Adding m >> 1 before the shift rounds: on an 8-bit field it amounts to just under half a
        // step.
        result += ((d & m) * (256 - A) + added + (m >> 1)) >> 8 & m;
    }
    return result;
}

// Blends the image's own ARGB values without asking for native pixels, a run table or a tint. Each
// pixel of the area is loaded, blended and stored, transparent ones included.
template <typename Pixel>
void StraightCopy(const SurfacePixels& surface, MemoryImage& source, const CopyArea& area, bool fromPalette)
{
    const std::uint32_t* palette = fromPalette ? source.GetPalette() : nullptr;
    const std::uint8_t* indices = fromPalette ? source.GetPaletteIndices() : nullptr;
    const std::uint32_t* bits = fromPalette ? nullptr : source.GetBits();
    if (fromPalette && (palette == nullptr || indices == nullptr))
    {
        return;
    }
    const bool useFastForm = surface.rgbOrder;
    const std::uint32_t spreadMask = useFastForm ? SpreadMaskFor(surface) : 0;
    const long long width = source.GetWidth();
    for (long long j = area.j0; j < area.j1; ++j)
    {
        const std::size_t sourceRow = std::size_t((area.sy + j) * width + area.sx);
        std::uint8_t* row = RowOf(surface, int(area.y + j));
        for (long long i = area.i0; i < area.i1; ++i)
        {
            const std::uint32_t s = fromPalette ? palette[indices[sourceRow + i]] : bits[sourceRow + i];
            const int column = int(area.DestColumn(i));
            Store<Pixel>(row, column, StraightBlend<Pixel>(surface, spreadMask, Load<Pixel>(row, column), s));
        }
    }
}

template <typename Pixel>
void AdditiveCopy(const SurfacePixels& surface, MemoryImage& source, const CopyArea& area, const Color& color)
{
    const NativeSource native = NativeOf(source, *surface.display);
    const std::uint8_t* runs = source.GetAdditiveRuns(*surface.display);
    const Channels channels(surface);
    const bool white = color == Color::White;
    const TintFactors tint = ScaledTint(color.mRed, color.mGreen, color.mBlue, color.mAlpha);
    const Channel* list[3] = {&channels.red, &channels.green, &channels.blue};
    const std::uint32_t factors[3] = {tint.red, tint.green, tint.blue};
    ForEachRun(surface, source, area, runs,
               [&](long long i, long long count, std::uint8_t* row, std::size_t sourceRow)
               {
                   // Adding black changes nothing, so a run that starts black is skipped whole.
                   // The alpha byte is masked off because it takes no part in the sum.
                   if ((native.At(sourceRow + i) & 0xFFFFFFu) == 0)
                   {
                       return; // black run
                   }
                   for (long long k = i; k < i + count; ++k)
                   {
                       const int column = int(area.DestColumn(k));
                       const std::uint32_t n = native.At(sourceRow + k);
                       const std::uint32_t d = Load<Pixel>(row, column);
                       std::uint32_t result = 0;
                       for (int c = 0; c < 3; ++c)
                       {
                           const Channel& ch = *list[c];
                           // The sum can pass the field's range, such as 20 + 15 = 35 in five
                           // bits, so it goes through Saturate before it is shifted back. White
                           // adds the fields in place, because a factor of 255 would turn 31 into
                           // 255 x 31 / 256 = 30.
                           const std::uint32_t index = white ? ((d & ch.mask) + (n & ch.mask)) >> ch.shift
                                                             : ch.Field(d) + factors[c] * ch.Field(n) / 256;
                           result |= ch.Saturate(index) << ch.shift;
                       }
                       Store<Pixel>(row, column, result);
                   }
               });
}

template <typename F>
void WithCopyArea(const SurfacePixels& surface, MemoryImage& source, int x, int y,
                  const TRect<float>& sourceRect, bool mirrored, F&& f)
{
    // Set before clipping, so an image counts as drawn even when no pixel of it is visible.
    source.mDrawn = true;
    const CopyArea area = MakeCopyArea(surface, source, x, y, sourceRect, mirrored);
    if (area.IsEmpty())
    {
        return;
    }
    // The pixelType argument matters only for its type, which the callbacks take with decltype to
    // choose the copy's template.
    WithPixelType(surface, [&](auto pixelType) { f(pixelType, area); });
}

} // namespace

CopyPath SelectCopyNormalPath(MemoryImage& source, const Color& color, bool sourceHasSurface,
                              bool surfaceBlitAllowed)
{
    // Comes first because the choice below rests on what the analysis finds, HasAlpha among it.
    source.AnalysePixels();
    const bool white = color == Color::White;
    // Tested ahead of alpha, so such an image takes a straight path even with transparent pixels;
    // the straight blend handles them. A tint rules this out, since those paths apply no colour.
    if (source.IsVolatile() && !sourceHasSurface && white)
    {
        return source.HasPalette() ? CopyPath::StraightPalette : CopyPath::StraightBits;
    }
    if (source.HasAlpha() || !white)
    {
        return CopyPath::NativeBlend;
    }
    // Only a white copy of an image without alpha gets this far, so neither remaining path needs
    // blending.
    if (sourceHasSurface && surfaceBlitAllowed)
    {
        return CopyPath::SurfaceBlit;
    }
    return CopyPath::PlainCopy;
}

// Only the NativeBlend path uses the colour, so a path chosen for white ignores any other colour
// given here.
void CopyNormal(const SurfacePixels& surface, MemoryImage& source, int x, int y,
                const TRect<float>& sourceRect, const Color& color, CopyPath path)
{
    WithCopyArea(surface, source, x, y, sourceRect, false,
                 [&](auto pixelType, const CopyArea& area)
                 {
                     using Pixel = decltype(pixelType);
                     switch (path)
                     {
                     case CopyPath::StraightPalette:
                         StraightCopy<Pixel>(surface, source, area, true);
                         break;
                     case CopyPath::StraightBits:
                         StraightCopy<Pixel>(surface, source, area, false);
                         break;
                     case CopyPath::NativeBlend:
                         NativeBlendCopy<Pixel>(surface, source, area, color);
                         break;
                     // Draws nothing, so the caller has to do the surface blit itself; the image
                     // is still marked as drawn.
                     case CopyPath::SurfaceBlit:
                         break;
                     case CopyPath::PlainCopy:
                         PlainCopy<Pixel>(surface, source, area);
                         break;
                     }
                 });
}

void CopyAdditive(const SurfacePixels& surface, MemoryImage& source, int x, int y,
                  const TRect<float>& sourceRect, const Color& color)
{
    WithCopyArea(surface, source, x, y, sourceRect, false,
                 [&](auto pixelType, const CopyArea& area)
                 { AdditiveCopy<decltype(pixelType)>(surface, source, area, color); });
}

void CopyFlippedNormal(const SurfacePixels& surface, MemoryImage& source, int x, int y,
                       const TRect<float>& sourceRect, const Color& color)
{
    WithCopyArea(surface, source, x, y, sourceRect, true,
                 [&](auto pixelType, const CopyArea& area)
                 {
                     // No path is selected for flipped copies, so the analysis that the alpha runs
                     // need happens here, and only when some pixel is visible.
                     source.AnalysePixels();
                     NativeBlendCopy<decltype(pixelType)>(surface, source, area, color);
                 });
}

// Differs from CopyAdditive only in the mirrored flag, which changes the clipping and the
// destination columns.
void CopyFlippedAdditive(const SurfacePixels& surface, MemoryImage& source, int x, int y,
                         const TRect<float>& sourceRect, const Color& color)
{
    WithCopyArea(surface, source, x, y, sourceRect, true,
                 [&](auto pixelType, const CopyArea& area)
                 { AdditiveCopy<decltype(pixelType)>(surface, source, area, color); });
}

} // namespace Plox::SurfaceBlitters
