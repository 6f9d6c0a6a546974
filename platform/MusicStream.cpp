/*
 * Picks a decoder from a file's first bytes and streams the decoded frames into the mixer,
 * resampled by linear interpolation. The mixer pulls through MixInto, which has Available refill a
 * sliding buffer and AtEnd decide between repeating and stopping. The cursor is mBufferStart plus
 * mIndex, and whatever moves one part must keep the sum right. Control calls change this state
 * under the mixer's lock; MixInto and the private helpers take no lock themselves and need it
 * held.
 */
#include "platform/MusicStream.h"

#include "platform/AudioDevice.h"
#include "platform/Mp3Decoder.h"
#include "platform/OggDecoder.h"
#include "platform/WavReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform
{

namespace
{

constexpr size_t kChunkFrames = 4096;
// 1.0 in 32.32 fixed point: the high half of a cursor counts whole frames, the low half the
// fraction between two.
constexpr uint64_t kFixedOne = uint64_t(1) << 32;

} // namespace

std::unique_ptr<SampleSource> OpenSampleSource(std::shared_ptr<ByteSource> file, std::string& error)
{
    if (!file)
    {
        error = "no file";
        return nullptr;
    }
    uint8_t magic[12] = {};
    const size_t got = file->Read(magic, sizeof magic);
    // The decoders read from the current position, so the probed bytes have to be given back
    // first.
    if (!file->Seek(0, ByteSource::FromStart))
    {
        error = "cannot seek in the file";
        return nullptr;
    }
    if (got >= 4 && std::memcmp(magic, "OggS", 4) == 0)
        return OpenOggSampleSource(std::move(file), error);
    // Bytes 4 to 7 hold the RIFF size, which differs per file and is skipped. A file shorter than
    // 12 bytes cannot match.
    if (got >= 12 && std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0)
        return OpenWavSampleSource(std::move(file), error);
    return OpenMp3SampleSource(std::move(file), error);
}

OutputStream::OutputStream(std::shared_ptr<AudioMixer> mixer, std::unique_ptr<SampleSource> source)
    : mMixer(std::move(mixer)), mSource(std::move(source)), mChannels(mSource->Channels()),
      mRate(mSource->SampleRate())
{
    // Attached last, when every member the mixer may reach through MixInto is set.
    mMixer->Attach(this);
}

OutputStream::~OutputStream()
{
    mMixer->Detach(this);
}

void OutputStream::Play()
{
    std::lock_guard lock(mMixer->Lock());
    mPlaying = true;
}

void OutputStream::Stop()
{
    std::lock_guard lock(mMixer->Lock());
    mPlaying = false;
}

void OutputStream::Reset()
{
    std::lock_guard lock(mMixer->Lock());
    Rewind();
}

bool OutputStream::IsPlaying() const
{
    std::lock_guard lock(mMixer->Lock());
    return mPlaying;
}

void OutputStream::SetRepeat(bool repeat)
{
    std::lock_guard lock(mMixer->Lock());
    mRepeat = repeat;
}

bool OutputStream::GetRepeat() const
{
    std::lock_guard lock(mMixer->Lock());
    return mRepeat;
}

void OutputStream::SetVolume(float volume)
{
    std::lock_guard lock(mMixer->Lock());
    // std::clamp would let a NaN through, and it would then spread into the whole mix.
    mVolume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

float OutputStream::GetVolume() const
{
    std::lock_guard lock(mMixer->Lock());
    return mVolume;
}

void OutputStream::SetPosition(uint64_t frame)
{
    std::lock_guard lock(mMixer->Lock());
    const uint64_t length = mSource->Length();
    if (length > 0)
        frame = std::min(frame, length);
    // A failed seek leaves cursor and buffer as they were, so the stream plays on from its old
    // place.
    if (!mSource->Seek(frame))
        return;
    mSeekPending = false;
    mBufferFrames = 0;
    mBufferStart = frame;
    mIndex = 0;
    mSourceEnded = false;
}

uint64_t OutputStream::GetPosition() const
{
    std::lock_guard lock(mMixer->Lock());
    // The fraction is dropped: with mBufferStart 4095 and mIndex at 1.5 the position is 4096.
    return mBufferStart + (mIndex >> 32);
}

uint64_t OutputStream::GetLength() const
{
    std::lock_guard lock(mMixer->Lock());
    return mSource->Length();
}

void OutputStream::Rewind()
{
    // A source that cannot go back counts as ended, so nothing is decoded from the wrong place.
    // mPlaying is left to the callers: Reset keeps it, AtEnd may clear it.
    mSourceEnded = !mSource->Seek(0);
    mSeekPending = false;
    mBufferFrames = 0;
    mBufferStart = 0;
    mIndex = 0;
}

size_t OutputStream::Available()
{
    if (mSeekPending)
    {
        // Back from a silent stretch: decoding goes on where the cursor went meanwhile.
        mSeekPending = false;
        mSourceEnded = !mSource->Seek(mBufferStart);
    }
    // Decode until the frame at the cursor and the one after it are there
    // (the interpolation needs both) or the source has ended.
    while (size_t(mIndex >> 32) + 1 >= mBufferFrames && !mSourceEnded)
    {
        const size_t index = size_t(mIndex >> 32);
        // Frames from the cursor on are kept. With 4096 buffered and the cursor at 4095.5, one is
        // kept and 4095 dropped. A large step can put the cursor past the buffer; then none is
        // kept and the loop decodes until it catches up.
        const size_t keep = mBufferFrames > index ? mBufferFrames - index : 0;
        const size_t drop = mBufferFrames - keep;
        if (keep > 0)
            std::memmove(mBuffer.data(), mBuffer.data() + drop * mChannels,
                         keep * mChannels * sizeof(int16_t));
        // Both move by the same amount, so the position in the source does not change.
        mBufferStart += drop;
        mIndex -= uint64_t(drop) << 32;
        mBuffer.resize((keep + kChunkFrames) * mChannels);
        const size_t got = mSource->Read(mBuffer.data() + keep * mChannels, kChunkFrames);
        mBufferFrames = keep + got;
        // Only an empty read marks the end; a short one is followed by another try.
        if (got == 0)
            mSourceEnded = true;
    }
    const size_t index = size_t(mIndex >> 32);
    return mBufferFrames > index ? mBufferFrames - index : 0;
}

size_t OutputStream::AtEnd(bool& restarted)
{
    // Otherwise it stops at the start.
    Rewind();
    // `restarted` is still set when the caller's previous step had to restart too; a second
    // restart in a row stops the stream.
    if (!mRepeat || restarted)
    {
        mPlaying = false;
        return 0;
    }
    restarted = true;
    const size_t available = Available();
    if (available == 0)
        mPlaying = false;
    return available;
}

void OutputStream::SkipSilently(size_t frames, uint64_t step)
{
    const uint64_t length = mSource->Length();
    // Without a length the end is found only by decoding; a zero step could not be divided by
    // below.
    if (length == 0 || step == 0)
    {
        DecodeSilently(frames, step);
        return;
    }
    // The cursor in frames from the source's start (32.32): the mix walks it to the end, where
    // it starts over with repeat (at the start exactly) or stops.
    const uint64_t end = length << 32;
    uint64_t at = (mBufferStart << 32) + mIndex;
    size_t done = 0;
    while (done < frames)
    {
        if (at >= end)
        {
            if (!mRepeat)
            {
                Rewind();
                mPlaying = false;
                return;
            }
            at = 0;
        }
        // Steps until the cursor reaches or passes the end, rounded up: 2.5 frames left at a step
        // of 1.0 take 3. As the cursor is before the end, this is at least 1 and the loop
        // advances.
        const uint64_t steps = std::min<uint64_t>((end - at + step - 1) / step, frames - done);
        at += steps * step;
        done += size_t(steps);
    }
    // Only the cursor is stored. The seek waits until Available is next called, so a long silence
    // costs no decoding.
    mBufferStart = at >> 32;
    mIndex = at & (kFixedOne - 1);
    mBufferFrames = 0;
    mSourceEnded = false;
    mSeekPending = true;
}

void OutputStream::DecodeSilently(size_t frames, uint64_t step)
{
    bool restarted = false;
    size_t done = 0;
    while (done < frames)
    {
        size_t available = Available();
        if (available == 0)
        {
            available = AtEnd(restarted);
            if (available == 0)
                return;
        }
        else
        {
            restarted = false;
        }
        // One frame, and then every frame whose follower is decoded already: the mix would
        // decode nothing before them either.
        mIndex += step;
        ++done;
        // The last buffered frame has no follower yet, so the jump stops on reaching it. With 4096
        // frames, the cursor at 1.0 and a step of 1.0, it takes 4094 steps to 4095, where
        // Available must decode again.
        const uint64_t lastDecoded = uint64_t(mBufferFrames - 1) << 32;
        if (mIndex < lastDecoded && step > 0)
        {
            const uint64_t steps = std::min<uint64_t>((lastDecoded - mIndex + step - 1) / step, frames - done);
            mIndex += steps * step;
            done += size_t(steps);
        }
    }
}

// Adds to the interleaved stereo in `acc` and never clears it; false means nothing was added.
bool OutputStream::MixInto(float* acc, size_t frames, uint32_t outputRate)
{
    if (!mPlaying)
        return false;
    // Source frames per output frame: 22050 Hz into 44100 Hz gives 0.5, so each source frame
    // serves two output frames.
    const uint64_t step = (uint64_t(mRate) << 32) / outputRate;
    if (mVolume == 0.0f)
    {
        // A stream at silence (the music of a muted game) plays on unheard: its position moves
        // as the mix below would move it, without the resampling.
        SkipSilently(frames, step);
        return false;
    }
    bool restarted = false;
    for (size_t i = 0; i < frames; ++i)
    {
        size_t available = Available();
        if (available == 0)
        {
            available = AtEnd(restarted);
            if (available == 0)
                return true;
        }
        else
        {
            restarted = false;
        }
        const size_t index = size_t(mIndex >> 32);
        // The very last frame has no follower and is blended with itself.
        const size_t next = available > 1 ? index + 1 : index;
        const float fraction = float(double(mIndex & (kFixedOne - 1)) / double(kFixedOne));
        for (unsigned channel = 0; channel < 2; ++channel)
        {
            // A mono source feeds both output channels.
            const unsigned c = mChannels == 2 ? channel : 0;
            const float a = mBuffer[index * mChannels + c];
            const float b = mBuffer[next * mChannels + c];
            // Between 100 and 200 at fraction 0.25 this adds 125 times the volume; samples keep
            // their 16-bit scale.
            acc[2 * i + channel] += (fraction == 0.0f ? a : a + (b - a) * fraction) * mVolume;
        }
        mIndex += step;
    }
    return true;
}

std::shared_ptr<MusicDevice> MusicDevice::Open()
{
    auto device = AudioDevice::Acquire();
    if (!device)
        return nullptr;
    // Fetched before the call below, which moves `device` away. The device is passed on as the
    // keep-alive, so it lasts as long as the MusicDevice.
    auto mixer = device->Mixer();
    return std::make_shared<MusicDevice>(std::move(mixer), std::move(device));
}

std::unique_ptr<OutputStream> MusicDevice::OpenStream(std::unique_ptr<SampleSource> source)
{
    // The stream's constructor reads the source at once, and its buffer arithmetic needs at least
    // one channel.
    if (!source || source->Channels() == 0 || source->SampleRate() == 0)
        return nullptr;
    return std::unique_ptr<OutputStream>(new OutputStream(mMixer, std::move(source)));
}

} // namespace Platform
