#pragma once

#include <cstdint>

namespace Platform
{

// The layout of a block of PCM samples: 8-bit unsigned or 16-bit signed
// little-endian, mono or interleaved stereo, at any rate.
struct PcmFormat
{
    uint16_t channels = 1;
    uint16_t bitsPerSample = 16;
    uint32_t sampleRate = 22050;

    uint32_t BlockAlign() const { return uint32_t(channels) * bitsPerSample / 8; }
    uint32_t BytesPerSecond() const { return BlockAlign() * sampleRate; }
    // The mixer plays 1 or 2 channels of 8 or 16 bits at a rate above 0.
    bool IsPlayable() const
    {
        return (channels == 1 || channels == 2) && (bitsPerSample == 8 || bitsPerSample == 16) &&
               sampleRate > 0;
    }
};

} // namespace Platform
