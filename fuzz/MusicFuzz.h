#pragma once

#include "platform/ByteSource.h"
#include "platform/SampleSource.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Runs one music reader over the fuzz input: opens it, reads the stream, seeks back to
// the middle and reads on. The read is bounded, so a stream that claims hours of
// sound still ends a run quickly.
inline int FuzzMusicReader(
    std::unique_ptr<Platform::SampleSource> (*open)(std::shared_ptr<Platform::ByteSource>, std::string&),
    const std::uint8_t* data, std::size_t size)
{
    auto bytes = std::make_shared<Platform::MemoryByteSource>(data, size);
    std::string error;
    std::unique_ptr<Platform::SampleSource> stream = open(bytes, error);
    if (!stream)
        return 0;
    std::int16_t samples[2 * 1024];
    std::uint64_t frames = 0;
    for (int block = 0; block < 4096; ++block)
    {
        const std::size_t read = stream->Read(samples, 1024);
        if (read == 0)
            break;
        frames += read;
    }
    if (stream->Seek(frames / 2))
        stream->Read(samples, 1024);
    return 0;
}
