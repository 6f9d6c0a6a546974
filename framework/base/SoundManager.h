#pragma once

#include <string>

namespace Plox
{

// A playing sound effect. Owned by the sound manager's channel table; users
// keep the pointer only while they know it has not been released.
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
};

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
