#pragma once

#include <boost/serialization/export.hpp>

#include "framework/scene/TFader.h"
#include "framework/scene/UpdateTicker.h"

#include <boost/function.hpp>

#include <cstdint>

namespace Plox
{

// A fader that animates its own alpha while it is drawn: rise from the minimum
// to the maximum over the fade-in time, hold for the high wait, fall over the
// fade-out time, hold for the low wait; endlessly, or for a number of half
// cycles. It steps once for each update of the game while it is enabled: a draw
// (or a save of its scene) first takes the steps of the updates run since it
// last moved, so its level at an update does not depend on how many frames were
// drawn before it.
class TFaderInf : public TFader
{
public:
    using FinishCallback = boost::function<void()>;

    // Archive loading.
    TFaderInf() = default;
    explicit TFaderInf(Image* image) : TFader(image) {}
    TFaderInf(const TFaderInf& other) = default;
    ~TFaderInf() override = default;

    // A copy with every field, the finish callback included. A copy of a fader never drawn
    // (one of a scene's library) counts its time from the copy's update.
    TFaderInf* Clone() const override;
    // Nothing while disabled; otherwise advances once, then draws with its own
    // draw mode and smooth-sampling flag.
    void Draw(Graphics* g, const PloxMatrix3& matrix) override;

    // The time owed before the change is taken as it was (no time passes while disabled).
    void SetEnabled(bool enabled)
    {
        CatchUp();
        mEnabled = enabled;
    }
    void SetFinished(bool finished) { mFinished = finished; }
    void SetFadeInDirection(bool rising) { mRising = rising; }
    void SetLoopForever(bool looping) { mLooping = looping; }
    void SetRepeatCount(int32_t cycles) { mCycles = cycles; }
    void SetAdditive(bool additive) { mAdditive = additive; }
    bool IsAdditive() const { return mAdditive; }
    // Both store at least 0.001 s.
    void SetFadeInTime(float seconds);
    void SetFadeOutTime(float seconds);
    void SetFinishCallback(const FinishCallback& callback) { mOnFinish = callback; }

    bool IsFadeInDirection() const { return mRising; }
    bool IsRunning() const { return mEnabled && !mFinished; }
    bool IsEnabled() const { return mEnabled; }
    bool IsFinished() const { return mFinished; }
    bool IsLoopForever() const { return mLooping; }
    int32_t GetRepeatCount() const { return mCycles; }
    float GetTime() const { return mTime; }
    float GetFadeInTime() const { return mFadeInTime; }
    float GetFadeOutTime() const { return mFadeOutTime; }

    // Time 0, enabled, not finished; the alpha at the start of the current
    // direction.
    void Restart();
    // Places the fader at t seconds into its cycle (taken modulo the cycle).
    void SetTime(float seconds);
    // Turns towards the wanted direction from the current alpha and finishes at
    // the end of that half cycle. Only while running.
    void SetDirection(bool rising);
    // Finishes after the half cycle that runs in the wanted direction. Only while
    // running.
    void FinishInDirection(bool rising);
    // One step of the animation by the game clock's update period.
    void Advance();
    // Takes the steps of the updates run since the fader last moved (none while disabled). A
    // save takes them holding the finish callback back: it runs at the next draw.
    void CatchUp();
    void HoldStill() override { mTicker.Restart(); }
    void CatchUpForSave();
    // True when the next draw (which takes the steps owed first) puts other pixels on the target
    // than the last draw did (always before the first draw): a fader that holds its level, or
    // moves it by less than one step of its tint, draws the same picture again. Picture, size,
    // colour and place are the caller's to compare. Nothing is advanced and no callback runs.
    bool NextDrawChangesPicture() const;

    // Set by the scene reader directly.
    float mLowWait = 0.0f;
    float mHighWait = 0.0f;
    bool mSmooth = false;

private:
    // The end of a half cycle: flip while looping or cycles remain, else finish.
    void EndHalfCycle(float halfLength);

    float mFadeInTime = 1.0f;
    float mFadeOutTime = 1.0f;
    float mTime = 0.0f;
    bool mEnabled = true;
    bool mFinished = false;
    bool mRising = true;
    bool mLooping = true;
    int32_t mCycles = 0;
    bool mAdditive = false;
    FinishCallback mOnFinish;
    // GetDrawnOpacity at the last draw; not saved (a loaded fader has not been drawn).
    static constexpr int kNeverDrawn = -2;
    int mLastDrawnOpacity = kNeverDrawn;
    // Not saved: a loaded fader counts from the update it is loaded in.
    UpdateTicker mTicker;
    // A finish reached while a save took the steps: its callback runs at the next draw.
    bool mHoldFinish = false;
    bool mFinishPending = false;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

} // namespace Plox

// The archive key, declared where every file that stores the class sees it.
BOOST_CLASS_EXPORT_KEY2(Plox::TFaderInf, "Plox::TFaderInf")
