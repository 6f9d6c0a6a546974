#pragma once

// Location E played like a player, from the clearing as a player enters it to the hand-over to
// location F: every step a click or a held item carried by the pointer, every gate's minigame
// through its real screen. The story test plays it after location D; location E's own test plays
// it alone.

#include "tests/game/story/StoryPlayer.h"

class TLocationE;

namespace Story
{

// Location E on top.
TLocationE* LocationE(StoryPlayer& player);

// The whole location: the button and the gates, the statues and the E5 search, the E4 search
// and the axe, gate 2 and cutscene 4, ending with location F pushed.
void PlayLocationE(StoryPlayer& player);

// Its phases, in story order, for tests that save and resume between them.
// The lianas cut, the balance, the BetterRock in the button: gates 1 and 3 become minigame doors;
// the root stick fills the branch, which opens the way to E5.
void PlayLocationEButton(StoryPlayer& player);
// Gate 1's two-matching game won by clicks; the statues' first pair; the E5 search; the second
// pair: the figure is picked up.
void PlayLocationEStatues(StoryPlayer& player);
// Gate 3's hidden matching won by clicks; the figure on a shelf starts the E4 search, which gives
// the axe.
void PlayLocationEAxe(StoryPlayer& player);
// The axe cuts the root; gate 2's sliding blocks won by clicks; the trace, cutscene 4 and
// location F.
void PlayLocationEExit(StoryPlayer& player);

} // namespace Story
