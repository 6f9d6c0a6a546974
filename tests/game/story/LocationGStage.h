#pragma once

// Location G played like a player, from the dungeon as a player enters it to the hand-over to
// location H: every step a click or a held item carried by the pointer, the riddle through its
// real screen. The story test plays it after the labyrinth that follows location F; location G's
// own test plays it alone.

#include "tests/game/story/StoryPlayer.h"

class TLocationG;

namespace Story
{

// Location G on top, null otherwise.
TLocationG* LocationG(StoryPlayer& player);

// The whole location: the riddle, the crank and the wheel, the cenote's search, the lever and the
// stone, the figures in their slots, the rope, the raft, the tunnel and cutscene 5, ending with
// location H pushed and G gone.
void PlayLocationG(StoryPlayer& player);

// Its phases, in story order, for tests that save and resume between them.
// The riddle won through its screen, the crank into the wheel's axis, the wheel turned.
void PlayLocationGDungeon(StoryPlayer& player);
// The cenote's search (its ten things found), the lever and the figures picked up, the stone moved.
void PlayLocationGSearch(StoryPlayer& player);
// The three figures in their slots of the face: the rope, picked up.
void PlayLocationGFigures(StoryPlayer& player);
// The rope binds the raft, the raft goes onto the water, the tunnel leads to cutscene 5 and to
// location H.
void PlayLocationGRaftAndExit(StoryPlayer& player);

} // namespace Story
