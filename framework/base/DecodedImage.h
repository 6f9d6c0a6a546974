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
    // The pixels that are fully clear (alpha 0) and partly clear (alpha 1 to 254): the
    // analysis a picture gets from its pixels, counted by the decoder on the way.
    std::size_t clearCount = 0;
    std::size_t partialCount = 0;
};

// A decoded picture: width x height pixels of 0xAARRGGBB (in memory blue,
// green, red, alpha), rows top to bottom, no padding. An indexed file's picture
// may be held as its palette form alone: the pixel array is made from it the
// first time it is asked for, so a caller that keeps the palette never pays for it.
class Image
{
public:
    Image() = default;
    // Allocates width x height pixels, all 0 (and the spare slot).
    Image(int width, int height);
    // Takes over `bits`, which holds PixelSlots(width, height) values.
    Image(int width, int height, std::unique_ptr<std::uint32_t[]> bits);
    // Holds the picture as `form` alone (its indices width x height).
    Image(int width, int height, std::unique_ptr<PaletteForm> form);
    virtual ~Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    // The pixels; made from the palette form when the picture is held in that form alone.
    std::uint32_t* GetBits();
    const std::uint32_t* GetBits() const;
    // False while the picture is held as its palette form alone.
    bool HasPixelArray() const { return mBits != nullptr; }
    // Hands the pixel array (PixelSlots(width, height) values) to the caller;
    // the picture is left empty, 0 x 0.
    std::unique_ptr<std::uint32_t[]> ReleaseBits();

    // The same picture as palette indices, when a decoder had it at no cost (PaletteForm).
    void SetPaletteForm(std::unique_ptr<PaletteForm> form) { mPaletteForm = std::move(form); }
    // Null when there is none; whoever changes the pixels drops it (DropPaletteForm).
    const PaletteForm* GetPaletteForm() const { return mPaletteForm.get(); }
    // Hands the palette form to the caller; a picture held in that form alone is left
    // empty, 0 x 0 (ask for the pixels first to keep them).
    std::unique_ptr<PaletteForm> ReleasePaletteForm();
    // Keeps the pixels (made from the form if need be) and forgets the form.
    void DropPaletteForm();

private:
    // Makes the pixel array from the palette form when there is none yet.
    void ExpandPaletteForm() const;

    int mWidth = 0;
    int mHeight = 0;
    // Made on demand from the palette form, also through the const accessor.
    mutable std::unique_ptr<std::uint32_t[]> mBits;
    std::unique_ptr<PaletteForm> mPaletteForm;
};

using ImagePtr = std::unique_ptr<Image>;

} // namespace ImageLib
