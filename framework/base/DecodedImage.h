#pragma once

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

// A decoded picture: width x height pixels of 0xAARRGGBB (in memory blue,
// green, red, alpha), rows top to bottom, no padding.
class Image
{
public:
    Image() = default;
    // Allocates width x height pixels, all 0.
    Image(int width, int height);
    // Takes over `bits`, which holds width x height pixels.
    Image(int width, int height, std::unique_ptr<std::uint32_t[]> bits);
    virtual ~Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    std::uint32_t* GetBits() { return mBits.get(); }
    const std::uint32_t* GetBits() const { return mBits.get(); }

private:
    int mWidth = 0;
    int mHeight = 0;
    std::unique_ptr<std::uint32_t[]> mBits;
};

using ImagePtr = std::unique_ptr<Image>;

} // namespace ImageLib
