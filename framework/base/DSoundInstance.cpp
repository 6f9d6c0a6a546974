/*
 * Controls one playback: setters store their value and push the combined result to the buffer,
 * while the flags decide when the instance counts as released. Release only stops and marks it;
 * DSoundManager polls IsReleased and then frees the channel. The manager's volume is read through
 * a pointer, so that value must outlive the instance.
 */
#include "framework/base/DSoundInstance.h"

#include <algorithm>
#include <cmath>

namespace Plox
{

DSoundInstance::DSoundInstance(const double& managerVolume, std::unique_ptr<Platform::AudioBuffer> ownBuffer)
    : mManagerVolume(&managerVolume), mBuffer(std::move(ownBuffer))
{
    if (mBuffer)
    {
        mDefaultFrequency = mBuffer->GetFrequency();
        ApplyVolume();
    }
}

void DSoundInstance::Release()
{
    Stop();
    mReleased = true;
}

void DSoundInstance::SetBaseVolume(double volume)
{
    mBaseVolume = volume;
    ApplyVolume();
}

void DSoundInstance::SetBasePan(int pan)
{
    mBasePan = pan;
    ApplyPan();
}

void DSoundInstance::AdjustPitch(double semitones)
{
    if (!mBuffer)
        return;
    // The factor is the twelfth root of 2, applied to the buffer's original frequency, so calls do
    // not add up. From 44100, 12 semitones give about 88200, and 24 would give 176400 but are held
    // at 100000.
    const double frequency = std::pow(1.0594630943592953, semitones) * mDefaultFrequency;
    // Clamped before the conversion so no value (however large) overflows it.
    mBuffer->SetFrequency(uint32_t(std::clamp(std::isnan(frequency) ? 0.0 : frequency, 100.0, 100000.0)));
}

void DSoundInstance::SetVolume(double volume)
{
    mVolume = volume;
    ApplyVolume();
}

void DSoundInstance::SetPan(int pan)
{
    mPan = pan;
    ApplyPan();
}

double DSoundInstance::GetLength()
{
    if (!mBuffer)
        return 0.0;
    return double(mBuffer->Size()) / double(mBuffer->Format().BytesPerSecond());
}

bool DSoundInstance::Play(bool looping, bool autoRelease)
{
    // The flags are set even without a buffer, so a silent auto-release instance counts as
    // finished at the next IsReleased.
    mHasPlayed = true;
    mAutoRelease = autoRelease;
    mPaused = false;
    if (!mBuffer)
        return false;
    mBuffer->Play(looping);
    return true;
}

void DSoundInstance::Stop()
{
    HaltBuffer();
    mAutoRelease = false;
}

void DSoundInstance::HaltBuffer()
{
    if (mBuffer)
        mBuffer->Stop();
}

void DSoundInstance::Pause()
{
    if (mBuffer)
        mBuffer->Pause();
    mAutoRelease = false;
    mPaused = true;
}

bool DSoundInstance::IsPlaying()
{
    return mHasPlayed && mBuffer && mBuffer->IsPlaying();
}

// This query can change state: an auto-release instance that was played, is not paused and has
// stopped sounding is released here.
bool DSoundInstance::IsReleased()
{
    if (!mReleased && mAutoRelease && mHasPlayed && !mPaused && !IsPlaying())
        Release();
    return mReleased;
}

double DSoundInstance::GetVolume()
{
    return mVolume;
}

void DSoundInstance::UpdateFadeOut()
{
    if (mFadeOutStep <= 0.0f)
        return;
    // One step per call: volume 1.0 with step 0.25 is released on the fourth call.
    mVolume -= mFadeOutStep;
    if (mVolume <= 0.0)
        Release();
    else
        ApplyVolume();
}

void DSoundInstance::SetFadeOutStep(float step)
{
    mFadeOutStep = step;
}

void DSoundInstance::ApplyVolume()
{
    if (mBuffer)
        mBuffer->SetVolume(VolumeToDB(mVolume * mBaseVolume * *mManagerVolume));
}

void DSoundInstance::ApplyPan()
{
    // Added in 64 bits so two large int values cannot overflow before the clamp; 8000 and 5000
    // give 10000.
    if (mBuffer)
        mBuffer->SetPan(int32_t(std::clamp<int64_t>(int64_t(mPan) + mBasePan, -10000, 10000)));
}

} // namespace Plox
