#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

// The decoded picture every image reader produces, and the size limit they
// share. Kept apart from ImageLib.h so the decoders depend on the picture
// alone, not on the file lookup that calls them.
namespace ImageLib
{

// The largest picture any decoder accepts (width x height, 64 MB of pixels;
// the game's pictures are far smaller). Headers that promise more are refused
// before anything is allocated.
inline constexpr std::uint64_t kMaxImagePixels = std::uint64_t(1) << 24;

// True when a picture of this size may be decoded: both sides above 0 and the
// pixel count within kMaxImagePixels.
bool IsAcceptableImageSize(std::uint64_t width, std::uint64_t height);

// The slots of a picture's pixel array: width x height pixels and one spare
// slot after them. The drawing layer keeps a guard value in that slot, so a
// decoded array can become an image's own pixels without a copy.
inline std::size_t PixelSlots(int width, int height)
{
    return std::size_t(width) * std::size_t(height) + 1;
}

// A picture as palette indices, when a decoder had it at no cost (an indexed file): one index
// a pixel, and the colours numbered in the order they first appear row by row, each once,
// unused entries 0 -- the form a 256-colour palette is built in from the pixels, so taking
// it gives the very same palette and indices.
struct PaletteForm
{
    std::unique_ptr<std::uint8_t[]> indices; // width x height
    std::array<std::uint32_t, 256> colors{};
};

// A decoded picture: width x height pixels of 0xAARRGGBB (in memory blue,
// green, red, alpha), rows top to bottom, no padding.
class Image
{
public:
    Image() = default;
    // Allocates width x height pixels, all 0 (and the spare slot).
    Image(int width, int height);
    // Takes over `bits`, which holds PixelSlots(width, height) values.
    Image(int width, int height, std::unique_ptr<std::uint32_t[]> bits);
    virtual ~Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    std::uint32_t* GetBits() { return mBits.get(); }
    const std::uint32_t* GetBits() const { return mBits.get(); }
    // Hands the pixel array (PixelSlots(width, height) values) to the caller;
    // the picture is left empty, 0 x 0.
    std::unique_ptr<std::uint32_t[]> ReleaseBits();

    // The same picture as palette indices, when a decoder had it at no cost (PaletteForm).
    void SetPaletteForm(std::unique_ptr<PaletteForm> form) { mPaletteForm = std::move(form); }
    // Null when there is none; whoever changes the pixels drops it (DropPaletteForm).
    const PaletteForm* GetPaletteForm() const { return mPaletteForm.get(); }
    std::unique_ptr<PaletteForm> ReleasePaletteForm() { return std::move(mPaletteForm); }
    void DropPaletteForm() { mPaletteForm.reset(); }

private:
    int mWidth = 0;
    int mHeight = 0;
    std::unique_ptr<std::uint32_t[]> mBits;
    std::unique_ptr<PaletteForm> mPaletteForm;
};

using ImagePtr = std::unique_ptr<Image>;

} // namespace ImageLib
