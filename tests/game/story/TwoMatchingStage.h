#pragma once

#include "tests/game/story/StoryPlayer.h"

namespace Story
{

// A two-matching game, once it is on top, won by clicks: its prompts (a new player's tutorial
// included) and trophies clicked away, then on each level the twin pictures clicked one after the
// other, until the game leaves.
void PlayTwoMatchingGame(StoryPlayer& player);

} // namespace Story
