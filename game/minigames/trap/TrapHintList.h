#pragma once

#include "game/minigames/trap/TrapHintMove.h"

#include <vector>

// The solution moves of a stage, kept in step with the figure pushes the
// player makes: a push the list asks for is ticked off, a push part way along
// a planned line shortens it, and a push off the line adds the way back.
class TrapHintList
{
public:
    void Clear() { mMoves.clear(); }
    // Appends a top-level move.
    void Add(const TrapHintMovePtr& move);
    // Appends a move read inside another one to the sub-moves of the last
    // top-level move; with no move yet it becomes a top-level move itself.
    void AddNested(const TrapHintMovePtr& move);

    const std::vector<TrapHintMovePtr>& Moves() const { return mMoves; }

    // Called after every figure push from (a, b) to (c, d).
    void MatchHintMove(int a, int b, int c, int d);
    // The push matched no planned move: move the planned source along, or put
    // the way back in front of the planned move.
    void AdjustHints(int a, int b, int c, int d);

    // The first move that is not done and has an extent, or null.
    TrapHintMovePtr NextMove() const;

private:
    std::vector<TrapHintMovePtr> mMoves;
};
