/*
 * Splits an image into a grid of textures that fit the device's limits, converts its pixels into
 * them and finds the texture covering a given point. Refresh compares the image with what was last
 * built and calls Build, which picks a format, has LayOutPieces plan a new grid when the old one
 * no longer fits, and fills the pieces through UploadPiece. Lookup answers for one piece at a
 * time, so a caller covers a larger area by asking again where the last span ended. Sizes and
 * formats depend on the global device limits, which have to be set before a build.
 */
#include "framework/graphics/D3DImageTexture.h"

#include "framework/graphics/MemoryImage.h"
#include "framework/raster/PixelOps.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Plox
{

int gTexMinWidth = 64;
int gTexMinHeight = 64;
int gTexMaxWidth = 64;
int gTexMaxHeight = 64;
int gTexMaxAspect = 1;
int gTextureFormatSet = 0;

void ResetTextureLimits()
{
    gTexMinWidth = gTexMinHeight = gTexMaxWidth = gTexMaxHeight = 64;
    gTexMaxAspect = 1;
    gTextureFormatSet = 0;
}

int BytesPerTexel(int format)
{
    switch (format)
    {
    case TexFormat_ARGB8888:
        return 4;
    case TexFormat_ARGB4444:
    case TexFormat_RGB565:
        return 2;
    case TexFormat_Palette8:
        return 1;
    default:
        return 0;
    }
}

Platform::TextureFormat ToPlatformFormat(int format)
{
    switch (format)
    {
    case TexFormat_ARGB4444:
        return Platform::TextureFormat::ARGB4444;
    case TexFormat_RGB565:
        return Platform::TextureFormat::RGB565;
    default:
        return Platform::TextureFormat::ARGB8888;
    }
}

// Gives the smallest power of two not below the value: 65 gives 128, 64 stays 64, and zero or a
// negative value gives 1. The bound of 1 << 30 keeps the shift from overflowing an int.
int NextPowerOfTwo(int value)
{
    int power = 1;
    while (power < value && power < (1 << 30))
    {
        power <<= 1;
    }
    return power;
}

// Subtracting 1 flips the lowest set bit and the zeros below it, so the AND is zero for a lone
// bit: 64 & 63 is 0, but 96 & 95 is 64. Zero would pass that test too, hence the check for a
// positive value.
bool HasSingleBit(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

// Trades wasted texture space against the number of pieces. A size at most 64 short of a power of
// two is rounded up (200 gives 256); a larger gap gives a smaller piece, leaving the rest to
// further pieces.
int PieceSizeTableEntry(int size)
{
    static const std::array<int, 1024> table = []
    {
        std::array<int, 1024> entries{};
        for (int i = 0; i < 1024; ++i)
        {
            const int p = NextPowerOfTwo(i);
            if (p - i <= 64)
            {
                entries[static_cast<std::size_t>(i)] = p;
                continue;
            }
            int d = p / 2;
            // Halves the piece until the leftover is below 64 or a power of two. For 300 the first
            // try, 256, leaves 44 and stays; for 350, 256 and 128 both leave 94, so it ends at 64,
            // which leaves 30. At 64 the remainder is below 64, so the loop ends there at the
            // latest.
            while (i % d >= 64 && !HasSingleBit(i % d))
            {
                d /= 2;
            }
            entries[static_cast<std::size_t>(i)] = d;
        }
        return entries;
    }();
    return table[static_cast<std::size_t>(std::clamp(size, 0, 1023))];
}

// Works in place on both sides: round each to a power of two, raise it to the device minimum, then
// widen the shorter side until the aspect limit holds. A leftover piece (remainder) is rounded up
// whole, because splitting it again would need pieces the grid has no place for.
void ChoosePieceSize(int& width, int& height, bool remainder, bool powerOfTwo, int flags)
{
    if ((flags & ImageTex_Pieces64) != 0)
    {
        width = height = 64;
        return;
    }
    if (powerOfTwo)
    {
        if (remainder || (flags & ImageTex_WholePowerOfTwo) != 0)
        {
            width = width < gTexMaxWidth ? NextPowerOfTwo(width) : gTexMaxWidth;
            height = height < gTexMaxHeight ? NextPowerOfTwo(height) : gTexMaxHeight;
        }
        else
        {
            width = width < gTexMaxWidth ? PieceSizeTableEntry(width) : gTexMaxWidth;
            height = height < gTexMaxHeight ? PieceSizeTableEntry(height) : gTexMaxHeight;
        }
    }
    width = std::max(width, gTexMinWidth);
    height = std::max(height, gTexMinHeight);
    // The doubling stops at the device maximum as well, so a limit that cannot
    // be met never loops.
    const long long aspect = gTexMaxAspect > 0 ? gTexMaxAspect : 65536;
    // With an aspect limit of 8, a 256 x 16 piece becomes 256 x 32, since 256 is above 8 * 16 but
    // not above 8 * 32. A side that has reached 1 << 20 grows no further.
    while (height < width && width > aspect * height && height < (1 << 20))
    {
        height *= 2;
    }
    while (width < height && height > aspect * width && width < (1 << 20))
    {
        width *= 2;
    }
}

// Drops the low bits of each channel: in 4:4:4:4, 0x80FF4020 becomes 0x8F42. Other formats than
// the two packed ones pass the value through.
std::uint32_t ArgbToTexel(std::uint32_t argb, int format)
{
    const std::uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    switch (format)
    {
    case TexFormat_ARGB4444:
        return (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4);
    case TexFormat_RGB565:
        return Pack565(argb);
    default:
        return argb;
    }
}

// Puts the kept bits back at the top of each channel and leaves the low ones zero, so a round trip
// loses precision: 0x8F42 returns as 0x80F04020, and white in 5:6:5 as 0xFFF8FCF8. A 5:6:5 texel
// comes back opaque.
std::uint32_t TexelToArgb(std::uint32_t texel, int format)
{
    switch (format)
    {
    case TexFormat_ARGB4444:
        return ((texel >> 12) & 0xF) << 28 | ((texel >> 8) & 0xF) << 20 | ((texel >> 4) & 0xF) << 12 |
               (texel & 0xF) << 4;
    case TexFormat_RGB565:
        return 0xFF000000u | ((texel >> 11) & 0x1F) << 19 | ((texel >> 5) & 0x3F) << 10 | (texel & 0x1F) << 3;
    default:
        return texel;
    }
}

namespace
{

// Copies bytes instead of casting the pointer, so the row needs no particular alignment. A size
// other than 4 is read as two bytes.
std::uint32_t LoadTexel(const std::uint8_t* row, int x, int bytes)
{
    if (bytes == 4)
    {
        std::uint32_t value;
        std::copy_n(row + x * 4, 4, reinterpret_cast<std::uint8_t*>(&value));
        return value;
    }
    std::uint16_t value;
    std::copy_n(row + x * 2, 2, reinterpret_cast<std::uint8_t*>(&value));
    return value;
}

void StoreTexel(std::uint8_t* row, int x, int bytes, std::uint32_t value)
{
    if (bytes == 4)
    {
        std::copy_n(reinterpret_cast<const std::uint8_t*>(&value), 4, row + x * 4);
        return;
    }
    const auto half = static_cast<std::uint16_t>(value);
    std::copy_n(reinterpret_cast<const std::uint8_t*>(&half), 2, row + x * 2);
}

// The bound texture is cleared first, so a draw has to set its own texture after a build.
std::shared_ptr<Platform::Texture3D> CreatePieceSurface(Platform::Device3D& device, int width, int height,
                                                        int format)
{
    device.SetTexture(nullptr);
    return device.CreateTexture(width, height, ToPlatformFormat(format));
}

} // namespace

void UploadPiece(MemoryImage& image, Platform::Texture3D* texture, int x, int y, int pieceWidth,
                 int pieceHeight, int format)
{
    if (texture == nullptr)
    {
        return;
    }
    Platform::Texture3D::Lock lock;
    if (!texture->LockTexels(lock))
    {
        return;
    }
    // The copied area is cut to the piece, to what is left of the image and to the texture, so
    // pieces at the right and bottom edges read nothing beyond the image.
    const int width = std::min({pieceWidth, image.GetWidth() - x, texture->Width()});
    const int height = std::min({pieceHeight, image.GetHeight() - y, texture->Height()});
    const int bytes = BytesPerTexel(format);
    if (width > 0 && height > 0)
    {
        // Only one pixel source is used: palette and indices when there is a palette, otherwise
        // the ARGB bits.
        const std::uint32_t* palette = image.HasPalette() ? image.GetPalette() : nullptr;
        const std::uint8_t* indices = palette != nullptr ? image.GetPaletteIndices() : nullptr;
        const std::uint32_t* bits = palette != nullptr ? nullptr : image.GetBits();
        const int stride = image.GetWidth();
        for (int row = 0; row < height; ++row)
        {
            std::uint8_t* out = lock.bits + static_cast<std::ptrdiff_t>(row) * lock.pitch;
            const std::size_t first =
                static_cast<std::size_t>(y + row) * std::size_t(stride) + std::size_t(x);
            for (int column = 0; column < width; ++column)
            {
                const std::uint32_t argb = palette != nullptr ? palette[indices[first + std::size_t(column)]]
                                                              : bits[first + std::size_t(column)];
                StoreTexel(out, column, bytes, ArgbToTexel(argb, format));
            }
            // Linear filtering blends a texel with its neighbour, so the first padding column
            // repeats the last image column. With 100 texels in a 128 wide texture, column 100
            // gets a copy of column 99; without it, unset texels would bleed into the edge.
            if (width < texture->Width())
            {
                StoreTexel(out, width, bytes, LoadTexel(out, width - 1, bytes));
            }
        }
        if (height < texture->Height())
        {
            const std::uint8_t* last = lock.bits + static_cast<std::ptrdiff_t>(height - 1) * lock.pitch;
            std::uint8_t* below = lock.bits + static_cast<std::ptrdiff_t>(height) * lock.pitch;
            // One texel more than the image width is copied, so the corner beyond both edges is
            // filled as well.
            const int copied = std::min(width + 1, texture->Width());
            std::copy_n(last, copied * bytes, below);
        }
    }
    texture->Unlock();
}

ImageTextureSet::ImageTextureSet(MemoryImage* image, TexturedImageList* renderer)
    : mImage(image), mRenderer(renderer)
{
}

// The image is unlisted only while a renderer is attached; after DetachRenderer the destructor
// makes no call into it.
ImageTextureSet::~ImageTextureSet()
{
    ReleasePieces();
    if (mRenderer != nullptr)
    {
        mRenderer->UnlistImage(mImage);
    }
}

// Opaque images get 5:6:5 when it is offered and not forbidden. Otherwise 8:8:8:8 is used unless
// it is missing, or 4:4:4:4 is both preferred and offered. With all three offered, an opaque image
// with no flags gets 5:6:5, and one with No565 and Prefer4444 gets 4:4:4:4. The result is never 0,
// the value mFormat has when nothing is built.
int ImageTextureSet::ChooseFormat(bool hasTransparency, bool hasAlpha, int flags)
{
    int format = TexFormat_ARGB8888;
    if (!hasTransparency && !hasAlpha && (gTextureFormatSet & TexFormat_RGB565) != 0 &&
        (flags & ImageTex_No565) == 0)
    {
        format = TexFormat_RGB565;
    }
    if (format == TexFormat_ARGB8888)
    {
        const bool has4444 = (gTextureFormatSet & TexFormat_ARGB4444) != 0;
        const bool has8888 = (gTextureFormatSet & TexFormat_ARGB8888) != 0;
        if ((flags & ImageTex_Prefer4444) != 0 ? (has4444 || !has8888) : !has8888)
        {
            format = TexFormat_ARGB4444;
        }
    }
    return format;
}

// A format of 0 means no finished build, so a failed one is tried again at the next call.
void ImageTextureSet::Refresh(Platform::Device3D& device)
{
    if (mFormat == 0 || mImage->GetWidth() != mBuiltWidth || mImage->GetHeight() != mBuiltHeight ||
        mImage->GetBitsChangedCount() != mBuiltChangeCount || mImage->mTextureFlags != mBuiltFlags)
    {
        Build(device);
    }
}

void ImageTextureSet::Build(Platform::Device3D& device)
{
    MemoryImage& image = *mImage;
    image.FreeSoftwareBuffers();
    image.AnalysePixels();
    const int format = ChooseFormat(image.HasTransparency(), image.HasAlpha(), image.mTextureFlags);
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    // When only pixels changed, the existing textures are kept and filled again. A pixel change
    // that alters transparency can still change the format and so force new textures.
    const bool create = width != mBuiltWidth || height != mBuiltHeight || format != mFormat ||
                        image.mTextureFlags != mBuiltFlags || mPieces.empty();
    if (create)
    {
        ReleasePieces();
        mFormat = format;
        mBuiltFlags = image.mTextureFlags;
        LayOutPieces(width, height, mBuiltFlags);
    }
    for (int row = 0; row < mRows; ++row)
    {
        for (int column = 0; column < mColumns; ++column)
        {
            TexturePiece& piece = mPieces[static_cast<std::size_t>(row * mColumns + column)];
            if (create)
            {
                piece.mTexture = CreatePieceSurface(device, piece.mTexWidth, piece.mTexHeight, mFormat);
                if (!piece.mTexture)
                {
                    // Returning before the built size is recorded, with the format at 0, makes the
                    // next Refresh start over; Build then sees a format mismatch and releases the
                    // partial grid.
                    mFormat = 0;
                    return;
                }
                mTextureBytes += piece.mTexWidth * piece.mTexHeight * BytesPerTexel(mFormat);
            }
            UploadPiece(image, piece.mTexture.get(), column * mPieceWidth, row * mPieceHeight, mPieceWidth,
                        mPieceHeight, mFormat);
        }
    }
    mBuiltWidth = width;
    mBuiltHeight = height;
    mBuiltChangeCount = image.GetBitsChangedCount();
}

// Plans the full piece size, then separate texture sizes for the last column, last row and corner.
// With limits of 1 to 1024 and no tight aspect limit, a 300 x 100 image gets 256 x 128 pieces in 2
// columns and 1 row; the 44 leftover columns go into a 64 x 128 texture.
void ImageTextureSet::LayOutPieces(int width, int height, int flags)
{
    int pw = width, ph = height;
    ChoosePieceSize(pw, ph, false, true, flags);
    int rw = width % pw, rh = ph;
    if (rw < 1)
    {
        rw = pw;
    }
    else
    {
        ChoosePieceSize(rw, rh, true, true, flags);
    }
    int bw = pw, bh = height % ph;
    if (bh < 1)
    {
        bh = ph;
    }
    else
    {
        ChoosePieceSize(bw, bh, true, true, flags);
    }
    int cw = rw, ch = bh;
    ChoosePieceSize(cw, ch, true, true, flags);
    mPieceWidth = pw;
    mPieceHeight = ph;
    mColumns = (width + pw - 1) / pw;
    mRows = (height + ph - 1) / ph;
    mPieces.assign(static_cast<std::size_t>(mColumns) * std::size_t(mRows), TexturePiece{nullptr, pw, ph});
    // The order matters: the last row overwrites the corner set by the last column, and the
    // corner's own size is written at the end.
    for (int row = 0; row < mRows; ++row)
    {
        TexturePiece& piece = mPieces[static_cast<std::size_t>(row * mColumns + mColumns - 1)];
        piece.mTexWidth = rw;
        piece.mTexHeight = rh;
    }
    for (int column = 0; column < mColumns; ++column)
    {
        TexturePiece& piece = mPieces[static_cast<std::size_t>((mRows - 1) * mColumns + column)];
        piece.mTexWidth = bw;
        piece.mTexHeight = bh;
    }
    if (!mPieces.empty())
    {
        mPieces.back().mTexWidth = cw;
        mPieces.back().mTexHeight = ch;
    }
    // The image size in units of pieces, 300 / 256 = 1.171875 in the example. DrawTriangles
    // multiplies texture coordinates by it to find the pieces they fall in.
    mExtentX = float(width) / float(pw);
    mExtentY = float(height) / float(ph);
}

void ImageTextureSet::ReleasePieces()
{
    mPieces.clear();
    mTextureBytes = 0;
}

// Cuts the wanted area at the edge of the piece holding (x, y). In a 300 wide image with 256 wide
// pieces, x = 200 and width 100 give a span of 56 with u from 0.78125 to 1; asking again at 256
// gives the other 44 with u up to 44 / 64.
template <typename T> PieceSpan<T> ImageTextureSet::Lookup(T x, T y, T width, T height) const
{
    PieceSpan<T> span;
    const int column = static_cast<int>(x / T(mPieceWidth));
    const int row = static_cast<int>(y / T(mPieceHeight));
    // The sign needs its own test, because division truncates toward zero and would place -5 in
    // column 0. A point off the grid returns a span with a null piece.
    if (x < 0 || y < 0 || column >= mColumns || row >= mRows)
    {
        return span;
    }
    const TexturePiece& piece = mPieces[static_cast<std::size_t>(row * mColumns + column)];
    const T inX = x - T(column * mPieceWidth);
    const T inY = y - T(row * mPieceHeight);
    const T right = std::min<T>(inX + width, T(piece.mTexWidth));
    const T bottom = std::min<T>(inY + height, T(piece.mTexHeight));
    span.mPiece = &piece;
    span.mWidth = right - inX;
    span.mHeight = bottom - inY;
    span.mU0 = float(inX) / float(piece.mTexWidth);
    span.mV0 = float(inY) / float(piece.mTexHeight);
    span.mU1 = float(right) / float(piece.mTexWidth);
    span.mV1 = float(bottom) / float(piece.mTexHeight);
    return span;
}

PieceSpan<int> ImageTextureSet::PieceAt(int x, int y, int width, int height) const
{
    return Lookup<int>(x, y, width, height);
}

PieceSpan<float> ImageTextureSet::PieceAtF(float x, float y, float width, float height) const
{
    return Lookup<float>(x, y, width, height);
}

// Refuses when the textures no longer match the image. Packed formats return reduced precision,
// and a failed lock part way leaves the earlier pieces already written to bits.
bool ImageTextureSet::ReadBack(std::uint32_t* bits, int width, int height)
{
    if (mImage->GetBitsChangedCount() != mBuiltChangeCount || width != mBuiltWidth ||
        height != mBuiltHeight || mFormat == 0)
    {
        return false;
    }
    const int bytes = BytesPerTexel(mFormat);
    for (int row = 0; row < mRows; ++row)
    {
        for (int column = 0; column < mColumns; ++column)
        {
            Platform::Texture3D* texture =
                mPieces[static_cast<std::size_t>(row * mColumns + column)].mTexture.get();
            Platform::Texture3D::Lock lock;
            if (texture == nullptr || !texture->LockTexels(lock, Platform::Texture3D::LockMode::ReadOnly))
            {
                return false;
            }
            const int x0 = column * mPieceWidth, y0 = row * mPieceHeight;
            const int w = std::min({mPieceWidth, width - x0, texture->Width()});
            const int h = std::min({mPieceHeight, height - y0, texture->Height()});
            for (int y = 0; y < h; ++y)
            {
                const std::uint8_t* in = lock.bits + static_cast<std::ptrdiff_t>(y) * lock.pitch;
                std::uint32_t* out =
                    bits + static_cast<std::size_t>(y0 + y) * std::size_t(width) + std::size_t(x0);
                for (int x = 0; x < w; ++x)
                {
                    out[x] = TexelToArgb(LoadTexel(in, x, bytes), mFormat);
                }
            }
            texture->Unlock();
        }
    }
    return true;
}

} // namespace Plox
