#include "framework/base/DecodedImage.h"

#include <cstddef>

namespace ImageLib
{

bool IsAcceptableImageSize(std::uint64_t width, std::uint64_t height)
{
    return width > 0 && height > 0 && width <= kMaxImagePixels && height <= kMaxImagePixels &&
           width * height <= kMaxImagePixels;
}

Image::Image(int width, int height)
    : mWidth(width), mHeight(height), mBits(std::make_unique<std::uint32_t[]>(std::size_t(width) * height))
{
}

Image::Image(int width, int height, std::unique_ptr<std::uint32_t[]> bits)
    : mWidth(width), mHeight(height), mBits(std::move(bits))
{
}

} // namespace ImageLib
