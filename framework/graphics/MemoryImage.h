#pragma once

#include "framework/graphics/Image.h"
#include "framework/graphics/ImageTextureData.h"
#include "framework/raster/RasterizeTriangleList.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ImageLib
{
struct PaletteForm;
}

namespace Plox
{

class MemoryImageHost;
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

    // Registers with the installed memory image host (or the one given).
    MemoryImage();
    explicit MemoryImage(MemoryImageHost* host);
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
    // As SetBits, taking over `bits` instead of copying them: the array holds
    // width x height pixels and one spare slot after them, where the guard
    // goes (a decoded picture's array, ImageLib::PixelSlots).
    void AdoptBits(std::unique_ptr<std::uint32_t[]> bits, int width, int height, bool analyse);
    // Takes a decoder's palette form (ImageLib::PaletteForm, indices width x height) as this
    // image's palette and indices, as ConvertToPalette would leave the same pixels, analysed
    // from the form's counts; no ARGB pixels are made. False (nothing changed) for a form
    // without indices.
    bool AdoptPaletteForm(std::unique_ptr<ImageLib::PaletteForm> form, int width, int height);
    virtual void Create(int width, int height);
    // The ARGB bits, made from the palette, the native bits or the texture
    // when absent (transparent black without any of them).
    virtual std::uint32_t* GetBits();
    virtual void SetImageMode(bool hasTransparency, bool hasAlpha);
    virtual void SetVolatile(bool isVolatile);
    // Palettises up to 256 distinct colours; false (ARGB kept) beyond. Takes the palette
    // form offered with the pixels when there is one (the same palette and indices).
    virtual bool ConvertToPalette();
    // Keeps a palette form of the current ARGB bits (a decoder's, ImageLib::Image) for the
    // next ConvertToPalette, and for AnalysePixels its counts. Dropped as soon as the pixels
    // may change: whatever marks them changed or asks for the writable bits (GetBits) drops it.
    void OfferPaletteForm(std::unique_ptr<ImageLib::PaletteForm> form);
    void DropPaletteForm();
    bool HasPaletteOffer() const { return mPaletteOffer != nullptr; }

    // Copies the cel grid and (a copy of) the animation record.
    void CopyAttributes(const Image& other);

    // Software drawing with this image as the destination. The fills, lines and
    // blit take requests already clipped by the drawing context; the copies
    // clip to the clip rectangle given. Every one also keeps to this image's
    // own bounds, so a request reaching past them writes only what lies inside.
    void FillRect(const TRect<float>& rect, const Color& color, int drawMode) override;
    void ClearRect(const TRect<float>& rect) override;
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

    // The rotated copy's destination rectangle: the bounding box of the turned
    // source rectangle intersected with the clip; false when that is empty.
    static bool GetRotatedBounds(float x, float y, const TRect<float>& sourceRect, const TRect<float>& clip,
                                 double angle, float centerX, float centerY, TRect<double>& destination);
    // Clips a stretch: the destination rectangle is intersected with the clip
    // and the source rectangle cut in proportion; false when the cut source
    // is empty.
    static bool ClipStretchRects(const TRect<float>& destRect, const TRect<float>& sourceRect,
                                 const TRect<float>& clip, TRect<float>& clippedDest,
                                 TRect<double>& clippedSource);
    // The resampling stretch of a clipped source rectangle into the clipped
    // destination rectangle of this image (the colour and mode are not used).
    void StretchSmooth(Image* source, const TRect<float>& clippedDest, const TRect<double>& clippedSource);
    // The matrix draw: the source rectangle centred on (x, y) through the
    // matrix, as two triangles through the rasterizer into the destination.
    static void DrawQuadWithMatrix(MemoryImage* source, float x, float y, const PloxMatrix3& matrix,
                                   const TRect<int>& sourceRect, const RasterRect& clip, const Color& color,
                                   int drawMode, bool bilinear, const RasterDestination& destination);
    // The matrix draw of a picture that the matrix only moves onto whole pixels (ExactPlacement),
    // unsmoothed, with the tint the rasterizer would be given: drawn row by row, the pixels the
    // rasterizer would draw. An opaque picture untinted is copied (CopyPlacedOpaque), one with
    // alpha or clear texels blended, tinted or not (BlendPlacedPicture). False, drawing nothing,
    // for any other draw.
    static bool CopyPlacedWithMatrix(const RasterTextureImage& texture, float x, float y, const PloxMatrix3& matrix,
                                     const TRect<int>& sourceRect, const RasterRect& clip, const RasterTint& tint,
                                     bool bilinear, const RasterDestination& destination);
    // Each triangle moved by the offset, through the rasterizer; untextured
    // without a source.
    static void DrawTriangleList(MemoryImage* source, const TexturedTriangle* triangles, int count,
                                 const RasterRect& clip, const Color& color, int drawMode, float offsetX,
                                 float offsetY, bool bilinear, const RasterDestination& destination);
    // The rasterizer's view of this image as a destination.
    RasterDestination GetRasterDestination();
    // The rasterizer's view of this image as a texture, its flags brought up to date; with where
    // its drawn texels lie (DrawnTexels.h) when `withDrawnRuns` (a draw that is not turned or
    // mirrored, whose spans run along texture rows) and the image has clear texels to pass over.
    // The runs are found once after each change of the pixels.
    RasterTextureImage AsRasterTexture(bool withDrawnRuns);
    // Whether a matrix draws the texture's rows along the destination's rows, left to right.
    static bool RunsAlongRows(const PloxMatrix3& matrix);
    // The largest box round the middle whose pixels are all fully clear (ClearBoxRoundMiddle):
    // a draw of the image leaves what lies under it as it is. Found once after each change of
    // the pixels; empty when not known (pixels on a surface) or when the middle is not clear.
    TRect<int> GetClearBox() const;
    // False where the pixels live on a surface that is drawn into (the memory pixels are a copy).
    virtual bool PixelsLiveInMemory() const { return true; }

