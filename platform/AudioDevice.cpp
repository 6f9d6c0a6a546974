#include "platform/AudioDevice.h"

#include "platform/SoundLibraryMessages.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>

namespace Platform
{

namespace
{

std::mutex gDeviceLock;
std::weak_ptr<AudioDevice> gDevice;
std::string gLastError;

} // namespace

std::shared_ptr<AudioDevice> AudioDevice::Acquire()
{
    std::lock_guard lock(gDeviceLock);
    if (auto device = gDevice.lock())
        return device;
    // The probe below may go through the system's sound library, whose messages belong in the
    // log, not on the player's terminal.
    CaptureSoundLibraryMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        gLastError = SDL_GetError();
        return nullptr;
    }
    std::shared_ptr<AudioDevice> device(new AudioDevice);
    device->mMixer = std::make_shared<AudioMixer>(AudioMixer::kDefaultRate);
    if (!device->Open())
    {
        // The device object gives back its hold on the sound system as it goes: a second
        // release here would also take the event queue's hold, which the window shares, and
        // every key and window event after it would be lost.
        return nullptr;
    }
    gLastError.clear();
    gDevice = device;
    return device;
}

bool AudioDevice::Open()
{
    SDL_AudioSpec wanted{};
    wanted.freq = int(AudioMixer::kDefaultRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &AudioDevice::Callback;
    wanted.userdata = mMixer.get();
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    mDeviceId = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (mDeviceId == 0)
    {
        gLastError = SDL_GetError();
        return false;
    }
    SDL_PauseAudioDevice(mDeviceId, 0);
    return true;
}

void AudioDevice::Suspend()
{
    std::lock_guard lock(gDeviceLock);
    const std::shared_ptr<AudioDevice> device = gDevice.lock();
    if (!device || device->mDeviceId == 0)
        return;
    // Closing waits for a running callback and ends the audio thread.
    SDL_CloseAudioDevice(device->mDeviceId);
    device->mDeviceId = 0;
    device->mSuspendedAt = std::max<uint64_t>(SDL_GetTicks64(), 1);
}

void AudioDevice::Resume()
{
    std::lock_guard lock(gDeviceLock);
    const std::shared_ptr<AudioDevice> device = gDevice.lock();
    if (!device || device->mSuspendedAt == 0)
        return;
    const uint64_t stopped = SDL_GetTicks64() - device->mSuspendedAt;
    device->mSuspendedAt = 0;
    device->mMixer->Advance(size_t(stopped * device->mMixer->OutputRate() / 1000));
    // A device that will not open again leaves the program silent, as a failed first open does.
    device->Open();
}

bool AudioDevice::IsSuspended()
{
    std::lock_guard lock(gDeviceLock);
    const std::shared_ptr<AudioDevice> device = gDevice.lock();
    return device && device->mSuspendedAt != 0;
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
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Callback(void* user, uint8_t* stream, int length)
{
    auto* mixer = static_cast<AudioMixer*>(user);
    mixer->Mix(reinterpret_cast<int16_t*>(stream), size_t(length) / 4);
}

} // namespace Platform
