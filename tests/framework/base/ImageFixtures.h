#pragma once

#include "framework/base/DecodedImage.h"

#include <cstdint>
#include <string>
#include <vector>

// Small image files built byte by byte for the decoder tests.
namespace ImageFixtures
{

// A 32-bit top-left TGA of the given pixels (0xAARRGGBB); the depth and
// descriptor can be changed to build refused files.
std::string MakeTga(int width, int height, const std::vector<std::uint32_t>& pixels, int depth = 32,
                    int descriptor = 0x28);

struct GifOptions
{
    std::vector<std::uint32_t> palette; // 0xRRGGBB; empty for no colour table
    bool localTable = false;
    bool interlaced = false;
    int transparentIndex = -1;
    int minimumCodeSize = 8;
};

// A GIF of palette indices, LZW-coded with literal codes only (a clear code
// before the table would widen the codes).
std::string MakeGif(int width, int height, const std::vector<std::uint8_t>& indices,
                    const GifOptions& options);

// The pixels of a decoded picture, row by row.
inline std::vector<std::uint32_t> Pixels(const ImageLib::Image& image)
{
    return std::vector<std::uint32_t>(image.GetBits(),
                                      image.GetBits() + std::size_t(image.GetWidth()) * image.GetHeight());
}

// A pattern of distinct colours with opaque, transparent and partial pixels.
std::vector<std::uint32_t> MakePattern(int width, int height);

} // namespace ImageFixtures
