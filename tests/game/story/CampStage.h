#pragma once

// The camp's part of the story, played as a player plays it: every step a click or a key through
// the window, nothing prepared in code.
namespace Story
{
class StoryPlayer;
}

// Steps of the camp after the help hint, each played by clicks, for tests that stop between them.
namespace CampStage
{
// The chest key opens the small chest, out of which the machete comes into the inventory.
void OpenTheChest(Story::StoryPlayer& player);
// The casket's pipes game by clicks, up to the camp shown again with the casket open and the
// "Pipe Fitter" trophy's popup over it.
void PlayTheCasketToItsTrophy(Story::StoryPlayer& player);
// The same, then the popup clicked away and the shed key from the open casket in the inventory.
void PlayTheCasket(Story::StoryPlayer& player);
// The shed key opens the shed; its picture clicked away, the torch comes to the HUD.
void OpenTheShed(Story::StoryPlayer& player);
} // namespace CampStage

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
