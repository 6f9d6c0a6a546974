// The temple entrance played by a new player on the sample data through the real application. The
// player enters B the shortest honest way: a new profile made through the first start's name
// entry, then the main menu's location factory builds B by its class name (as resuming a saved game
// at B does); the whole story through the camp is the story test. From there every step is a click
// or a key (PlayLocationB), to the memo board pushed after the second cutscene.
#include "framework/archive/FunctionInfo.h"
#include "game/core/GameStatsCollector.h"
#include "game/core/PlayerProfile.h"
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

// The time spent in B before a quit counts on after Continue, so B finished after a resume is
// timed over both visits (its speed trophy must not take the resume for a fresh start).
TEST_F(LocationBTest, TheTimeBeforeAQuitStillCountsWhenBIsFinishedAfterContinue)
{
    Story::LocationStandIn memoBoard(App(), "TMemoBoard");
    StartToMenu();
    CreateFirstPlayer("Bea");
    ASSERT_NE(Menu(), nullptr);
    ASSERT_TRUE(CreateLocationByName("TLocationB", *Menu()));
    Story::PlayLocationBCrystals(*this);
    ASSERT_FALSE(HasFatalFailure());
    Play(20.0f); // a look round before quitting
    const auto levelOfTop = [this] { return GetCurrentProfile()->GetStats()->FindLevelInfo(*Location()); };
    ASSERT_TRUE(levelOfTop());
    const float before = levelOfTop()->mfTime;
    EXPECT_GT(before, 20.0f);

    Story::QuitAndContinue(*this, "B: after the crystals");
    ASSERT_FALSE(HasFatalFailure());
    const boost::shared_ptr<sLevelInfo> level = levelOfTop();
    ASSERT_TRUE(level);
    const float resumed = level->mfTime;
    EXPECT_GE(resumed, before) << "the resumed B starts its time again from zero";
    EXPECT_LT(resumed, before + 5.0f) << "only the few seconds since the resume are added";

    Story::PlayLocationBGate(*this);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(level->mbUnfinished);
    EXPECT_EQ(level->miResets, 1) << "B reported its end as finished";
    EXPECT_GT(level->mfTime, resumed + 1.0f) << "the time after the resume is added to it";
    EXPECT_EQ(nsFunctionInfo::DroppedCallbackCount(), 0u);
}

} // namespace LocationBRun
