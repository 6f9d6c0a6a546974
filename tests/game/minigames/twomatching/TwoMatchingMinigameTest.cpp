// The two-matching screen, headless, launched by a stand-in location: a game of two levels played
// by clicking pairs to its finish, a stored level past the last, a skip, and the level scenes that
// give no level.
#include "tests/game/minigames/twomatching/TwoMatchingTestSupport.h"

#include "game/screens/LocationFactory.h"

namespace
{
using TwoMatchingTest::TwoMatchingFixture;

class TwoMatchingMinigameTest : public TwoMatchingFixture
{
};

TEST_F(TwoMatchingMinigameTest, TwoLevelsPlayedByClickingPairsWinWithOneAndReportInOrder)
{
    WriteLevels("Duo", {{"FISH_A", "FISH_B", "FISH_A"}, {"FISH_C", "FISH_B", "FISH_D", "FISH_B"}});
    // Set up before the launch, so that the first level being shown is recorded too.
    const auto& stats = ListenToEverything();
    const auto game = Launch("Duo");
    ASSERT_EQ(stack.stack.back().get(), game.get());
    EXPECT_EQ(stack.groupsAsked, std::vector<std::string>{"TwoMatchingMinigame"});
    ASSERT_TRUE(game->GetBoard());
    ASSERT_EQ(game->GetBoard()->GetLevels().size(), 2u);
    EXPECT_EQ(game->GetBoard()->GetCurrentLevel(), 0u);

    ClickElement(*game, 0);
    // Elements 0 and 2 are both FISH_A, and the FISH_B between them stays unused: one pair closes
    // a level, whatever is left over.
    ClickElement(*game, 2);
    EXPECT_EQ(Played("SOUND_MINIGAME_TWOMATCHING_GOOD_MATCH"), 1);
    // The fixture sets the points variable to 7, and the second pair below brings the total to 14.
    EXPECT_EQ(profile->GetPoints(), 7) << "the points of one pair";
    // 2.1 s, enough for the flight, the copy in the slot and the dust, but well short of the next
    // level.
    Updates(210);
    EXPECT_EQ(SlotCopies(*game, 1), 1) << "the found element sits in the first slot";
    EXPECT_EQ(Played("SOUND_MINIGAME_TWOMATCHING_DUST"), 1);
    EXPECT_EQ(game->GetBoard()->GetCurrentLevel(), 0u) << "the next level waits 3 s after the dust";
    Updates(300);
    ASSERT_EQ(game->GetBoard()->GetCurrentLevel(), 1u);

    ClickElement(*game, 1);
    ClickElement(*game, 3);
    EXPECT_EQ(profile->GetPoints(), 14);
    // 5.1 s after the last pair the board moves on past its last level, and that is when the
    // launcher hears of the win.
    Updates(510);
    EXPECT_EQ(SlotCopies(*game, 2), 1);
    EXPECT_EQ(onWin, std::vector<int>{1});
    EXPECT_EQ(Played("SND_COMMON_MG_FINISH"), 1);
    // Another 3 s cover the 2 s the screen still stays and the fade in which it leaves.
    Updates(300);
    EXPECT_FALSE(OnStack(game.get()));
    EXPECT_EQ(stack.stack.back().get(), location.get());
    // Each level shown (the one past the last too), each level closed before the last, each
    // comparison, the end.
    EXPECT_EQ(stats.events, (std::vector<std::string>{"level shown", "level won", "right move", "level shown",
                                                      "right move", "level shown", "level won", "won"}));
    EXPECT_EQ(profile->GetVarInt("DuoTwoMatchingMinigame", -1), 2) << "the level after the last";
}

TEST_F(TwoMatchingMinigameTest, AStoredLevelPastTheLastShowsNoLevelAndCountsAsWon)
{
    WriteLevels("Duo", {{"FISH_A", "FISH_A"}, {"FISH_B", "FISH_B"}});
    // With two levels only 0 and 1 exist. The stored 5 is taken as it is, not cut back to the last
    // level, and it is still 5 at the end.
    profile->SetVarInt("DuoTwoMatchingMinigame", 5);
    const auto stats = ListenToStats();
    const auto game = Launch("Duo");
    ASSERT_TRUE(game->GetBoard());
    EXPECT_EQ(game->GetBoard()->GetShownLevel(), nullptr);
    EXPECT_EQ(game->GetBoard()->GetLevelsClip(), nullptr) << "nothing was shown";
    EXPECT_FALSE(game->HasHint());
    // The end button is the way out here. Because the stored level lies past the last, pressing it
    // closes the game as won, where the same button on an open level reports a loss.
    Click(HudOf(*game).GetEndButton());
    EXPECT_EQ(onWin, std::vector<int>{1});
    Updates(300);
    EXPECT_FALSE(OnStack(game.get()));
    EXPECT_EQ((stats->events), (std::vector<std::string>{"level won", "won"}));
    // The default of -1 would show a missing variable.
    EXPECT_EQ(profile->GetVarInt("DuoTwoMatchingMinigame", -1), 5);
}

TEST_F(TwoMatchingMinigameTest, ASkipOnTheFirstLevelCallsTheLauncherButReportsALoss)
{
    WriteLevels("Duo",
                {{"FISH_A", "FISH_A"}, {"FISH_B", "FISH_B"}, {"FISH_C", "FISH_C"}, {"FISH_D", "FISH_D"}});
    const auto stats = ListenToStats();
    const auto game = Launch("Duo");
    Click(HudOf(*game).GetEndButton());
    // The launcher's callback and the statistics disagree on purpose of the rule checked here: the
    // callback gets the 1 of a win, while the events below say failed.
    EXPECT_EQ(onWin, std::vector<int>{1}) << "the story goes on as after a win";
    EXPECT_EQ(Played("SOUND_MINIGAME_TWOMATCHING_DUST"), 1);
    EXPECT_EQ(game->GetBoard()->GetCurrentLevel(), 0u);
    Updates(300);
    EXPECT_FALSE(OnStack(game.get()));
    EXPECT_EQ((stats->events), (std::vector<std::string>{"level failed", "failed"}));
    // A skip does not advance the level: 0 is stored, so the next launch starts at the same one.
    EXPECT_EQ(profile->GetVarInt("DuoTwoMatchingMinigame", -1), 0);

    // Launched again, the same copy shows its level anew with fresh buttons.
    LaunchMinigame(*location, game);
    // Launch would build a new copy, so the existing one is launched by hand with the same 1.2 s
    // wait.
    Updates(120);
    ASSERT_EQ(stack.stack.back().get(), game.get());
    EXPECT_EQ(game->GetBoard()->GetCurrentLevel(), 0u);
    ASSERT_TRUE(Element(*game, 0).button);
    // The button hangs in the widget manager again, without which the clicks below would not reach
    // it.
    EXPECT_EQ(Element(*game, 0).button->GetParent(), &stack.manager);
    ClickElement(*game, 0);
    ClickElement(*game, 1);
    EXPECT_EQ(Played("SOUND_MINIGAME_TWOMATCHING_GOOD_MATCH"), 1);
}

// After the last level the launcher hears the win at once and the screen leaves 2 s later. A skip
// or the exit control in those 2 s, or in the leave's fade, neither wins nor leaves a second time.
TEST_F(TwoMatchingMinigameTest, AfterTheLastLevelASkipOrAnExitNeitherWinsNorLeavesAgain)
{
    WriteLevels("Solo", {{"FISH_A", "FISH_A"}});
    struct Case
    {
        const char* name;
        int updatesAfterTheWin;
        bool skip; // else the exit control
    };
    // The screen leaves 200 updates after the win. 170 falls 0.3 s before that and 210 falls 0.1 s
    // into the fade, so both controls are tried on either side of the leave.
    const Case cases[] = {
        {"a skip just before the leave", 170, true},
        {"the exit control just before the leave", 170, false},
        {"a skip in the leave's fade", 210, true},
        {"the exit control in the leave's fade", 210, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The fixture is shared by the cases, so what the last one recorded is dropped first.
        onWin.clear();
        stack.removed.clear();
        // A won game stores 1, and with one level the next launch would begin past the last and
        // show no elements to click.
        profile->SetVarInt("SoloTwoMatchingMinigame", 0);
        // Played sounds add up over the cases, so the finish sound is counted as a difference.
        const int finishSounds = Played("SND_COMMON_MG_FINISH");
        const auto stats = ListenToStats();
        const auto game = Launch("Solo");
        ClickElement(*game, 0);
        ClickElement(*game, 1);
        // Single steps stop on the very update in which the win is heard, so that the delays of
        // the table count from there. The bound of 1000 keeps a game that never wins from looping
        // for ever.
        for (int i = 0; i < 1000 && onWin.empty(); ++i)
            Updates(1);
        ASSERT_EQ(onWin, std::vector<int>{1});
        Updates(c.updatesAfterTheWin);
        if (c.skip)
            game->ResetGame();
        else
            game->ExitToMenu();
        // 4 s is long enough for a second win or leave to show up, had one been started.
        Updates(400);
        EXPECT_EQ(onWin, std::vector<int>{1});
        EXPECT_EQ(Played("SND_COMMON_MG_FINISH") - finishSounds, 1);
        EXPECT_EQ(std::count(stack.removed.begin(), stack.removed.end(), game.get()), 1) << "left once";
        EXPECT_FALSE(OnStack(game.get()));
        // The pair was played, yet there is no right move in the list: this listener gives only
        // the closing events, unlike ListenToEverything.
        EXPECT_EQ(stats->events, (std::vector<std::string>{"level won", "won"})) << "reported once";
        // A leave still pending would take the screen off again after it is shown, which the
        // counts above could not reveal.
        EXPECT_TRUE(StaysWhenShownAgain(game)) << "a second leave was under way";
    }
}

TEST_F(TwoMatchingMinigameTest, LevelScenesThatGiveNoLevelShowNothingAndOnlySkip)
{
    const struct
    {
        const char* instance;
        // An empty text stands for a file that is not written at all.
        std::string file;
    } cases[] = {
        {"NoBoard", "<?xml version=\"1.0\"?><scene name=\"x\"><root><clip name=\"Table\"/></root></scene>"},
        {"Damaged", "<?xml version=\"1.0\"?><scene name=\"x\"><root><clip name=\"Board\"><clip></root>"},
        {"EmptyBoard",
         "<?xml version=\"1.0\"?><scene name=\"x\"><root><clip name=\"Board\"/></root></scene>"},
        {"Missing", ""},
    };
    for (const auto& c : cases)
    {
        if (!c.file.empty())
            Write(std::string("properties/MinigameInstances/TwoMatchingLevels/") + c.instance + ".xml",
                  c.file);
        onWin.clear();
        const auto stats = ListenToStats();
        const auto game = Launch(c.instance);
        // The board is built even without levels, so the checks below can ask it.
        ASSERT_TRUE(game->GetBoard()) << c.instance;
        EXPECT_TRUE(game->GetBoard()->GetLevels().empty()) << c.instance;
        EXPECT_EQ(game->GetBoard()->GetShownLevel(), nullptr) << c.instance;
        EXPECT_FALSE(game->HasHint()) << c.instance;
        // With nothing to click, the end button is the only way on, and the launcher is still told
        // 1 so that its story continues.
        Click(HudOf(*game).GetEndButton());
        Updates(300);
        EXPECT_EQ(onWin, std::vector<int>{1}) << c.instance;
        EXPECT_FALSE(OnStack(game.get())) << c.instance;
        EXPECT_EQ((stats->events), (std::vector<std::string>{"level failed", "failed"}))
            << c.instance << ": no level is never won";
    }
}

TEST_F(TwoMatchingMinigameTest, TheFactoryBuildsItForALocationWithTheFinishAsAWin)
{
    WriteLevels("Third", {{"FISH_A", "FISH_A"}});
    // Makes the class known to the factory, which then finds it by the name given to
    // ConstructMinigame.
    RegisterTwoMatchingGame();
    std::vector<bool> finishes;
    MinigameRequest request;
    request.instance = "Third";
    // A location gets the result as a flag here, not as the number that SetOnWin passes.
    request.onFinish = [&finishes](bool won) { finishes.push_back(won); };
    const auto game = boost::dynamic_pointer_cast<TwoMatchingMinigame>(
        ConstructMinigame("TwoMatchingMinigame", &stack, request));
    ASSERT_TRUE(game);
    // The factory's copy does not go through Launch, so the fade image, the launch and the wait
    // are repeated here.
    game->SetSceneImage(&fadeImage);
    LaunchMinigame(*location, game);
    Updates(120);
    ClickElement(*game, 0);
    ClickElement(*game, 1);
    Updates(510);
    EXPECT_EQ(finishes, std::vector<bool>{true});
    // The finish was already reported, but -1 is the default: nothing is stored until the screen
    // has left.
    EXPECT_EQ(profile->GetVarInt("ThirdTwoMatchingMinigame", -1), -1) << "written when the screen goes";
    Updates(300);
    // The only level, 0, is done, so the stored value is the one after it.
    EXPECT_EQ(profile->GetVarInt("ThirdTwoMatchingMinigame", -1), 1);
}
} // namespace
