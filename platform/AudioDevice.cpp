#include "platform/AudioDevice.h"

#include "platform/SoundLibraryMessages.h"
#include "platform/ToolkitSubsystems.h"

#include <SDL.h>

#include <mutex>
#include <thread>

namespace Platform
{

namespace
{

std::mutex gDeviceLock;
std::weak_ptr<AudioDevice> gDevice;
std::string gLastError;

// The sound system's end, on a thread of its own. Ending it joins the toolkit's device watcher,
// which sleeps a tenth of a second at a time and looks at the devices once more before it stops:
// a start on a machine without a sound card, whose probe ends the sound system at once, waited
// for that before its first frame. The next start of the sound system, and the program's end,
// wait for it instead.
class SoundSystemEnd
{
public:
    SoundSystemEnd() = default;
    SoundSystemEnd(const SoundSystemEnd&) = delete;
    SoundSystemEnd& operator=(const SoundSystemEnd&) = delete;
    ~SoundSystemEnd() { Wait(); }

    void Begin()
    {
        const std::lock_guard lock(mLock);
        JoinLocked();
        mThread = std::thread([] { StopToolkitSubsystem(SDL_INIT_AUDIO); });
    }

    void Wait()
    {
        const std::lock_guard lock(mLock);
        JoinLocked();
    }

private:
    void JoinLocked()
    {
        if (mThread.joinable())
            mThread.join();
    }

    std::mutex mLock;
    std::thread mThread;
};

SoundSystemEnd gSoundSystemEnd;

} // namespace

std::shared_ptr<AudioDevice> AudioDevice::Acquire()
{
    std::lock_guard lock(gDeviceLock);
    if (auto device = gDevice.lock())
        return device;
    // The probe below may go through the system's sound library, whose messages belong in the
    // log, not on the player's terminal.
    CaptureSoundLibraryMessages();
    // A sound system still ending (the last device's) ends first: the toolkit starts it afresh.
    gSoundSystemEnd.Wait();
    if (StartToolkitSubsystem(SDL_INIT_AUDIO) != 0)
    {
        gLastError = SDL_GetError();
        return nullptr;
    }
    std::shared_ptr<AudioDevice> device(new AudioDevice);
    device->mMixer = std::make_shared<AudioMixer>(AudioMixer::kDefaultRate);
    SDL_AudioSpec wanted{};
    wanted.freq = int(AudioMixer::kDefaultRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &AudioDevice::Callback;
    wanted.userdata = device->mMixer.get();
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    device->mDeviceId = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device->mDeviceId == 0)
    {
        // The device object gives back its hold on the sound system as it goes (on a thread of
        // its own): a second release here would also take the event queue's hold, which the
        // window shares, and every key and window event after it would be lost.
        gLastError = SDL_GetError();
        return nullptr;
    }
    gLastError.clear();
    SDL_PauseAudioDevice(device->mDeviceId, 0);
    gDevice = device;
    return device;
}

std::string AudioDevice::LastError()
{
    std::lock_guard lock(gDeviceLock);
    return gLastError;
}

AudioDevice::~AudioDevice()
{
    // Closing waits for a running callback, so the mixer outlives its last use.
    if (mDeviceId != 0)
        SDL_CloseAudioDevice(mDeviceId);
    gSoundSystemEnd.Begin();
}

void AudioDevice::Callback(void* user, uint8_t* stream, int length)
{
    auto* mixer = static_cast<AudioMixer*>(user);
    mixer->Mix(reinterpret_cast<int16_t*>(stream), size_t(length) / 4);
}

} // namespace Platform
