#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

// The A* search the board solvers share. Nodes come from a fixed pool of 10000
// allocated once per search and recycled through a free list; nothing else is
// allocated per node. The open list is a binary heap with the smallest total cost
// f on top (a pushed node rises only past parents of strictly larger f); both
// lists are searched for an equal state in their own order. Every move costs 1.
// A search is cut off after 1,000,000 steps.
//
// Traits gives the state type and its operations:
//   using State = ...;
//   float Distance(const State& state, const State& goal) const;      // estimate h
//   bool IsGoal(const State& state, State& goal) const;               // may update goal
//   bool IsSameState(const State& a, const State& b) const;
//   void GetSuccessors(AStarSearch& search, const State& state, const State* parent) const;
//        (calls search.AddSuccessor for each successor)
template <class Traits>
class AStarSearch
{
public:
    using State = typename Traits::State;

    enum SearchState
    {
        kNotStarted = 0,
        kSearching = 1,
        kSucceeded = 2,
        kFailed = 3,
        kOutOfMemory = 4,
    };

    static constexpr int kPoolSize = 10000;
    static constexpr int kStepLimit = 1000000;

    explicit AStarSearch(Traits traits)
        : mTraits(std::move(traits)), mPool(std::make_unique<Node[]>(kPoolSize))
    {
        for (int i = 0; i < kPoolSize; ++i)
            mPool[i].nextFree = i + 1 < kPoolSize ? &mPool[i + 1] : nullptr;
        mFreeList = &mPool[0];
        mOpen.reserve(kPoolSize);
        mClosed.reserve(kPoolSize);
    }
    AStarSearch(const AStarSearch&) = delete;
    AStarSearch& operator=(const AStarSearch&) = delete;

    const Traits& GetTraits() const { return mTraits; }

    // Takes the start and the goal node and puts the start on the open list.
    void SetStartAndGoalStates(const State& start, const State& goal)
    {
        mCancel = false;
        mStart = Allocate();
        mGoal = Allocate();
        mStart->state = start;
        mGoal->state = goal;
        mState = kSearching;
        mStart->g = 0.0f;
        mStart->h = mTraits.Distance(mStart->state, mGoal->state);
        mStart->f = mStart->g + mStart->h;
        mStart->parent = nullptr;
        mOpen.push_back(mStart);
        std::push_heap(mOpen.begin(), mOpen.end(), HeapOrder);
        mSteps = 0;
    }

    SearchState SearchStep()
    {
        if (mState == kSucceeded || mState == kFailed)
            return mState;
        if (mOpen.empty() || mCancel)
        {
            FreeAllNodes();
            mState = kFailed;
            return mState;
        }
        ++mSteps;
        std::pop_heap(mOpen.begin(), mOpen.end(), HeapOrder);
        Node* n = mOpen.back();
        mOpen.pop_back();

        if (mTraits.IsGoal(n->state, mGoal->state))
        {
            mGoal->parent = n->parent;
            if (!mTraits.IsSameState(n->state, mStart->state))
            {
                Free(n);
                Node* child = mGoal;
                Node* parent = mGoal->parent;
                while (child != mStart && parent != nullptr)
                {
                    parent->child = child;
                    child = parent;
                    parent = parent->parent;
                }
            }
            FreeNodesOffPath();
            mState = kSucceeded;
            return mState;
        }

        mSuccessors.clear();
        mTraits.GetSuccessors(*this, n->state, n->parent != nullptr ? &n->parent->state : nullptr);
        for (Node* s : mSuccessors)
        {
            const float newG = n->g + 1.0f;
            const auto openFound = FindSame(mOpen, s->state);
            if (openFound != mOpen.end() && (*openFound)->g <= newG)
            {
                Free(s);
                continue;
            }
            const auto closedFound = FindSame(mClosed, s->state);
            if (closedFound != mClosed.end() && (*closedFound)->g <= newG)
            {
                Free(s);
                continue;
            }
            s->parent = n;
            s->g = newG;
            s->h = mTraits.Distance(s->state, mGoal->state);
            s->f = s->g + s->h;
            if (closedFound != mClosed.end())
            {
                Free(*closedFound);
                mClosed.erase(closedFound);
            }
            if (openFound != mOpen.end())
            {
                Free(*openFound);
                mOpen.erase(openFound);
                std::make_heap(mOpen.begin(), mOpen.end(), HeapOrder);
            }
            mOpen.push_back(s);
            std::push_heap(mOpen.begin(), mOpen.end(), HeapOrder);
        }
        mClosed.push_back(n);
        return mState;
    }

