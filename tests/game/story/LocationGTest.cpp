// Location G played like a player on the sample data through the real application. Location G is
// entered the shortest honest way: a new player's profile on the main menu, then location G pushed
// by the location factory, as the first labyrinth's win pushes it when location F has launched the
// labyrinth (the whole way from the main menu is the story test). A third test wins that labyrinth
// (level 1, its next location built by the factory) and sees location G come up. The second test
// quits through the in-game menu at three points and comes back to a new location G of the same
// player, which reads the saved state and plays on to the end.
#include "game/core/ActiveObject.h"
#include "game/core/AppScreenHost.h"
#include "game/core/GamesBase.h"
#include "game/core/MinigamePointer.h"
#include "game/locations/G/TLocationG.h"
#include "game/minigames/labyrinth/TLabirynth.h"
#include "game/minigames/labyrinth/cLabLevel.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/TMenuWidget.h"

#include "tests/game/story/LocationGStage.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <memory>

namespace LocationGStory
{

class LocationGStoryTest : public Story::StoryPlayer
{
protected:
    void SetUp() override
    {
        StoryPlayer::SetUp();
        if (HasFatalFailure())
            return;
        // Location H as location G hands over to it, while the factory has none of its own.
        mStandInH = std::make_unique<Story::LocationStandIn>(*app, "TLocationH");
    }
    void TearDown() override
    {
        StoryPlayer::TearDown();
        mStandInH.reset();
    }

    void StartAsNewPlayer()
    {
        StartToMenu();
        CreateFirstPlayer("Gale");
    }
    // Location G from the location factory, on top of the main menu.
    void EnterG() { ASSERT_TRUE(EnterLocationFromFactory("TLocationG")); }
    // Leaves through the in-game menu (the state is saved) and comes back to a new location G.
    void QuitAndComeBack() { ASSERT_TRUE(QuitAndEnterAgain("TLocationG")); }

    std::unique_ptr<Story::LocationStandIn> mStandInH;
};

TEST_F(LocationGStoryTest, ANewPlayerPlaysLocationGByClicksToLocationH)
{
    StartAsNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    EnterG();
    ASSERT_FALSE(HasFatalFailure());
    Story::PlayLocationG(*this);
}

TEST_F(LocationGStoryTest, SavedAtThreePointsLocationGResumesAndPlaysOn)
{
    StartAsNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    EnterG();
    ASSERT_FALSE(HasFatalFailure());
    Story::PlayLocationGDungeon(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndComeBack();
    ASSERT_FALSE(HasFatalFailure());
    {
        // After the riddle: no pointer on its door, and the door does nothing.
        TLocationG& g = *Story::LocationG(*this);
        Play(0.5f);
        EXPECT_FALSE(g.mpRiddlePointer->IsEnabled());
        EXPECT_FALSE(g.mpDoorsRiddle->mbActive);
        EXPECT_FALSE(g.mpWheelButton->mbActive) << "the wheel stays turned";
    }
    Story::PlayLocationGSearch(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndComeBack();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Story::LocationG(*this)->mbHOCompleted);
    EXPECT_TRUE(Story::LocationG(*this)->mbStoneMoved);
    Story::PlayLocationGFigures(*this);
    ASSERT_FALSE(HasFatalFailure());
    QuitAndComeBack();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Story::LocationG(*this)->miFiguresPlaced, 3);
    Story::PlayLocationGRaftAndExit(*this);
}

// The first labyrinth, as location F launches it with a new location G as its next screen: its
// tutorial's messages closed, the level won by clicks (two arrows and the start), location G comes
// up, set up in its dungeon.
TEST_F(LocationGStoryTest, TheFirstLabyrinthsWinShowsLocationG)
{
    StartAsNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    MinigameRequest request;
    const auto labyrinth =
        boost::dynamic_pointer_cast<TLabirynth>(ConstructMinigame(TLabirynth::kClassName, &App().GetScreenHost(), request));
    ASSERT_TRUE(labyrinth);
    EXPECT_EQ(labyrinth->GetLevelFile(), TLabirynth::kDefaultLevel);
    labyrinth->SetNextLocation(ConstructLocation("TLocationG", &App().GetScreenHost()));
    App().PushScreen(labyrinth);
    ASSERT_TRUE(PlayUntil([&] { return TopIs(TLabirynth::kClassName) && labyrinth->GetLevel() != nullptr; }, 30.0f))
        << StackNames();
    Play(2.0f);
    // A new player's labyrinth teaches first: four messages, each put away by a click aside.
    for (int i = 0; i < 5; ++i)
        ClickAside();
    // Level 1 of the sample data: an arrow turning down at (7, 2) (the tutorial placed it) and one
    // at (7, 7), turned left, lead over both keys to the exit; then the start button.
    cLabLevel& level = *labyrinth->GetLevel();
    const auto clickHalfCell = [this, &level](int x, int y)
    {
        ClickGameAt(level.GetOriginX() + 40.0f * float(x) + 20.0f, level.GetOriginY() + 40.0f * float(y) + 20.0f);
        Play(0.1f);
    };
    if (level.GetArrow(7, 2) == nullptr)
        clickHalfCell(7, 2);
    clickHalfCell(7, 7);
    ASSERT_NE(level.GetArrow(7, 2), nullptr);
    ASSERT_NE(level.GetArrow(7, 7), nullptr);
    ASSERT_TRUE(labyrinth->GetStartButton());
    ClickWidget(*labyrinth->GetStartButton());
    ASSERT_TRUE(PlayUntil([this] { return Story::LocationG(*this) && Story::LocationG(*this)->IsSceneReady(); }, 30.0f))
        << StackNames();
    EXPECT_EQ(level.GetKeysLeft(), 0) << "won, not skipped";
    TLocationG& g = *Story::LocationG(*this);
    EXPECT_EQ(g.GetActiveSubGame(), &g.GetG1());
    EXPECT_EQ(StackNames().find(TLabirynth::kClassName), std::string::npos) << StackNames();
}

} // namespace LocationGStory
