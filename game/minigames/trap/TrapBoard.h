#pragma once

#include "game/minigames/trap/TrapFireLine.h"
#include "game/minigames/trap/TrapHintList.h"
#include "game/minigames/trap/TrapPiece.h"
#include "game/minigames/trap/TrapTypes.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class TrapEffects;

using TrapFireLinePtr = boost::shared_ptr<TrapFireLine>;

// The board of one trap stage and its rules: the character walks onto empty
// cells and pushes figures one cell on, fire lines and crystal barriers make
// cells unsafe, pushed figures shield the character, make fire lines burst or
// are destroyed in a crystal barrier, and a stage is won in the last column.
// Every picture, sound and timed step goes through the effects the screen
// gives; steps posted there hold a pointer to this board, so the screen cancels
// its commands before the board goes away, and a step posted for one stage does
// nothing once the next stage was set up.
class TrapBoard
{
public:
    // Boards run from 1 x 1 to 10 x 10 cells (so cell numbers are one digit).
    static constexpr int kMaxDimension = 10;

    explicit TrapBoard(TrapEffects& effects);
    TrapBoard(const TrapBoard&) = delete;
    TrapBoard& operator=(const TrapBoard&) = delete;

    // --- Set-up (the level reader) ---
    // Starts a new stage of n x n empty cells: the fire lines and the hint list
    // are emptied and the steps still posted for the old stage are dropped. A
    // dimension outside 1..kMaxDimension leaves a board without cells.
    void ResetStage(int n);
    // n x n new empty pieces; the fire lines and hints stay.
    void SetDimension(int n);
    // Puts a read piece on its cell; false (and nothing placed) when the cell is off the board.
    bool PlacePiece(const TrapPiece& piece);
    // A fire line shot from the cell in the direction, reaching the whole board.
    void AddFireLine(int x, int y, int direction);
    TrapHintList& Hints() { return mHints; }
    const TrapHintList& Hints() const { return mHints; }
    void SetStagesLeft(int stagesLeft) { mStagesLeft = stagesLeft; }
    int GetStagesLeft() const { return mStagesLeft; }

    // Called once the stage's pictures are built: finds the character, traces
    // every fire line silently (a stage begins without bursts), lights the fire
    // figures and puts the hint back on track.
    void BeginStage();

    // --- State ---
    int GetDimension() const { return mDimension; }
    bool OnBoard(long long x, long long y) const { return x >= 0 && y >= 0 && x < mDimension && y < mDimension; }
    // The piece of a cell on the board.
    const TrapPiece& At(int x, int y) const { return mBoard[Index(x, y)]; }
    // The character's cell; (-1, -1) when the board has none.
    TrapCell GetCharacter() const { return TrapCell(mCharX, mCharY); }
    // The last safe map: true where the character may stand (false off the board).
    bool IsSafe(int x, int y) const { return OnBoard(x, y) && mSafe[Index(x, y)] != 0; }
    bool IsOnTrack() const { return mOnTrack; }
    // What burns each cell now, [x * n + y]: the cells of every fire line from its fire figure
    // up to and including the first rock, and every crystal barrier from end to end (a cell in
    // both is fire). The character may never stand on a burning cell.
    std::vector<TrapBurn> BurnMap() const;
    const std::vector<TrapFireLinePtr>& FireLines() const { return mFireLines; }

    // --- Rules ---
    // One step of the character in a direction (TrapDirection).
    void TryMove(int direction);
    // Whether TryMove in the direction would take the character on: a walk onto a safe empty
    // cell or a push the rules take. A step off the board, into a wall, a fire line or a crystal
    // barrier, or against a figure that cannot move is refused. The last safe map stays as it was.
    bool StepAllowed(int direction);
    // Moves the piece of one cell to another and starts its animation.
    void MovePiece(int fromX, int fromY, int toX, int toY, bool isCharacter, float delay, bool pushLook = false,
                   bool backLook = false);
    void ComputeSafeMap();
    // Whether the rock of the figure at (tx, ty), pushed on to (bx, by), would leave (tx, ty) out
    // of every fire line; the board is as it was afterwards, the safe map that of the board after
    // the push.
    bool RockPushShields(int tx, int ty, int bx, int by);
    // From (x, y) itself onwards in the direction: true with the first cell whose
    // kind has a bit of targetMask; false at a cell with a bit of blockMask or at
    // the border. A blockMask of kTrapNothing blocks nothing.
    bool FindInDirection(int direction, int x, int y, int targetMask, int blockMask, TrapCell& out) const;
    // Follows the line from its fire figure; returns the line's changed flag.
    bool TraceFireLine(TrapFireLine& line, bool silent);
    // Traces the lines in column x or row y; a line that now changed bursts.
    void UpdateFireLines(int x, int y, bool silent);
    void BurstFireLine(const TrapFireLinePtr& line);
    // The first fire line shot from the cell, or null.
    TrapFireLinePtr FindFireLine(int x, int y) const;
    // Destroys the piece of a cell (a crystal with its partner end).
    void ClearBlock(int x, int y);

    // --- Hint and dead-end test ---
    // False when pushing the figure at (ax, ay) to (cx, cy) makes the stage unsolvable.
    bool IsFigureMoveSafe(int ax, int ay, int cx, int cy) const;
    void OnDeadEnd(int x, int y);
    // Shows the next planned push as a trail, the last-move text, or the restart advice.
    void ShowHint();

    // The name of the beam of the crystal pair with an end at (x, y).
    std::string BeamName(int x, int y) const;

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(x) * mDimension + y; }
    TrapPiece& Cell(int x, int y) { return mBoard[Index(x, y)]; }
    // The other end of the crystal pair at (x, y); false when it lies off the board.
    bool CrystalPartner(int x, int y, TrapCell& out) const;
    bool InsideCrystalBarrier(int ax, int ay, int cx, int cy) const;
    // A fire figure seen from (x, y) looking in the direction fires towards (x, y).
    bool FiresTowards(int direction, const TrapCell& fireFigure) const;
    void FlyFireball(const TrapFireLinePtr& line);
    // Posts a step of this stage; it does nothing once another stage was set up.
    void PostStep(float delay, boost::function<void()> step);

    TrapEffects& mEffects;
    int mDimension = 0;
    int mStagesLeft = 0;
    std::vector<TrapPiece> mBoard; // [x * n + y]
    std::vector<char> mSafe;       // [x * n + y]
    int mCharX = -1;
    int mCharY = -1;
    std::vector<TrapFireLinePtr> mFireLines;
    TrapHintList mHints;
    bool mOnTrack = true;
    unsigned mStageSerial = 0;
};
