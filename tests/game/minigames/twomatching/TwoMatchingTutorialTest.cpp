// The two-matching tutorial on a fresh profile, played by clicks through the widget manager: two
// prompts and two pointings at the first pair, and the game goes on only after its last step; it
// runs once per profile.
#include "tests/game/minigames/twomatching/TwoMatchingTestSupport.h"

#include "game/core/Hint.h"
#include "game/core/PointingHint.h"
#include "game/screens/TMenuWidget.h"

namespace
{
using TwoMatchingTest::TwoMatchingFixture;

// Each test starts with its tutorial unseen. Steps 1 and 4 come as message boxes read by Prompt(),
// while steps 2 and 3 come as messages with an arrow, read by Message() and Pointing().
class TwoMatchingTutorialTest : public TwoMatchingFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, so that the fresh profile installed below is the current one
        // when a test launches the game.
        TwoMatchingFixture::SetUp();
        // A fresh profile: the tutorial was never seen.
        profile.reset(new PlayerProfile);
        SetCurrentProfile(profile);
    }
    // Gives an empty string when no box shows, so comparing with L"" checks that no prompt is up.
    static std::wstring Prompt(TwoMatchingMinigame& game)
    {
        return game.IsMessageBoxShowing() ? game.GetMessageBoxHint()->GetText() : std::wstring();
    }
    static std::wstring Message(TwoMatchingMinigame& game)
    {
        return game.IsMessageShowing() ? game.GetMessageHint()->GetText() : std::wstring();
    }
    // The arrow pointer is tested first because a game may have none; that counts as not pointing.
    static bool Pointing(TwoMatchingMinigame& game)
    {
        return game.GetHintArrow() && game.GetHintArrow()->IsShowing();
    }
    // A click away from the board closes a prompt; it fades out.
    void ClosePrompt()
    {
        ClickAt(700, 400);
        Updates(50);
    }
    // Filling and counting both count as started, so false means the timer is in neither phase.
    static bool TimerStarted(TwoMatchingMinigame& game)
    {
        const MinigameTimer& timer = HudOf(game).GetTimer();
        return timer.IsFilling() || timer.IsCounting();
    }
};

TEST_F(TwoMatchingTutorialTest, TheFirstGameWalksThroughTheFirstPairAndGoesOnAfterTheLastStep)
{
    // The first level's only pair is FISH_A at 1 and 3. Element 0 has no match and serves as the
    // wrong click; the second level is there to show the advance.
    WriteLevels("Duo", {{"FISH_B", "FISH_A", "FISH_C", "FISH_A"}, {"FISH_D", "FISH_D"}});
    // Listening starts before the launch, so the later check for no events covers the whole
    // tutorial.
    auto& stats = ListenToEverything();
    const auto game = Launch("Duo");
    EXPECT_EQ(Prompt(*game), stack.texts.at("TWOMATCHING_TUTORIAL_1"));
    EXPECT_FALSE(Pointing(*game));
    ClosePrompt();

    EXPECT_EQ(Message(*game), stack.texts.at("TWOMATCHING_TUTORIAL_2"));
    EXPECT_TRUE(Pointing(*game));
    // Only the pointed element takes the click.
    ClickElement(*game, 0);
    // -1 means that nothing is selected: the click on element 0 was swallowed.
    EXPECT_EQ(game->GetBoard()->GetSelectedIndex(), -1);
    ClickElement(*game, 1);
    EXPECT_EQ(game->GetBoard()->GetSelectedIndex(), 1);
    EXPECT_EQ(Message(*game), stack.texts.at("TWOMATCHING_TUTORIAL_3"));
    EXPECT_TRUE(Pointing(*game));
    ClickElement(*game, 3);
    // The match is already sounded before the wait for the fourth prompt, so only its consequences
    // are held back.
    EXPECT_EQ(Played("SOUND_MINIGAME_TWOMATCHING_GOOD_MATCH"), 1);
    Updates(50);
    EXPECT_EQ(Prompt(*game), stack.texts.at("TWOMATCHING_TUTORIAL_4"));
    EXPECT_FALSE(Pointing(*game));

    // Until the last step the pair gives nothing and the level stays.
    Updates(700);
    // 700 updates are more than the 300 and 250 that bring the next level and its timer further
    // down, so a game that was not held would have moved on by now.
    EXPECT_EQ(game->GetBoard()->GetCurrentLevel(), 0u);
    EXPECT_TRUE(stats.events.empty());
    EXPECT_EQ(profile->GetPoints(), 0);
    EXPECT_FALSE(TimerStarted(*game));
    EXPECT_FALSE(IsGameCompleted(TwoMatchingMinigame::kClassName));

    ClosePrompt();
    EXPECT_TRUE(IsGameCompleted(TwoMatchingMinigame::kClassName));
    EXPECT_EQ(Played("SOUND_MINIGAME_TWOMATCHING_DUST"), 1);
    Updates(300);
    EXPECT_EQ(game->GetBoard()->GetCurrentLevel(), 1u);
    // One event in all: the tutorial's pair reports nothing of its own, even after the level has
    // changed.
    EXPECT_EQ(stats.events, std::vector<std::string>{"level shown"});
    Updates(250);
    EXPECT_TRUE(TimerStarted(*game));

    // Once per profile: the next showing has no tutorial.
    Click(HudOf(*game).GetEndButton());
    Updates(300);
    // Stops here if the first game has not left, since the second launch must be a new showing.
    ASSERT_FALSE(OnStack(game.get()));
    const auto again = Launch("Duo");
    EXPECT_EQ(Prompt(*again), L"");
    EXPECT_FALSE(Pointing(*again));
}

