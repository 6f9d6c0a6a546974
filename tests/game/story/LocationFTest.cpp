// Location F played like a player on the sample data through the real application: a new
// player's profile on the main menu, then location F pushed by the location factory as location
// E's hand-over pushes "TLocationF" (the whole way from the main menu is the story test), then
// every step by clicks and items carried by the pointer, every minigame through its screen, to
// labyrinth level 1 won by clicks and location G. The second test quits through the in-game menu
// at three points and comes back to a new location F of the same player, which reads the saved
// state and plays on to the end.
#include "game/core/AppScreenHost.h"
#include "game/core/GamesBase.h"
#include "game/locations/F/TLocationF.h"
#include "game/screens/LocationFactory.h"

#include "tests/game/story/LocationFStage.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <memory>

namespace LocationFStory
{

class LocationFStoryTest : public Story::StoryPlayer
{
protected:
    void SetUp() override
    {
        StoryPlayer::SetUp();
        if (HasFatalFailure())
            return;
        // Location G as the labyrinth shows it, while the factory has none of its own.
        mStandInG = std::make_unique<Story::LocationStandIn>(*app, "TLocationG");
    }
    void TearDown() override
    {
        StoryPlayer::TearDown();
        mStandInG.reset();
    }

    void StartAsNewPlayer()
    {
        StartToMenu();
        CreateFirstPlayer("Fiona");
    }
    void EnterF() { ASSERT_TRUE(EnterLocationFromFactory("TLocationF")); }
    // Leaves through the in-game menu (the state is saved) and comes back to a new location F.
    void QuitAndComeBack() { ASSERT_TRUE(QuitAndEnterAgain("TLocationF")); }

    std::unique_ptr<Story::LocationStandIn> mStandInG;
};

// From the new chamber through the riddle, the two-matching game and the gold search to gold
// key B in the inventory.
TEST_F(LocationFStoryTest, ANewPlayerPlaysLocationFByClicksToTheGateKey)
{
    StartAsNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    EnterF();
    ASSERT_FALSE(HasFatalFailure());
    Story::PlayLocationFRiddle(*this);
    ASSERT_FALSE(HasFatalFailure());
    Story::PlayLocationFSilverKey(*this);
    ASSERT_FALSE(HasFatalFailure());
    Story::PlayLocationFGold(*this);
}

// The whole chamber by clicks: a new player's first trophy, won at the gold search, holds the
// chamber until its hat is clicked, as its message asks.
TEST_F(LocationFStoryTest, ANewPlayerPlaysLocationFByClicksThroughTheLabyrinthToLocationG)
{
    StartAsNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    EnterF();
    ASSERT_FALSE(HasFatalFailure());
    Story::PlayLocationF(*this);
}

// Saved and resumed after the riddle, the silver key and the gold search, the chamber plays on
// through the gate and the labyrinth to location G.
TEST_F(LocationFStoryTest, SavedAtThreePointsLocationFResumesAndPlaysOn)
{
    StartAsNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    EnterF();
    ASSERT_FALSE(HasFatalFailure());
    Story::PlayLocationFRiddle(*this);
    ASSERT_FALSE(HasFatalFailure());
    const int pattern = Story::LocationF(*this)->miPattern;
    QuitAndComeBack();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Story::LocationF(*this)->mbMaskOiled);
    EXPECT_EQ(Story::LocationF(*this)->miPattern, pattern);
    EXPECT_TRUE(Story::LocationF(*this)->mbStairsOut[2]);
    Story::PlayLocationFSilverKey(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndComeBack();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Story::LocationF(*this)->mbMinigameWon[0]);
    Story::PlayLocationFGold(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndComeBack();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Story::LocationF(*this)->mbChestOpened);
    Story::PlayLocationFGateAndLabyrinth(*this);
}

} // namespace LocationFStory
