#pragma once

// Location J played like a player, from the hall as a player enters it to the hand-over: every
// step a click or a held item carried by the pointer, the search and the second level of the
// labyrinth through their real screens. The story test plays it after location I; location J's
// own test plays it alone.

#include "tests/game/story/StoryPlayer.h"

class TLocationJ;

namespace Story
{

// Location J on top, its hall set up.
TLocationJ* LocationJ(StoryPlayer& player);

// The whole location: the reliefs and a statue noted, the ten pieces fitted, the search behind
// the gate, the way out (revealing the missed trace), the labyrinth's second level played to its
// exit, ending with location K pushed.
void PlayLocationJ(StoryPlayer& player);

// Its phases, in story order, for tests that save and resume between them.
// The reliefs and the first statue noted; the pieces numbered first to last (1 to 10) picked up
// and fitted to their statues (a piece already fitted is passed over).
void PlayLocationJPieces(StoryPlayer& player, int first, int last);
// The woken gate's critical moment put away, then the search behind the gate, to its end.
void PlayLocationJSearch(StoryPlayer& player);
// The open gate: the missed trace, the hand-over and the labyrinth's second level to location K.
void PlayLocationJLeave(StoryPlayer& player);

} // namespace Story
