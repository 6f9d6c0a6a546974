#pragma once

#include <boost/shared_ptr.hpp>

#include <string>

class GamesBase;

namespace Plox
{
class TTransformTree;
}

// Starts a bat flying across the window (or up and out through the top edge) in the slot, which
// the caller draws and updates; the slot empties when the flight ends. False while the slot holds
// a bat or when the bat image is not loaded. The flight's seconds go to flightTime when given.
bool SpawnFlyingBat(GamesBase& screen, const std::string& soundId,
                    boost::shared_ptr<Plox::TTransformTree>& slot, float* flightTime = nullptr);

// Starts one fish jump at a place described by the screen scene's variables ("FishJumpCount",
// "FishJumpPos_%d", "FishJumpLeft_%d", "FishJumpDist_%d", "FishShowRounds", "FishJumpNextTime")
// and answers the seconds until the next jump should start; 10 when the scene describes none.
float SpawnFishJumps(GamesBase& screen);
