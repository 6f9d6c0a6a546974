/*
 * Drives a RiddleChest through whole games and checks what it reports to a recorder of its
 * effects. The fixture supplies the recorder, the command queue and two fixed-seed random
 * generators, and Make builds a chest on them. Presses go in by button id, and the timed steps
 * happen only while Run updates the command queue. A test therefore sets progress if it needs to,
 * starts a riddle, arranges the wheels with SetWrong or Solve, lets time pass, and then reads the
 * recorder and the wheels.
 */
#include "game/minigames/riddle/RiddleChest.h"

#include "framework/base/LcgRandom.h"
#include "framework/base/Log.h"
#include "framework/base/MTRand.h"
#include "framework/scene/TCommandManager.h"
#include "game/minigames/riddle/RiddleTestDoubles.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace
{

class RiddleChestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetLogSink([](const char*) {});
    }
    void TearDown() override { SetLogSink({}); }

    RiddleChest& Make(std::vector<Riddle> riddles)
    {
        // The recorder, command queue and generators outlive each chest, so what was recorded for
        // an earlier chest stays until a test resets it.
        chest = std::make_unique<RiddleChest>(effects, commands, shuffle, pick, std::move(riddles));
        return *chest;
    }
    static std::vector<Riddle> FourRiddles()
    {
        return {{L"CASTLE", L"q1"}, {L"PIANO", L"q2"}, {L"ROBIN", L"q3"}, {L"MAGE", L"q4"}};
    }

    void Run(float seconds)
    {
        // Adding 0.5 before the cast rounds to the nearest step, so a product just under 290 still
        // gives 290 steps of 0.01 seconds.
        for (int i = 0; i < static_cast<int>(seconds * 100.0f + 0.5f); ++i)
            commands.Update(0.01f);
    }

    // Positions count from the first letter of the answer, not from the start of the row. PIANO
    // starts at slot 1, so its position 1 has id 6533. The slot is read from the current chest, so
    // a riddle must have been prepared first.
    int IdOf(int position) { return RiddleChest::kFirstLetterId + chest->GetFirstSlot() + position; }

    // Turns every wheel to its answer letter, then the given positions one more
    // step (wrong again: the wheels of these answers hold four different letters).
    // Returns whether the riddle got solved on the way.
    void SetWrong(const std::set<int>& wrong)
    {
        const RiddleWheels& wheels = chest->GetWheels();
        const std::wstring answer = wheels.GetAnswer();
        // Wrong ones first, so the row never spells the answer on the way.
        for (int p = 1; p < wheels.GetLength(); ++p)
        {
            // Both loops start at position 1 because the first wheel carries the same letter on
            // all its faces and takes no presses.
            if (wrong.count(p) == 0)
                continue;
            // Presses only a wheel that shows its answer letter; one that is wrong already stays
            // as it is.
            while (wheels.GetShown(p) == answer[static_cast<size_t>(p)])
                chest->PressLetter(IdOf(p));
        }
        for (int p = 1; p < wheels.GetLength(); ++p)
        {
            if (wrong.count(p) != 0)
                continue;
            // A wheel has four faces, so its answer letter comes up within three presses. The
            // bound also ends the loop when the chest refuses the press, as it does for a locked
            // wheel.
            for (int i = 0; i < 4 && wheels.GetShown(p) != answer[static_cast<size_t>(p)]; ++i)
                chest->PressLetter(IdOf(p));
        }
    }

    void Solve()
    {
        SetWrong({});
        // A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(chest->IsBusy());
    }

    RiddleEffectsRecorder effects;
    TCommandManager commands;
    // Fixed seeds give the same wheels on every run, so a failure can be repeated.
    Plox::LcgRandom shuffle{3};
    Plox::MTRand pick{3};
    // Declared last so that it is destroyed first, while the objects passed to its constructor
    // still exist.
    std::unique_ptr<RiddleChest> chest;
};

TEST_F(RiddleChestTest, OnlyTheTurnableSlotsOfTheAnswerTakePresses)
{
    Make({{L"PIANO", L"q"}}).StartRiddle(true);
    ASSERT_EQ(1, chest->GetFirstSlot());
    EXPECT_FALSE(chest->IsBusy());
    EXPECT_FALSE(chest->GetWheels().IsSolved());
    // With PIANO in slots 1 to 5, 6531 is the empty slot before it, 6532 its fixed first letter,
    // and 6537 and 6538 the empty slots after it. 6530 and 6539 lie outside the row.
    for (const int id : {6530, 6531, 6532, 6537, 6538, 6539})
        EXPECT_FALSE(chest->PressLetter(id)) << id;
    for (int id = 6533; id <= 6536; ++id)
        EXPECT_TRUE(chest->PressLetter(id)) << id;
    // Only the four accepted presses are reported; the six refused ones leave no trace.
    EXPECT_EQ(4, effects.switches);

    Make({{L"ABCDEFGH", L"q"}}).StartRiddle(true);
    EXPECT_EQ(0, chest->GetFirstSlot());
    EXPECT_FALSE(chest->PressLetter(6531));
    EXPECT_TRUE(chest->PressLetter(6538));
}

