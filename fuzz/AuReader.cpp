#include "platform/AuReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Plox::MemoryByteSource source(data, size);
    Plox::PcmFormat format;
    std::vector<uint8_t> pcm;
    std::string error;
    Plox::ReadAu(source, format, pcm, error);
    return 0;
}
