#pragma once

#include "framework/base/ImageDecoders.h"

#include <cstddef>
#include <cstdint>

// Runs one image decoder over the fuzz input and touches every decoded pixel,
// so a picture smaller than its promised size shows up.
inline int FuzzImageDecoder(ImageLib::ImagePtr (*decoder)(ImageLib::ByteSource&), const std::uint8_t* data,
                            std::size_t size)
{
    Plox::MemoryByteSource source(data, size);
    ImageLib::ImagePtr image = decoder(source);
    if (image)
    {
        volatile std::uint32_t sum = 0;
        const std::size_t count = std::size_t(image->GetWidth()) * std::size_t(image->GetHeight());
        for (std::size_t i = 0; i < count; ++i)
        {
            sum = sum + image->GetBits()[i];
        }
    }
    return 0;
}
