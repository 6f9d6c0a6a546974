/*
 * Finds the clicks that solve a stage by running a search over wheel states. FindWheelsSolution
 * checks its input, builds the start and goal states and runs the search, which calls back into
 * the traits for successors, hashes and the goal test. Each state carries the wheel that was
 * turned to reach it, so the solution is read off the states on the path.
 */
#include "game/minigames/wheels/WheelsSolver.h"

#include "framework/base/Log.h"
#include "game/minigames/common/FnvHash.h"

#include <algorithm>

bool WheelsSearchTraits::IsGoal(const State& state, State& goal) const
{
    if (!state.IsSameState(goal, mTables))
        return false;
    // The goal is built with move 0, so without this copy the last click would read as wheel 0.
    goal.bytes[0] = state.bytes[0];
    return true;
}

std::size_t WheelsSearchTraits::Hash(const State& state) const
{
    // Skips byte 0, as IsSameState does, since states that compare equal must hash equal whatever
    // move led to them.
    return FnvHash(state.bytes + 1, std::min<std::size_t>(mTables.count, WheelsTables::kMaxWheels));
}

void WheelsSearchTraits::GetSuccessors(AStarSearch<WheelsSearchTraits>& search, const State& state,
                                       const State*) const
{
    for (int i = 0; i < mTables.count; ++i)
    {
        State next = state;
        next.ApplyMove(i, mTables);
        search.AddSuccessor(next);
    }
}

namespace
{
bool Searchable(const WheelsTables& tables, const std::vector<int>& positions)
{
    if (tables.count < 1 || tables.count > WheelsTables::kMaxWheels || tables.target > 3 ||
        positions.size() < tables.count)
        return false;
    // ApplyMove uses a partner as an array index unchecked, so an out-of-range one must be stopped
    // here.
    for (int i = 0; i < tables.count; ++i)
    {
        if (tables.partner[i] >= tables.count || positions[i] < 0 || positions[i] > 3)
            return false;
    }
    return true;
}
} // namespace

std::vector<std::uint8_t> FindWheelsSolution(const WheelsTables& tables, const std::vector<int>& positions,
                                             int* steps)
{
    std::vector<std::uint8_t> moves;
    if (steps != nullptr)
        *steps = 0;
    if (!Searchable(tables, positions))
    {
        WriteLog("Wheels hint: %d wheels with these positions cannot be searched (1 to %d)", tables.count,
                 WheelsTables::kMaxWheels);
        return moves;
    }
    WheelsSearch search{WheelsSearchTraits(tables)};
    search.SetStartAndGoalStates(WheelsState::FromPositions(positions), WheelsState::MakeGoal(tables));
    const auto result = search.Run();
    // Set before the result is tested, so a failed search reports its steps too.
    if (steps != nullptr)
        *steps = search.GetStepCount();
    if (result != WheelsSearch::kSucceeded)
        return moves;
    for (const WheelsState& state : search.TakeSolution())
        moves.push_back(static_cast<std::uint8_t>(state.Move()));
    return moves;
}
