// Location D played like a player on the sample data through the real application: a new
// player's profile, location D pushed by the location factory (as the memo board's exit pushes
// it; the whole way from the main menu is the story test), then every
// step by clicks and items carried by the pointer to location E. The second test quits through
// the in-game menu at three points and comes back to a new location D of the same player, which
// reads the saved state and plays on to the end.
#include "game/core/AppScreenHost.h"
#include "game/core/GamesBase.h"
#include "game/locations/D/TLocationD.h"
#include "game/screens/LocationFactory.h"

#include "tests/game/story/LocationDStage.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <memory>

namespace LocationDStory
{

class LocationDStoryTest : public Story::StoryPlayer
{
protected:
    void SetUp() override
    {
        StoryPlayer::SetUp();
        if (HasFatalFailure())
            return;
        // Location E as location D hands over to it, while the factory has none of its own.
        mStandInE = std::make_unique<Story::LocationStandIn>(*app, "TLocationE");
    }
    void TearDown() override
    {
        StoryPlayer::TearDown();
        mStandInE.reset();
    }

    // A new player on the main menu; location D comes from the location factory, on top of it.
    void StartAsNewPlayer()
    {
        StartToMenu();
        CreateFirstPlayer("Dora");
    }
    void EnterD() { ASSERT_TRUE(EnterLocationFromFactory("TLocationD")); }
    // Leaves through the in-game menu (the state is saved) and comes back to a new location D.
    void QuitAndComeBack() { ASSERT_TRUE(QuitAndEnterAgain("TLocationD")); }

    std::unique_ptr<Story::LocationStandIn> mStandInE;
};

TEST_F(LocationDStoryTest, ANewPlayerPlaysLocationDByClicksToLocationE)
{
    StartAsNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    EnterD();
    ASSERT_FALSE(HasFatalFailure());
    Story::PlayLocationD(*this);
}

TEST_F(LocationDStoryTest, SavedAtThreePointsLocationDResumesAndPlaysOn)
{
    StartAsNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    EnterD();
    ASSERT_FALSE(HasFatalFailure());
    Story::PlayLocationDFire(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndComeBack();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Story::LocationD(*this)->miBlackRubiesTaken, 3);
    Story::PlayLocationDCubbies(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndComeBack();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(Story::LocationD(*this)->mCuby1->mbActive) << "the opened cubby stays open";
    Story::PlayLocationDPanel(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndComeBack();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Story::LocationD(*this)->miButtonsPressed, 10);
    Story::PlayLocationDGateAndExit(*this);
}

} // namespace LocationDStory
