#pragma once

#include "framework/scene/GameClock.h"

namespace PloxTest
{

// One more update of the game runs, and the game time is then `seconds`: the update count moves
// as the main loop moves it (what the scene's damping and frame clocks count), the time at the
// test's own pace.
inline void RunUpdateAt(float seconds)
{
    Plox::GameClock& clock = Plox::GameClock::Instance();
    clock.SetFromUpdateCount(clock.GetUpdatePeriodMs(), clock.GetUpdateCount() + 1, 1.0f);
    clock.SetSeconds(seconds);
}

} // namespace PloxTest
