// Location H played like a player on the sample data through the real application: a new
// player's profile on the main menu, then location H pushed by the location factory as location
// G's hand-over pushes "TLocationH" (the whole way from the main menu is the story test), then
// every step by clicks and items carried by the pointer, every minigame through its screen, to
// cutscene 6 and location I (a stand-in until it is built). The second test quits through the
// in-game menu at three points and comes back to a new location H of the same player, which reads
// the saved state and plays on to the end.
#include "game/core/AppScreenHost.h"
#include "game/core/GamesBase.h"
#include "game/locations/H/TLocationH.h"
#include "game/screens/LocationFactory.h"

#include "tests/game/story/LocationHStage.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <memory>

namespace LocationHStory
{

class LocationHStoryTest : public Story::StoryPlayer
{
protected:
    void SetUp() override
    {
        StoryPlayer::SetUp();
        if (HasFatalFailure())
            return;
        // Location I as location H hands over to it, while the factory has none of its own.
        mStandInI = std::make_unique<Story::LocationStandIn>(*app, "TLocationI");
    }
    void TearDown() override
    {
        StoryPlayer::TearDown();
        mStandInI.reset();
    }

    void StartAsNewPlayer()
    {
        StartToMenu();
        CreateFirstPlayer("Hela");
    }
    void EnterH() { ASSERT_TRUE(EnterLocationFromFactory("TLocationH")); }
    // Leaves through the in-game menu (the state is saved) and comes back to a new location H.
    void QuitAndComeBack() { ASSERT_TRUE(QuitAndEnterAgain("TLocationH")); }

    std::unique_ptr<Story::LocationStandIn> mStandInI;
};

TEST_F(LocationHStoryTest, ANewPlayerPlaysLocationHByClicksToLocationI)
{
    StartAsNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    EnterH();
    ASSERT_FALSE(HasFatalFailure());
    Story::PlayLocationH(*this);
}

TEST_F(LocationHStoryTest, SavedAtThreePointsLocationHResumesAndPlaysOn)
{
    StartAsNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    EnterH();
    ASSERT_FALSE(HasFatalFailure());
    Story::PlayLocationHStalactites(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndComeBack();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Story::LocationH(*this)->miStalactitesLeft, 0);
    Story::PlayLocationHChests(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndComeBack();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Story::LocationH(*this)->mbChestOpened[2]) << "the opened chest stays open";
    Story::PlayLocationHCorridor(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndComeBack();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Story::LocationH(*this)->mbTrapGameWon);
    Story::PlayLocationHGate(*this);
}

} // namespace LocationHStory