TEST_F(RiddleChestTest, SolvingARiddleLightsItsSignAndBringsTheNextAfterThreeSeconds)
{
    Make(FourRiddles()).StartRiddle(true);
    Solve();
    ASSERT_EQ(1u, effects.solved.size());
    EXPECT_EQ(std::make_pair(0, false), effects.solved[0]);
    // The index moves on at the solve itself, while the wheels of the next riddle come only after
    // the wait.
    EXPECT_EQ(1, chest->GetRiddleIndex());
    EXPECT_FALSE(chest->PressLetter(IdOf(1))) << "busy";
    EXPECT_FALSE(chest->ShowHint()) << "busy";

    // Checks 0.1 seconds before and after the three-second mark, which leaves room for the
    // rounding error that builds up over hundreds of small steps.
    Run(2.9f);
    EXPECT_EQ(0, effects.nextRiddles);
    Run(0.2f);
    EXPECT_EQ(1, effects.nextRiddles);
    EXPECT_FALSE(chest->IsBusy());
    EXPECT_EQ(L"PIANO", chest->GetWheels().GetAnswer());
    EXPECT_EQ((std::vector<int>{0, 1}), effects.started);
}

TEST_F(RiddleChestTest, TheFourthRiddleOpensTheChestAndTheScreenLeavesAfterTheFinale)
{
    Make(FourRiddles());
    // Progress has to be set before the start, which picks the riddle by it: 3 selects the fourth,
    // MAGE.
    chest->SetProgress(3);
    chest->StartRiddle(true);
    EXPECT_EQ(L"MAGE", chest->GetWheels().GetAnswer());
    Solve();
    EXPECT_EQ(std::make_pair(3, true), effects.solved.back());
    EXPECT_EQ(std::vector<bool>{true}, effects.opened);
    // Solving the last riddle does not push the progress past the last index.
    EXPECT_EQ(3, chest->GetStoredProgress());
    Run(5.9f);
    EXPECT_TRUE(effects.exits.empty());
    Run(0.2f);
    EXPECT_EQ(std::vector<bool>{true}, effects.exits);
    EXPECT_TRUE(chest->IsWon());
}

TEST_F(RiddleChestTest, AShorterSetOpensAfterItsLastRiddle)
{
    Make({{L"CASTLE", L"q1"}, {L"PIANO", L"q2"}});
    chest->SetProgress(1);
    chest->StartRiddle(true);
    Solve();
    // Whether a riddle is the last depends on the size of the set: here index 1 of two.
    EXPECT_EQ(std::make_pair(1, true), effects.solved.back());
    EXPECT_EQ(std::vector<bool>{true}, effects.opened);
}

TEST_F(RiddleChestTest, StoredProgressIsKeptWithinTheSet)
{
    Make({{L"CASTLE", L"q1"}, {L"PIANO", L"q2"}});
    // With two riddles the valid indices are 0 and 1, so -4 is raised to 0, and 3 and 1000 are cut
    // to 1.
    for (const auto& [stored, index] :
         {std::pair{-4, 0}, std::pair{0, 0}, std::pair{1, 1}, std::pair{3, 1}, std::pair{1000, 1}})
    {
        chest->SetProgress(stored);
        EXPECT_EQ(index, chest->GetRiddleIndex()) << stored;
    }
}

TEST_F(RiddleChestTest, SkipOpensOnceWithoutAWin)
{
    Make(FourRiddles()).StartRiddle(true);
    chest->Skip();
    chest->Skip();
    // One entry after two calls: the second Skip opened nothing. The false is passed on to Exit
    // after the same six-second finale as a win.
    EXPECT_EQ(std::vector<bool>{false}, effects.opened);
    EXPECT_FALSE(chest->PressLetter(IdOf(1)));
    Run(6.1f);
    EXPECT_EQ(std::vector<bool>{false}, effects.exits);
    EXPECT_FALSE(chest->IsWon());
}

