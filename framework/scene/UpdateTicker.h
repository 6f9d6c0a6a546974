#pragma once

#include "framework/scene/GameClock.h"

#include <cstdint>

namespace Plox
{

// The time of an animation that a draw shows (a picture's frames, its scroll, a glow), counted in
// the game's updates: each draw, and each save, first takes the steps of the updates run since the
// animation last took its own. A paint that comes after one update or after ten, or a jump in a
// demo that paints once a second, so shows and saves the same animation state at the same update.
// The ticker starts at the update it is made in (a picture made, copied or loaded counts from
// there); a copy goes on from the source's place.
class UpdateTicker
{
public:
    UpdateTicker() : mAt(Now()) {}

    // The steps owed since the last take; the ticker is then at the clock's update.
    int32_t Take()
    {
        const int32_t now = Now();
        const int32_t steps = now > mAt ? now - mAt : 0;
        mAt = now;
        return steps;
    }
    // The steps a take now would give.
    int32_t Owed() const
    {
        const int32_t now = Now();
        return now > mAt ? now - mAt : 0;
    }
    // Counts from now on, dropping what is owed.
    void Restart() { mAt = Now(); }

    // Whether the animation has been drawn: one never drawn (a picture of a scene's library)
    // gives its copies the state it holds, to count from the copy's update.
    bool WasDrawn() const { return mDrawn; }
    void MarkDrawn() { mDrawn = true; }

private:
    static int32_t Now() { return GameClock::Instance().GetUpdateCount(); }

    int32_t mAt;
    bool mDrawn = false;
};

} // namespace Plox
