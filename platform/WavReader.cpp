/*
 * Parses RIFF WAVE files and delivers their PCM data either whole or as a stream of 16-bit
 * samples. ReadWavHeader walks the chunks, fills a WavInfo and stops with the source at the first
 * data byte; ReadWav and the streaming source both start from there and depend on that position.
 * Both pass the bytes they read through UnscrambleWavData with the key found in the header.
 */
#include "platform/WavReader.h"

#include <algorithm>
#include <cstring>

namespace Platform
{

namespace
{

uint16_t Le16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

uint32_t Le32(const uint8_t* p)
{
    // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Bounds the memory a file can ask for; of a longer key chunk the first 4096 bytes are the key and
// the rest is skipped.
constexpr size_t kMaxScrambleKey = 4096;

bool Fail(std::string& error, const char* text)
{
    error = text;
    return false;
}

} // namespace

bool ReadWavHeader(ByteSource& source, WavInfo& info, std::string& error, const WavDependencyCheck& check)
{
    // Starts from a clean record; after a failure info may still hold what the earlier chunks
    // gave.
    info = WavInfo{};
    const int64_t fileSize = source.Size();
    uint8_t riff[12];
    if (!source.ReadExact(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF WAVE file");
    // Defaults before any format chunk.
    info.format = PcmFormat{1, 16, 22050};
    for (;;)
    {
        uint8_t header[8];
        if (!source.ReadExact(header, 8))
            return Fail(error, "no data chunk");
        const uint32_t size = Le32(header + 4);
        // The chunk's body begins here. The seek that ends each round counts from this point, so a
        // branch may read as little of the body as it needs.
        const int64_t start = source.Tell();
        if (start < 0)
            return Fail(error, "cannot tell the file position");
        const int64_t left = fileSize >= start ? fileSize - start : 0;
        if (std::memcmp(header, "data", 4) == 0)
        {
            // Checked before the modulo below, which needs a block size above zero. A format chunk
            // that follows the data is not seen.
            if (!info.format.IsPlayable())
                return Fail(error, "unsupported sample format (1 or 2 channels, 8 or 16 bits, rate above 0)");
            // With a stated size of 1003, 1001 bytes left and 4-byte frames, this gives 1001 and
            // then 1000.
            uint64_t bytes = std::min<uint64_t>(size, uint64_t(left));
            bytes -= bytes % info.format.BlockAlign();
            if (bytes == 0)
                return Fail(error, "empty data chunk");
            info.dataOffset = uint64_t(start);
            info.dataSize = uint32_t(bytes);
            return true;
        }
        if (std::memcmp(header, "fmt ", 4) == 0)
        {
            uint8_t fmt[16];
            // Only the first 16 bytes matter; the seek passes over any extension.
            if (size < 16 || !source.ReadExact(fmt, 16))
                return Fail(error, "format chunk too short");
            if (Le16(fmt) != 1)
                return Fail(error, "not PCM data");
            info.format.channels = Le16(fmt + 2);
            info.format.sampleRate = Le32(fmt + 4);
            info.format.bitsPerSample = Le16(fmt + 14);
        }
        else if (std::memcmp(header, "dep ", 4) == 0)
        {
            uint8_t length[2];
            if (!source.ReadExact(length, 2))
                return Fail(error, "dependency chunk too short");
            WavDependency dependency;
            dependency.name.resize(std::min<size_t>(Le16(length), 255));
            uint8_t time[8];
            if (!source.ReadExact(dependency.name.data(), dependency.name.size()) ||
                !source.ReadExact(time, 8))
                return Fail(error, "dependency chunk too short");
            // The time is stored as two 32-bit halves, the low one first.
            dependency.fileTime = uint64_t(Le32(time)) | (uint64_t(Le32(time + 4)) << 32);
            if (check && !check(dependency))
                return Fail(error, "the file it was converted from has changed");
        }
        else if (std::memcmp(header, "xor ", 4) == 0)
        {
            info.scrambleKey.resize(size_t(std::min<uint64_t>({size, uint64_t(left), kMaxScrambleKey})));
            if (!source.ReadExact(info.scrambleKey.data(), info.scrambleKey.size()))
                return Fail(error, "scramble chunk too short");
        }
        // No pad byte is skipped after odd sizes: the files are written that way.
        if (int64_t(size) > left || !source.Seek(start + int64_t(size), ByteSource::FromStart))
            return Fail(error, "no data chunk");
    }
}

void UnscrambleWavData(uint8_t* data, size_t size, const std::vector<uint8_t>& key, uint64_t offset)
{
    if (key.empty())
        return;
    // The key repeats over the whole sound data, so a piece read from the middle must pass its
    // offset: with a 3-byte key and offset 4, data[0] uses key[1].
    for (size_t i = 0; i < size; ++i)
        data[i] ^= key[(offset + i) % key.size()];
}

bool ReadWav(ByteSource& source, PcmFormat& format, std::vector<uint8_t>& pcm, std::string& error,
             const WavDependencyCheck& check)
{
    WavInfo info;
    if (!ReadWavHeader(source, info, error, check))
        return false;
    pcm.resize(info.dataSize);
    if (!source.ReadExact(pcm.data(), pcm.size()))
        return Fail(error, "sound data cut short");
    UnscrambleWavData(pcm.data(), pcm.size(), info.scrambleKey);
    // Set only on success; pcm, by contrast, has already been resized when the read fails.
    format = info.format;
    return true;
}

namespace
{

class WavSampleSource : public SampleSource
{
public:
    // mFrames is computed from mInfo, not from the moved-from parameter, which works because mInfo
    // is declared before it.
    WavSampleSource(std::shared_ptr<ByteSource> source, WavInfo info)
        : mSource(std::move(source)), mInfo(std::move(info)),
          mFrames(mInfo.dataSize / mInfo.format.BlockAlign())
    {
    }

    uint16_t Channels() const override { return mInfo.format.channels; }
    uint32_t SampleRate() const override { return mInfo.format.sampleRate; }
    uint64_t Length() const override { return mFrames; }

    size_t Read(int16_t* out, size_t frames) override
    {
        // mFrame never exceeds mFrames, so the subtraction cannot wrap; at the end it yields 0
        // frames.
        frames = size_t(std::min<uint64_t>(frames, mFrames - mFrame));
        const uint32_t block = mInfo.format.BlockAlign();
        mBytes.resize(frames * block);
        if (frames == 0 || !mSource->ReadExact(mBytes.data(), mBytes.size()))
            return 0;
        UnscrambleWavData(mBytes.data(), mBytes.size(), mInfo.scrambleKey, mFrame * block);
        const size_t samples = frames * mInfo.format.channels;
        // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        for (size_t i = 0; i < samples; ++i)
            out[i] = mInfo.format.bitsPerSample == 8 ? int16_t((int(mBytes[i]) - 128) * 256)
                                                     : int16_t(Le16(&mBytes[2 * i]));
        mFrame += frames;
        return frames;
    }

    bool Seek(uint64_t frame) override
    {
        // The frame just past the last is accepted; the next Read then returns 0.
        if (frame > mFrames || !mSource->Seek(int64_t(mInfo.dataOffset + frame * mInfo.format.BlockAlign()),
                                              ByteSource::FromStart))
            return false;
        mFrame = frame;
        return true;
    }

private:
    // Read continues from wherever this source stands, so another holder must not move it between
    // calls.
    std::shared_ptr<ByteSource> mSource;
    WavInfo mInfo;
    uint64_t mFrames;
    uint64_t mFrame = 0;
    std::vector<uint8_t> mBytes;
};

} // namespace

std::unique_ptr<SampleSource> OpenWavSampleSource(std::shared_ptr<ByteSource> source, std::string& error)
{
    WavInfo info;
    // No dependency check is passed, so a changed original does not reject a streamed file.
    if (!source || !ReadWavHeader(*source, info, error))
        return nullptr;
    return std::make_unique<WavSampleSource>(std::move(source), std::move(info));
}

} // namespace Platform
