// The minigame frame: a location launches a minigame after its fade, the minigame sets its scene
// up behind its own fade, and a win, a skip through the HUD's end button or an exit-and-save ends
// it with the callbacks, statistics and progress the frame fixes.
#include "MinigameTestSupport.h"

#include "game/minigames/common/MinigameBase.h"
#include "game/minigames/common/MinigameLaunch.h"

namespace
{
using MinigameTest::MinigameFixture;

// A minigame whose set-up only counts and whose progress is "TestMinigame" + instance.
class TestMinigame : public MinigameBase
{
public:
    TestMinigame(ScreenHost* host, const std::string& instance)
        : MinigameBase(host, instance, "TestGroup", GroupTaking::WhenAdded)
    {
        InitProgress("TestMinigame" + instance + "_LAST_STAGE", 1);
    }
    const char* GetClassName() const override { return "TestMinigame"; }
    void Advance() { SetProgress(GetProgress() + 1); }
    void MarkEnded() { SetEnded(true); }

protected:
    void SetupScene() override {}
};

class MinigameBaseTest : public MinigameFixture
{
protected:
    void SetUp() override
    {
        MinigameFixture::SetUp();
        stats = ListenToStats();
    }
    boost::shared_ptr<TestMinigame> Launch(const std::string& instance)
    {
        return LaunchNew<TestMinigame>(instance);
    }

