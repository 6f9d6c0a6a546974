// Location K played like a player on the sample data through the real application: a new
// player's profile on the main menu, then location K pushed through the location factory under
// its class name, as the labyrinth after location J pushes "TLocationK" (the whole way from the
// main menu is the story test); then every step by clicks and items carried by the pointer, the
// doors' minigames and the wheels game through their screens, to location L. The second test
// quits through the in-game menu at four points and comes back to a new location K of the same
// player, which reads the saved state and plays on to the end.
#include "game/locations/K/TLocationK.h"

#include "tests/game/story/LocationKStage.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <memory>

namespace LocationKStory
{

class LocationKStoryTest : public Story::StoryPlayer
{
protected:
    void SetUp() override
    {
        StoryPlayer::SetUp();
        if (HasFatalFailure())
            return;
        // Location L as K's hand-over pushes it, while the factory has none of its own.
        mStandInL = std::make_unique<Story::LocationStandIn>(*app, TLocationK::kNextLocation);
    }
    void TearDown() override
    {
        StoryPlayer::TearDown();
        mStandInL.reset();
    }

    void StartAsNewPlayer()
    {
        StartToMenu();
        CreateFirstPlayer("Kora");
    }
    std::unique_ptr<Story::LocationStandIn> mStandInL;
};

TEST_F(LocationKStoryTest, ANewPlayerPlaysLocationKByClicksThroughItsMinigamesToLocationL)
{
    StartAsNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(EnterLocationFromFactory(TLocationK::kClassName));
    Story::PlayLocationK(*this);
}

TEST_F(LocationKStoryTest, SavedAtFourPointsLocationKResumesAndPlaysOn)
{
    StartAsNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(EnterLocationFromFactory(TLocationK::kClassName));
    // Before the figures the crystals hum, over a resume too (the load clears the screen's sounds).
    Play(3.0f);
    ASSERT_TRUE(QuitAndEnterAgain(TLocationK::kClassName));
    EXPECT_FALSE(Story::LocationK(*this)->mbK1FiguresDone);
    EXPECT_EQ(Story::LocationK(*this)->LoopingCount(TLocationK::kHumSound), 1) << "the crystals hum after a resume";
    Story::PlayLocationKFigures(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QuitAndEnterAgain(TLocationK::kClassName));
    EXPECT_TRUE(Story::LocationK(*this)->mbK1FiguresDone);
    EXPECT_EQ(Story::LocationK(*this)->LoopingCount(TLocationK::kHumSound), 0) << "no hum after the lightning";
    Story::PlayLocationKDoors(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QuitAndEnterAgain(TLocationK::kClassName));
    EXPECT_TRUE(Story::LocationK(*this)->mbK1DoorsOpened[0] && Story::LocationK(*this)->mbK1DoorsOpened[1]);
    Story::PlayLocationKWheels(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QuitAndEnterAgain(TLocationK::kClassName));
    EXPECT_TRUE(Story::LocationK(*this)->mbHeadsRotated);
    EXPECT_EQ(Story::LocationK(*this)->GetMusicSet(), "TLocationK_2") << "the later music after a resume";
    Story::PlayLocationKFinish(*this);
}

} // namespace LocationKStory
