/*
 * Holds one picture in interchangeable forms: ARGB words, a 256-colour palette with one index per
 * pixel, words in the display's native format, or a texture. GetBits turns whichever form is
 * present back into ARGB, while ConvertToPalette and DropPixelData trade the ARGB words for
 * another form. Native words and run lengths are built on demand and cached; MarkPixelsChanged
 * discards them, so code that writes through the pointer from GetBits must call PixelsChanged
 * afterwards.
 */
#include "framework/graphics/MemoryImage.h"

#include "framework/base/DecodedImage.h"

#include "framework/graphics/MemoryImageHost.h"
#include "framework/graphics/NativeDisplay.h"
#include "framework/graphics/NativePixels.h"
#include "framework/graphics/SurfaceRows.h"

#include <algorithm>
#include <cstring>

namespace Plox
{
namespace
{

constexpr int kPaletteSize = 256;

template <typename T> std::unique_ptr<T[]> CopyArray(const std::unique_ptr<T[]>& source, std::size_t count)
{
    if (!source)
    {
        return nullptr;
    }
    auto copy = std::make_unique_for_overwrite<T[]>(count);
    std::copy(source.get(), source.get() + count, copy.get());
    return copy;
}

// One channel (8 bits) premultiplied by alpha and placed in the native format.
std::uint32_t NativeChannel(std::uint32_t channel, std::uint32_t alpha, int bits, int shift,
                            std::uint32_t mask)
{
    // Alpha + 1 keeps opaque channels exact: 200 stays 200 at alpha 255 and becomes 200 x 128 /
    // 256 = 100 at alpha 127. A 5-bit field then stores 100 >> 3 = 12.
    const std::uint32_t premultiplied = (channel * (alpha + 1)) >> 8;
    const std::uint32_t reduced = bits <= 8 ? premultiplied >> (8 - bits) : premultiplied << (bits - 8);
    return (reduced << shift) & mask;
}

// Alpha keeps bits 24-31 whatever the field layout, because FromNative and GetAlphaRuns read it
// there.
std::uint32_t ToNative(std::uint32_t argb, const NativeDisplay& display)
{
    const std::uint32_t alpha = argb >> 24;
    return NativeChannel((argb >> 16) & 0xFF, alpha, display.miRedFieldBits, display.miRedFieldShift,
                         display.miRedFieldMask) |
           NativeChannel((argb >> 8) & 0xFF, alpha, display.miGreenFieldBits, display.miGreenFieldShift,
                         display.miGreenFieldMask) |
           NativeChannel(argb & 0xFF, alpha, display.miBlueFieldBits, display.miBlueFieldShift,
                         display.miBlueFieldMask) |
           (alpha << 24);
}

// One channel of a native value back to 8 bits, undoing the premultiplication.
std::uint32_t FromNativeChannel(std::uint32_t native, std::uint32_t alpha, int bits, int shift,
                                std::uint32_t mask)
{
    // Works on the field in place: at alpha 127 a stored 100 becomes 100 x 256 / 128 = 200. Bits
    // lost on the way in do not come back, so 201 also returns as 200.
    const std::uint32_t unmultiplied = mask & ((native & mask) * 256 / (alpha + 1));
    const int down = shift + bits;
    // Moves the field's top edge down to bit 8: 5 bits at shift 11 holding 25 give (25 << 11) x
    // 256 >> 16 = 200. Shifting a 32-bit word by 32 or more is undefined, hence the 0.
    return down < 32 ? (unmultiplied * 256) >> down : 0;
}

std::uint32_t FromNative(std::uint32_t native, const NativeDisplay& display)
{
    const std::uint32_t alpha = native >> 24;
    const std::uint32_t red = FromNativeChannel(native, alpha, display.miRedFieldBits,
                                                display.miRedFieldShift, display.miRedFieldMask);
    const std::uint32_t green = FromNativeChannel(native, alpha, display.miGreenFieldBits,
                                                  display.miGreenFieldShift, display.miGreenFieldMask);
    const std::uint32_t blue = FromNativeChannel(native, alpha, display.miBlueFieldBits,
                                                 display.miBlueFieldShift, display.miBlueFieldMask);
    return (alpha << 24) | ((red & 0xFF) << 16) | ((green & 0xFF) << 8) | (blue & 0xFF);
}

enum AlphaClass : std::uint8_t
{
    kTransparent = 0,
    kOpaque = 1,
    kPartial = 2,
};

std::uint8_t ClassOfAlpha(std::uint32_t value)
{
    const std::uint32_t alpha = value >> 24;
    return alpha == 0 ? kTransparent : alpha == 255 ? kOpaque : kPartial;
}

} // namespace

MemoryImage::MemoryImage() : MemoryImage(&GetMemoryImageHost()) {}

// A null host means the shared one. The host must outlive the image, since the destructor calls it
// to unregister.
MemoryImage::MemoryImage(MemoryImageHost* host) : mHost(host != nullptr ? host : &GetMemoryImageHost())
{
    mHost->RegisterMemoryImage(this);
}

MemoryImage::MemoryImage(const MemoryImage& other)
    : Image(other), mTextureFlags(other.mTextureFlags), mBitsChangedCount(other.mBitsChangedCount),
      mForcedMode(other.mForcedMode), mHasTrans(other.mHasTrans), mHasAlpha(other.mHasAlpha),
      mIsVolatile(other.mIsVolatile), mPurgeBits(other.mPurgeBits), mWantPal(other.mWantPal),
      mBitsChanged(other.mBitsChanged), mHost(other.mHost)
{
    const std::size_t count = other.PixelCount();
    if (other.mBits)
    {
        mBits = CopyArray(other.mBits, count + 1);
    }
    else if (!other.mColorTable)
    {
        // The source's content lives only in its native bits or texture: make
        // ARGB bits from them and give the source back its own form.
        auto& source = const_cast<MemoryImage&>(other);
        // GetBits fills the source's mBits for a moment; they are released again below, so the
        // source ends with the native words or texture it had.
        source.GetBits();
        mBits = CopyArray(source.mBits, count + 1);
        source.mBits.reset();
        mCountsValid = false;
    }
    mColorTable = CopyArray(other.mColorTable, kPaletteSize);
    mColorIndices = CopyArray(other.mColorIndices, count);
    // With a palette the native words are one per palette entry, otherwise one per pixel.
    mNativeAlphaData = CopyArray(other.mNativeAlphaData, other.mColorTable ? kPaletteSize : count);
    mRLAlphaData = CopyArray(other.mRLAlphaData, count);
    mRLAdditiveData = CopyArray(other.mRLAdditiveData, count);
    mHost->RegisterMemoryImage(this);
}

MemoryImage::~MemoryImage()
{
    mHost->UnregisterMemoryImage(this);
}

std::unique_ptr<std::uint32_t[]> MemoryImage::AllocateBits(std::size_t count)
{
    auto bits = std::make_unique<std::uint32_t[]>(count + 1);
    bits[count] = kGuard;
    return bits;
}

std::unique_ptr<std::uint32_t[]> MemoryImage::AllocateUnsetBits(std::size_t count)
{
    auto bits = std::make_unique_for_overwrite<std::uint32_t[]>(count + 1);
    bits[count] = kGuard;
    return bits;
}

// Returns writable ARGB words, building them if absent from the palette, else the native words,
// else the texture, else as zeros. The palette offer is dropped because the caller may change the
// pixels it describes.
std::uint32_t* MemoryImage::GetBits()
{
    mPaletteOffer.reset();
    if (mBits)
    {
        return mBits.get();
    }
    const std::size_t count = PixelCount();
    auto bits = AllocateBits(count);
    if (mColorTable && mColorIndices)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            bits[i] = mColorTable[mColorIndices[i]];
        }
        // A palette kept beside the ARGB words would go stale at the first write. The native words
        // go too: here they hold 256 palette entries and would be misread as one per pixel.
        mColorIndices.reset();
        mColorTable.reset();
        mNativeAlphaData.reset();
    }
    else if (mNativeAlphaData)
    {
        const NativeDisplay& display = mHost->GetNativeDisplay();
        for (std::size_t i = 0; i < count; ++i)
        {
            bits[i] = FromNative(mNativeAlphaData[i], display);
        }
    }
    else if (mTextureData)
    {
        if (!mTextureData->ReadBack(bits.get(), mWidth, mHeight))
        {
            std::fill(bits.get(), bits.get() + count, 0u);
        }
        bits[count] = kGuard;
    }
    mBits = std::move(bits);
    mCountsValid = false;
    return mBits.get();
}

