#pragma once

#include <cstdint>
#include <vector>

#include "game/minigames/common/AStarSearch.h"
#include "game/minigames/wheels/WheelsState.h"

// The wheels hint search: a move turns one wheel and its partner forward;
// successors are the moves of wheels 0 .. count - 1 in order; the goal test
// takes over the move that reached it.
class WheelsSearchTraits
{
public:
    using State = WheelsState;

    explicit WheelsSearchTraits(const WheelsTables& tables) : mTables(tables) {}

    float Distance(const State& state, const State& goal) const
    {
        return WheelsStateDistance(state, goal, mTables);
    }
    bool IsGoal(const State& state, State& goal) const;
    bool IsSameState(const State& a, const State& b) const { return a.IsSameState(b, mTables); }
    std::size_t Hash(const State& state) const;
    void GetSuccessors(AStarSearch<WheelsSearchTraits>& search, const State& state,
                       const State* parent) const;

private:
    WheelsTables mTables;
};

using WheelsSearch = AStarSearch<WheelsSearchTraits>;

// The wheels to click (indices, forward turns) that bring every wheel from
// `positions` to the target, in click order. Empty when the stage is solved, when
// the search fails or is cut off, and when the tables cannot be searched (no
// wheel, more than 7, a partner or a position out of range, or fewer positions
// than wheels). `steps`, when given, receives the search steps taken.
std::vector<std::uint8_t> FindWheelsSolution(const WheelsTables& tables, const std::vector<int>& positions,
                                             int* steps = nullptr);
