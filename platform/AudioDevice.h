#pragma once

#include "platform/AudioMixer.h"

#include <memory>
#include <string>

namespace Platform
{

// The one audio output of the process: an SDL audio device playing 16-bit
// stereo at 44.1 kHz, fed by our own mixer from SDL's audio thread. Sound
// effects and music streams share it.
class AudioDevice
{
public:
    // The process's device, opened on first use and shared while anyone holds
    // it; null when no audio device can be opened (the caller runs silently).
    // The system sound library's messages during the probe do not reach
    // standard error (SoundLibraryMessages.h).
    static std::shared_ptr<AudioDevice> Acquire();
    // Why the last Acquire failed ("" after a success).
    static std::string LastError();

    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    const std::shared_ptr<AudioMixer>& Mixer() const { return mMixer; }

private:
    AudioDevice() = default;
    static void Callback(void* user, uint8_t* stream, int length);

    std::shared_ptr<AudioMixer> mMixer;
    uint32_t mDeviceId = 0;
};

} // namespace Platform
