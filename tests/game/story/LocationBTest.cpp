// The temple entrance played by a new player on the sample data through the real application. The
// player enters B the shortest honest way: a new profile made through the first start's name
// entry, then the main menu's location factory builds B by its class name (as resuming a saved game
// at B does); the whole story through the camp is the story test. From there every step is a click
// or a key (PlayLocationB), to the memo board pushed after the second cutscene.
#include "game/screens/LocationFactory.h"
#include "game/screens/TMenuScreen.h"

#include "tests/game/story/LocationBStage.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

namespace LocationBRun
{

class LocationBTest : public Story::StoryPlayer
{
};

TEST_F(LocationBTest, ANewPlayerPlaysTheEntranceByClicksAndItemUsesToTheMemoBoard)
{
    // The memo board as B hands over to it, where the program has none yet.
    Story::LocationStandIn memoBoard(App(), "TMemoBoard");
    StartToMenu();
    CreateFirstPlayer("Bea");
    ASSERT_NE(Menu(), nullptr);
    ASSERT_TRUE(CreateLocationByName("TLocationB", *Menu()));
    Story::PlayLocationB(*this);
}

} // namespace LocationBRun