    boost::shared_ptr<MinigameTest::RecordingStats> stats;
};

TEST_F(MinigameBaseTest, LaunchPushesAfterTheLocationsFadeAndSetsUpBehindTheMinigamesFade)
{
    boost::shared_ptr<TestMinigame> game(new TestMinigame(&stack, "First"));
    game->SetSceneImage(&fadeImage);
    LaunchMinigame(*location, game);
    Updates(10);
    EXPECT_EQ(stack.pushes, 1) << "only the location so far";
    Updates(50);
    ASSERT_EQ(stack.pushes, 2);
    EXPECT_EQ(stack.stack.back().get(), game.get());
    EXPECT_TRUE(OnStack(location.get())) << "the location stays below";
    EXPECT_EQ(stack.groupsAsked, std::vector<std::string>{"TestGroup"});
    // A screen comes in black, so its set-up runs at the next update and the fade-in follows.
    Updates(1);
    EXPECT_EQ(game->GetSetupCount(), 1);
    Updates(100);
    EXPECT_EQ(game->GetSetupCount(), 1);
}

TEST_F(MinigameBaseTest, TheSetUpWaitsForItsGroupToLoad)
{
    int extracts = 0;
    ASSERT_TRUE(
        stack.groups.Register("TestGroup", [&extracts](Plox::ResourceManager*) { return ++extracts > 0; }));
    const auto game = Launch("First");
    ASSERT_TRUE(game->GetGroup());
    Plox::WaitForGroupLoader();
    Updates(5);
    EXPECT_TRUE(game->GetGroup().Get()->IsLoaded());
    EXPECT_EQ(game->GetSetupCount(), 1);
}

TEST_F(MinigameBaseTest, WinCallsBackOnceReportsAndLeavesWritingTheProgress)
{
    const auto game = Launch("Third");
    game->Advance();
    game->MarkEnded();
    game->Finish(true);
    EXPECT_EQ(wins, 1) << "at once, while the minigame is still shown";
    EXPECT_TRUE(stats->events.empty()) << "the reports wait for the fade";
    Updates(100);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(stats->events, (std::vector<std::string>{"level won", "won"}));
    EXPECT_FALSE(OnStack(game.get()));
    EXPECT_EQ(stack.stack.back().get(), location.get());
    // The key joins the class, the instance and the suffix in that order.
    EXPECT_EQ(profile->GetVarInt("TestMinigameThird_LAST_STAGE", 0), 2);
}

TEST_F(MinigameBaseTest, TheHudsEndButtonSkipsLikeAWinButReportsALoss)
{
    const auto game = Launch("First");
    TMenuWidget& hud = HudOf(*game);
    ASSERT_TRUE(hud.GetEndButton());
    Click(hud.GetEndButton());
    EXPECT_EQ(wins, 1) << "the story goes on as after a win";
    EXPECT_FALSE(game->IsWon());
    EXPECT_FALSE(game->IsEnded());
    Updates(100);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(stats->events, (std::vector<std::string>{"level failed", "failed"}));
    EXPECT_FALSE(OnStack(game.get()));
}

TEST_F(MinigameBaseTest, ASkipAfterTheLastStageReportsTheEndAsItStoodWhenItBegan)
{
    // The end is reported as it stood when the exit began; the skip clears it afterwards.
    const auto game = Launch("First");
    game->MarkEnded();
    game->ResetGame();
    EXPECT_FALSE(game->IsEnded());
    Updates(100);
    EXPECT_EQ(stats->events, (std::vector<std::string>{"level failed", "won"}));
}

// The last stage's win is posted a moment after the stage is solved, and the HUD's end button and
// exit control stay live meanwhile and during the leave's fade: whatever comes in which order, the
// launcher hears the win once and the screen leaves once. A win earned before the exit still
// reaches the launcher; a skip while the screen leaves does nothing.
TEST_F(MinigameBaseTest, AFinishAndALeaveEachRunOnceWhateverAsksForThem)
{
    enum Step
    {
        kWin,      // the stage's posted win
        kSkip,     // the HUD's end button
        kExit,     // the HUD's exit control
        kEnded,    // the last stage solved (before its posted win)
        kLater,    // 0.1 s
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        int wins;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {"a skip just before the posted win", {kEnded, kSkip, kLater, kWin}, 1, {"level failed", "won"}},
        {"the win, then a skip in the fade", {kEnded, kWin, kLater, kSkip}, 1, {"level won", "won"}},
        {"the win twice", {kWin, kWin}, 1, {"level won", "failed"}},
        {"the exit control twice", {kExit, kLater, kExit}, 0, {"level failed", "failed"}},
        {"the exit, then the posted win", {kEnded, kExit, kLater, kWin}, 1, {"level failed", "won"}},
        {"the exit, then a skip", {kExit, kLater, kSkip}, 0, {"level failed", "failed"}},
        {"the win, then the exit control", {kWin, kLater, kExit}, 1, {"level won", "failed"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        wins = 0;
        stats->events.clear();
        stack.removed.clear();
        const auto game = Launch("First");
        for (const Step step : c.steps)
            switch (step)
            {
            case kWin:
                game->Finish(true);
                break;
            case kSkip:
                game->ResetGame();
                break;
            case kExit:
                game->ExitToMenu();
                break;
            case kEnded:
                game->MarkEnded();
                break;
            case kLater:
                Updates(10);
                break;
            }
        Updates(100);
        EXPECT_EQ(wins, c.wins);
        EXPECT_EQ(stats->events, c.reports);
        EXPECT_EQ(std::count(stack.removed.begin(), stack.removed.end(), game.get()), 1) << "left once";
        EXPECT_FALSE(OnStack(game.get()));

        // Shown again, the same copy can finish and leave again.
        LaunchMinigame(*location, game);
        Updates(120);
        ASSERT_EQ(stack.stack.back().get(), game.get());
        game->Finish(true);
        Updates(100);
        EXPECT_EQ(wins, c.wins + 1);
        EXPECT_EQ(std::count(stack.removed.begin(), stack.removed.end(), game.get()), 2);
    }
}

TEST_F(MinigameBaseTest, ALaterLaunchPushesTheSameObjectWithItsState)
{
    const auto game = Launch("Second");
    game->Advance();
    Click(HudOf(*game).GetEndButton());
    Updates(100);
    ASSERT_FALSE(OnStack(game.get()));
    LaunchMinigame(*location, game);
    Updates(100);
    EXPECT_EQ(stack.stack.back().get(), game.get());
    EXPECT_EQ(game->GetProgress(), 2);
    EXPECT_EQ(game->GetSetupCount(), 2) << "every push sets the scene up afresh";
}

TEST_F(MinigameBaseTest, ProgressComesFromTheProfileAndStaysWithoutOne)
{
    profile->SetVarInt("TestMinigameFourth_LAST_STAGE", 3);
    EXPECT_EQ(TestMinigame(&stack, "Fourth").GetProgress(), 3);
    EXPECT_EQ(TestMinigame(&stack, "Zero").GetProgress(), 1);

    SetCurrentProfile({});
    const auto game = Launch("Fourth");
    EXPECT_EQ(game->GetProgress(), 1) << "the class default";
    game->Advance();
    game->Finish(true);
    Updates(100);
    EXPECT_FALSE(OnStack(game.get()));
    EXPECT_EQ(profile->GetVarInt("TestMinigameFourth_LAST_STAGE", 0), 3) << "nothing written";
    EXPECT_TRUE(stats->events.empty()) << "no statistics without a profile";
}

TEST_F(MinigameBaseTest, ExitAndSaveGoesDownToTheBottomScreen)
{
    const auto game = Launch("First");
    game->ExitAndSave();
    Updates(100);
    EXPECT_EQ(stack.popsToBottom, 1);
    EXPECT_TRUE(stack.removed.empty());
}
} // namespace
