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

    // While nothing is to be heard (a muted program without the focus) the output can stop: the
    // audio thread then no longer wakes for every buffer of silence. Resume starts it again with
    // every input moved on by the time it was stopped, as if that silence had been played.
    // Main thread only; both do nothing without a device (or when already in that state).
    static void Suspend();
    static void Resume();
    // True while the process's device is stopped by Suspend.
    static bool IsSuspended();

private:
    AudioDevice() = default;
    static void Callback(void* user, uint8_t* stream, int length);
    // Opens the output and starts it; false (with the reason in gLastError) when it cannot.
    bool Open();

    std::shared_ptr<AudioMixer> mMixer;
    uint32_t mDeviceId = 0;
    // The time Suspend stopped the output (ms of the toolkit's clock); 0 while it plays.
    uint64_t mSuspendedAt = 0;
};

} // namespace Platform
