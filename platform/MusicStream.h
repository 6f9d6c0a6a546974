#pragma once

#include "platform/AudioMixer.h"
#include "platform/ByteSource.h"
#include "platform/SampleSource.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform
{

// Opens a sample source over a program-supplied file object, choosing the
// decoder from the data: "OggS" Ogg Vorbis, "RIFF"..."WAVE" WAV, anything
// else is tried as MP3. Null with a reason when nothing decodes.
std::unique_ptr<SampleSource> OpenSampleSource(std::shared_ptr<ByteSource> file, std::string& error);

// A streamed sound: pulls frames from its sample source while the mixer
// plays it, resampled to the output rate. Every operation takes the mixer's
// lock; the stream leaves the mixer when destroyed.
class OutputStream : public MixerInput
{
public:
    ~OutputStream() override;
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    void Play();
    // Halts and keeps the position.
    void Stop();
    // Back to the start of the stream (the playing state is kept).
    void Reset();
    bool IsPlaying() const;
    // With repeat the stream starts over at its end instead of stopping.
    void SetRepeat(bool repeat);
    bool GetRepeat() const;
    // Linear gain 0.0 to 1.0.
    void SetVolume(float volume);
    float GetVolume() const;
    // Position and length in frames of the source.
    void SetPosition(uint64_t frame);
    uint64_t GetPosition() const;
    uint64_t GetLength() const;
    uint32_t SampleRate() const { return mRate; }

    bool MixInto(float* acc, size_t frames, uint32_t outputRate) override;

private:
    friend class MusicDevice;
    OutputStream(std::shared_ptr<AudioMixer> mixer, std::unique_ptr<SampleSource> source);
    // Makes the frame at mIndex and the one after it available when the source has them.
    size_t Available();
    void Rewind();
    // At the end of the source: starts over with repeat (once per pass, so that an empty stream
    // cannot spin) or stops; the frames now available (0: stopped).
    size_t AtEnd(bool& restarted);
    // Moves the cursor as mixing `frames` frames would, adding nothing: by the source's length
    // where it says one (decoding starts again at the cursor once the stream is heard), else by
    // decoding as the mix does.
    void SkipSilently(size_t frames, uint64_t step);
    void DecodeSilently(size_t frames, uint64_t step);

    std::shared_ptr<AudioMixer> mMixer;
    std::unique_ptr<SampleSource> mSource;
    uint16_t mChannels;
    uint32_t mRate;
    std::vector<int16_t> mBuffer; // decoded frames from mBufferStart on
    size_t mBufferFrames = 0;
    uint64_t mBufferStart = 0;
    uint64_t mIndex = 0; // frames into mBuffer, 32.32 fixed point
    bool mSourceEnded = false;
    bool mSeekPending = false; // the source is to be moved to mBufferStart before the next read
    bool mPlaying = false;
    bool mRepeat = false;
    float mVolume = 1.0f;
};

// The music side of the audio device: opens output streams mixed by the
// process's device (or by a given mixer, as tests do).
class MusicDevice
{
public:
    // The device over the process's audio output; null without one.
    static std::shared_ptr<MusicDevice> Open();
    explicit MusicDevice(std::shared_ptr<AudioMixer> mixer, std::shared_ptr<void> keepAlive = {})
        : mMixer(std::move(mixer)), mKeepAlive(std::move(keepAlive))
    {
    }

    // A stopped stream over the source; null for no source.
    std::unique_ptr<OutputStream> OpenStream(std::unique_ptr<SampleSource> source);
    // Streams are fed from the audio thread; nothing to do per update.
    void Update() {}

private:
    std::shared_ptr<AudioMixer> mMixer;
    std::shared_ptr<void> mKeepAlive;
};

} // namespace Platform
