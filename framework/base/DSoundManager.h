#pragma once

#include "framework/base/DSoundInstance.h"
#include "framework/base/SoundManager.h"
#include "platform/AudioDevice.h"
#include "platform/AudioMixer.h"
#include "platform/ByteSource.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Plox
{

// Up to 256 sound effects decoded whole into mixer buffers, one per id,
// played as instances on up to 32 channels through the process's audio
// device. Created without a window (sound off) or without a device it runs
// silently: loads succeed without data and instances make no sound.
class DSoundManager : public SoundManager
{
public:
    static constexpr unsigned kMaxSounds = 256;
    static constexpr unsigned kMaxChannels = 32;

    // window: the main window, or null for no sound. useMp3: whether ".mp3"
    // files are tried when loading.
    DSoundManager(void* window, bool useMp3);
    // A manager over a given mixer (tests mix by hand).
    DSoundManager(std::shared_ptr<Platform::AudioMixer> mixer, bool useMp3);
    ~DSoundManager() override;
    DSoundManager(const DSoundManager&) = delete;
    DSoundManager& operator=(const DSoundManager&) = delete;

    bool Initialized() override;
    int LoadSound(const std::string& name) override;
    bool LoadSound(unsigned id, const std::string& name) override;
    void ReleaseSound(unsigned id) override;
    void SetVolume(double volume) override;
    bool SetBaseVolume(unsigned id, double volume) override;
    bool SetBasePan(unsigned id, int pan) override;
    SoundInstance* GetSoundInstance(unsigned id) override;
    float GetSoundLength(unsigned id) override;
    void ReleaseSounds() override;
    void ReleaseChannels() override;
    double GetMasterVolume() override;
    void SetMasterVolume(double volume) override;
    void Flush() override {}
    void SetCooperativeWindow(void* window, bool windowed) override;
    void StopAllSounds() override;
    int GetFreeSoundId() override;
    int GetNumSounds() override;
    void Update() override;

    // While silent, new instances get no buffer of their own: they make no sound and count as
    // played out as soon as they are started, as on a machine without sound. A playback's jump
    // runs updates back to back, far faster than sounds play out: audible instances would hold
    // every channel, and the game would be refused sounds a normal playback gets.
    void SetSilent(bool silent) { mSilent = silent; }

    // The master volume given to SetVolume.
    double GetVolume() const { return mVolume; }
    // Bytes of PCM data loaded for an id (0 when free).
    uint32_t GetSampleLength(unsigned id) const { return id < kMaxSounds ? mSampleLengths[id] : 0; }
    // The id's buffer, or null.
    const Platform::AudioBuffer* GetSourceBuffer(unsigned id) const
    {
        return id < kMaxSounds ? mSourceBuffers[id].get() : nullptr;
    }

private:
    // Reads a whole sound file into PCM; false with a reason when it cannot.
    using SoundReader =
        std::function<bool(const std::shared_ptr<Platform::ByteSource>& file, Platform::PcmFormat& format,
                           std::vector<uint8_t>& pcm, std::string& error)>;
    bool LoadFile(unsigned id, const std::string& fileName, const SoundReader& reader);
    bool StoreBuffer(unsigned id, const Platform::PcmFormat& format, std::vector<uint8_t> pcm);
    int FindFreeChannel();

    std::shared_ptr<Platform::AudioDevice> mDevice;
    std::shared_ptr<Platform::AudioMixer> mMixer; // null: no sound output
    std::array<std::unique_ptr<Platform::AudioBuffer>, kMaxSounds> mSourceBuffers;
    std::array<std::string, kMaxSounds> mSourceNames;
    std::array<uint32_t, kMaxSounds> mSampleLengths{};
    std::array<double, kMaxSounds> mBaseVolumes;
    std::array<int, kMaxSounds> mBasePans{};
    std::array<std::unique_ptr<DSoundInstance>, kMaxChannels> mChannels;
    double mVolume = 1.0;
    uint32_t mLastCleanup = 0;
    bool mUseMp3;
    bool mSilent = false;
};

} // namespace Plox
