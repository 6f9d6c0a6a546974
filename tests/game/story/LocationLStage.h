#pragma once

// Location L played like a player, from the yard as location K's hand-over leaves it to the end
// of the game: every step a click or a held item carried by the pointer, the pipes and the trap
// board through their real screens, the closing cutscene and the credits, ending on the main
// menu. The story test plays it after location K; location L's own test plays it alone.

#include "tests/game/story/StoryPlayer.h"

class TLocationL;

namespace Story
{

// Location L on top, its yard set up.
TLocationL* LocationL(StoryPlayer& player);

// The whole location: the opening cutscene of a first entry watched, the yard opened, the chest's
// pipes and the trap board won, the door handle on the second doors, the closing cutscene and the
// credits, ending with the main menu on top.
void PlayLocationL(StoryPlayer& player);

// Its phases, in story order, for tests that save and resume between them (a phase already done
// is passed over).
// The opening cutscene of a first entry watched to its end, then the yard on top and calm.
void WatchLocationLOpening(StoryPlayer& player);
// The opening cutscene (when it shows) and the yard: the pincers, the key, the first doors and
// the fence.
void PlayLocationLYard(StoryPlayer& player);
// The chest's pipes, to the door handle in the inventory.
void PlayLocationLChest(StoryPlayer& player);
// The trap board on the second doors.
void PlayLocationLTrap(StoryPlayer& player);
// The door handle on the second doors, the closing cutscene and the credits, to the main menu.
void PlayLocationLEnd(StoryPlayer& player);

} // namespace Story
