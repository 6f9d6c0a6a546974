/*
 * Finds the hint's moves with an A* search in which one step is a whole slide of one block. The
 * search calls back for the successors of a layout, and the states on the way found are then
 * reduced to the moves that produced them. Those states point at the caller's board, which must
 * stay alive and unchanged until the search is done.
 */
#include "game/minigames/sliders/SliderSolver.h"

#include <algorithm>

void SliderSearchTraits::GetSuccessors(AStarSearch<SliderSearchTraits>& search, const State& state,
                                       const State* parent) const
{
    const int blocks = static_cast<int>(state.board->GetBlocks().size());
    for (int k = 0; k < blocks; ++k)
    {
        for (const int direction : {-1, 1})
        {
            // Slide writes into the array it gets, so every block and direction starts from a
            // fresh copy.
            signed char cells[SliderState::kCells];
            std::copy_n(state.cells, SliderState::kCells, cells);
            int distance = 0;
            if (!SliderState::Slide(*state.board, cells, state.size, k, direction, distance))
                continue;
            const SliderState next = SliderState::FromParent(SliderMove{k, direction > 0, distance},
                                                             state.size, state.board, cells);
            if (parent != nullptr && next.IsSameState(*parent))
                continue;
            search.AddSuccessor(next);
        }
    }
}

SliderSolution FindSliderSolution(const SlidersBoard& board)
{
    SliderSolution solution;
    if (board.GetBlocks().empty())
    {
        solution.found = true;
        return solution;
    }
    SliderSearch search{SliderSearchTraits{}};
    const SliderState start = SliderState::FromGrid(board, SliderMove{}, board.GetGrid());
    const SliderState goal =
        SliderState::FromGrid(board, SliderMove{board.FindKeySlider(), true, 3}, board.GetGoalGrid());
    search.SetStartAndGoalStates(start, goal);
    const auto result = search.Run();
    // Taken before the result is checked, so a failed search reports its steps too.
    solution.steps = search.GetStepCount();
    if (result != SliderSearch::kSucceeded)
        return solution;
    solution.found = true;
    for (const SliderState& state : search.TakeSolution())
        solution.moves.push_back(state.move);
    return solution;
}

int SliderHintArrowCount(int moves)
{
    if (moves <= 0)
        return 0;
    if (moves <= 3)
        return 1;
    if (moves <= 5)
        return 2;
    if (moves == 6)
        return 3;
    return 4;
}
