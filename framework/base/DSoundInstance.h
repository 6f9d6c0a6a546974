#pragma once

#include "framework/base/SoundManager.h"
#include "platform/AudioMixer.h"

#include <memory>

namespace Plox
{

// A sound effect playing on its own duplicate of the id's buffer. Without a
// buffer (no audio device) it is silent: every call succeeds quietly or
// reports that nothing plays.
class DSoundInstance : public SoundInstance
{
public:
    // ownBuffer is the duplicate (null for a silent instance); managerVolume is
    // the owning manager's volume, read each time the volume is applied.
    DSoundInstance(const double& managerVolume, std::unique_ptr<Platform::AudioBuffer> ownBuffer);
    ~DSoundInstance() override = default;

    void Release() override;
    void SetBaseVolume(double volume) override;
    void SetBasePan(int pan) override;
    void AdjustPitch(double semitones) override;
    void SetVolume(double volume) override;
    void SetPan(int pan) override;
    double GetLength() override;
    bool Play(bool looping, bool autoRelease) override;
    void Stop() override;
    void Pause() override;
    bool IsPlaying() override;
    bool IsReleased() override;
    double GetVolume() override;
    void UpdateFadeOut() override;
    void SetFadeOutStep(float step) override;

    // Re-applies volume x base volume x the manager's master volume.
    void ApplyVolume();
    // Stops and rewinds the buffer, leaving the flags alone.
    void HaltBuffer();
    // The instance's own buffer (null when silent).
    Platform::AudioBuffer* Buffer() const { return mBuffer.get(); }

private:
    void ApplyPan();

    const double* mManagerVolume;
    std::unique_ptr<Platform::AudioBuffer> mBuffer;
    bool mAutoRelease = false;
    bool mHasPlayed = false;
    bool mReleased = false;
    bool mPaused = false;
    int mBasePan = 0;
    double mBaseVolume = 1.0;
    int mPan = 0;
    double mVolume = 1.0;
    uint32_t mDefaultFrequency = 44100;
    float mFadeOutStep = 0.0f;
};

} // namespace Plox
