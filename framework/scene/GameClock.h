#pragma once

#include <cstdint>

namespace Plox
{

// The process-wide game clock. Every timing step of the main loop writes it; the
// scene graph (modifiers, particles) and the game read it instead of the system
// clock, so a test drives time by setting it directly.
class GameClock
{
public:
    // The one clock of the process.
    static GameClock& Instance();

    // Back to the start state: period 10 ms, game time 0, painted-update span 1.
    void Reset();

    // Written by a timing step: period in ms, the update count and the
    // updates-per-frame factor (1.0 without display-synchronised timing).
    void SetFromUpdateCount(float periodMs, int32_t updateCount, float updatesPerFrame);

    // Sets the game time directly (tests and tools); the int and float
    // millisecond values follow from it.
    void SetSeconds(float seconds);

    // Written by each paint of the main loop: the updates run since the previous
    // paint. Frame animations advance by it once per draw, so an animation that is
    // not drawn does not advance.
    void SetPaintedUpdateSpan(int32_t updates) { mPaintedUpdateSpan = updates; }
    int32_t GetPaintedUpdateSpan() const { return mPaintedUpdateSpan; }

    float GetUpdatePeriodMs() const { return mUpdatePeriodMs; }
    int32_t GetTimeMs() const { return mTimeMs; }
    float GetTimeMsFloat() const { return mTimeMsFloat; }
    float GetSeconds() const { return mSeconds; }

private:
    float mUpdatePeriodMs = 10.0f;
    int32_t mTimeMs = 0;
    float mTimeMsFloat = 0.0f;
    float mSeconds = 0.0f;
    int32_t mPaintedUpdateSpan = 1;
};

// Game time in seconds, the value modifiers and particles read.
inline float GetGameTimeSeconds()
{
    return GameClock::Instance().GetSeconds();
}

} // namespace Plox
