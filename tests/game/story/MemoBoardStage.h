#pragma once

// The memo board played as a player plays it, every step a click or a key through the window: from
// the board as location B's exit shows it (a new player: no crystal set, two jewels) to location D
// pushed through the board's exit.

namespace Story
{
class StoryPlayer;

void PlayTheMemoBoard(StoryPlayer& player);
// The same up to the board's end: the last stage won, the gate risen for good and the exit on.
void PlayTheMemoBoardToItsEnd(StoryPlayer& player);
} // namespace Story