    // The palette builder: indices and palette in order of first appearance;
    // false at a 257th distinct colour.
    static bool BuildPaletteIndices(const std::uint32_t* bits, int width, int height, std::uint8_t* indices,
                                    std::uint32_t* palette);

    MemoryImageHost* GetHost() const { return mHost; }
    bool HasBits() const { return mBits != nullptr; }
    bool HasPalette() const { return mColorTable != nullptr; }
    bool HasNativeBits() const { return mNativeAlphaData != nullptr; }
    bool HasAlphaRuns() const { return mRLAlphaData != nullptr; }
    bool HasAdditiveRuns() const { return mRLAdditiveData != nullptr; }
    const std::uint32_t* GetPalette() const { return mColorTable.get(); }
    // The palette's 256 entries to change in place (null without a palette);
    // call MarkPixelsChanged after.
    std::uint32_t* GetPaletteForWrite() { return mColorTable.get(); }
    const std::uint8_t* GetPaletteIndices() const { return mColorIndices.get(); }
    bool HasTransparency() const { return mHasTrans; }
    bool HasAlpha() const { return mHasAlpha; }
    bool IsForced() const { return mForcedMode; }
    bool IsVolatile() const { return mIsVolatile; }
    bool IsPurged() const { return mPurgeBits; }
    // The purged flag: the pixels are dropped after loading and after a rebuild.
    void SetPurged(bool purged) { mPurgeBits = purged; }
    bool IsPalettized() const { return mWantPal; }
    // Marks the image palettized without converting it (an image whose pixels
    // live on a surface is converted when they come back into memory).
    void SetWantPalette(bool want) { mWantPal = want; }
    bool IsAnalysisStale() const { return mBitsChanged; }
    int GetBitsChangedCount() const { return mBitsChangedCount; }

    // Bit flags for the 3-D renderer, set from the manifest.
    int mTextureFlags = 0;
    // The 3-D renderer's texture record; never copied.
    std::unique_ptr<ImageTextureData> mTextureData;

protected:
    std::unique_ptr<std::uint32_t[]> mBits;
    int mBitsChangedCount = 0;
    // The image's identity for the rasterizer's kept layers: no two images ever share one.
    const std::uint64_t mSerial = NewSerial();
    static std::uint64_t NewSerial();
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
    MemoryImageHost* mHost = nullptr;
    std::unique_ptr<ImageLib::PaletteForm> mPaletteOffer;
    // The analysis as counts of the ARGB bits that are fully transparent and
    // partly transparent: fills keep them (and so the two flags) current by
    // counting what they overwrite and write, so no draw has to scan the whole
    // image again. Valid only while set by AnalysePixels from these very bits:
    // whatever frees, replaces or changes the bits otherwise drops them.
    std::size_t mTransparentCount = 0;
    std::size_t mPartialCount = 0;
    bool mCountsValid = false;
    // Where the texels with an alpha above 8 lie, found at the change count mDrawnRunsStamp.
    std::vector<TexelRun> mDrawnRuns;
    std::vector<std::uint32_t> mDrawnRunsByRow;
    int mDrawnRunsStamp = -1;
    // The clear box round the middle, found at the change count mClearBoxStamp.
    mutable TRect<int> mClearBox;
    mutable int mClearBoxStamp = -1;

    // True when a fill may keep the analysis current by counting.
    bool CountsCurrent() const { return mCountsValid && !mBitsChanged && !mForcedMode && mBits != nullptr; }
    void CountPixel(std::uint32_t pixel)
    {
        const std::uint32_t alpha = pixel >> 24;
        mTransparentCount += alpha == 0 ? 1 : 0;
        mPartialCount += alpha != 0 && alpha != 255 ? 1 : 0;
    }
    void UncountPixel(std::uint32_t pixel)
    {
        const std::uint32_t alpha = pixel >> 24;
        mTransparentCount -= alpha == 0 ? 1 : 0;
        mPartialCount -= alpha != 0 && alpha != 255 ? 1 : 0;
    }
    // Ends a draw: with the counts kept (counted true), the caches built from
    // the old pixels go as MarkPixelsChanged drops them, and the analysis stays
    // current with the flags read from the counts; else MarkPixelsChanged.
    void PixelsChanged(bool counted);

    std::size_t PixelCount() const
    {
        return std::size_t(mWidth > 0 ? mWidth : 0) * (mHeight > 0 ? mHeight : 0);
    }
    // Allocates width x height + 1 values with the guard written last.
    static std::unique_ptr<std::uint32_t[]> AllocateBits(std::size_t count);
    // The same without zeroing the pixels, for a caller that writes every one.
    static std::unique_ptr<std::uint32_t[]> AllocateUnsetBits(std::size_t count);
    // Run lengths of equal classes within each row, capped at 255.
    void BuildRuns(std::uint8_t* runs, const std::uint8_t* classes) const;

    void DrawLineNormal(double x1, double y1, double x2, double y2, const Color& color);
    void DrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color);
    void DrawSmoothLineNormal(double x1, double y1, double x2, double y2, const Color& color);
    void BlitNormal(MemoryImage* source, int x, int y, const TRect<float>& sourceRect, const Color& color);
    void BlitAdditive(MemoryImage* source, int x, int y, const TRect<float>& sourceRect, const Color& color);
    void StretchFast(Image* source, const TRect<float>& clippedDest, const TRect<double>& clippedSource,
                     const Color& color);
    // The clip rectangle held to this image's bounds.
    TRect<float> ClipToBounds(const TRect<float>& clip) const;
};

} // namespace Plox
