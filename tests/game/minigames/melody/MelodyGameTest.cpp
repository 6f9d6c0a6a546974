/*
 * Plays a MelodyGame without a screen and checks what it reports through its effects interface.
 * The fixture hands the game a recorder and a command manager, and game time passes only when a
 * test updates that manager in 10 ms steps. A usual round begins the scene, listens until the
 * playback ends, then clicks the expected notes, because clicks during the playback are dropped.
 * The tests compare the recorded calls, in their order, with the state the game returns.
 */
#include "game/minigames/melody/MelodyGame.h"

#include "framework/base/Log.h"
#include "framework/scene/TCommandManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

// Keeps the arguments of each call in call order, and just a count for calls that have none, so a
// test can check both the sequence and the number of calls.
class MelodyEffectsRecorder : public MelodyGameEffects
{
public:
    std::vector<std::pair<int, bool>> strikes;
    int startClicks = 0;
    std::vector<bool> entered;
    int playedBack = 0;
    std::vector<int> basins;
    std::vector<int> progress;
    int allDone = 0;
    std::vector<bool> exits;

    void Strike(int stalactite, bool good) override { strikes.emplace_back(stalactite, good); }
    void StartClick() override { ++startClicks; }
    void NoteEntered(bool correct) override { entered.push_back(correct); }
    void MelodyPlayedBack() override { ++playedBack; }
    void MelodyCompleted(int basin) override { basins.push_back(basin); }
    void Progress(int remaining) override { progress.push_back(remaining); }
    void AllMelodiesDone() override { ++allDone; }
    void Exit(bool won) override { exits.push_back(won); }
};

class MelodyGameTest : public ::testing::Test
{
protected:
    MelodyGameTest() : game(effects, commands) {}

    void SetUp() override
    {
        SetLogSink([](const char*) {});
        // With three melodies left the game plays the first entry, with two the second, with one
        // the third. The empty third entry is played as the parser's default melody.
        game.SetMelodies({std::wstring(L"1:0.5 2:0.5 3:0.5"), std::wstring(L"4:0.2 5:0.2"), std::nullopt});
    }
    void TearDown() override { SetLogSink({}); }

    void Run(float seconds)
    {
        // Adding one half rounds to the nearest step, so a float product just under a whole number
        // does not lose an update: 2.05 s gives 205 updates.
        for (int i = 0; i < static_cast<int>(seconds * 100.0f + 0.5f); ++i)
            commands.Update(0.01f);
    }
    // Lets the playback run out.
    void Listen()
    {
        // The limit of 3000 updates, 30 s of game time, ends the loop if a playback never stops.
        // The assertion then leaves only this helper, and the calling test goes on.
        for (int i = 0; i < 3000 && game.IsPlaying(); ++i)
            commands.Update(0.01f);
        ASSERT_FALSE(game.IsPlaying());
    }
    void Repeat()
    {
        // The notes are copied first because the last correct click already moves the game on to
        // the next melody.
        const std::vector<MelodyNote> notes = game.GetExpected();
        for (const MelodyNote& note : notes)
            game.OnStalactiteClicked(note.stalactite);
    }

    // The game is built with the recorder and the manager, so both are declared before it and are
    // destroyed after it.
    MelodyEffectsRecorder effects;
    TCommandManager commands;
    MelodyGame game;
};

TEST_F(MelodyGameTest, PlaybackStrikesEachNoteAfterThePauseOfThePreviousOne)
{
    game.BeginScene(false);
    EXPECT_TRUE(game.IsPlaying());
    // The first strike comes 2 s after the scene begins and the next ones at 2.5 s and 3 s. The
    // last note's own pause counts too, so the playback ends at 3.5 s.
    Run(1.95f);
    EXPECT_TRUE(effects.strikes.empty());
    Run(0.1f);
    EXPECT_EQ((std::vector<std::pair<int, bool>>{{1, true}}), effects.strikes);
    Run(0.5f);
    EXPECT_EQ(2u, effects.strikes.size());
    Run(0.5f);
    EXPECT_EQ(3u, effects.strikes.size());
    EXPECT_TRUE(game.IsPlaying());
    Run(0.5f);
    EXPECT_FALSE(game.IsPlaying());
    EXPECT_EQ(1, effects.playedBack);

    game.OnStalactiteClicked(1);
    EXPECT_EQ((std::vector<int>{1}), game.GetInput());
}

TEST_F(MelodyGameTest, ClicksWhilePlayingAreIgnored)
{
    game.BeginScene(false);
    game.OnStalactiteClicked(1);
    EXPECT_TRUE(game.GetInput().empty());
    EXPECT_TRUE(effects.entered.empty());
}

TEST_F(MelodyGameTest, AWrongNoteClearsTheInputAndReplaysTheMelody)
{
    game.BeginScene(false);
    Listen();
    game.OnStalactiteClicked(1);
    game.OnStalactiteClicked(2);
    // The third note should be 3. The wrong click is still struck and reported, but as bad, and it
    // discards the two correct notes before it.
    game.OnStalactiteClicked(7);
    EXPECT_TRUE(game.GetInput().empty());
    EXPECT_TRUE(game.IsPlaying());
    EXPECT_EQ((std::vector<bool>{true, true, false}), effects.entered);
    EXPECT_EQ(std::make_pair(7, false), effects.strikes.back());

    // The whole melody again from its start, 2 s later.
    effects.strikes.clear();
    Listen();
    EXPECT_EQ((std::vector<std::pair<int, bool>>{{1, true}, {2, true}, {3, true}}), effects.strikes);
}

