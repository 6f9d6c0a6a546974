#pragma once

#include "framework/graphics/ImageTextureData.h"

#include "platform/Device3D.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Plox
{

class MemoryImage;

// Texture format codes: bit values, so that the set a device offers fits an int.
enum TexFormat
{
    TexFormat_ARGB8888 = 1,
    TexFormat_ARGB4444 = 2,
    TexFormat_RGB565 = 4,
    TexFormat_Palette8 = 8,
};

// MemoryImage::mTextureFlags bits.
enum ImageTexFlags
{
    ImageTex_WholePowerOfTwo = 1, // every piece rounded up to a power of two
    ImageTex_Pieces64 = 2,        // pieces of exactly 64 x 64
    ImageTex_Prefer4444 = 4,      // 4:4:4:4 wherever 8:8:8:8 would be used
    ImageTex_No565 = 8,           // never 5:6:5, even for opaque images
};

// The device's texture limits and formats, filled when the renderer opens a
// device; one renderer exists per process.
extern int gTexMinWidth;
extern int gTexMinHeight;
extern int gTexMaxWidth;
extern int gTexMaxHeight;
extern int gTexMaxAspect;
extern int gTextureFormatSet;
// Back to the values before any device: 64, 64, 64, 64, aspect 1, no formats.
void ResetTextureLimits();

int BytesPerTexel(int format);
Platform::TextureFormat ToPlatformFormat(int format);
int NextPowerOfTwo(int value);
bool HasSingleBit(int value);
// The piece size for an image width or height below 1024 (built once).
int PieceSizeTableEntry(int size);
// Rounds a piece size to what the device and the flags allow.
void ChoosePieceSize(int& width, int& height, bool remainder, bool powerOfTwo, int flags);

struct TexturePiece
{
    std::shared_ptr<Platform::Texture3D> mTexture;
    int mTexWidth = 0;
    int mTexHeight = 0;
};

// Where a piece lies: its texture, the part of the wanted area inside it and
// the texture coordinates of that part.
template <typename T> struct PieceSpan
{
    const TexturePiece* mPiece = nullptr;
    T mWidth = 0;
    T mHeight = 0;
    float mU0 = 0, mV0 = 0, mU1 = 0, mV1 = 0;
};

// What keeps the list of images that have textures (the renderer): a texture
// set being deleted takes its image off the list.
class TexturedImageList
{
public:
    virtual void UnlistImage(MemoryImage* image) = 0;

protected:
    ~TexturedImageList() = default;
};

// An image's textures: a grid of pieces covering it, each within the
// device's limits, uploaded from the image's pixels and rebuilt when the image
// changes size, texture format or flags, re-uploaded when only its pixels
// changed. Owned by the image (MemoryImage::mTextureData).
class ImageTextureSet : public ImageTextureData
{
public:
    ImageTextureSet(MemoryImage* image, TexturedImageList* renderer);
    ~ImageTextureSet() override;

    // Builds when the image's size, pixels or flags differ from the built ones.
    void Refresh(Platform::Device3D& device);
    void Build(Platform::Device3D& device);
    void LayOutPieces(int width, int height, int flags);
    void ReleasePieces();

    PieceSpan<int> PieceAt(int x, int y, int width, int height) const;
    PieceSpan<float> PieceAtF(float x, float y, float width, float height) const;
    const TexturePiece& PieceByIndex(int index) const { return mPieces[static_cast<std::size_t>(index)]; }

    // Copies the textures back into width x height ARGB pixels; false when the
    // pixels changed since the upload or a texture cannot be locked.
    bool ReadBack(std::uint32_t* bits, int width, int height) override;
    // The renderer is gone: the set no longer unlists the image.
    void DetachRenderer() { mRenderer = nullptr; }

    // The texture format an image gets on the current device.
    static int ChooseFormat(bool hasTransparency, bool hasAlpha, int flags);

    std::vector<TexturePiece> mPieces;
    int mBuiltWidth = 0;
    int mBuiltHeight = 0;
    int mColumns = 0;
    int mRows = 0;
    int mPieceWidth = 64;
    int mPieceHeight = 64;
    int mBuiltChangeCount = 0;
    int mTextureBytes = 0;
    float mExtentX = 0;
    float mExtentY = 0;
    int mFormat = 0;
    int mBuiltFlags = 0;

private:
    template <typename T> PieceSpan<T> Lookup(T x, T y, T width, T height) const;

    MemoryImage* mImage;
    TexturedImageList* mRenderer;
};

// Converts the image region at (x, y) into a piece, repeating the last column
// and row into the padding just beyond them.
void UploadPiece(MemoryImage& image, Platform::Texture3D* texture, int x, int y, int pieceWidth,
                 int pieceHeight, int format);
// One texel of a format back to ARGB.
std::uint32_t TexelToArgb(std::uint32_t texel, int format);
std::uint32_t ArgbToTexel(std::uint32_t argb, int format);

} // namespace Plox
