#pragma once

#include "framework/graphics/Image.h"
#include "framework/graphics/ImageTextureData.h"

#include <cstdint>
#include <memory>

namespace Plox
{

class ImageHost;
class NativeDisplay;

// An image whose pixels live in memory: 32-bit ARGB bits, or 8-bit palette
// indices with a 256-entry palette, plus caches the blitters build from them
// (native premultiplied pixels, alpha runs, additive runs) and two analysis
// flags (has-transparency, has-alpha).
class MemoryImage : public Image
{
public:
    // Written after the last pixel of the ARGB bits.
    static constexpr std::uint32_t kGuard = 0x4BEEFADE;

    // Registers with the installed image host (or the one given).
    MemoryImage();
    explicit MemoryImage(ImageHost* host);
    MemoryImage(const MemoryImage& other);
    MemoryImage& operator=(const MemoryImage&) = delete;
    ~MemoryImage() override;

    virtual std::uint32_t* GetNativeBits(const NativeDisplay& display);
    virtual std::uint8_t* GetAlphaRuns();
    virtual std::uint8_t* GetAdditiveRuns(const NativeDisplay& display);
    virtual void DropPixelData();
    virtual void FreeSoftwareBuffers();
    virtual void FreeTextureBuffers();
    virtual void FreeExtraBuffers();
    virtual void Rebuild();
    virtual void MarkPixelsChanged();
    virtual void AnalysePixels();
    virtual void FreeNativeData();
    virtual void Clear();
    virtual void SetBits(const std::uint32_t* bits, int width, int height, bool analyse);
    virtual void Create(int width, int height);
    // The ARGB bits, made from the palette, the native bits or the texture
    // when absent (transparent black without any of them).
    virtual std::uint32_t* GetBits();
    virtual void SetImageMode(bool hasTransparency, bool hasAlpha);
    virtual void SetVolatile(bool isVolatile);
    // Palettises up to 256 distinct colours; false (ARGB kept) beyond.
    virtual bool ConvertToPalette();

    // Copies the cel grid and (a copy of) the animation record.
    void CopyAttributes(const Image& other);

    // The palette builder: indices and palette in order of first appearance;
    // false at a 257th distinct colour.
    static bool BuildPaletteIndices(const std::uint32_t* bits, int width, int height, std::uint8_t* indices,
                                    std::uint32_t* palette);

    ImageHost* GetHost() const { return mHost; }
    bool HasBits() const { return mBits != nullptr; }
    bool HasPalette() const { return mColorTable != nullptr; }
    bool HasNativeBits() const { return mNativeAlphaData != nullptr; }
    bool HasAlphaRuns() const { return mRLAlphaData != nullptr; }
    bool HasAdditiveRuns() const { return mRLAdditiveData != nullptr; }
    const std::uint32_t* GetPalette() const { return mColorTable.get(); }
    const std::uint8_t* GetPaletteIndices() const { return mColorIndices.get(); }
    bool HasTransparency() const { return mHasTrans; }
    bool HasAlpha() const { return mHasAlpha; }
    bool IsForced() const { return mForcedMode; }
    bool IsVolatile() const { return mIsVolatile; }
    bool IsPurged() const { return mPurgeBits; }
    // The purged flag: the pixels are dropped after loading and after a rebuild.
    void SetPurged(bool purged) { mPurgeBits = purged; }
    bool IsPalettized() const { return mWantPal; }
    bool IsAnalysisStale() const { return mBitsChanged; }
    int GetBitsChangedCount() const { return mBitsChangedCount; }

    // Bit flags for the 3-D renderer, set from the manifest.
    int mTextureFlags = 0;
    // The 3-D renderer's texture record; never copied.
    std::unique_ptr<ImageTextureData> mTextureData;

protected:
    std::unique_ptr<std::uint32_t[]> mBits;
    int mBitsChangedCount = 0;
    std::unique_ptr<std::uint32_t[]> mColorTable;
    std::unique_ptr<std::uint8_t[]> mColorIndices;
    bool mForcedMode = false;
    bool mHasTrans = false;
    bool mHasAlpha = false;
    bool mIsVolatile = false;
    bool mPurgeBits = false;
    bool mWantPal = false;
    std::unique_ptr<std::uint32_t[]> mNativeAlphaData;
    std::unique_ptr<std::uint8_t[]> mRLAlphaData;
    std::unique_ptr<std::uint8_t[]> mRLAdditiveData;
    bool mBitsChanged = false;
    ImageHost* mHost = nullptr;

    std::size_t PixelCount() const
    {
        return std::size_t(mWidth > 0 ? mWidth : 0) * (mHeight > 0 ? mHeight : 0);
    }
    // Allocates width x height + 1 values with the guard written last.
    static std::unique_ptr<std::uint32_t[]> AllocateBits(std::size_t count);
    // Run lengths of equal classes within each row, capped at 255.
    void BuildRuns(std::uint8_t* runs, const std::uint8_t* classes) const;
};

} // namespace Plox