void MemoryImage::SetBits(const std::uint32_t* bits, int width, int height, bool analyse)
{
    // Handing back the image's own words changes nothing and marks nothing; after edits in place
    // PixelsChanged is the call that discards the cached forms.
    if (bits != nullptr && bits == mBits.get())
    {
        return;
    }
    width = std::max(width, 0);
    height = std::max(height, 0);
    mColorIndices.reset();
    mColorTable.reset();
    if (width != mWidth || height != mHeight || !mBits)
    {
        mBits.reset();
        mCountsValid = false;
        mWidth = width;
        mHeight = height;
        // Every pixel is written below: no zeroing first.
        mBits = AllocateUnsetBits(PixelCount());
    }
    const std::size_t count = PixelCount();
    if (bits != nullptr)
    {
        std::copy(bits, bits + count, mBits.get());
    }
    else
    {
        std::fill(mBits.get(), mBits.get() + count, 0u);
    }
    mBits[count] = kGuard;
    MarkPixelsChanged();
    if (analyse)
    {
        AnalysePixels();
    }
}

// Takes over the caller's array without copying. It must have room for width x height + 1 words,
// because the guard is written behind the last pixel; null gives a transparent image, as with
// SetBits.
void MemoryImage::AdoptBits(std::unique_ptr<std::uint32_t[]> bits, int width, int height, bool analyse)
{
    if (!bits)
    {
        SetBits(nullptr, width, height, analyse);
        return;
    }
    mColorIndices.reset();
    mColorTable.reset();
    mCountsValid = false;
    mWidth = std::max(width, 0);
    mHeight = std::max(height, 0);
    mBits = std::move(bits);
    mBits[PixelCount()] = kGuard;
    MarkPixelsChanged();
    if (analyse)
    {
        AnalysePixels();
    }
}

