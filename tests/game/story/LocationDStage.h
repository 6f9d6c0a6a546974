#pragma once

// Location D played like a player, from the hall as a player enters it to the hand-over to
// location E: every step a click or a held item carried by the pointer, every minigame through
// its real screen. The story test plays it after the memo board; location D's own test plays it
// alone.

#include "tests/game/story/StoryPlayer.h"

class TLocationD;

namespace Story
{

// Location D on top, its hall set up.
TLocationD* LocationD(StoryPlayer& player);

// The whole location: the fire, the masks, the cubbies, the panel, the wheels' game, the gate,
// the exit and cutscene 3, ending with location E pushed.
void PlayLocationD(StoryPlayer& player);

// Its phases, in story order, for tests that save and resume between them.
// The three rubies picked up, one rejected by a mask, three black rubies out of the fire.
void PlayLocationDFire(StoryPlayer& player);
// The black rubies in the masks: the doors open; the riddle and the two-matching game won by
// clicks give two wheels.
void PlayLocationDCubbies(StoryPlayer& player);
// The D3 panel's ten buttons give the third wheel.
void PlayLocationDPanel(StoryPlayer& player);
// The three wheels on the board, the wheels' game won by clicks, the gate, the exit's trace,
// cutscene 3 and location E.
void PlayLocationDGateAndExit(StoryPlayer& player);

} // namespace Story
