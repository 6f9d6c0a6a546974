// The temple entrance played by a new player on the sample data through the real application. The
// player enters B the shortest honest way: a new profile made through the first start's name
// entry, then the main menu's location factory builds B by its class name (as resuming a saved game
// at B does); the whole story through the camp is the story test. From there every step is a click
// or a key (PlayLocationB), to the memo board pushed after the second cutscene.
#include "game/screens/LocationFactory.h"
#include "game/screens/TMenuScreen.h"

#include "tests/game/app/MinigameSampleFixture.h"
#include "tests/game/story/LocationBStage.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

namespace LocationBRun
{

// The memo board as B hands over to it, where the program has none yet: a screen without a scene.
class StandInMemoBoard : public GameAppTest::StandInCamp
{
public:
    using StandInCamp::StandInCamp;
    const char* GetClassName() const override { return "TMemoBoard"; }
};

class LocationBTest : public Story::StoryPlayer
{
protected:
    void SetUp() override
    {
        StoryPlayer::SetUp();
        if (HasFatalFailure())
            return;
        realMemoBoard = FindLocationClass("TMemoBoard");
        if (realMemoBoard)
            return;
        Plox::PloxAppBase* base = app.get();
        RegisterLocationClass("TMemoBoard",
                              [base](ScreenHost*) { return boost::shared_ptr<GamesBase>(new StandInMemoBoard(*base)); });
    }
    void TearDown() override
    {
        if (realMemoBoard)
            RegisterLocationClass("TMemoBoard", realMemoBoard);
        else
            UnregisterLocationClass("TMemoBoard");
        StoryPlayer::TearDown();
    }

    LocationConstructor realMemoBoard;
};

TEST_F(LocationBTest, ANewPlayerPlaysTheEntranceByClicksAndItemUsesToTheMemoBoard)
{
    StartToMenu();
    CreateFirstPlayer("Bea");
    ASSERT_NE(Menu(), nullptr);
    ASSERT_TRUE(CreateLocationByName("TLocationB", *Menu()));
    Story::PlayLocationB(*this);
}

} // namespace LocationBRun
