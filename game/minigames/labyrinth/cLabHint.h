#pragma once

#include "game/minigames/labyrinth/LabEffects.h"
#include "game/minigames/labyrinth/LabMotion.h"
#include "game/minigames/labyrinth/cFinalPath.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>

// The hint: a sparkle that runs along the route from the character to the
// exit, 2 pixels per tick toward each corner point. After the last point it is
// done and its particle system stops emitting.
class cLabHint
{
public:
    // Starts on the half-cell (x, y).
    cLabHint(int x, int y, boost::shared_ptr<cFinalPath> path, boost::shared_ptr<LabParticle> particle);

    void Update();

    bool IsDone() const { return mDone; }
    float GetX() const { return mMotion.x; }
    float GetY() const { return mMotion.y; }
    const boost::shared_ptr<LabParticle>& GetParticle() const { return mParticle; }

private:
    void NextPoint();

    LabMover mMotion;
    boost::shared_ptr<cFinalPath> mPath;
    std::int32_t mPathIndex = 0;
    boost::shared_ptr<LabParticle> mParticle;
    bool mDone = false;
};
