#include "framework/base/DecodedImage.h"

#include <cstddef>
#include <utility>

namespace ImageLib
{

bool IsAcceptableImageSize(std::uint64_t width, std::uint64_t height)
{
    return width > 0 && height > 0 && width <= kMaxImagePixels && height <= kMaxImagePixels &&
           width * height <= kMaxImagePixels;
}

Image::Image(int width, int height)
    : mWidth(width), mHeight(height), mBits(std::make_unique<std::uint32_t[]>(PixelSlots(width, height)))
{
}

Image::Image(int width, int height, std::unique_ptr<std::uint32_t[]> bits)
    : mWidth(width), mHeight(height), mBits(std::move(bits))
{
}

std::unique_ptr<std::uint32_t[]> Image::ReleaseBits()
{
    mWidth = 0;
    mHeight = 0;
    mPaletteForm.reset();
    return std::move(mBits);
}

} // namespace ImageLib
