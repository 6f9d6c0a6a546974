#pragma once

#include "game/minigames/labyrinth/LabBoard.h"
#include "game/minigames/labyrinth/LabMotion.h"
#include "game/minigames/labyrinth/cFinalPath.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>

// The character of the labyrinth. It is never steered: once started it walks
// straight on, one half-cell step at a time, picks up keys, turns at arrows
// and stops at a wall; on a walk back it follows a path. The level steps it
// once per tick.
class cLabCharacter
{
public:
    // Stands on the half-cell, facing right.
    cLabCharacter(LabBoard& level, int x, int y);

    // Called when a step cannot go on (a wall ahead, no arrow to turn it).
    boost::function<void()> mOnStopped;
    // Called when the path it follows ends.
    boost::function<void()> mOnWalkBackDone;

    void Update();
    // Starts a run: the first of up, right, down, left whose neighbour is open
    // (a step under way is kept). False when it cannot move at all.
    bool StartWalk();
    // A step to the neighbour in the direction; false (and nothing changes)
    // when that half-cell is outside or a wall.
    bool StartStep(int direction);
    // Walks the path's points, from its second on (the first is where it stands).
    void FollowPath(const boost::shared_ptr<cFinalPath>& path);
    // Stops where it is.
    void Stop();
    // Puts it on a half-cell at once, standing.
    void PlaceAt(int x, int y);
    // A won run: it no longer moves.
    void Freeze() { mFrozen = true; }

    void SetDirection(int direction) { mDirection = static_cast<std::uint8_t>(direction); }

    bool IsMoving() const { return mMoving; }
    bool IsFrozen() const { return mFrozen; }
    bool IsFollowingPath() const { return mFollowingPath; }
    float GetX() const { return mMotion.x; }
    float GetY() const { return mMotion.y; }
    float GetVelocityX() const { return mMotion.vx; }
    float GetVelocityY() const { return mMotion.vy; }
    int GetCellX() const { return mCellX; }
    int GetCellY() const { return mCellY; }
    int GetDirection() const { return mDirection; }

private:
    void NextPathPoint();
    // The step has ended on a half-cell: key, arrow, straight on or blocked.
    void OnStepDone();

    LabBoard& mLevel;
    bool mMoving = false;
    bool mFrozen = false;
    // Position, velocity and the half-cell it heads for.
    LabMover mMotion;
    std::int16_t mCellX = 0;
    std::int16_t mCellY = 0;
    std::uint8_t mDirection;
    boost::shared_ptr<cFinalPath> mPath;
    std::int32_t mPathIndex = 0;
    bool mFollowingPath = false;
};
