// The memo board's end as a player meets it on the sample data through the real application. The
// player comes to the board the shortest honest way: a first start, the camp's tutorial and search
// (which show the first trophy's tutorial), a quit to the main menu, and the main menu's location
// factory building the board by its class name (as resuming a saved game on the board does); the
// whole story through location B is the story test. From there every step is a click or a key.
#include "game/minigames/memo/TMemoBoard.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/TMenuScreen.h"

#include "tests/game/story/CampStage.h"
#include "tests/game/story/MemoBoardStage.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

namespace MemoBoardRun
{

class MemoBoardTest : public Story::StoryPlayer
{
};

// After the last stage the board's trophy shows its popup over the board. The player's first
// click, on the exit below the popup, puts the popup away and reaches nothing under it (the press
// is the popup's own); the next click on the exit leads on to location D.
TEST_F(MemoBoardTest, AfterTheLastStageThePopupTakesItsClickAndTheExitLeadsOn)
{
    Story::LocationStandIn locationD(App(), TMemoBoard::kNextLocation);
    PlayTheCampToTheHelpHint(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitThroughInGameMenu();
    ASSERT_FALSE(HasFatalFailure());
    Play(3.0f);
    ASSERT_NE(Menu(), nullptr);
    ASSERT_TRUE(CreateLocationByName(TMemoBoard::kClassName, *Menu()));
    Story::PlayTheMemoBoardToItsEnd(*this);
    ASSERT_FALSE(HasFatalFailure());

    auto* board = dynamic_cast<TMemoBoard*>(Top());
    ASSERT_NE(board, nullptr);
    // The player looks for the way on: the popup has been up a while when the click comes.
    Play(1.5f);
    ASSERT_FALSE(TrophyShown().empty()) << "the board's trophy did not show";
    const Plox::PloxVector2 exit = MiddleOf(*board->GetExitObject()->GetButton());
    const Platform::Point at = DrawnAt(exit.x, exit.y);
    ClickInWindow(at.x, at.y);
    EXPECT_TRUE(PlayUntil([this] { return TrophyShown().empty(); }, 5.0f)) << "the click left the popup";
    Play(2.0f);
    EXPECT_EQ(Top(), board) << "the press that put the popup away went on to the exit; the stack: "
                            << StackNames();
    ClickWidget(*board->GetExitObject()->GetButton());
    EXPECT_TRUE(PlayUntil([this] { return TopIs(TMemoBoard::kNextLocation); }, 15.0f))
        << "a click on the exit did not lead on; the stack: " << StackNames();
}

} // namespace MemoBoardRun
