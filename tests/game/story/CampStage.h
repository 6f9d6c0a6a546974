#pragma once

// The camp's part of the story, played as a player plays it: every step a click or a key through
// the window, nothing prepared in code.
namespace Story
{
class StoryPlayer;
}

// From a first start (an empty user folder, the name typed into the name entry, Play) through the
// opening cutscene, the tutorial, the excavation's search, the first trophy's way to the trophy
// room and back, to the help hint after half a minute without input, clicked away.
void PlayTheCampToTheHelpHint(Story::StoryPlayer& player);

// The whole camp: to the help hint as above, then the chest key, the casket's pipes game, the
// shed, the machete on the path and the walk up the path to the hand-over to location B. The game
// is quit through the in-game menu and continued from the main menu after the search, after the
// pipes game and after the shed; each time the camp comes back as it was left and the hint compass
// points at the next step.
void PlayTheCamp(Story::StoryPlayer& player);
