#pragma once

#include "framework/graphics/MemoryImage.h"

#include <cstdint>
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
    int changed = 0;
    for (const std::uint32_t p : AllPixels(image))
    {
        changed += p != fill ? 1 : 0;
    }
    return changed;
}

} // namespace PloxTest