    // Steps until the search ends; at the step limit the search is cancelled, so
    // the step after it fails.
    SearchState Run()
    {
        SearchState state = SearchStep();
        while (state == kSearching)
        {
            if (mSteps == kStepLimit)
                mCancel = true;
            state = SearchStep();
        }
        return state;
    }

    // Called by Traits::GetSuccessors: stores one successor. False (and the
    // successor is dropped) when the pool has no free node.
    bool AddSuccessor(const State& state)
    {
        Node* node = Allocate();
        if (node == nullptr)
            return false;
        node->state = state;
        mSuccessors.push_back(node);
        return true;
    }

    // After success: the states from the start's child up to and including the
    // goal, in order (empty when the start was the goal). The nodes of the path
    // go back to the pool.
    std::vector<State> TakeSolution()
    {
        std::vector<State> states;
        if (mState != kSucceeded || mStart == nullptr)
            return states;
        for (Node* node = mStart->child; node != nullptr; node = node->child)
        {
            states.push_back(node->state);
            if (node == mGoal)
                break;
        }
        FreeSolutionNodes();
        return states;
    }

    void CancelSearch() { mCancel = true; }
    int GetStepCount() const { return mSteps; }
    int GetNodesInUse() const { return mNodesInUse; }
    SearchState GetState() const { return mState; }

private:
    struct Node
    {
        Node* parent = nullptr;
        Node* child = nullptr;
        float g = 0.0f;
        float h = 0.0f;
        float f = 0.0f;
        State state{};
        Node* nextFree = nullptr;
    };

    static bool HeapOrder(const Node* a, const Node* b) { return a->f > b->f; }

    Node* Allocate()
    {
        Node* node = mFreeList;
        if (node == nullptr)
            return nullptr;
        mFreeList = node->nextFree;
        *node = Node();
        ++mNodesInUse;
        return node;
    }

    void Free(Node* node)
    {
        node->nextFree = mFreeList;
        mFreeList = node;
        --mNodesInUse;
    }

    typename std::vector<Node*>::iterator FindSame(std::vector<Node*>& list, const State& state)
    {
        return std::find_if(list.begin(), list.end(),
                            [&](const Node* node) { return mTraits.IsSameState(node->state, state); });
    }

    void FreeAllNodes()
    {
        for (Node* node : mOpen)
            Free(node);
        for (Node* node : mClosed)
            Free(node);
        mOpen.clear();
        mClosed.clear();
        if (mGoal != nullptr)
            Free(mGoal);
        mGoal = nullptr;
        mStart = nullptr;
    }

    // Returns every listed node that is not on the solution path.
    void FreeNodesOffPath()
    {
        for (Node* node : mOpen)
        {
            if (node->child == nullptr)
                Free(node);
        }
        for (Node* node : mClosed)
        {
            if (node->child == nullptr)
                Free(node);
        }
        mOpen.clear();
        mClosed.clear();
    }

    void FreeSolutionNodes()
    {
        const bool goalOffPath = mStart->child == nullptr;
        Node* node = mStart;
        while (node != nullptr)
        {
            Node* next = node == mGoal ? nullptr : node->child;
            Free(node);
            node = next;
        }
        if (goalOffPath)
            Free(mGoal);
        mStart = nullptr;
        mGoal = nullptr;
    }

    Traits mTraits;
    std::unique_ptr<Node[]> mPool;
    Node* mFreeList = nullptr;
    int mNodesInUse = 0;
    std::vector<Node*> mOpen;
    std::vector<Node*> mClosed;
    std::vector<Node*> mSuccessors;
    Node* mStart = nullptr;
    Node* mGoal = nullptr;
    SearchState mState = kNotStarted;
    int mSteps = 0;
    bool mCancel = false;
};