bool MemoryImage::AdoptPaletteForm(std::unique_ptr<ImageLib::PaletteForm> form, int width, int height)
{
    if (!form || !form->indices)
    {
        return false;
    }
    mBits.reset();
    mWidth = std::max(width, 0);
    mHeight = std::max(height, 0);
    mColorIndices = std::move(form->indices);
    mColorTable = std::make_unique_for_overwrite<std::uint32_t[]>(kPaletteSize);
    std::copy(form->colors.begin(), form->colors.end(), mColorTable.get());
    // Must precede the flags below, because it sets mBitsChanged again.
    MarkPixelsChanged();
    // The analysis of the pixels the palette stands for, as AnalysePixels makes it from them
    // before a conversion.
    if (!mForcedMode)
    {
        mHasTrans = form->clearCount != 0;
        mHasAlpha = form->partialCount != 0;
        mBitsChanged = false;
    }
    // Makes Rebuild return to the palette form after GetBits has expanded it.
    mWantPal = true;
    return true;
}

// Allocates no pixels: the words come with the next GetBits. Both flags are set to the cautious
// answer until an analysis sees real pixels.
void MemoryImage::Create(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    mBits.reset();
    mCountsValid = false;
    if (width != mWidth || height != mHeight)
    {
        // Indices of the old size cannot describe the new one.
        mColorIndices.reset();
        mColorTable.reset();
    }
    mHasTrans = true;
    mHasAlpha = true;
    mWidth = width;
    mHeight = height;
    MarkPixelsChanged();
}

