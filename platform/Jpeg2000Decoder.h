#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform
{

// A decoded JPEG 2000 picture: pixels 0xAARRGGBB, rows top to bottom.
struct Jpeg2000Picture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Decodes a JPEG 2000 code stream or JP2 file held in memory (the kind is
// told by its first bytes) at full resolution. Grey becomes equal red, green
// and blue; every pixel is opaque. Pictures of more than `maxPixels` pixels
// are refused. The decoder is built in, so it is always available.
bool DecodeJpeg2000(const std::uint8_t* data, std::size_t size, std::uint64_t maxPixels,
                    Jpeg2000Picture& out);

} // namespace Platform