TEST_F(TwoMatchingTutorialTest, OnALevelWithoutAPairItSkipsThePointing)
{
    // FISH_A and FISH_B do not match, so steps 2 and 3 have nothing to point at and closing prompt
    // 1 leads straight to prompt 4.
    WriteLevels("Odd", {{"FISH_A", "FISH_B"}, {"FISH_C", "FISH_C"}});
    const auto game = Launch("Odd");
    EXPECT_EQ(Prompt(*game), stack.texts.at("TWOMATCHING_TUTORIAL_1"));
    ClosePrompt();
    EXPECT_FALSE(Pointing(*game));
    EXPECT_EQ(Prompt(*game), stack.texts.at("TWOMATCHING_TUTORIAL_4"));
    ClosePrompt();
    EXPECT_TRUE(IsGameCompleted(TwoMatchingMinigame::kClassName));
    Updates(310);
    // The level is left although no pair was ever matched on it.
    EXPECT_EQ(game->GetBoard()->GetCurrentLevel(), 1u);
}

TEST_F(TwoMatchingTutorialTest, LeftDuringTheTutorialItStartsAgainAndOnlyASeenOneReplays)
{
    WriteLevels("Duo", {{"FISH_A", "FISH_A"}, {"FISH_B", "FISH_B"}});
    const auto game = Launch("Duo");
    EXPECT_EQ(Prompt(*game), stack.texts.at("TWOMATCHING_TUTORIAL_1"));
    game->PlayStartHint();
    game->ShowStartHint();
    EXPECT_EQ(Prompt(*game), stack.texts.at("TWOMATCHING_TUTORIAL_1"))
        << "nothing replays an unseen tutorial";
    Click(HudOf(*game).GetEndButton());
    Updates(300);
    ASSERT_FALSE(OnStack(game.get()));
    // The same game object is launched again, so the abandoned run must leave nothing in it that
    // keeps prompt 1 from returning.
    LaunchMinigame(*location, game);
    Updates(120);
    EXPECT_EQ(Prompt(*game), stack.texts.at("TWOMATCHING_TUTORIAL_1"));

    // Completion is set by hand instead of playing to the end; with it set, PlayStartHint()
    // replays the tutorial from prompt 1, which it refused above.
    MarkGameCompleted(TwoMatchingMinigame::kClassName);
    game->CloseMessage();
    Updates(50);
    game->ShowStartHint();
    EXPECT_EQ(Prompt(*game), L"") << "the frame's start hint does nothing here";
    game->PlayStartHint();
    EXPECT_EQ(Prompt(*game), stack.texts.at("TWOMATCHING_TUTORIAL_1"));
}
} // namespace
