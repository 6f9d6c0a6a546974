// The camp as a new player meets it, on the generated sample data through the real application,
// every step a mouse or key event through the window and nothing prepared in code: the camp's
// stage of the story (tests/game/story/CampStage.h) up to the help hint after half a minute without
// input, then the quit through the in-game menu with Exit and Yes clicked where they are drawn.
// The whole camp, to the hand-over to location B, is played by the story test.
#include "tests/game/story/CampStage.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

namespace CampPlayerRun
{

class CampPlayerRunTest : public Story::StoryPlayer
{
};

TEST_F(CampPlayerRunTest, ANewPlayerPlaysTheSearchMeetsTheTrophyRoomAndTheHelpHintAndQuitsByClicks)
{
    PlayTheCampToTheHelpHint(*this);
    if (HasFatalFailure())
        return;

    // --- quit: Escape, then Exit and Yes clicked where they are drawn ---
    QuitThroughInGameMenu();
}

} // namespace CampPlayerRun
