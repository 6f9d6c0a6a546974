/*
 * Drives a bar that fills step by step and then drains, and tracks the seconds used. Step moves
 * the bar by a fixed amount per call, while GetTimeLeft works from the clock, through mfStartTime
 * and mfElapsedAtPause.
 */
#include "game/screens/MinigameTimer.h"

#include <algorithm>
#include <limits>

void MinigameTimer::BeginFill()
{
    mbFilling = true;
    mbCounting = false;
    // A bar at 0.4 fills from 0 back to 0.4; an empty one fills to 1.
    mfFillTarget = mfProgress > 0.0f ? mfProgress : 1.0f;
    mfProgress = 0.0f;
    mfTotalTime = kTotalSeconds;
}

void MinigameTimer::RestartFill()
{
    mbFilling = true;
    mfFillTarget = 1.0f;
    mbCounting = false;
}

MinigameTimer::StepResult MinigameTimer::Step(float now)
{
    if (mbFilling)
    {
        mfProgress += kStep;
        mfStartTime = now;
        if (mfProgress >= mfFillTarget)
        {
            mfProgress = mfFillTarget;
            mbFilling = false;
            mbCounting = true;
            // The fill goes on during a pause. The start was just set to now, so the time used
            // becomes 0 and Resume begins a full minute.
            if (IsPaused())
                mfElapsedAtPause = now - mfStartTime;
        }
        return StepResult::Moved;
    }
    if (!mbCounting || IsPaused())
        return StepResult::Idle;
    mfProgress -= kStep / mfTotalTime;
    if (mfProgress >= 0.0f)
        return StepResult::Moved;
    mfProgress = 0.0f;
    mbCounting = false;
    return StepResult::TimeUp;
}

int MinigameTimer::Pause(float now)
{
    if (miPauseCount == 0)
        mfElapsedAtPause = now - mfStartTime;
    return ++miPauseCount;
}

int MinigameTimer::Resume(float now)
{
    if (miPauseCount > 0 && --miPauseCount == 0)
    {
        // Moves the start past the pause: started at 10, paused at 25 and resumed at 100 gives 85,
        // so 15 seconds are still used.
        mfStartTime = now - mfElapsedAtPause;
        mfElapsedAtPause = 0.0f;
    }
    return miPauseCount;
}

float MinigameTimer::GetTimeLeft(float now) const
{
    // While paused the clock keeps running but the minute does not: count what was used up to
    // the first pause.
    const float used = IsPaused() ? mfElapsedAtPause : now - mfStartTime;
    return std::clamp(mfTotalTime - used, 0.0f, std::numeric_limits<float>::max());
}
