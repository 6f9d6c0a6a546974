// Location J played like a player on the sample data through the real application: a new
// player's profile on the main menu, then location J pushed through the location factory under
// its class name, as location I's hand-over pushes "TLocationJ" (the whole way from the main menu
// is the story test); then every step by clicks and items carried by the pointer, the search
// and the labyrinth's second level through their screens, to location K. The second test quits
// through the in-game menu at three points and comes back to a new location J of the same
// player, which reads the saved state and plays on to the end.
#include "game/locations/J/TLocationJ.h"

#include "tests/game/story/LocationJStage.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <memory>

namespace LocationJStory
{

class LocationJStoryTest : public Story::StoryPlayer
{
protected:
    void SetUp() override
    {
        StoryPlayer::SetUp();
        if (HasFatalFailure())
            return;
        // Location K as the labyrinth shows it after J, while the factory has none of its own.
        mStandInK = std::make_unique<Story::LocationStandIn>(*app, TLocationJ::kNextLocation);
    }
    void TearDown() override
    {
        StoryPlayer::TearDown();
        mStandInK.reset();
    }

    void StartAsNewPlayer()
    {
        StartToMenu();
        CreateFirstPlayer("Jade");
    }
    std::unique_ptr<Story::LocationStandIn> mStandInK;
};

TEST_F(LocationJStoryTest, ANewPlayerPlaysLocationJByClicksThroughTheLabyrinthToLocationK)
{
    StartAsNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(EnterLocationFromFactory(TLocationJ::kClassName));
    Story::PlayLocationJ(*this);
}

TEST_F(LocationJStoryTest, SavedAtThreePointsLocationJResumesAndPlaysOn)
{
    StartAsNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(EnterLocationFromFactory(TLocationJ::kClassName));
    Story::PlayLocationJPieces(*this, 1, 5);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QuitAndEnterAgain(TLocationJ::kClassName));
    EXPECT_EQ(Story::LocationJ(*this)->miPiecesPlaced, 5);
    EXPECT_TRUE(Story::LocationJ(*this)->mbReliefsObserved);
    Story::PlayLocationJPieces(*this, 6, 10);
    ASSERT_FALSE(HasFatalFailure());
    // Saved right after the tenth piece, with its critical moment up.
    Play(1.0f);
    ClickAside();
    ASSERT_TRUE(QuitAndEnterAgain(TLocationJ::kClassName));
    Story::PlayLocationJSearch(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QuitAndEnterAgain(TLocationJ::kClassName));
    EXPECT_TRUE(Story::LocationJ(*this)->mbHoCompleted);
    Story::PlayLocationJLeave(*this);
}

} // namespace LocationJStory
