/*
 * Keeps a picture as 32-bit pixels, as palette indices with their colours, or both, and makes
 * pixels from indices only when they are asked for. The pixel accessors go through
 * ExpandPaletteForm first, while the release methods move the arrays out to the caller.
 */
#include "framework/base/DecodedImage.h"

#include <cstddef>
#include <utility>

namespace ImageLib
{

bool IsAcceptableImageSize(std::uint64_t width, std::uint64_t height)
{
    // Each side is bounded before the product is taken: two sides of at most 2^24 multiply to at
    // most 2^48, so the 64-bit product cannot wrap round.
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

Image::Image(int width, int height, std::unique_ptr<PaletteForm> form)
    : mWidth(width), mHeight(height), mPaletteForm(std::move(form))
{
}

std::uint32_t* Image::GetBits()
{
    ExpandPaletteForm();
    return mBits.get();
}

const std::uint32_t* Image::GetBits() const
{
    ExpandPaletteForm();
    return mBits.get();
}

void Image::ExpandPaletteForm() const
{
    if (mBits || !mPaletteForm || !mPaletteForm->indices || mWidth <= 0 || mHeight <= 0)
    {
        return;
    }
    const std::size_t count = std::size_t(mWidth) * std::size_t(mHeight);
    auto bits = std::make_unique_for_overwrite<std::uint32_t[]>(PixelSlots(mWidth, mHeight));
    const std::uint8_t* indices = mPaletteForm->indices.get();
    const std::uint32_t* colors = mPaletteForm->colors.data();
    for (std::size_t i = 0; i < count; ++i)
    {
        bits[i] = colors[indices[i]];
    }
    // The array was allocated uninitialised and the loop fills only the pixels, so the spare slot
    // is cleared here.
    bits[count] = 0;
    mBits = std::move(bits);
}

std::unique_ptr<std::uint32_t[]> Image::ReleaseBits()
{
    ExpandPaletteForm();
    mWidth = 0;
    mHeight = 0;
    mPaletteForm.reset();
    return std::move(mBits);
}

std::unique_ptr<PaletteForm> Image::ReleasePaletteForm()
{
    // With a pixel array the picture is still whole after the form leaves, so it keeps its size.
    if (!mBits)
    {
        mWidth = 0;
        mHeight = 0;
    }
    return std::move(mPaletteForm);
}

void Image::DropPaletteForm()
{
    ExpandPaletteForm();
    mPaletteForm.reset();
}

} // namespace ImageLib
