#pragma once

#include <vector>

#include "game/minigames/common/AStarSearch.h"
#include "game/minigames/sliders/SliderState.h"

// The hint solver's view of the states: successors are the slides of every
// block, first by -1 then by +1, in block order, leaving out the parent's own
// layout; the goal is the key right above the exit; the estimate is
// SliderState::GoalDistance against the level's goal layout.
struct SliderSearchTraits
{
    using State = SliderState;

    float Distance(const State& state, const State& goal) const
    {
        return SliderState::GoalDistance(state, goal);
    }
    bool IsGoal(const State& state, State&) const { return SliderState::IsGoal(state); }
    bool IsSameState(const State& a, const State& b) const { return a.IsSameState(b); }
    std::size_t Hash(const State& state) const { return state.Hash(); }
    void GetSuccessors(AStarSearch<SliderSearchTraits>& search, const State& state,
                       const State* parent) const;
};

using SliderSearch = AStarSearch<SliderSearchTraits>;

// What the hint found on a board.
struct SliderSolution
{
    // False when the search failed (no key, no way out, pool or step limit).
    bool found = false;
    // The moves from the current layout, in order. The last one is the key block
    // moving +1 (recorded as 3 cells): the press that slides it out.
    std::vector<SliderMove> moves;
    int steps = 0;
};

// Searches the moves that bring the key right above the exit. A board without
// blocks, or already solved, needs no move (found, no moves).
SliderSolution FindSliderSolution(const SlidersBoard& board);

// Arrows the hint shows for a solution of L moves: none for 0, 1 for 1 to 3, 2
// for 4 or 5, 3 for 6, 4 for 7 or more.
int SliderHintArrowCount(int moves);
