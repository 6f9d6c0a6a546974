/*
 * Moves the fader's alpha through half cycles, each a rise or a fall with its wait, in steps
 * counted by a ticker. Draw and the methods that enable or redirect the fader call CatchUp first,
 * which takes the owed steps through Advance. Advance sets the alpha from the elapsed time and
 * calls EndHalfCycle once the half is over, which turns the direction or finishes. The finish
 * callback is swapped out of its member before it is called, so it runs once for each time it is
 * set.
 */
#include "framework/scene/TFaderInf.h"

#include "framework/graphics/Graphics.h"
#include "framework/scene/GameClock.h"

#include <algorithm>
#include <cmath>

namespace Plox
{

void TFaderInf::SetFadeInTime(float seconds)
{
    // Advance and SetTime divide by this time, so it must stay above zero.
    mFadeInTime = std::max(seconds, 0.001f);
}

void TFaderInf::SetFadeOutTime(float seconds)
{
    mFadeOutTime = std::max(seconds, 0.001f);
}

TFaderInf* TFaderInf::Clone() const
{
    auto* copy = new TFaderInf(*this);
    if (!mTicker.WasDrawn())
        copy->mTicker.Restart();
    return copy;
}

void TFaderInf::Restart()
{
    mTicker.Restart();
    mTime = 0.0f;
    mEnabled = true;
    mFinished = false;
    SetAlpha(mRising ? mMinAlpha : mMaxAlpha);
}

void TFaderInf::EndHalfCycle(float halfLength)
{
    // The count is of turns still to come: without looping, a count of 2 plays three half cycles
    // and finishes at the end of the third.
    if (mLooping || mCycles != 0)
    {
        // The excess is carried over: with a half of 1 s, a time of 1.02 s enters the next half at
        // 0.02 s.
        mTime -= halfLength;
        mRising = !mRising;
        if (mCycles != 0)
            --mCycles;
        return;
    }
    mFinished = true;
    if (mHoldFinish)
    {
        mFinishPending = !mOnFinish.empty();
        return;
    }
    if (!mOnFinish.empty())
    {
        // Emptied before the call, so a callback that restarts the fader with a
        // new callback keeps the new one.
        FinishCallback callback;
        callback.swap(mOnFinish);
        callback();
    }
}

void TFaderInf::Advance()
{
    if (mFinished)
        return;
    const float range = mMaxAlpha - mMinAlpha;
    mTime += GameClock::Instance().GetUpdateSpanMs() / 1000.0f;
    if (mRising)
    {
        // During the wait the formula overshoots and SetAlpha holds it at the maximum: with a
        // fade-in of 1 s, a time of 1.2 s asks for more than the full range.
        SetAlpha(mMinAlpha + range * mTime / mFadeInTime);
        if (mTime > mFadeInTime + mHighWait)
            EndHalfCycle(mFadeInTime + mHighWait);
    }
    else
    {
        SetAlpha(mMaxAlpha - range * mTime / mFadeOutTime);
        if (mTime > mFadeOutTime + mLowWait)
            EndHalfCycle(mFadeOutTime + mLowWait);
    }
}

void TFaderInf::CatchUp()
{
    // Taken before the enabled test, so that updates passed while disabled are dropped and do not
    // pile up for later.
    const int32_t steps = mTicker.Take();
    if (!mEnabled)
        return;
    for (int32_t i = 0; i < steps; ++i)
        Advance();
    if (mFinishPending)
    {
        // Cleared before the call, because the callback may call SetEnabled or SetDirection, which
        // enter CatchUp again.
        mFinishPending = false;
        FinishCallback callback;
        callback.swap(mOnFinish);
        if (callback)
            callback();
    }
}

void TFaderInf::CatchUpForSave()
{
    const int32_t steps = mTicker.Take();
    if (!mEnabled)
        return;
    mHoldFinish = true;
    for (int32_t i = 0; i < steps; ++i)
        Advance();
    mHoldFinish = false;
}

bool TFaderInf::NextDrawChangesPicture() const
{
    if (!mEnabled)
        return false;
    if (mLastDrawnOpacity == kNeverDrawn)
        return true;
    // The steps are tried on a copy without its callback, so a finish reached there calls nothing.
    // The ticker is asked with Owed, as Take would use the steps up.
    TFaderInf next(*this);
    next.mOnFinish.clear();
    for (int32_t i = 0, steps = mTicker.Owed(); i < steps; ++i)
        next.Advance();
    return next.GetDrawnOpacity() != mLastDrawnOpacity;
}

void TFaderInf::SetTime(float seconds)
{
    mTicker.Restart();
    float cycle = mFadeInTime + mHighWait + mLowWait + mFadeOutTime;
    if (cycle == 0.0f)
        cycle = 0.0001f;
    // Time counts from the start of the current direction. Rising, with a fade-in of 1 s, a
    // fade-out of 2 s and no waits, 7.5 s leaves 1.5 s, which becomes 0.5 s into the fall.
    float r = seconds - cycle * std::trunc(seconds / cycle);
    if (mRising)
    {
        if (r > mFadeInTime + mHighWait)
        {
            mRising = false;
            r -= mFadeInTime + mHighWait;
        }
    }
    else if (r > mFadeOutTime + mLowWait)
    {
        mRising = true;
        r -= mFadeOutTime + mLowWait;
    }
    mTime = r;
    mEnabled = true;
    mFinished = false;
    const float range = mMaxAlpha - mMinAlpha;
    SetAlpha(mRising ? mMinAlpha + range * mTime / mFadeInTime : mMaxAlpha - range * mTime / mFadeOutTime);
}

void TFaderInf::SetDirection(bool rising)
{
    // The owed steps may finish the fader, so IsRunning is asked only afterwards.
    CatchUp();
    if (!IsRunning())
        return;
    mLooping = false;
    mCycles = 0;
    if (rising == mRising)
        return;
    float p = (mAlpha - mMinAlpha) / (mMaxAlpha - mMinAlpha);
    // Equal limits give 0/0, a NaN, which is taken as fully risen.
    p = std::isnan(p) ? 1.0f : std::clamp(p, 0.0f, 1.0f);
    mRising = rising;
    // Picks the time at which the new direction passes the current alpha: at a quarter of the
    // range, a fall of 2 s starts at 1.5 s.
    mTime = rising ? p * mFadeInTime : (1.0f - p) * mFadeOutTime;
}

void TFaderInf::FinishInDirection(bool rising)
{
    CatchUp();
    if (!IsRunning())
        return;
    mLooping = false;
    // With 1, the current half ends, turns once and the wanted half is the last; with 0, the
    // current half is already the last.
    mCycles = rising != mRising ? 1 : 0;
}

void TFaderInf::Draw(Graphics* g, const PloxMatrix3& matrix)
{
    CatchUp();
    if (!mEnabled)
        return;
    mTicker.MarkDrawn();
    // Noted after CatchUp, so NextDrawChangesPicture compares against the level this draw really
    // shows.
    mLastDrawnOpacity = GetDrawnOpacity();
    const int savedMode = g->GetDrawMode();
    const bool savedSmooth = g->GetSmoothSampling();
    g->SetDrawMode(mAdditive ? kDrawModeAdditive : kDrawModeNormal);
    g->SetSmoothSampling(mSmooth);
    TFader::Draw(g, matrix);
    g->SetDrawMode(savedMode);
    g->SetSmoothSampling(savedSmooth);
}

} // namespace Plox
