#include "framework/scene/GameClock.h"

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
    // Whole updates per frame times the period cut to whole milliseconds.
    const float frames = static_cast<float>(updateCount) / updatesPerFrame;
    mTimeMs = static_cast<int32_t>(frames * static_cast<float>(static_cast<int32_t>(periodMs)));
    mTimeMsFloat = periodMs * static_cast<float>(updateCount) / updatesPerFrame;
    mSeconds = mTimeMsFloat * 0.001f;
}

void GameClock::SetSeconds(float seconds)
{
    mSeconds = seconds;
    mTimeMsFloat = seconds * 1000.0f;
    mTimeMs = static_cast<int32_t>(mTimeMsFloat);
}

} // namespace Plox
