#pragma once

// The temple entrance played as a player plays it, every step a click or a key through the
// window: from B's first view (as the camp's hand-over, or the main menu resuming B, shows it) to
// the memo board pushed after the second cutscene.

namespace Story
{
class StoryPlayer;

void PlayLocationB(StoryPlayer& player);
} // namespace Story
