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

    // Back to the start state: period 10 ms, game time 0, update count 0.
    void Reset();

    // Written by a timing step: period in ms, the update count and the
    // updates-per-frame factor (1.0 without display-synchronised timing).
    void SetFromUpdateCount(float periodMs, int32_t updateCount, float updatesPerFrame);

    // Sets the game time directly (tests and tools); the int and float
    // millisecond values follow from it. The update count stays.
    void SetSeconds(float seconds);

    // The updates run since start, as the last timing step wrote them: the animations of the
    // scene count their time in them (UpdateTicker), so that what they show and save follows the
    // updates and not how many frames were drawn.
    int32_t GetUpdateCount() const { return mUpdateCount; }
    // The game time in seconds of an update count by the last timing step's period and factor,
    // worked out as SetFromUpdateCount works it out: at the clock's own count it is GetSeconds.
    float SecondsAtUpdate(int32_t updateCount) const;

    float GetUpdatePeriodMs() const { return mUpdatePeriodMs; }
    // The game time one update moves the clock by, in ms: the period over the updates per frame
    // (with display timing a frame's period spans more than one update).
    float GetUpdateSpanMs() const;
    int32_t GetTimeMs() const { return mTimeMs; }
    float GetTimeMsFloat() const { return mTimeMsFloat; }
    float GetSeconds() const { return mSeconds; }

private:
    float mUpdatePeriodMs = 10.0f;
    int32_t mTimeMs = 0;
    float mTimeMsFloat = 0.0f;
    float mSeconds = 0.0f;
    int32_t mUpdateCount = 0;
    float mUpdatesPerFrame = 1.0f;
};

// Game time in seconds, the value modifiers and particles read.
inline float GetGameTimeSeconds()
{
    return GameClock::Instance().GetSeconds();
}

} // namespace Plox
