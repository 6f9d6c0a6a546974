// Location E played like a player on the sample data through the real application: a new
// player's profile on the main menu, then location E pushed by the location factory as location
// D's hand-over pushes "TLocationE" (the whole way from the main menu is the story test), then
// every step by clicks and items carried by the pointer, every gate's minigame through its
// screen, to location F (a stand-in until it is built). The second test quits through the
// in-game menu at three points and comes back to a new location E of the same player, which
// reads the saved state and plays on to the end.
#include "game/core/AppScreenHost.h"
#include "game/core/GamesBase.h"
#include "game/core/MinigamePointer.h"
#include "game/locations/E/TLocationE.h"
#include "game/screens/LocationFactory.h"

#include "tests/game/story/LocationEStage.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <memory>

namespace LocationEStory
{

class LocationEStoryTest : public Story::StoryPlayer
{
protected:
    void SetUp() override
    {
        StoryPlayer::SetUp();
        if (HasFatalFailure())
            return;
        // Location F as location E hands over to it, while the factory has none of its own.
        mStandInF = std::make_unique<Story::LocationStandIn>(*app, "TLocationF");
    }
    void TearDown() override
    {
        StoryPlayer::TearDown();
        mStandInF.reset();
    }

    void StartAsNewPlayer()
    {
        StartToMenu();
        CreateFirstPlayer("Emma");
    }
    void EnterE() { ASSERT_TRUE(EnterLocationFromFactory("TLocationE")); }
    // Leaves through the in-game menu (the state is saved) and comes back to a new location E.
    void QuitAndComeBack() { ASSERT_TRUE(QuitAndEnterAgain("TLocationE")); }

    std::unique_ptr<Story::LocationStandIn> mStandInF;
};

TEST_F(LocationEStoryTest, ANewPlayerPlaysLocationEByClicksToLocationF)
{
    StartAsNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    EnterE();
    ASSERT_FALSE(HasFatalFailure());
    Story::PlayLocationE(*this);
}

TEST_F(LocationEStoryTest, SavedAtThreePointsLocationEResumesAndPlaysOn)
{
    StartAsNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    EnterE();
    ASSERT_FALSE(HasFatalFailure());
    Story::PlayLocationEButton(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndComeBack();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Story::LocationE(*this)->mbButtonPressed) << "the BetterRock keeps the button down";
    EXPECT_TRUE(Story::LocationE(*this)->mGatePointer1->IsEnabled());
    Story::PlayLocationEStatues(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndComeBack();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Story::LocationE(*this)->mbE5SearchDone);
    EXPECT_EQ(Story::LocationE(*this)->miStatuePairsDone, 2);
    Story::PlayLocationEAxe(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndComeBack();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Story::LocationE(*this)->mbAxeHintShown);
    Story::PlayLocationEExit(*this);
}

} // namespace LocationEStory
