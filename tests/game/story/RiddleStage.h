#pragma once

// The riddle chest played like a player through its real screen, as any location opens it.

#include "tests/game/story/StoryPlayer.h"

#include <string>

namespace Story
{

// Waits for the riddle chest on top, follows its tutorial's first wheel, then spells each answer
// of the sample riddle table of the location (its letter: "D", "G", ...) by clicking the letter
// slots until the row shows it.
void PlayRiddleChest(StoryPlayer& player, const std::string& letter);

} // namespace Story
