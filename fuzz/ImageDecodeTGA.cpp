/*
 * Passes the input to the TGA decoder through the shared image check.
 */
#include "ImageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzImageDecoder(ImageLib::DecodeTGA, data, size);
}