void MemoryImage::Clear()
{
    std::uint32_t* bits = GetBits();
    std::fill(bits, bits + PixelCount(), 0u);
    MarkPixelsChanged();
}

// Discards what was derived from the old pixels. The ARGB words, palette and texture stay, and
// mBitsChanged asks the next AnalysePixels for a fresh look.
void MemoryImage::MarkPixelsChanged()
{
    mPaletteOffer.reset();
    ++mBitsChangedCount;
    mBitsChanged = true;
    mCountsValid = false;
    mNativeAlphaData.reset();
    mRLAlphaData.reset();
    mRLAdditiveData.reset();
}

// With counted set, the caller vouches that it kept mTransparentCount and mPartialCount in step
// with its writes, so the flags follow from them without a scan. MarkPixelsChanged has to run
// first, as it invalidates the counts.
void MemoryImage::PixelsChanged(bool counted)
{
    MarkPixelsChanged();
    if (counted && mBits)
    {
        mBitsChanged = false;
        mCountsValid = true;
        mHasTrans = mTransparentCount != 0;
        mHasAlpha = mPartialCount != 0;
    }
}

void MemoryImage::CopyAttributes(const Image& other)
{
    mNumCols = other.mNumCols;
    mNumRows = other.mNumRows;
    const ImageAnimRecord* record = other.GetAnimRecord();
    SetAnimRecord(record != nullptr ? std::make_unique<ImageAnimRecord>(*record) : nullptr);
}

// Sets mHasTrans when some alpha is 0 and mHasAlpha when some alpha lies in 1..254: alphas 255, 0,
// 128 set both, 255 alone sets neither.
void MemoryImage::AnalysePixels()
{
    if (!mBitsChanged || mForcedMode)
    {
        return;
    }
    if (mPaletteOffer && mBits)
    {
        // The decoder counted the very pixels the offer still stands for.
        mTransparentCount = mPaletteOffer->clearCount;
        mPartialCount = mPaletteOffer->partialCount;
        mHasTrans = mTransparentCount != 0;
        mHasAlpha = mPartialCount != 0;
        mCountsValid = true;
        mBitsChanged = false;
        return;
    }
    mHasAlpha = false;
    const std::uint32_t* values = nullptr;
    std::size_t count = 0;
    if (mBits)
    {
        values = mBits.get();
        count = PixelCount();
    }
    else if (mColorTable)
    {
        values = mColorTable.get();
        count = kPaletteSize;
    }
    if (values != nullptr)
    {
        std::size_t transparent = 0;
        std::size_t partial = 0;
        for (std::size_t i = 0; i < count; ++i)
        {
            const std::uint32_t alpha = values[i] >> 24;
            transparent += alpha == 0 ? 1 : 0;
            partial += alpha != 0 && alpha != 255 ? 1 : 0;
        }
        mHasTrans = transparent != 0;
        mHasAlpha = partial != 0;
        // Counts of the bits (not of a palette) let fills keep the analysis.
        mCountsValid = values == mBits.get();
        mTransparentCount = transparent;
        mPartialCount = partial;
    }
    else
    {
        mHasTrans = true;
    }
    mBitsChanged = false;
}

// Stores a ready palette for the present ARGB words, which ConvertToPalette can use without a
// search. It has to come after the pixels are set, since setting them discards the offer.
void MemoryImage::OfferPaletteForm(std::unique_ptr<ImageLib::PaletteForm> form)
{
    mPaletteOffer = form && form->indices && mBits ? std::move(form) : nullptr;
}

void MemoryImage::DropPaletteForm()
{
    mPaletteOffer.reset();
}

void MemoryImage::SetImageMode(bool hasTransparency, bool hasAlpha)
{
    mForcedMode = true;
    mHasTrans = hasTransparency;
    mHasAlpha = hasAlpha;
}

void MemoryImage::SetVolatile(bool isVolatile)
{
    mIsVolatile = isVolatile;
}

