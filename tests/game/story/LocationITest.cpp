// Location I played like a player on the sample data through the real application: a new
// player's profile on the main menu, then location I pushed by the location factory as location
// H's hand-over pushes "TLocationI" (the whole way from the main menu is the story test), then
// every step by clicks and items carried by the pointer, every minigame through its screen (a new
// player meets their tutorials there), to cutscene 7 and location J. The second test quits
// through the in-game menu at three points and comes back to a new location I of the same
// player, which reads the saved state and plays on to the end.
#include "game/core/ActiveObject.h"
#include "game/core/MinigamePointer.h"
#include "game/locations/I/TLocationI.h"
#include "game/screens/OverlayScreenFactory.h"

#include "tests/game/story/LocationIStage.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

namespace LocationIStory
{

class LocationIStoryTest : public Story::StoryPlayer
{
protected:
    void SetUp() override
    {
        StoryPlayer::SetUp();
        // The game's overlays, as the program installs them at start: the raft's critical moment
        // shows.
        OverlayScreenFactory::Install();
    }
    void StartAsNewPlayer()
    {
        StartToMenu();
        CreateFirstPlayer("Iris");
    }
    bool ComeBack()
    {
        return QuitAndEnterAgain(TLocationI::kClassName) &&
               PlayUntil([this] { return Story::LocationI(*this) != nullptr; }, 5.0f);
    }
};

TEST_F(LocationIStoryTest, ANewPlayerPlaysLocationIByClicksToLocationJ)
{
    StartAsNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(EnterLocationFromFactory(TLocationI::kClassName));
    Story::PlayLocationI(*this);
}

TEST_F(LocationIStoryTest, SavedAtThreePointsLocationIResumesAndPlaysOn)
{
    StartAsNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(EnterLocationFromFactory(TLocationI::kClassName));
    Story::PlayLocationIHall(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(ComeBack()) << StackNames();
    {
        const TLocationI& i = *Story::LocationI(*this);
        EXPECT_TRUE(i.mbTrapWon);
        EXPECT_TRUE(i.mbDoorOpened[0] && i.mbDoorOpened[1]);
        EXPECT_TRUE(i.mbStalsHOWon);
        EXPECT_TRUE(InInventory("StalsAll")) << "the stalactites stay in the inventory";
        EXPECT_FALSE(i.mbTraceFound);
    }
    Story::PlayLocationIIsland(*this);
    ASSERT_FALSE(HasFatalFailure());
    Story::PlayLocationIBridge(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(ComeBack()) << StackNames();
    {
        const TLocationI& i = *Story::LocationI(*this);
        EXPECT_EQ(i.miBoardsPlaced, 3);
        EXPECT_FALSE(i.mpPlankTrigg->mbActive);
        EXPECT_EQ(i.meRaftStage, TLocationI::RaftStalactites);
        EXPECT_TRUE(InInventory("LongPlank"));
        EXPECT_TRUE(InInventory("ThinRoots"));
    }
    Story::PlayLocationIRaft(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(ComeBack()) << StackNames();
    {
        const TLocationI& i = *Story::LocationI(*this);
        EXPECT_TRUE(i.mbRaftSailed);
        EXPECT_FALSE(i.mpI1Trigg->mbActive) << "the way back from I3 stays closed";
        ASSERT_TRUE(i.mpGateGamePtr);
        EXPECT_TRUE(i.mpGateGamePtr->IsEnabled());
    }
    Story::PlayLocationIGate(*this);
}

} // namespace LocationIStory
