#pragma once

#include "framework/graphics/MemoryImage.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace PloxTest
{

// A memory image of the given size with every pixel set to fill.
inline void MakeFilled(Plox::MemoryImage& image, int width, int height, std::uint32_t fill)
{
    const std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), fill);
    image.SetBits(pixels.data(), width, height, true);
}

inline std::uint32_t PixelAt(Plox::MemoryImage& image, int x, int y)
{
    return image.GetBits()[std::size_t(y) * std::size_t(image.GetWidth()) + std::size_t(x)];
}

inline std::vector<std::uint32_t> AllPixels(Plox::MemoryImage& image)
{
    const std::uint32_t* bits = image.GetBits();
    return std::vector<std::uint32_t>(bits,
                                      bits + std::size_t(image.GetWidth()) * std::size_t(image.GetHeight()));
}

// The number of pixels that differ from fill.
inline int CountChanged(Plox::MemoryImage& image, std::uint32_t fill)
{
    const std::uint32_t* bits = image.GetBits();
    const std::size_t count = std::size_t(image.GetWidth()) * std::size_t(image.GetHeight());
    int changed = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        changed += bits[i] != fill ? 1 : 0;
    }
    return changed;
}

// A 40 x 30 smooth picture with a transparent 6 x 6 top-left corner.
inline std::vector<std::uint32_t> SmoothPicture()
{
    std::vector<std::uint32_t> pixels(40 * 30);
    for (int y = 0; y < 30; ++y)
    {
        for (int x = 0; x < 40; ++x)
        {
            const std::uint32_t alpha = (x < 6 && y < 6) ? 0 : 255;
            pixels[std::size_t(y * 40 + x)] =
                alpha << 24 | std::uint32_t(x * 6) << 16 | std::uint32_t(y * 8) << 8 | 0x40u;
        }
    }
    return pixels;
}

// Share of the drawn pixels whose colour channels differ by more than
// `tolerance` from the expected ones (alpha not compared).
inline double MismatchShare(const std::vector<std::uint32_t>& drawn, const std::uint32_t* expected,
                            int tolerance)
{
    int far = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i)
    {
        for (int shift = 0; shift < 24; shift += 8)
        {
            const int d = int((drawn[i] >> shift) & 0xFF) - int((expected[i] >> shift) & 0xFF);
            if (std::abs(d) > tolerance)
            {
                ++far;
                break;
            }
        }
    }
    return drawn.empty() ? 0.0 : double(far) / double(drawn.size());
}

} // namespace PloxTest
