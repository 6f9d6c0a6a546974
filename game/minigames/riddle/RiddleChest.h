#pragma once

#include "framework/scene/TCommandPoster.h"
#include "game/minigames/riddle/RiddleChestEffects.h"
#include "game/minigames/riddle/RiddleReader.h"
#include "game/minigames/riddle/RiddleWheels.h"

#include <vector>

class TCommandManager;

// The rules of the riddle chest: a set of up to four riddles solved one after the
// other on a row of letter wheels, letter presses, the hint that reveals letters,
// and the opening of the chest after the last riddle (or a skip). Timed steps are
// commands in the screen's command manager.
class RiddleChest
{
public:
    static constexpr int kFirstLetterId = 6531;
    static constexpr int kSlots = 8;
    static constexpr float kNextRiddleDelay = 3.0f;
    static constexpr float kRevealDelay = 1.0f;
    static constexpr float kFinaleTime = 6.0f;
    // New wheels are drawn again while they already spell the answer, this often.
    static constexpr int kPrepareAttempts = 100;

    RiddleChest(RiddleChestEffects& effects, TCommandManager& commands, Plox::LcgRandom& shuffle,
                Plox::MTRand& pick, std::vector<Riddle> riddles);

    // Riddles solved, as the profile stores it: kept within the set (the last
    // riddle at most), logged when it is not.
    void SetProgress(int solved);
    // The value to store: riddles solved, at most 3.
    int GetStoredProgress() const;
    int GetRiddleIndex() const { return mRiddle; }
    int GetRiddleCount() const { return static_cast<int>(mRiddles.size()); }
    // Riddle 0 to count - 1.
    const Riddle& GetRiddle(int index) const { return mRiddles.at(static_cast<size_t>(index)); }

    // A set-up of the screen: the chest is free again (unless it has opened) and
    // the current riddle starts, with new wheels on the first set-up.
    void SetUp(bool firstSetUp);
    // Starts the current riddle: the statistics event, new wheels when asked or
    // when the wheels belong to another riddle (drawn again while they spell the
    // answer), locks cleared, letters and question shown. Wheels that cannot help
    // spelling the answer (one letter, or one letter repeated) count as solved at
    // once.
    void StartRiddle(bool newWheels);

    // First slot of the answer in the row of eight.
    int GetFirstSlot() const;
    const RiddleWheels& GetWheels() const { return mWheels; }
    bool IsBusy() const { return mbBusy; }
    bool IsWon() const { return mbWon; }

    // A press on letter button 6531 to 6538: turns that slot's wheel unless the
    // chest is busy or the slot is the given letter, empty or locked.
    bool PressLetter(int id);
    // False while busy. Otherwise reveals 1 to 3 wrong letters (3 of more than 4,
    // 2 of 3 or 4), each set and locked 1 s later, and returns true.
    bool ShowHint();
    // A revealed letter arrives (ignored once the riddle is being completed).
    void SetLetter(wchar_t letter, int position);
    // Opens the chest without a win.
    void Skip() { Finish(false); }

private:
    void RiddleSolved();
    void ShowNextRiddle();
    void Finish(bool won);
    void RevealLetter(int position);

    RiddleChestEffects& mEffects;
    TCommandPoster mCommands;
    Plox::LcgRandom& mShuffle;
    Plox::MTRand& mPick;

    std::vector<Riddle> mRiddles;
    RiddleWheels mWheels;
    int mRiddle = 0;
    // The riddle the wheels were made for.
    int mWheelsRiddle = -1;
    bool mbBusy = false;
    bool mbWon = false;
    bool mbOpened = false;
};