// Trades the ARGB words for a palette and one byte per pixel. Returns false with the ARGB words
// intact when the image has more than 256 colours.
bool MemoryImage::ConvertToPalette()
{
    // The flags are taken from the pixels before they go; a later scan would count the whole
    // table, whose unused zero entries look transparent.
    AnalysePixels();
    if (mColorTable)
    {
        mPaletteOffer.reset();
        return true;
    }
    if (mPaletteOffer && mBits)
    {
        mColorIndices = std::move(mPaletteOffer->indices);
        mColorTable = std::make_unique_for_overwrite<std::uint32_t[]>(kPaletteSize);
        std::copy(mPaletteOffer->colors.begin(), mPaletteOffer->colors.end(), mColorTable.get());
        mPaletteOffer.reset();
        mBits.reset();
        mCountsValid = false;
        // Per-pixel native words must not outlive the switch: with a palette, GetNativeBits
        // returns this array as 256 entries.
        mNativeAlphaData.reset();
        mWantPal = true;
        return true;
    }
    GetBits();
    if (!mBits)
    {
        return false;
    }
    // Every index is written when the palette fits; the array is dropped when it does not.
    mColorIndices = std::make_unique_for_overwrite<std::uint8_t[]>(PixelCount());
    mColorTable = std::make_unique<std::uint32_t[]>(kPaletteSize);
    if (!BuildPaletteIndices(mBits.get(), mWidth, mHeight, mColorIndices.get(), mColorTable.get()))
    {
        mColorIndices.reset();
        mColorTable.reset();
        mWantPal = false;
        return false;
    }
    mBits.reset();
    mCountsValid = false;
    mNativeAlphaData.reset();
    mWantPal = true;
    return true;
}

// Numbers colours in order of first appearance: pixels A, B, A give palette A, B and indices 0, 1,
// 0. At the 257th colour it returns false, leaving both output arrays partly filled. An empty
// image succeeds without touching them.
bool MemoryImage::BuildPaletteIndices(const std::uint32_t* bits, int width, int height, std::uint8_t* indices,
                                      std::uint32_t* palette)
{
    const std::size_t count = std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0));
    if (count == 0)
    {
        return true;
    }
    // The colours met so far, sorted, each with its palette index.
    struct Known
    {
        std::uint32_t color;
        std::uint8_t index;
    };
    Known known[kPaletteSize];
    int knownCount = 1;
    known[0] = {bits[0], 0};
    palette[0] = bits[0];
    indices[0] = 0;
    // Colours looked up lately, by a hash of the colour: most pixels find their index here
    // without the search. A slot holds a colour with its index, or -1 when empty.
    constexpr int kCacheBits = 10;
    struct Cached
    {
        std::uint32_t color;
        int index;
    };
    Cached cache[1 << kCacheBits];
    for (Cached& slot : cache)
    {
        slot = {0, -1};
    }
    // The top 10 bits of the product pick one of 1024 slots. Colours sharing a slot overwrite each
    // other, so a hit needs the colour compared and a miss costs just a search.
    const auto slotOf = [](std::uint32_t color)
    { return (color * 0x9E3779B1u) >> (32 - kCacheBits); };
    cache[slotOf(bits[0])] = {bits[0], 0};
    for (std::size_t i = 1; i < count; ++i)
    {
        const std::uint32_t color = bits[i];
        // Runs of one colour (most of a picture's area) need no search.
        if (color == bits[i - 1])
        {
            indices[i] = indices[i - 1];
            continue;
        }
        Cached& slot = cache[slotOf(color)];
        if (slot.index >= 0 && slot.color == color)
        {
            indices[i] = std::uint8_t(slot.index);
            continue;
        }
        int low = 0;
        int high = knownCount - 1;
        int found = -1;
        while (low <= high)
        {
            const int middle = (low + high) / 2;
            if (known[middle].color == color)
            {
                found = middle;
                break;
            }
            if (known[middle].color < color)
            {
                low = middle + 1;
            }
            else
            {
                high = middle - 1;
            }
        }
        if (found >= 0)
        {
            indices[i] = known[found].index;
            slot = {color, known[found].index};
            continue;
        }
        if (knownCount == kPaletteSize)
        {
            return false;
        }
        // After a failed search low is the first entry with a greater colour, so a gap there keeps
        // the list sorted. With 0xFF0000FF known, 0xFF000000 goes in front at low = 0, yet gets
        // palette index 1.
        std::memmove(known + low + 1, known + low, sizeof(Known) * std::size_t(knownCount - low));
        known[low] = {color, std::uint8_t(knownCount)};
        palette[knownCount] = color;
        indices[i] = std::uint8_t(knownCount);
        slot = {color, knownCount};
        ++knownCount;
    }
    return true;
}

