#pragma once

// Location I played like a player, from the barrel hall as location H's hand-over leaves it to the
// hand-over to location J: every step a click or a held item carried by the pointer, every
// minigame through its real screen. The story test plays it after location H; location I's own
// test plays it alone.

#include "tests/game/story/StoryPlayer.h"

class TLocationI;

namespace Story
{

// Location I on top, null otherwise.
TLocationI* LocationI(StoryPlayer& player);

// The whole location, ending with cutscene 7 and location J pushed.
void PlayLocationI(StoryPlayer& player);

// Its phases, in story order, for tests that save and resume between them.
// I1: the trace tried too early, the trap, both doors' minigames and the stalactites' search.
void PlayLocationIHall(StoryPlayer& player);
// The door to I3 before the trace was found, the stone, the thick root and the island's search,
// the stalactites on Island2.
void PlayLocationIIsland(StoryPlayer& player);
// Back in I1 the stone on the barrel gives the boards; in I2 the roots, the bridge and the plank.
void PlayLocationIBridge(StoryPlayer& player);
// In I3 the thin roots and the plank finish the raft, which sails over.
void PlayLocationIRaft(StoryPlayer& player);
// The gate's minigame, then the gate, cutscene 7 and location J.
void PlayLocationIGate(StoryPlayer& player);

} // namespace Story
