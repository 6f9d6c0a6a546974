/*
 * Runs a set of riddles as a small state machine: mRiddle is the current riddle, mbBusy shuts out
 * input, and mbOpened marks the end. SetProgress picks the riddle to resume at and SetUp starts
 * it. A letter press and a revealed letter both change the wheels, redraw, and end in the same
 * solved check. RiddleSolved then advances mRiddle and either opens the chest or posts the next
 * riddle. The screen hears of each step through mEffects, and delayed steps go through mCommands.
 */
#include "game/minigames/riddle/RiddleChest.h"

#include "framework/base/LcgRandom.h"
#include "framework/base/Log.h"
#include "framework/base/MTRand.h"

#include <algorithm>

RiddleChest::RiddleChest(RiddleChestEffects& effects, TCommandManager& commands, Plox::LcgRandom& shuffle,
                         Plox::MTRand& pick, std::vector<Riddle> riddles)
    : mEffects(effects), mCommands(commands), mShuffle(shuffle), mPick(pick), mRiddles(std::move(riddles))
{
    if (mRiddles.size() > static_cast<size_t>(RiddleReader::kMaxRiddles))
        mRiddles.resize(RiddleReader::kMaxRiddles);
}

void RiddleChest::SetProgress(int solved)
{
    const int last = std::max(GetRiddleCount() - 1, 0);
    // An empty set has last = 0, not -1, which keeps the clamp range valid. In a set of four, a
    // stored 4 resumes at index 3.
    mRiddle = std::clamp(solved, 0, last);
    if (mRiddle != solved)
        WriteLog("TRiddleGame: %d riddles solved in a set of %d, resumed at riddle %d", solved,
                 GetRiddleCount(), mRiddle + 1);
}

int RiddleChest::GetStoredProgress() const
{
    // Solving the fourth riddle leaves mRiddle at 4, which is stored as 3, so a finished chest
    // resumes at its last riddle.
    return std::min(mRiddle, 3);
}

int RiddleChest::GetFirstSlot() const
{
    // Centres the answer: five letters start at slot (8 - 5) / 2 = 1, with the odd free slot on
    // the right.
    return (kSlots - mWheels.GetLength()) / 2;
}

void RiddleChest::SetUp(bool firstSetUp)
{
    mbBusy = mbOpened;
    StartRiddle(firstSetUp);
}

void RiddleChest::StartRiddle(bool newWheels)
{
    mEffects.RiddleStarted(mRiddle);
    // mRiddle equals the count after the last riddle and in an empty set; there is no answer to
    // read then.
    if (mRiddle >= GetRiddleCount())
        return;
    // A set-up between two riddles must not keep the solved riddle's wheels.
    if (newWheels || mWheelsRiddle != mRiddle)
    {
        mWheelsRiddle = mRiddle;
        const std::wstring& answer = mRiddles[static_cast<size_t>(mRiddle)].answer;
        mWheels.Prepare(answer, mShuffle, mPick);
        for (int attempt = 1; attempt < kPrepareAttempts && mWheels.IsSolved(); ++attempt)
            mWheels.Prepare(answer, mShuffle, mPick);
    }
    // Needed when the wheels are kept: their faces stay as they were, but letters locked by hints
    // can be turned again.
    mWheels.ClearLocks();
    mEffects.ShowAnswer();
    mEffects.ShowQuestion(mRiddle);
    if (!mbBusy && mWheels.IsSolved())
        RiddleSolved();
}

bool RiddleChest::PressLetter(int id)
{
    if (mbBusy || id < kFirstLetterId || id >= kFirstLetterId + kSlots)
        return false;
    // With a five-letter answer, id 6534 is slot 3 and position 3 - 1 = 2. Empty slots give a
    // negative position or one past the end, which IsTurnable refuses.
    const int position = id - kFirstLetterId - GetFirstSlot();
    if (!mWheels.IsTurnable(position))
        return false;
    mWheels.Turn(position);
    mEffects.ShowAnswer();
    mEffects.LetterSwitched();
    if (mWheels.IsSolved())
        RiddleSolved();
    return true;
}

bool RiddleChest::ShowHint()
{
    if (mbBusy)
        return false;
    std::vector<wchar_t> wrong = mWheels.GetWrongLetters();
    const size_t reveal = wrong.size() > 4 ? 3 : wrong.size() >= 3 ? 2 : 1;
    if (!wrong.empty())
        ShuffleLetters(wrong, mShuffle);
    wrong.resize(std::min(wrong.size(), reveal));

    const int length = mWheels.GetLength();
    const bool upwards = mPick.NextFloat(2.0f) >= 1.0f;
    size_t revealed = 0;
    for (int i = 0; i < length && revealed < reveal; ++i)
    {
        const int position = upwards ? i : length - 1 - i;
        const wchar_t shown = mWheels.GetShown(position);
        // Letters are matched by value, so a chosen letter shown at two wrong positions may be
        // revealed at either. Each chosen letter came from a wrong position, so the walk always
        // finds enough of them.
        if (shown != mWheels.GetAnswer()[static_cast<size_t>(position)] &&
            std::find(wrong.begin(), wrong.end(), shown) != wrong.end())
        {
            RevealLetter(position);
            ++revealed;
        }
    }
    return true;
}

void RiddleChest::RevealLetter(int position)
{
    const wchar_t letter = mWheels.GetAnswer()[static_cast<size_t>(position)];
    const int riddle = mRiddle;
    // The riddle index is captured so that a letter arriving after the chest has moved on is
    // dropped instead of landing on another answer's wheels. Until it arrives, the wheel is not
    // locked and can still be turned.
    mCommands.Post(kRevealDelay,
                   [this, letter, position, riddle]
                   {
                       if (mRiddle == riddle)
                           SetLetter(letter, position);
                   });
    mEffects.RevealLetter(position);
}

void RiddleChest::SetLetter(wchar_t letter, int position)
{
    if (mbBusy || position < 0 || position >= mWheels.GetLength())
        return;
    mWheels.SetLetter(letter, position);
    mEffects.ShowAnswer();
    mEffects.LetterSwitched();
    if (mWheels.IsSolved())
        RiddleSolved();
}

void RiddleChest::RiddleSolved()
{
    mbBusy = true;
    // The effects get the index of the riddle just solved, while mRiddle already counts it.
    // Solving index 1 of three passes 1 and leaves mRiddle at 2, so it is not the last.
    const int solved = mRiddle++;
    // A set shorter than four opens after its own last riddle.
    const bool last = mRiddle >= std::min(GetRiddleCount(), RiddleReader::kMaxRiddles);
    mEffects.RiddleSolved(solved, last);
    if (last)
        Finish(true);
    else
        mCommands.Post(kNextRiddleDelay, [this] { ShowNextRiddle(); });
}

void RiddleChest::ShowNextRiddle()
{
    mEffects.NextRiddle();
    // Free again first, so wheels that spell their answer at once solve it.
    mCommands.Post(0.0f,
                   [this]
                   {
                       mbBusy = false;
                       StartRiddle(true);
                   });
}

void RiddleChest::Finish(bool won)
{
    mbBusy = true;
    // The chest opens once: a skip during the finale changes nothing.
    if (mbOpened)
        return;
    mbOpened = true;
    mbWon = won;
    mEffects.OpenChest(won);
    mCommands.Post(kFinaleTime, [this, won] { mEffects.Exit(won); });
}
