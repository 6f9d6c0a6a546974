#pragma once

#include <memory>
#include <string>

namespace Plox
{

class SoundInstance;

// A pointer to a sound instance that knows when the sound manager has deleted
// the instance (when it reuses the instance's channel or drops its channels):
// Get then returns null. Holders that keep an instance across updates keep one
// of these instead of the bare pointer.
class SoundInstanceHandle
{
public:
    SoundInstanceHandle() = default;
    explicit SoundInstanceHandle(SoundInstance* instance);

    // The instance while it exists, else null.
    SoundInstance* Get() const { return mAlive.expired() ? nullptr : mInstance; }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset()
    {
        mInstance = nullptr;
        mAlive.reset();
    }

private:
    SoundInstance* mInstance = nullptr;
    std::weak_ptr<const int> mAlive;
};

// A playing sound effect. Owned by the sound manager's channel table; users
// keep the pointer only while they know it has not been released, or hold a
// SoundInstanceHandle.
class SoundInstance
{
public:
    virtual ~SoundInstance() = default;
    virtual void Release() = 0;
    virtual void SetBaseVolume(double volume) = 0;
    virtual void SetBasePan(int pan) = 0;
    virtual void AdjustPitch(double semitones) = 0;
    virtual void SetVolume(double volume) = 0;
    virtual void SetPan(int pan) = 0;
    virtual double GetLength() = 0;
    virtual bool Play(bool looping, bool autoRelease) = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsReleased() = 0;
    virtual double GetVolume() = 0;
    virtual void UpdateFadeOut() = 0;
    virtual void SetFadeOutStep(float step) = 0;

private:
    friend class SoundInstanceHandle;
    // Lives exactly as long as the instance; handles watch it.
    std::shared_ptr<const int> mAliveToken = std::make_shared<const int>(0);
};

inline SoundInstanceHandle::SoundInstanceHandle(SoundInstance* instance)
    : mInstance(instance), mAlive(instance != nullptr ? instance->mAliveToken : nullptr)
{
}

// Sound effects by id (0 to 255) played on a fixed number of channels.
class SoundManager
{
public:
    virtual ~SoundManager() = default;
    virtual bool Initialized() = 0;
    virtual int LoadSound(const std::string& name) = 0;
    virtual bool LoadSound(unsigned id, const std::string& name) = 0;
    virtual void ReleaseSound(unsigned id) = 0;
    virtual void SetVolume(double volume) = 0;
    virtual bool SetBaseVolume(unsigned id, double volume) = 0;
    virtual bool SetBasePan(unsigned id, int pan) = 0;
    virtual SoundInstance* GetSoundInstance(unsigned id) = 0;
    virtual float GetSoundLength(unsigned id) = 0;
    virtual void ReleaseSounds() = 0;
    virtual void ReleaseChannels() = 0;
    virtual double GetMasterVolume() = 0;
    virtual void SetMasterVolume(double volume) = 0;
    virtual void Flush() = 0;
    virtual void SetCooperativeWindow(void* window, bool windowed) = 0;
    virtual void StopAllSounds() = 0;
    virtual int GetFreeSoundId() = 0;
    virtual int GetNumSounds() = 0;
    virtual void Update() = 0;
};

// The attenuation in hundredths of a decibel for a volume of 0.0 to 1.0:
// (log10(9 v + 1) - 1) x 2333 truncated toward zero; below -2000 is silence (-10000).
int VolumeToDB(double volume);

} // namespace Plox
