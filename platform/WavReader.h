#pragma once

#include "platform/ByteSource.h"
#include "platform/PcmFormat.h"
#include "platform/SampleSource.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform
{

// A "dep " chunk: the file a converted WAV was made from and that file's
// last-write time (100 ns units since 1601) when it was converted.
struct WavDependency
{
    std::string name;
    uint64_t fileTime = 0;
};

// Decides whether a dependency still holds; a false answer rejects the file.
using WavDependencyCheck = std::function<bool(const WavDependency&)>;

// What the chunks before the sound data say.
struct WavInfo
{
    PcmFormat format;
    uint64_t dataOffset = 0;
    // Bytes of PCM data, clamped to the bytes in the file and to whole frames.
    uint32_t dataSize = 0;
    // Key of an "xor " chunk; empty when the data is stored plain.
    std::vector<uint8_t> scrambleKey;
};

// A RIFF WAVE reader for uncompressed PCM (1 or 2 channels, 8 or 16 bits, a
// rate above 0). Reads the chunks up to "data" and leaves the source at the
// data. Other format tags, a missing "data" chunk, an empty one or a failed
// dependency give false with a reason in error.
bool ReadWavHeader(ByteSource& source, WavInfo& info, std::string& error,
                   const WavDependencyCheck& check = {});

// Reads a whole WAV file: header, then the data, unscrambled.
bool ReadWav(ByteSource& source, PcmFormat& format, std::vector<uint8_t>& pcm, std::string& error,
             const WavDependencyCheck& check = {});

// Undoes the "xor " chunk's scrambling: data byte i (counted from the start
// of the sound data, offset being the index of data[0]) is XORed with
// key[i % key size]. Applying it twice restores the bytes.
void UnscrambleWavData(uint8_t* data, size_t size, const std::vector<uint8_t>& key, uint64_t offset = 0);

// A streaming sample source over a WAV file (8-bit data widened to 16 bits).
std::unique_ptr<SampleSource> OpenWavSampleSource(std::shared_ptr<ByteSource> source, std::string& error);

} // namespace Platform
