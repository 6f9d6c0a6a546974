#pragma once

#include <cstdint>
#include <memory>
#include <string>

// Decoding of image files into plain 32-bit pixel arrays, and the PNG and JPEG
// writers. Knows nothing of drawing: the graphics layer wraps a decoded image.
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

// The colour (0xRRGGBB) of a picture made from an alpha file alone. White at
// start; the resource manager changes it around the load of one image.
extern std::uint32_t gAlphaColor;

// Decodes the file at `path`. Without an extension the formats are tried in the
// order .tga, .jpg, .png, .gif, .j2k, .jp2; with one, only that format. With
// lookForAlpha the alpha channel is taken from "_name" or "name_" beside it.
ImagePtr GetImage(const std::string& path, bool lookForAlpha);

// Each reader returns null for a file that does not open or does not decode.
ImagePtr ReadTGAImage(const std::string& fileName);
ImagePtr ReadJPEGImage(const std::string& fileName);
ImagePtr ReadPNGImage(const std::string& fileName);
ImagePtr ReadGIFImage(const std::string& fileName);
ImagePtr ReadJPEG2000Image(const std::string& fileName);

// The writers return true when the whole file was written.
bool WritePNGImage(const std::string& fileName, const Image& image);
bool WriteJPEGImage(const std::string& fileName, const Image& image);

// The JPEG 2000 decoder is built in: loading and freeing it do nothing.
void LoadJPEG2000Codec();
void FreeJPEG2000Codec();

} // namespace ImageLib
