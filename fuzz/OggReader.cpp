// Feeds arbitrary bytes to the Ogg Vorbis music reader.
#include "MusicFuzz.h"
#include "platform/OggDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzMusicReader(&Platform::OpenOggSampleSource, data, size);
}
