#pragma once

// Location H played like a player, from the stalactite cave as location G's hand-over leaves it to
// the hand-over to location I: every step a click or a held item carried by the pointer, every
// minigame through its real screen. The story test plays it after location G; location H's own
// test plays it alone.

#include "tests/game/story/StoryPlayer.h"

class TLocationH;

namespace Story
{

// Location H on top.
TLocationH* LocationH(StoryPlayer& player);

// The whole location, ending with location I pushed.
void PlayLocationH(StoryPlayer& player);

// Its phases, in story order, for tests that save and resume between them.
// H1's key and stones picked up, the machete on the thin stalactites, the melodies, on to H2.
void PlayLocationHStalactites(StoryPlayer& player);
// H2's key and stones, the four stones on the stairs, the three chests' minigames: three statues.
void PlayLocationHChests(StoryPlayer& player);
// Back in H1 the statues on the pedestals open the doors; the trap minigame; on to H3.
void PlayLocationHCorridor(StoryPlayer& player);
// The gem search, the small key on H1's chest, the gems and three keys on the gate, the trace,
// cutscene 6 and location I.
void PlayLocationHGate(StoryPlayer& player);

} // namespace Story
