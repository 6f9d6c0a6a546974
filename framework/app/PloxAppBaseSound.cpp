// Sound effects, volumes, the mute counter, the active state and the screen
// mode of the application. The master volume is a gain inside the program:
// the machine's mixer is never touched.
#include "framework/app/PloxAppBase.h"

#include "framework/base/DSoundManager.h"
#include "framework/base/Log.h"
#include "framework/base/MusicInterface.h"
#include "framework/graphics/DDInterface.h"
#include "framework/resources/ResourceManager.h"
#include "framework/scene/ParticleResource.h"
#include "framework/widgets/WidgetManager.h"

#include "platform/AudioDevice.h"
#include "platform/MusicStream.h"
#include "platform/SoundLibraryMessages.h"
#include "platform/Window.h"

#include <cstdio>

namespace Plox
{

void PloxAppBase::OpenSound()
{
    // A machine without a sound card has the system's sound library complain at every probe:
    // its lines go to the log, and the terminal gets one line of ours.
    Platform::RouteSoundLibraryMessages([](const std::string& message)
                                        { WriteLog("Sound library: %s", message.c_str()); });
    const bool probedHere = mSoundManager == nullptr;
    if (probedHere)
    {
        mSoundManager = std::make_unique<DSoundManager>(mWindow.get(), mSoundOption);
    }
    ApplySoundVolume(mSfxVolume);
    // The music shares the device the sound manager opened. When its probe found none, the music
    // does not probe again: on a machine without a sound card each probe goes through every
    // sound system of the machine, a tenth of a second or more before the first frame.
    if (!probedHere || mSoundManager->Initialized())
    {
        mMusicDevice = Platform::MusicDevice::Open();
    }
    mMusicInterface = CreateMusicInterface();
    ApplyMusicVolume(mMusicVolume);
    if (!mSoundManager->Initialized())
    {
        std::string reason = Platform::AudioDevice::LastError();
        if (reason.empty())
        {
            reason = "no window to play for";
        }
        std::fprintf(stderr, "%s runs without sound: no audio device could be opened (%s).\n", mProductName.c_str(),
                     reason.c_str());
        std::fflush(stderr);
    }
}

SoundManager* PloxAppBase::GetSoundManager()
{
    return mSoundManager.get();
}

boost::shared_ptr<PFX::pfxParticleSystem> PloxAppBase::CreateParticleSystem(const std::string& id,
                                                                            const std::string& path)
{
    return PFX::CreateParticlePrototype(id, path);
}

SoundInstance* PloxAppBase::NewSoundInstance(int id)
{
    if (mSoundManager == nullptr || id < 0)
    {
        return nullptr;
    }
    return mSoundManager->GetSoundInstance(unsigned(id));
}

SoundInstance* PloxAppBase::PlaySoundByName(const std::string& name, int pan, double volume, bool looping)
{
    const int id = mResourceManager != nullptr ? mResourceManager->FindSoundId(name) : -1;
    return PlaySoundId(id, pan, volume, looping);
}

SoundInstance* PloxAppBase::PlaySoundNamed(const std::string& name)
{
    const int id = mResourceManager != nullptr ? mResourceManager->FindSoundId(name) : -1;
    return PlaySoundIdPlain(id, false);
}

SoundInstance* PloxAppBase::PlaySoundId(int id, int pan, double volume, bool looping)
{
    SoundInstance* instance = NewSoundInstance(id);
    if (instance == nullptr)
    {
        return nullptr;
    }
    instance->SetPan(pan);
    instance->SetVolume(volume);
    instance->Play(looping, true);
    return instance;
}

SoundInstance* PloxAppBase::PlaySoundIdPanned(int id, int pan, bool looping)
{
    SoundInstance* instance = NewSoundInstance(id);
    if (instance == nullptr)
    {
        return nullptr;
    }
    instance->SetPan(pan);
    instance->Play(looping, true);
    return instance;
}

SoundInstance* PloxAppBase::PlaySoundIdPlain(int id, bool looping)
{
    SoundInstance* instance = NewSoundInstance(id);
    if (instance == nullptr)
    {
        return nullptr;
    }
    instance->Play(looping, true);
    return instance;
}

void PloxAppBase::ReleaseSoundInstance(SoundInstance* instance)
{
    if (instance != nullptr)
    {
        instance->Release();
    }
}

double PloxAppBase::GetMasterVolume()
{
    return mSoundManager != nullptr ? mSoundManager->GetMasterVolume() : 1.0;
}

void PloxAppBase::SetMasterVolume(double volume)
{
    mSfxVolume = volume;
    if (mSoundManager != nullptr)
    {
        mSoundManager->SetMasterVolume(volume);
    }
}

void PloxAppBase::ApplyMusicVolume(double volume)
{
    mMusicVolume = volume;
    if (mMusicInterface != nullptr)
    {
        mMusicInterface->SetVolume(mMuteCount > 0 ? 0.0 : mMusicVolume);
    }
}

void PloxAppBase::ApplySoundVolume(double volume)
{
    mSfxVolume = volume;
    if (mSoundManager != nullptr)
    {
        mSoundManager->SetVolume(mMuteCount > 0 ? 0.0 : mSfxVolume);
    }
}

void PloxAppBase::MuteAudio(bool automatic)
{
    ++mMuteCount;
    if (automatic)
    {
        ++mAutoMuteCount;
    }
    ApplyMusicVolume(mMusicVolume);
    ApplySoundVolume(mSfxVolume);
}

void PloxAppBase::UnmuteAudio(bool automatic)
{
    if (mMuteCount > 0)
    {
        --mMuteCount;
        if (automatic)
        {
            --mAutoMuteCount;
        }
    }
    ApplyMusicVolume(mMusicVolume);
    ApplySoundVolume(mSfxVolume);
}

void PloxAppBase::UpdateActiveState()
{
    const bool active = mActive && !mMinimized;
    if (active == mAppliedActive)
    {
        return;
    }
    mAppliedActive = active;
    if (active)
    {
        if (mMuteWhenInactive)
        {
            UnmuteAudio(true);
        }
        mWidgetManager->OnAppActivated();
        OnGotFocus();
    }
    else
    {
        if (mMuteWhenInactive)
        {
            MuteAudio(true);
        }
        mWidgetManager->OnAppDeactivated();
        OnLostFocus();
        if (mWindow != nullptr)
        {
            mWindow->CaptureMouse(false);
        }
        mWidgetManager->ReleaseHeldButtons();
    }
}

void PloxAppBase::SetScreenMode(bool windowed, bool want3D, bool force)
{
    if (mAutoFullScreen)
    {
        // The game area does not fit a window on this desktop.
        windowed = false;
    }
    if (windowed == mWindowed && !force)
    {
        Switch3D(want3D, true);
        return;
    }
    Switch3D(want3D, false);
    if (windowed != mWindowed)
    {
        ++mScreenModeSwitches;
    }
    mWindowed = windowed;
    CreateMainWindow();
    if (mWindow != nullptr)
    {
        mWindow->Show();
        mWindow->RaiseAndFocus();
    }
    if (mSoundManager != nullptr)
    {
        mSoundManager->SetCooperativeWindow(mWindow.get(), mWindowed);
    }
}

void PloxAppBase::SetWindowed(bool windowed)
{
    SetScreenMode(windowed, Is3DActive(), false);
}

void PloxAppBase::ReinitScreenMode()
{
    SetScreenMode(mWindowed, Is3DActive(), true);
}

} // namespace Plox
