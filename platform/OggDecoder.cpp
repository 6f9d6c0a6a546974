/*
 * Decodes Ogg Vorbis to 16-bit frames with Tremor, the integer decoder, which reads through
 * stdio-like callbacks over a ByteSource. Open has to succeed first: it sets up mFile and the
 * channel count that Read uses to turn bytes into frames. Read and Seek share the position kept in
 * mFile.
 */
#include "platform/OggDecoder.h"

#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <cstdio>

namespace Platform
{

namespace
{

size_t ReadCallback(void* buffer, size_t size, size_t count, void* data)
{
    // The contract is fread's: whole items are returned, not bytes, so a zero item size would
    // divide by zero.
    if (size == 0)
        return 0;
    return static_cast<ByteSource*>(data)->Read(buffer, size * count) / size;
}

int SeekCallback(void* data, ogg_int64_t offset, int whence)
{
    const ByteSource::Origin origin = ByteSource::OriginFromWhence(whence);
    return static_cast<ByteSource*>(data)->Seek(offset, origin) ? 0 : -1;
}

int CloseCallback(void*)
{
    // The byte source belongs to the sample source; nothing to close here.
    return 0;
}

long TellCallback(void* data)
{
    return long(static_cast<ByteSource*>(data)->Tell());
}

class OggSampleSource : public SampleSource
{
public:
    explicit OggSampleSource(std::shared_ptr<ByteSource> source) : mSource(std::move(source)) {}
    ~OggSampleSource() override
    {
        // ov_clear is due only for a file that was opened; a failed ov_open_callbacks leaves
        // nothing to clear.
        if (mOpen)
            ov_clear(&mFile);
    }

    bool Open(std::string& error)
    {
        const ov_callbacks callbacks{&ReadCallback, &SeekCallback, &CloseCallback, &TellCallback};
        if (ov_open_callbacks(mSource.get(), &mFile, nullptr, 0, callbacks) != 0)
        {
            error = "not an Ogg Vorbis stream";
            return false;
        }
        // Set before the format check, so that the destructor also clears a stream refused there.
        mOpen = true;
        const vorbis_info* info = ov_info(&mFile, -1);
        if (info == nullptr || (info->channels != 1 && info->channels != 2) || info->rate <= 0)
        {
            error = "unsupported Ogg Vorbis format (1 or 2 channels)";
            return false;
        }
        mChannels = uint16_t(info->channels);
        mRate = uint32_t(info->rate);
        // -1 asks for the whole stream, all chained parts together. An unseekable source gives a
        // negative code, kept as length 0.
        const ogg_int64_t total = ov_pcm_total(&mFile, -1);
        mLength = total > 0 ? uint64_t(total) : 0;
        return true;
    }

    uint16_t Channels() const override { return mChannels; }
    uint32_t SampleRate() const override { return mRate; }
    uint64_t Length() const override { return mLength; }

    size_t Read(int16_t* out, size_t frames) override
    {
        const size_t frameBytes = 2u * mChannels;
        size_t done = 0;
        while (done < frames)
        {
            int section = 0;
            // One call delivers only part of a large request, hence the loop. The cap of 1 << 20
            // bytes keeps the size within an int.
            const long got = ov_read(&mFile, reinterpret_cast<char*>(out + done * mChannels),
                                     int(std::min<size_t>((frames - done) * frameBytes, 1 << 20)), &section);
            // Zero is the end and a negative value an error; either way the frames so far are
            // returned.
            if (got <= 0)
                break;
            // A chained stream that changes its layout midway ends here.
            const vorbis_info* info = ov_info(&mFile, section);
            // Leaving before `done` grows keeps the samples of the other layout out of the count,
            // though they are already in `out`.
            if (info == nullptr || info->channels != mChannels)
                break;
            done += size_t(got) / frameBytes;
        }
        return done;
    }

    bool Seek(uint64_t frame) override { return ov_pcm_seek(&mFile, ogg_int64_t(frame)) == 0; }

private:
    std::shared_ptr<ByteSource> mSource;
    OggVorbis_File mFile{};
    bool mOpen = false;
    uint16_t mChannels = 0;
    uint32_t mRate = 0;
    uint64_t mLength = 0;
};

} // namespace

std::unique_ptr<SampleSource> OpenOggSampleSource(std::shared_ptr<ByteSource> source, std::string& error)
{
    return OpenDecoder<OggSampleSource>(std::move(source), error);
}

} // namespace Platform
