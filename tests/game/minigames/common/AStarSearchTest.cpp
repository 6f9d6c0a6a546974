#include "game/minigames/common/AStarSearch.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Numbers as states: from n one may go to n + 1 and n + 2 (up to a ceiling),
// the goal is one number, the estimate the distance to it.
struct CountingTraits
{
    struct State
    {
        int value = 0;
    };

    int goal = 0;
    int ceiling = 1 << 30;

    float Distance(const State& state, const State& target) const
    {
        return static_cast<float>(target.value > state.value ? target.value - state.value : 0) / 2.0f;
    }
    bool IsGoal(const State& state, State&) const { return state.value == goal; }
    bool IsSameState(const State& a, const State& b) const { return a.value == b.value; }
    std::size_t Hash(const State& state) const { return static_cast<std::size_t>(state.value) * 2654435761u; }
    void GetSuccessors(AStarSearch<CountingTraits>& search, const State& state, const State*) const
    {
        for (const int step : {1, 2})
        {
            if (state.value + step <= ceiling)
                search.AddSuccessor(State{state.value + step});
        }
    }
};

using CountingSearch = AStarSearch<CountingTraits>;

TEST(AStarSearchTest, FindsAShortestPathAndReturnsEveryNode)
{
    CountingSearch search(CountingTraits{11, 100});
    search.SetStartAndGoalStates({0}, {11});
    EXPECT_EQ(search.Run(), CountingSearch::kSucceeded);
    std::vector<int> values;
    for (const auto& state : search.TakeSolution())
        values.push_back(state.value);
    ASSERT_EQ(values.size(), 6u);
    EXPECT_EQ(values.back(), 11);
    for (std::size_t i = 1; i < values.size(); ++i)
        EXPECT_GT(values[i], values[i - 1]);
    EXPECT_EQ(search.GetNodesInUse(), 0);
}

TEST(AStarSearchTest, StartThatIsTheGoalNeedsNoMove)
{
    CountingSearch search(CountingTraits{5, 100});
    search.SetStartAndGoalStates({5}, {5});
    EXPECT_EQ(search.Run(), CountingSearch::kSucceeded);
    EXPECT_EQ(search.GetStepCount(), 1);
    EXPECT_TRUE(search.TakeSolution().empty());
    EXPECT_EQ(search.GetNodesInUse(), 0);
}

TEST(AStarSearchTest, UnreachableGoalFailsAndReturnsEveryNode)
{
    // The states end at 50: the search runs out of open nodes.
    CountingSearch bounded(CountingTraits{60, 50});
    bounded.SetStartAndGoalStates({0}, {60});
    EXPECT_EQ(bounded.Run(), CountingSearch::kFailed);
    EXPECT_EQ(bounded.GetNodesInUse(), 0);
    EXPECT_TRUE(bounded.TakeSolution().empty());

    // Without an end the pool runs dry: later successors are dropped without an
    // error, the open list drains and the search fails long before the step limit.
    CountingSearch endless(CountingTraits{-1});
    endless.SetStartAndGoalStates({0}, {1 << 29});
    EXPECT_EQ(endless.Run(), CountingSearch::kFailed);
    EXPECT_LE(endless.GetStepCount(), CountingSearch::kPoolSize);
    EXPECT_EQ(endless.GetNodesInUse(), 0);
}

TEST(AStarSearchTest, CancelledSearchFailsAtTheNextStep)
{
    CountingSearch search(CountingTraits{1000, 2000});
    search.SetStartAndGoalStates({0}, {1000});
    EXPECT_EQ(search.SearchStep(), CountingSearch::kSearching);
    search.CancelSearch();
    EXPECT_EQ(search.SearchStep(), CountingSearch::kFailed);
    EXPECT_EQ(search.SearchStep(), CountingSearch::kFailed);
    EXPECT_EQ(search.GetStepCount(), 1);
}

} // namespace
