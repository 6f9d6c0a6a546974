#pragma once

#include "platform/PcmFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform
{

// A decoded stream of 16-bit signed samples, interleaved by channel, read in
// frames (one sample per channel). Decoders of OGG, MP3 and WAV implement it.
class SampleSource
{
public:
    virtual ~SampleSource() = default;
    virtual uint16_t Channels() const = 0;
    virtual uint32_t SampleRate() const = 0;
    // Reads up to frames frames into out (channels x frames samples); returns
    // the number read, 0 at the end of the stream or on a decoding error.
    virtual size_t Read(int16_t* out, size_t frames) = 0;
    // Moves to a frame from the start; false when the stream cannot seek there.
    virtual bool Seek(uint64_t frame) = 0;
    // Length in frames; 0 when unknown.
    virtual uint64_t Length() const = 0;

    PcmFormat Format() const { return PcmFormat{Channels(), 16, SampleRate()}; }
};

// Makes a Decoder over the source and opens it (Decoder::Open(error)); null
// when there is no source or it does not open.
template <class Decoder, class Source>
std::unique_ptr<SampleSource> OpenDecoder(std::shared_ptr<Source> source, std::string& error)
{
    if (!source)
        return nullptr;
    auto decoder = std::make_unique<Decoder>(std::move(source));
    if (!decoder->Open(error))
        return nullptr;
    return decoder;
}

// Decodes a source from its current position to the end into 16-bit PCM
// bytes (little-endian); false when nothing decodes.
bool DecodeAll(SampleSource& source, std::vector<uint8_t>& pcm);

} // namespace Platform
