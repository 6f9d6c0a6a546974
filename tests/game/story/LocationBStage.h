#pragma once

// The temple entrance played as a player plays it, every step a click or a key through the
// window: from B's first view (as the camp's hand-over, or the main menu resuming B, shows it) to
// the memo board pushed after the second cutscene.

namespace Story
{
class StoryPlayer;

void PlayLocationB(StoryPlayer& player);

// Its phases, in story order, for tests that quit and resume between them.
// The things lying about, the snakes' stones, the trunk's and the hiding place's crystals (a wrong
// one tried first): the four crystals locked in their sockets, the gate's critical moment put away.
void PlayLocationBCrystals(StoryPlayer& player);
// The gate's search, its sliding-blocks lock, the children's trace and the notebook, the second
// cutscene and the memo board.
void PlayLocationBGate(StoryPlayer& player);
} // namespace Story
