// Feeds arbitrary bytes to the MP3 music reader.
#include "MusicFuzz.h"
#include "platform/Mp3Decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzMusicReader(&Platform::OpenMp3SampleSource, data, size);
}
