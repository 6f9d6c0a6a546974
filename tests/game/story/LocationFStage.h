#pragma once

// Location F played like a player, from the chamber as a player enters it to the hand-over to
// location G through labyrinth level 1: every step a click or a held item carried by the pointer,
// every minigame (the riddle chest, the two-matching game, the labyrinth) through its real screen.
// The story test plays it after location E; location F's own test plays it alone.

#include "tests/game/story/StoryPlayer.h"

class TLocationF;

namespace Story
{

// Location F on top, null otherwise.
TLocationF* LocationF(StoryPlayer& player);

// The whole location, ending with "TLocationG" pushed by the won labyrinth.
void PlayLocationF(StoryPlayer& player);

// Its phases, in story order, for tests that save and resume between them.
// The web cut; masks to pattern 4; the riddle in locker 2 gives the oil, which frees mask 3.
void PlayLocationFRiddle(StoryPlayer& player);
// Pattern 1; the two-matching game in locker 1 gives the silver key, taken from stairs 1.
void PlayLocationFSilverKey(StoryPlayer& player);
// Pattern 2 slides the chest out; the silver key opens it; the bowl taken, the six coins found;
// gold key B taken.
void PlayLocationFGold(StoryPlayer& player);
// Key B in the gate, turned, the gate open, a second click: the labyrinth, won by clicks, shows
// location G.
void PlayLocationFGateAndLabyrinth(StoryPlayer& player);

} // namespace Story
