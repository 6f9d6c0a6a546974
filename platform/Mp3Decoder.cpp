/*
 * Decodes an MP3 stream to 16-bit frames: libmpg123 pulls its bytes through two callbacks over a
 * ByteSource, and the sample source hands out what it decodes. Open must succeed before Read or
 * Seek, since it creates the handle and fixes the channel count and rate that Read relies on. The
 * handle carries the decoding position, so Read and Seek move one shared cursor.
 */
#include "platform/Mp3Decoder.h"

#include <mpg123.h>

#include <cstdio>
#include <mutex>

namespace Platform
{

namespace
{

mpg123_ssize_t ReadCallback(void* data, void* buffer, size_t size)
{
    return mpg123_ssize_t(static_cast<ByteSource*>(data)->Read(buffer, size));
}

// Follows lseek: the new position from the start, or -1 when the source cannot move there.
off_t SeekCallback(void* data, off_t offset, int whence)
{
    auto* source = static_cast<ByteSource*>(data);
    const ByteSource::Origin origin = ByteSource::OriginFromWhence(whence);
    if (!source->Seek(offset, origin))
        return -1;
    return off_t(source->Tell());
}

class Mp3SampleSource : public SampleSource
{
public:
    explicit Mp3SampleSource(std::shared_ptr<ByteSource> source) : mSource(std::move(source)) {}
    ~Mp3SampleSource() override
    {
        // The handle keeps a bare pointer to the byte source, so it is deleted here, before
        // mSource is released. This also cleans up after an Open that failed halfway.
        if (mHandle != nullptr)
        {
            mpg123_close(mHandle);
            mpg123_delete(mHandle);
        }
    }

    bool Open(std::string& error)
    {
        static std::once_flag initialized;
        std::call_once(initialized, [] { mpg123_init(); });
        int result = MPG123_OK;
        mHandle = mpg123_new(nullptr, &result);
        if (mHandle == nullptr)
        {
            error = "cannot create an MP3 decoder";
            return false;
        }
        mpg123_param(mHandle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
        // Every rate, mono or stereo, always as 16-bit signed samples.
        mpg123_format_none(mHandle);
        const long* rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        for (size_t i = 0; i < count; ++i)
            mpg123_format(mHandle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        // The reader has to be replaced before the handle is opened. mpg123_getformat then reads
        // as far as the first frame, so data without one fails here.
        if (mpg123_replace_reader_handle(mHandle, &ReadCallback, &SeekCallback, nullptr) != MPG123_OK ||
            mpg123_open_handle(mHandle, mSource.get()) != MPG123_OK ||
            mpg123_getformat(mHandle, &rate, &channels, &encoding) != MPG123_OK)
        {
            error = "not an MP3 stream";
            return false;
        }
        // Keeps mChannels above zero: the frame size Read divides by is then 2 or 4 bytes.
        if ((channels != 1 && channels != 2) || rate <= 0 || encoding != MPG123_ENC_SIGNED_16)
        {
            error = "unsupported MP3 format";
            return false;
        }
        mChannels = uint16_t(channels);
        mRate = uint32_t(rate);
        // Scanning gives the exact length; then back to the start.
        if (mpg123_scan(mHandle) == MPG123_OK)
        {
            // Counted in frames, not in single samples; an error is negative and becomes 0, no
            // known length.
            const off_t length = mpg123_length(mHandle);
            mLength = length > 0 ? uint64_t(length) : 0;
        }
        if (mpg123_seek(mHandle, 0, SEEK_SET) < 0)
        {
            error = "cannot rewind the MP3 stream";
            return false;
        }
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
            size_t got = 0;
            const int result = mpg123_read(mHandle, reinterpret_cast<unsigned char*>(out + done * mChannels),
                                           (frames - done) * frameBytes, &got);
            // Counted before the result is looked at, as the last samples can arrive together with
            // the end of the stream. 4096 bytes of stereo are 1024 frames.
            done += got / frameBytes;
            if (result == MPG123_NEW_FORMAT)
            {
                long rate = 0;
                int channels = 0;
                int encoding = 0;
                // A stream that changes its layout midway ends here.
                if (mpg123_getformat(mHandle, &rate, &channels, &encoding) != MPG123_OK ||
                    channels != mChannels || uint32_t(rate) != mRate)
                    break;
                continue;
            }
            // The end and a decoding error look alike to the caller: fewer frames than asked.
            // Stopping at no progress keeps the loop from spinning.
            if (result != MPG123_OK || got == 0)
                break;
        }
        return done;
    }

    bool Seek(uint64_t frame) override { return mpg123_seek(mHandle, off_t(frame), SEEK_SET) >= 0; }

private:
    std::shared_ptr<ByteSource> mSource;
    mpg123_handle* mHandle = nullptr;
    uint16_t mChannels = 0;
    uint32_t mRate = 0;
    uint64_t mLength = 0;
};

} // namespace

std::unique_ptr<SampleSource> OpenMp3SampleSource(std::shared_ptr<ByteSource> source, std::string& error)
{
    return OpenDecoder<Mp3SampleSource>(std::move(source), error);
}

} // namespace Platform
