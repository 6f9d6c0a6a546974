#pragma once

// Location K played like a player, from its first hall as the labyrinth after location J leaves it
// to the hand-over: every step a click or a held item carried by the pointer, the two doors'
// minigames and the wheels game through their real screens. The story test plays it after
// location J; location K's own test plays it alone.

#include "tests/game/story/StoryPlayer.h"

class TLocationK;

namespace Story
{

// Location K on top.
TLocationK* LocationK(StoryPlayer& player);

// The whole location: the figures (a wrong one first, swapped out), the gate, both secret doors
// through their minigames, the third hall's wheels game, the fire essence on the second hall's
// altar, ending with location L pushed.
void PlayLocationK(StoryPlayer& player);

// Its phases, in story order, for tests that save and resume between them; each starts in
// whichever hall the location shows.
// The four figures put on their postuments, the lightning's end and its critical moment put away.
void PlayLocationKFigures(StoryPlayer& player);
// The gate opened and both secret doors opened through their minigames.
void PlayLocationKDoors(StoryPlayer& player);
// Into the third hall (its cutscene on the first entry), the wheels game won there.
void PlayLocationKWheels(StoryPlayer& player);
// The fire essence from the first hall to the second hall's altar, to location L.
void PlayLocationKFinish(StoryPlayer& player);

} // namespace Story
