#pragma once

// The minigames a location opens, played like a player through their real screens: each waits for
// its screen on top, follows a new player's tutorial, plays to the win and waits until `back`
// says the location that opened it shows again. Any location's stage uses them.

#include "tests/game/story/StoryPlayer.h"

#include <functional>

class HOSubgame;

namespace Story
{

// A trophy's popup is clicked away; a new player's first trophy holds the screen on top (a
// location or a minigame) until its hat is clicked, which shows the trophy room, and Escape leads
// back. True when there was one.
bool PutAwayTrophiesOnTop(StoryPlayer& player);

// The trap board (every sample set has the same three stages): each stage by its arrow buttons,
// the prompts clicked away; the second stage waits for the barrier to burn before the last pushes.
void PlayTrapBoard(StoryPlayer& player, const std::function<bool()>& back);

// The sliding blocks: the arrow the tutorial points at, then each stage's solution move by move.
void PlaySlidingBlocks(StoryPlayer& player, const std::function<bool()>& back);

// The pipes: the tutorial's pipe and prompts, then each level's path turned until the oil runs.
void PlayRotatingPipes(StoryPlayer& player, const std::function<bool()>& back);

// Whether the player beats a minigame's clock or lets it run out first.
enum class MinigameClock
{
    Beaten,
    // Once the tutorial is done, the player waits until the minigame bar shows the time is up (its
    // finish button slides in), then plays on.
    RunsOut,
};

// The hidden-matching board: pairs of one symbol opened by clicks, the lowest element first (the
// tutorial points at it), every board.
void PlayHiddenMatchingBoard(StoryPlayer& player, const std::function<bool()>& back,
                             MinigameClock clock = MinigameClock::Beaten);

// A location's hidden-object search once it has opened: the thing the tutorial points at first,
// then every other thing clicked where it is drawn, prompts and trophies put away, until `done`.
void PlayHiddenObjectSearch(StoryPlayer& player, HOSubgame& search, const std::function<bool()>& done);

} // namespace Story