// Palettized images get 256 words to be looked up by index, others one word per pixel. Cached
// words are returned whatever display is passed; after a change of pixel format FreeNativeData has
// to come first.
std::uint32_t* MemoryImage::GetNativeBits(const NativeDisplay& display)
{
    AnalysePixels();
    if (mNativeAlphaData)
    {
        return mNativeAlphaData.get();
    }
    if (mColorTable)
    {
        auto native = std::make_unique_for_overwrite<std::uint32_t[]>(kPaletteSize);
        for (int i = 0; i < kPaletteSize; ++i)
        {
            native[i] = ToNative(mColorTable[i], display);
        }
        mNativeAlphaData = std::move(native);
        return mNativeAlphaData.get();
    }
    const std::uint32_t* bits = GetBits();
    const std::size_t count = PixelCount();
    auto native = std::make_unique_for_overwrite<std::uint32_t[]>(count);
    // A million pixels at a time (counts stay within int).
    constexpr std::size_t kStep = 1 << 20;
    for (std::size_t at = 0; at < count; at += kStep)
    {
        ConvertToNative(display, bits + at, int(std::min(kStep, count - at)), native.get() + at);
    }
    mNativeAlphaData = std::move(native);
    return mNativeAlphaData.get();
}

void ConvertToNative(const NativeDisplay& display, const std::uint32_t* argb, int count, std::uint32_t* out)
{
    const SurfaceRows::Forms* forms = SurfaceRows::Active();
    const SurfaceRows::NativeFields fields = {
        {display.miRedFieldBits, display.miGreenFieldBits, display.miBlueFieldBits},
        {display.miRedFieldShift, display.miGreenFieldShift, display.miBlueFieldShift},
        {display.miRedFieldMask, display.miGreenFieldMask, display.miBlueFieldMask}};
    auto sane = [](int width, int shift) { return width >= 0 && width <= 24 && shift >= 0 && shift < 32; };
    if (forms != nullptr && sane(fields.bits[0], fields.shift[0]) && sane(fields.bits[1], fields.shift[1]) &&
        sane(fields.bits[2], fields.shift[2]))
    {
        forms->toNative(out, argb, count, fields);
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        out[i] = ToNative(argb[i], display);
    }
}

// Each byte counts the pixels of the same class from here to the right, itself included, within
// the row: classes 1 1 0 0 0 give 2 1 3 2 1. Lengths stop at 255, so a run of 300 starts with 255,
// and the byte 255 pixels further on says 45.
void MemoryImage::BuildRuns(std::uint8_t* runs, const std::uint8_t* classes) const
{
    for (int y = 0; y < mHeight; ++y)
    {
        const std::size_t row = std::size_t(y) * std::size_t(mWidth);
        int length = 0;
        for (int x = mWidth - 1; x >= 0; --x)
        {
            const bool continues = x + 1 < mWidth && classes[row + x] == classes[row + x + 1];
            length = continues ? length + 1 : 1;
            runs[row + x] = std::uint8_t(std::min(length, 255));
        }
    }
}

