/*
 * Reads the input from memory as an AU sound; the format, samples and error text are dropped.
 */
#include "platform/AuReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Platform::MemoryByteSource source(data, size);
    Platform::PcmFormat format;
    std::vector<uint8_t> pcm;
    std::string error;
    Platform::ReadAu(source, format, pcm, error);
    return 0;
}
