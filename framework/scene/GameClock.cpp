#include "framework/scene/GameClock.h"

#include "framework/base/SaturatingCast.h"

namespace Plox
{

GameClock& GameClock::Instance()
{
    static GameClock clock;
    return clock;
}

void GameClock::Reset()
{
    *this = GameClock();
}

void GameClock::SetFromUpdateCount(float periodMs, int32_t updateCount, float updatesPerFrame)
{
    mUpdatePeriodMs = periodMs;
    mUpdateCount = updateCount;
    mUpdatesPerFrame = updatesPerFrame;
    // Whole updates per frame times the period cut to whole milliseconds. A
    // speed of 0 makes the period infinite: the casts saturate instead of
    // being undefined.
    const float frames = static_cast<float>(updateCount) / updatesPerFrame;
    mTimeMs = TruncateToInt(frames * static_cast<float>(TruncateToInt(periodMs)));
    mTimeMsFloat = periodMs * static_cast<float>(updateCount) / updatesPerFrame;
    mSeconds = mTimeMsFloat * 0.001f;
}

float GameClock::GetUpdateSpanMs() const
{
    return mUpdatePeriodMs / mUpdatesPerFrame;
}

float GameClock::SecondsAtUpdate(int32_t updateCount) const
{
    const float ms = mUpdatePeriodMs * static_cast<float>(updateCount) / mUpdatesPerFrame;
    return ms * 0.001f;
}

void GameClock::SetSeconds(float seconds)
{
    mSeconds = seconds;
    mTimeMsFloat = seconds * 1000.0f;
    mTimeMs = TruncateToInt(mTimeMsFloat);
}

} // namespace Plox
