#pragma once

#include "platform/PcmFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Platform
{

class AudioMixer;

// Anything the mixer plays: each mixing pass adds its next frames into the
// accumulator. Called with the mixer's lock held, on the audio thread.
class MixerInput
{
public:
    virtual ~MixerInput() = default;
    // acc holds frames interleaved stereo pairs at full scale 32768. False when the input added
    // nothing (stopped, or silent at its volume: its play cursor still moves on as it would).
    virtual bool MixInto(float* acc, size_t frames, uint32_t outputRate) = 0;
};

// Gain factor of an attenuation in hundredths of a decibel; -10000 and below is silence.
float GainFromHundredthsDb(int32_t hundredthsDb);

// A buffer of PCM data in its own format with its own play cursor, volume,
// pan and frequency. Duplicates share the data and have their own cursor.
// Every operation takes the mixer's lock; the destructor removes the buffer
// from the mixer under that lock, so the audio thread never sees a freed one.
class AudioBuffer : public MixerInput
{
public:
    static constexpr int32_t kSilence = -10000;
    static constexpr int32_t kMinFrequency = 100;
    static constexpr int32_t kMaxFrequency = 100000;

    ~AudioBuffer() override;
    AudioBuffer(const AudioBuffer&) = delete;
    AudioBuffer& operator=(const AudioBuffer&) = delete;

    // A new buffer sharing this one's data, stopped at position 0, with this
    // one's volume, pan and frequency.
    std::unique_ptr<AudioBuffer> Duplicate() const;

    // Plays from the current position, looping at the end when asked.
    void Play(bool looping);
    // Halts and rewinds to position 0.
    void Stop();
    // Halts and keeps the position.
    void Pause();
    bool IsPlaying() const;
    bool IsLooping() const;

    // Position in bytes of the data; clamped to the size.
    void SetPosition(uint32_t bytes);
    uint32_t GetPosition() const;

    // Attenuation in hundredths of a decibel, clamped to -10000 ... 0.
    void SetVolume(int32_t hundredthsDb);
    int32_t GetVolume() const;
    // Pan in hundredths of a decibel taken off the far channel: negative
    // attenuates the right channel, positive the left; clamped to +-10000.
    void SetPan(int32_t pan);
    int32_t GetPan() const;
    // Playback rate in samples per second, clamped to 100 ... 100000; the
    // data is resampled to the output rate.
    void SetFrequency(uint32_t samplesPerSecond);
    uint32_t GetFrequency() const;

    const PcmFormat& Format() const { return mFormat; }
    uint32_t Size() const { return uint32_t(mData->size()); }

    bool MixInto(float* acc, size_t frames, uint32_t outputRate) override;

private:
    friend class AudioMixer;
    // Moves the cursor as mixing `frames` frames would, adding nothing.
    void SkipSilently(size_t frames, uint64_t step);
    AudioBuffer(std::shared_ptr<AudioMixer> mixer, const PcmFormat& format,
                std::shared_ptr<const std::vector<uint8_t>> data);
    float Sample(size_t frame, unsigned channel) const;

    std::shared_ptr<AudioMixer> mMixer;
    PcmFormat mFormat;
    std::shared_ptr<const std::vector<uint8_t>> mData;
    size_t mFrames;
    uint64_t mPosition = 0; // frames, 32.32 fixed point
    bool mPlaying = false;
    bool mLooping = false;
    int32_t mVolume = 0;
    int32_t mPan = 0;
    uint32_t mFrequency;
};

// Sums every attached input into 16-bit stereo output. The mixer has its own
// lock; the audio device calls Mix from its thread, tests call it directly.
class AudioMixer : public std::enable_shared_from_this<AudioMixer>
{
public:
    static constexpr uint32_t kDefaultRate = 44100;

    explicit AudioMixer(uint32_t outputRate = kDefaultRate) : mOutputRate(outputRate) {}
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // A stopped buffer holding the data; null when the format is not playable
    // or the data holds no whole frame. The mixer must be owned by a shared_ptr.
    std::unique_ptr<AudioBuffer> CreateBuffer(const PcmFormat& format, std::vector<uint8_t> data);

    // Fills frames stereo frames (2 x frames samples) with the mix of every
    // playing input, scaled by the process volume and clamped to 16 bits.
    void Mix(int16_t* out, size_t frames);

    void Attach(MixerInput* input);
    void Detach(MixerInput* input);
    std::recursive_mutex& Lock() const { return mLock; }
    uint32_t OutputRate() const { return mOutputRate; }

    // The process-wide output volume, 0.0 to 1.0, applied as a gain inside
    // this process (the machine's own mixer is never touched).
    static void SetProcessVolume(double volume);
    static double GetProcessVolume();
    static void ResetProcessVolume() { SetProcessVolume(1.0); }

private:
    mutable std::recursive_mutex mLock;
    uint32_t mOutputRate;
    std::vector<MixerInput*> mInputs;
    std::vector<float> mAccumulator;
};

} // namespace Platform
