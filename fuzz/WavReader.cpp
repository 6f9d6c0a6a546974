/*
 * Runs the WAV reader over the raw input in memory, answering true for every dependency and
 * ignoring the result.
 */
#include "platform/WavReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Plox::MemoryByteSource source(data, size);
    Plox::PcmFormat format;
    std::vector<uint8_t> pcm;
    std::string error;
    Plox::ReadWav(source, format, pcm, error, [](const Plox::WavDependency&) { return true; });
    return 0;
}
