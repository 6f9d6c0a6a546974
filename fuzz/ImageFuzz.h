#pragma once

#include "framework/base/ImageDecoders.h"

#include <cstddef>
#include <cstdint>

// Runs one image decoder over the fuzz input and reads the first and last
// pixel, so a picture smaller than its promised size shows up (reading every
// pixel of large pictures would slow the run for nothing).
inline int FuzzImageDecoder(ImageLib::ImagePtr (*decoder)(ImageLib::ByteSource&), const std::uint8_t* data,
                            std::size_t size)
{
    Platform::MemoryByteSource source(data, size);
    ImageLib::ImagePtr image = decoder(source);
    if (image)
    {
        const std::size_t count = std::size_t(image->GetWidth()) * std::size_t(image->GetHeight());
        volatile std::uint32_t sum = image->GetBits()[0] + image->GetBits()[count - 1];
        (void)sum;
    }
    return 0;
}
