/*
 * Mixes PCM buffers of differing rates and sample formats into one 16-bit stereo stream. Mix
 * zeroes a float accumulator, has each attached input add its frames through MixInto, then scales
 * the sum by the process volume and clamps it. A buffer attaches itself to its mixer when built
 * and detaches when destroyed, so the mixer keeps plain pointers while the buffer keeps the mixer
 * alive through a shared_ptr. Play state and the input list share the mixer's one recursive lock,
 * so a control call takes effect between mixing passes, not inside one.
 */
#include "platform/AudioMixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace Platform
{

namespace
{

// Atomic because the static setter has no mixer whose lock it could take, while Mix reads the
// value on the audio thread.
std::atomic<double> gProcessVolume{1.0};

constexpr uint64_t kFixedOne = uint64_t(1) << 32;

} // namespace

float GainFromHundredthsDb(int32_t hundredthsDb)
{
    // Returns an exact zero, where the formula would still give 0.00001 at -10000; MixInto
    // compares against 0.0f to pick its silent path.
    if (hundredthsDb <= AudioBuffer::kSilence)
        return 0.0f;
    // Amplitude falls tenfold per 20 dB, which is 2000 hundredths: -2000 gives 0.1 and -600 about
    // 0.5.
    return float(std::pow(10.0, double(hundredthsDb) / 2000.0));
}

AudioBuffer::AudioBuffer(std::shared_ptr<AudioMixer> mixer, const PcmFormat& format,
                         std::shared_ptr<const std::vector<uint8_t>> data)
    : mMixer(std::move(mixer)), mFormat(format), mData(std::move(data)),
      mFrames(mData->size() / format.BlockAlign()), mFrequency(format.sampleRate)
{
    // Must stay the last step: once attached, the buffer can be mixed by the audio thread as soon
    // as the lock is free.
    mMixer->Attach(this);
}

AudioBuffer::~AudioBuffer()
{
    mMixer->Detach(this);
}

std::unique_ptr<AudioBuffer> AudioBuffer::Duplicate() const
{
    // Held until the settings are copied, so no pass sees a half-set duplicate. The constructor's
    // Attach takes the same lock again, which works only because the mutex is recursive.
    std::lock_guard lock(mMixer->Lock());
    std::unique_ptr<AudioBuffer> copy(new AudioBuffer(mMixer, mFormat, mData));
    copy->mVolume = mVolume;
    copy->mPan = mPan;
    copy->mFrequency = mFrequency;
    return copy;
}

void AudioBuffer::Play(bool looping)
{
    std::lock_guard lock(mMixer->Lock());
    mPlaying = mFrames > 0;
    mLooping = looping;
}

void AudioBuffer::Stop()
{
    std::lock_guard lock(mMixer->Lock());
    mPlaying = false;
    mPosition = 0;
}

void AudioBuffer::Pause()
{
    std::lock_guard lock(mMixer->Lock());
    mPlaying = false;
}

bool AudioBuffer::IsPlaying() const
{
    std::lock_guard lock(mMixer->Lock());
    return mPlaying;
}

bool AudioBuffer::IsLooping() const
{
    std::lock_guard lock(mMixer->Lock());
    return mLooping;
}

void AudioBuffer::SetPosition(uint32_t bytes)
{
    std::lock_guard lock(mMixer->Lock());
    // Rounds down to a whole frame and stores it in the upper 32 bits: with 4-byte frames, byte 10
    // becomes frame 2 and GetPosition then reports 8. A position at the very end is allowed; the
    // next pass stops there or wraps.
    mPosition = uint64_t(std::min<size_t>(bytes / mFormat.BlockAlign(), mFrames)) << 32;
}

uint32_t AudioBuffer::GetPosition() const
{
    std::lock_guard lock(mMixer->Lock());
    return uint32_t((mPosition >> 32) * mFormat.BlockAlign());
}

void AudioBuffer::SetVolume(int32_t hundredthsDb)
{
    std::lock_guard lock(mMixer->Lock());
    mVolume = std::clamp(hundredthsDb, kSilence, 0);
}

int32_t AudioBuffer::GetVolume() const
{
    std::lock_guard lock(mMixer->Lock());
    return mVolume;
}

void AudioBuffer::SetPan(int32_t pan)
{
    std::lock_guard lock(mMixer->Lock());
    mPan = std::clamp(pan, kSilence, -kSilence);
}

int32_t AudioBuffer::GetPan() const
{
    std::lock_guard lock(mMixer->Lock());
    return mPan;
}

void AudioBuffer::SetFrequency(uint32_t samplesPerSecond)
{
    std::lock_guard lock(mMixer->Lock());
    mFrequency = std::clamp<uint32_t>(samplesPerSecond, kMinFrequency, kMaxFrequency);
}

uint32_t AudioBuffer::GetFrequency() const
{
    std::lock_guard lock(mMixer->Lock());
    return mFrequency;
}

// Returns a sample at 16-bit scale. Mono data answers both channels with its single sample. 8-bit
// data is unsigned around 128, so 128 gives 0, 0 gives -32768 and 255 gives 32512; 16-bit data is
// assembled low byte first.
float AudioBuffer::Sample(size_t frame, unsigned channel) const
{
    const size_t index = frame * mFormat.channels + (mFormat.channels == 2 ? channel : 0);
    const uint8_t* data = mData->data();
    if (mFormat.bitsPerSample == 8)
        return float((int(data[index]) - 128) * 256);
    return float(int16_t(uint16_t(data[2 * index] | (data[2 * index + 1] << 8))));
}

// Advances by whole runs instead of frame by frame. The division rounds up to the number of steps
// that reach or pass the end: with 10 frames, the cursor at 9 and a step of 2, one step leads to
// 11, which a looping buffer wraps to 1. As in MixInto, the end is acted on only when another
// frame is due.
void AudioBuffer::SkipSilently(size_t frames, uint64_t step)
{
    const uint64_t end = uint64_t(mFrames) << 32;
    size_t done = 0;
    while (done < frames && step > 0)
    {
        if (mPosition >= end)
        {
            if (!mLooping)
            {
                mPlaying = false;
                mPosition = 0;
                return;
            }
            mPosition %= end;
        }
        // The frames until the cursor passes the end, at once.
        const uint64_t toEnd = (end - mPosition + step - 1) / step;
        const size_t steps = size_t(std::min<uint64_t>(toEnd, frames - done));
        mPosition += uint64_t(steps) * step;
        done += steps;
    }
}

bool AudioBuffer::MixInto(float* acc, size_t frames, uint32_t outputRate)
{
    if (!mPlaying || mFrames == 0)
        return false;
    const float gain = GainFromHundredthsDb(mVolume);
    const float gainLeft = mPan > 0 ? gain * GainFromHundredthsDb(-mPan) : gain;
    const float gainRight = mPan < 0 ? gain * GainFromHundredthsDb(mPan) : gain;
    // Source frames per output frame in 32.32 fixed point: 22050 Hz into 44100 Hz gives half of
    // kFixedOne, so each source frame spans two output frames.
    const uint64_t step = (uint64_t(mFrequency) << 32) / outputRate;
    if (gainLeft == 0.0f && gainRight == 0.0f)
    {
        // A buffer at silence (a muted game's) plays on unheard: its cursor moves as the mix
        // below would move it, without a sample read.
        SkipSilently(frames, step);
        return false;
    }
    const uint64_t end = uint64_t(mFrames) << 32;
    for (size_t i = 0; i < frames; ++i)
    {
        if (mPosition >= end)
        {
            if (!mLooping)
            {
                // A buffer that runs out stops and rewinds, ready to play again.
                mPlaying = false;
                mPosition = 0;
                return true;
            }
            // The remainder keeps the overshoot, so a loop doesn't drift: a cursor 1.5 frames past
            // the end resumes at frame 1.5.
            mPosition %= end;
        }
        const size_t frame = size_t(mPosition >> 32);
        // The last frame has no successor: a looping buffer blends into frame 0 for a smooth seam,
        // a one-shot one holds its last value.
        size_t next = frame + 1;
        if (next >= mFrames)
            next = mLooping ? 0 : frame;
        // Linear interpolation between neighbouring frames; exact when the
        // buffer plays at the output rate.
        const float fraction = float(double(mPosition & (kFixedOne - 1)) / double(kFixedOne));
        for (unsigned channel = 0; channel < 2; ++channel)
        {
            const float a = Sample(frame, channel);
            const float b = Sample(next, channel);
            const float value = fraction == 0.0f ? a : a + (b - a) * fraction;
            acc[2 * i + channel] += value * (channel == 0 ? gainLeft : gainRight);
        }
        mPosition += step;
    }
    return true;
}

std::unique_ptr<AudioBuffer> AudioMixer::CreateBuffer(const PcmFormat& format, std::vector<uint8_t> data)
{
    // The upper limit keeps Size() and the byte positions within 32 bits.
    if (!format.IsPlayable() || data.size() < format.BlockAlign() || data.size() > UINT32_MAX)
        return nullptr;
    // Drops a trailing partial frame, so Sample never reads past the data: 10 bytes of 4-byte
    // frames become 8.
    data.resize(data.size() - data.size() % format.BlockAlign());
    auto shared = std::make_shared<const std::vector<uint8_t>>(std::move(data));
    return std::unique_ptr<AudioBuffer>(new AudioBuffer(shared_from_this(), format, std::move(shared)));
}

void AudioMixer::Mix(int16_t* out, size_t frames)
{
    std::lock_guard lock(mLock);
    mAccumulator.resize(2 * frames);
    std::memset(mAccumulator.data(), 0, mAccumulator.size() * sizeof(float));
    bool added = false;
    // The call stands left of the || so that it runs for every input; the other way round, one
    // audible input would keep the later ones from being mixed.
    for (MixerInput* input : mInputs)
        added = input->MixInto(mAccumulator.data(), frames, mOutputRate) || added;
    if (!added)
    {
        // Every input silent (a muted game's): the sum is silence, without the conversion.
        std::memset(out, 0, 2 * frames * sizeof(int16_t));
        return;
    }
    const float volume = float(GetProcessVolume());
    for (size_t i = 0; i < 2 * frames; ++i)
    {
        const float value = std::nearbyint(mAccumulator[i] * volume);
        // Clamped before the cast, since converting an out-of-range float to int16_t is undefined:
        // two inputs at 30000 and 10000 give 32767 at full volume.
        out[i] = int16_t(std::clamp(value, -32768.0f, 32767.0f));
    }
}

void AudioMixer::Attach(MixerInput* input)
{
    std::lock_guard lock(mLock);
    mInputs.push_back(input);
}

void AudioMixer::Detach(MixerInput* input)
{
    std::lock_guard lock(mLock);
    mInputs.erase(std::remove(mInputs.begin(), mInputs.end(), input), mInputs.end());
}

void AudioMixer::SetProcessVolume(double volume)
{
    // NaN passes through std::clamp unchanged and would spoil every sample, so it counts as
    // silence.
    gProcessVolume = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
}

double AudioMixer::GetProcessVolume()
{
    return gProcessVolume;
}

} // namespace Platform