// A run says how many neighbours share a class, not which class; that has to be read from the
// pixel itself.
std::uint8_t* MemoryImage::GetAlphaRuns()
{
    AnalysePixels();
    if (mRLAlphaData)
    {
        return mRLAlphaData.get();
    }
    const std::size_t count = PixelCount();
    auto classes = std::make_unique_for_overwrite<std::uint8_t[]>(count);
    if (mColorTable && mColorIndices)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            classes[i] = ClassOfAlpha(mColorTable[mColorIndices[i]]);
        }
    }
    else
    {
        const std::uint32_t* values = mNativeAlphaData ? mNativeAlphaData.get() : GetBits();
        for (std::size_t i = 0; i < count; ++i)
        {
            classes[i] = ClassOfAlpha(values[i]);
        }
    }
    auto runs = std::make_unique_for_overwrite<std::uint8_t[]>(count);
    BuildRuns(runs.get(), classes.get());
    mRLAlphaData = std::move(runs);
    return mRLAlphaData.get();
}

std::uint8_t* MemoryImage::GetAdditiveRuns(const NativeDisplay& display)
{
    if (mRLAdditiveData)
    {
        return mRLAdditiveData.get();
    }
    const std::uint32_t* native = GetNativeBits(display);
    const std::size_t count = PixelCount();
    auto classes = std::make_unique_for_overwrite<std::uint8_t[]>(count);
    const bool palettised = mColorTable && mColorIndices;
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::uint32_t value = palettised ? native[mColorIndices[i]] : native[i];
        // A pixel whose native colour is 0 adds nothing to the target, so such runs can be
        // skipped. Premultiplication puts fully transparent pixels here too: 255 x 1 / 256 is 0.
        classes[i] = (value & 0xFFFFFF) == 0 ? 0 : 1;
    }
    auto runs = std::make_unique_for_overwrite<std::uint8_t[]>(count);
    BuildRuns(runs.get(), classes.get());
    mRLAdditiveData = std::move(runs);
    return mRLAdditiveData.get();
}

void MemoryImage::DropPixelData()
{
    mPurgeBits = true;
    if (mHost->Is3DActive())
    {
        // Without a texture the words in memory may be the only copy, so they stay.
        if (!mTextureData)
        {
            return;
        }
    }
    else
    {
        if (!mBits && !mColorIndices)
        {
            return;
        }
        // Native words are made before the ARGB words go, since GetBits may need them to bring the
        // picture back.
        GetNativeBits(mHost->GetNativeDisplay());
    }
    mBits.reset();
    mCountsValid = false;
    // A texture can replace the palette as well; without one the indices stay, because native
    // words of a palettized image mean nothing without them.
    if (mTextureData)
    {
        mColorIndices.reset();
        mColorTable.reset();
    }
}

void MemoryImage::FreeSoftwareBuffers()
{
    // The native words may be the only form left, so ARGB is restored before they are freed.
    if (!mBits && !mColorIndices)
    {
        GetBits();
    }
    mNativeAlphaData.reset();
    mRLAdditiveData.reset();
    mRLAlphaData.reset();
}

// Frees what depends on the display's pixel format. Alpha runs stay, since alpha does not change
// with it; additive runs go, because a channel of 7 is 0 in a 5-bit field but not in an 8-bit one.
void MemoryImage::FreeNativeData()
{
    if (!mBits && !mColorIndices)
    {
        GetBits();
    }
    mNativeAlphaData.reset();
    mRLAdditiveData.reset();
}

void MemoryImage::FreeTextureBuffers()
{
    mHost->RemoveImageTexture(this);
}

void MemoryImage::FreeExtraBuffers()
{
    // This goes first: if the texture holds the only copy, GetBits reads it back here before the
    // host removes it.
    FreeSoftwareBuffers();
    FreeTextureBuffers();
}

void MemoryImage::Rebuild()
{
    // Palette before dropping: the other way round ConvertToPalette would have to bring back the
    // words just dropped.
    if (mWantPal)
    {
        ConvertToPalette();
    }
    if (mPurgeBits)
    {
        DropPixelData();
    }
}

} // namespace Plox
