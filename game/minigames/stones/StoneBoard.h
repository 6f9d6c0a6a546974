#pragma once

#include "framework/scene/TCommandPoster.h"
#include "game/minigames/stones/StoneBoardEffects.h"

#include <array>
#include <optional>
#include <utility>

class TCommandManager;
namespace Plox
{
class MTRand;
} // namespace Plox

// One stone wheel: the symbol position it stands at, the picture it shows (with
// a half step between pictures) and the stone turned the other way with it.
struct StoneState
{
    bool halfStep = true;
    int partner = 0;
    // Turns running on this stone; it takes no turn while above 0.
    int busy = 0;
    int positionCount = 4;
    int position = 0;
    int frameCount = 4;
    int frame = 0;
};

// The rules of the stone board: four, five, then six stones around a symbol.
// Turning a stone turns its partner (the next stone, the first for the last) the
// other way; a board is solved when every stone stands at the symbol's position,
// within 300 seconds, else it starts again. Timed steps are commands in the
// screen's command manager.
class StoneBoard
{
public:
    static constexpr int kFirstStones = 4;
    static constexpr int kMaxStones = 6;
    static constexpr float kTurnTime = 0.7f;
    static constexpr float kTimeLimit = 300.0f;
    static constexpr float kNextBoardDelay = 5.0f;

    // Starts with the four-stone board; imagesPerStone (at least 1) sets how long
    // a scramble runs.
    StoneBoard(StoneBoardEffects& effects, TCommandManager& commands, Plox::MTRand& random,
               int imagesPerStone = 4);

    // The offset of stone index (0-based) from the board's centre, by stone count.
    static std::optional<std::pair<int, int>> StoneOffset(int stoneCount, int index);

    // A new time limit; the stones are disabled and the screen restarts the board.
    void Reload();
    // A new board: a target symbol drawn at random, every stone on it, then
    // scrambled.
    void StartBoard();
    // A restart asked for by the player: only while the board is ready.
    void RestartBoard();

    // Turns one stone a step: direction true one position back, false one
    // forward. Unless instant, the stone's picture is shown. Returns the turn time.
    float TurnStone(int stone, bool direction, bool instant);
    // Turns the stone by the sign of amount and its partner the other way, when
    // neither is turning; unless instant both are busy for the turn time.
    // Returns the turn time, 0 when nothing turned.
    float TurnStonePair(int stone, float amount, bool instant);
    // A stone button released: mouse button 0 turns it forward, any other back.
    // False for an id that is no stone (the screen handles it).
    bool OnStoneButton(int id, int mouseButton);

    // Random instant pair turns, picture count x stone count x 2 of them, never
    // the same stone twice in a row; the check follows in the next update.
    void Scramble();
    // Scrambles again when the board came out solved; else shows the stones and
    // makes the board ready.
    void CheckScramble();

    // One 10 ms update: the time limit runs while the board is ready, and a
    // solved board is won.
    void Tick();

    bool IsSolved() const;
    bool IsReady() const { return mbReady; }
    int GetStoneCount() const { return mStoneCount; }
    int GetTargetSymbol() const { return mTargetSymbol; }
    float GetTimeLeft() const { return float(mHundredthsLeft) * 0.01f; }
    const StoneState& GetStone(int stone) const;

private:
    int PlayableStones() const;
    bool IsStone(int stone) const { return stone >= 0 && stone < PlayableStones(); }
    void ShowStones();
    void WinBoard();

    StoneBoardEffects& mEffects;
    TCommandPoster mCommands;
    Plox::MTRand& mRandom;

    // 7 once the six-stone board is won.
    int mStoneCount = kFirstStones;
    int mImagesPerStone = 4;
    int mTargetSymbol = 0;
    std::array<StoneState, kMaxStones> mStones{};
    bool mbReady = false;
    // The time left counts whole updates of 0.01 s: a float decremented 30,000 times by 0.01
    // drifts and ended the limit about a second early.
    static constexpr int kHundredthsLimit = int(kTimeLimit * 100.0f);
    int mHundredthsLeft = kHundredthsLimit;
    // Counts boards: the end of a turn begun on an earlier board is not counted.
    unsigned mBoard = 0;
};