TEST_F(RiddleChestTest, HintRevealsOneToThreeWrongLettersOneSecondLater)
{
    struct Case
    {
        std::wstring answer;
        std::set<int> wrong;
        size_t revealed;
    };
    // In these cases half of the wrong letters are revealed, rounded up: one of two, two of three,
    // three of five.
    const Case cases[] = {
        {L"CASTLE", {2}, 1},
        {L"CASTLE", {2, 4}, 1},
        {L"CASTLE", {1, 3, 5}, 2},
        {L"ABCDEFGH", {1, 2, 4, 6}, 2},
        {L"ABCDEFGH", {1, 2, 3, 5, 7}, 3},
    };
    for (const Case& c : cases)
    {
        // Each new chest records into this same object, so without the reset the letters revealed
        // in earlier cases would be counted again.
        effects = RiddleEffectsRecorder{};
        Make({{c.answer, L"q"}, {L"PIANO", L"q2"}}).StartRiddle(true);
        SetWrong(c.wrong);
        ASSERT_EQ(c.wrong.size(), chest->GetWheels().GetWrongLetters().size());

        ASSERT_TRUE(chest->ShowHint());
        ASSERT_EQ(c.revealed, effects.revealed.size());
        for (const int p : effects.revealed)
        {
            EXPECT_EQ(1u, c.wrong.count(p)) << p;
            EXPECT_FALSE(chest->GetWheels().IsLocked(p));
        }
        // The effect names the letters at once, but the wheels change and lock only when the
        // second is over.
        Run(0.9f);
        EXPECT_EQ(c.wrong.size(), chest->GetWheels().GetWrongLetters().size());
        Run(0.2f);
        EXPECT_EQ(c.wrong.size() - c.revealed, chest->GetWheels().GetWrongLetters().size());
        for (const int p : effects.revealed)
        {
            EXPECT_TRUE(chest->GetWheels().IsLocked(p));
            EXPECT_FALSE(chest->PressLetter(IdOf(p))) << "a revealed letter stays";
        }
    }
}

TEST_F(RiddleChestTest, TheLastRevealedLetterSolvesTheRiddle)
{
    Make(FourRiddles()).StartRiddle(true);
    // Position 4 is the only wrong letter, so the hint must pick it, and the word is completed by
    // the timer instead of a press.
    SetWrong({4});
    ASSERT_TRUE(chest->ShowHint());
    Run(1.1f);
    EXPECT_EQ(std::make_pair(0, false), effects.solved.at(0));
    EXPECT_EQ(1u, effects.solved.size());
}

TEST_F(RiddleChestTest, ARevealArrivingAfterThePlayerSolvedItDoesNotSolveTwice)
{
    Make(FourRiddles()).StartRiddle(true);
    SetWrong({4});
    ASSERT_TRUE(chest->ShowHint());
    // The player turns the last wheel right while the reveal is still waiting, so the reveal then
    // meets a riddle already solved.
    SetWrong({});
    ASSERT_EQ(1u, effects.solved.size());
    // Long enough for the reveal, but short of the three seconds that bring the next riddle.
    Run(1.1f);
    EXPECT_EQ(1u, effects.solved.size());
    EXPECT_EQ(1, chest->GetRiddleIndex());
}

TEST_F(RiddleChestTest, ASetUpKeepsTheWheelsButNotThoseOfASolvedRiddle)
{
    Make(FourRiddles()).SetUp(true);
    chest->PressLetter(IdOf(2));
    const wchar_t shown = chest->GetWheels().GetShown(2);
    chest->SetUp(false);
    EXPECT_EQ(shown, chest->GetWheels().GetShown(2));
    EXPECT_EQ(L"CASTLE", chest->GetWheels().GetAnswer());

    // Pushed again in the three seconds after a solve: the next riddle's wheels.
    Solve();
    // The new set-up replaces the rest of the wait: the chest is free at once, with no Run in
    // between.
    chest->SetUp(false);
    EXPECT_FALSE(chest->IsBusy());
    EXPECT_EQ(L"PIANO", chest->GetWheels().GetAnswer());
    EXPECT_FALSE(chest->GetWheels().IsSolved());
    EXPECT_EQ(1u, effects.solved.size());
}

TEST_F(RiddleChestTest, WheelsThatCannotHideTheAnswerSolveAtOnce)
{
    // AAA has only one letter to put on its faces, and X has no wheel beyond the fixed first one.
    // Both rows spell the answer from the start, so no press could ever solve them.
    Make({{L"AAA", L"q1"}, {L"X", L"q2"}, {L"PIANO", L"q3"}}).StartRiddle(true);
    EXPECT_EQ(std::make_pair(0, false), effects.solved.at(0));
    Run(3.1f);
    EXPECT_EQ(std::make_pair(1, false), effects.solved.at(1));
    Run(3.1f);
    EXPECT_EQ(L"PIANO", chest->GetWheels().GetAnswer());
    EXPECT_FALSE(chest->IsBusy());
}

} // namespace
