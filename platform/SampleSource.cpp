/*
 * Pulls up to 4096 frames at a time from a source and splits each sample by shifts, so the byte
 * order does not depend on the machine.
 */
#include "platform/SampleSource.h"

namespace Platform
{

bool DecodeAll(SampleSource& source, std::vector<uint8_t>& pcm)
{
    pcm.clear();
    const size_t channels = source.Channels();
    if (channels == 0)
        return false;
    std::vector<int16_t> block(4096 * channels);
    for (;;)
    {
        const size_t frames = source.Read(block.data(), 4096);
        if (frames == 0)
            break;
        for (size_t i = 0; i < frames * channels; ++i)
        {
            // Unsigned before the shift: -2 becomes 0xFFFE and is stored as FE FF.
            const uint16_t value = uint16_t(block[i]);
            pcm.push_back(uint8_t(value & 0xFF));
            pcm.push_back(uint8_t(value >> 8));
        }
    }
    return !pcm.empty();
}

} // namespace Platform