TEST_F(MelodyGameTest, ThreeCompletedMelodiesGiveTheCallbacksThreeTwoOne)
{
    game.BeginScene(false);
    for (int melody = 0; melody < 3; ++melody)
    {
        Listen();
        Repeat();
    }
    // Each number is the count before the finished melody is taken off, which is why the list ends
    // at 1 while the remaining count is already 0.
    EXPECT_EQ((std::vector<int>{3, 2, 1}), effects.progress);
    EXPECT_EQ((std::vector<int>{3, 2, 1}), effects.basins);
    EXPECT_EQ(0, game.GetRemaining());
    EXPECT_EQ(1, effects.allDone);
    EXPECT_TRUE(effects.exits.empty());
    // The winning exit waits about 2 s after the last melody.
    Run(2.1f);
    EXPECT_EQ(std::vector<bool>{true}, effects.exits);
}

TEST_F(MelodyGameTest, TheNextMelodyFollowsByTheRemainingCount)
{
    game.SetRemaining(2);
    game.BeginScene(false);
    EXPECT_EQ(game.GetMelody(1), game.GetExpected());
    Listen();
    Repeat();
    EXPECT_EQ(game.GetMelody(2), game.GetExpected());
    EXPECT_EQ(MelodyParser::Parse(MelodyParser::kDefaultMelody), game.GetExpected());
}

TEST_F(MelodyGameTest, SkipGivesEveryCountDownToZeroAndKeepsTheRemainingCount)
{
    game.BeginScene(false);
    game.Skip();
    // Unlike a played game, a skip also reports 0, and it exits at once as not won.
    EXPECT_EQ((std::vector<int>{3, 2, 1, 0}), effects.progress);
    EXPECT_EQ(std::vector<bool>{false}, effects.exits);
    EXPECT_EQ(3, game.GetRemaining());
    EXPECT_TRUE(game.IsPlaying());
}

TEST_F(MelodyGameTest, HintPlaysOnlyTheNotesNotYetEntered)
{
    game.BeginScene(false);
    Listen();
    game.OnStalactiteClicked(1);
    effects.strikes.clear();
    EXPECT_TRUE(game.ShowHint());
    EXPECT_FALSE(game.ShowHint()) << "playing";
    Listen();
    EXPECT_EQ((std::vector<std::pair<int, bool>>{{2, true}, {3, true}}), effects.strikes);
    EXPECT_EQ((std::vector<int>{1}), game.GetInput());
    // The hint left the entered 1 in place, so the two missing notes complete the melody.
    game.OnStalactiteClicked(2);
    game.OnStalactiteClicked(3);
    EXPECT_EQ((std::vector<int>{3}), effects.progress);
}

TEST_F(MelodyGameTest, ATutorialGameWaitsForTheFirstClick)
{
    game.BeginScene(true);
    EXPECT_FALSE(game.IsPlaying());
    Run(3.0f);
    EXPECT_TRUE(effects.strikes.empty());
    // The melody starts with 1, so 4 would be a wrong note. This click only starts the game and is
    // not entered.
    game.OnStalactiteClicked(4);
    EXPECT_EQ(1, effects.startClicks);
    EXPECT_TRUE(game.GetInput().empty());
    Listen();
    EXPECT_EQ(3u, effects.strikes.size());
    EXPECT_EQ(1, effects.playedBack);
}

TEST_F(MelodyGameTest, StoredCountsOutsideZeroToThreeReadAsThreeAndBadClicksAreIgnored)
{
    for (const auto& [stored, read] : {std::pair{-1, 3}, std::pair{7, 3}, std::pair{0, 0}, std::pair{2, 2}})
    {
        game.SetRemaining(stored);
        EXPECT_EQ(read, game.GetRemaining());
    }
    game.SetRemaining(3);
    game.BeginScene(false);
    Listen();
    // Stalactites are numbered 0 to 7. A number outside that is no wrong note: it enters nothing
    // and reports nothing.
    game.OnStalactiteClicked(8);
    game.OnStalactiteClicked(-1);
    EXPECT_TRUE(game.GetInput().empty());
    EXPECT_TRUE(effects.entered.empty());
}

TEST_F(MelodyGameTest, AnEarlierPlaybackStopsWhenTheSceneLoadsAgain)
{
    game.BeginScene(false);
    Run(2.05f);
    ASSERT_EQ(1u, effects.strikes.size());
    // The tutorial scene waits for a click, so any strike in the next 3 s could only come from the
    // first playback, whose second note was due at 2.5 s.
    game.BeginScene(true);
    Run(3.0f);
    EXPECT_EQ(1u, effects.strikes.size());
    EXPECT_FALSE(game.IsPlaying());
}

} // namespace
