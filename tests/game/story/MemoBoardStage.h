#pragma once

// The memo board played as a player plays it, every step a click or a key through the window: from
// the board as location B's exit shows it (a new player: no crystal set, two jewels) to location D
// pushed through the board's exit.

namespace Story
{
class StoryPlayer;

void PlayTheMemoBoard(StoryPlayer& player);
} // namespace Story
