#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

// The A* search the board solvers share. Nodes come from a fixed pool of 10000
// allocated once per search and recycled through a free list; nothing else is
// allocated per node. The open list is a binary heap with the smallest total cost
// f on top (a pushed node rises only past parents of strictly larger f). Every
// move costs 1. A search is cut off after 1,000,000 steps.
//
// The open and the closed list never hold two nodes of the same state between
// them (a better node replaces the other), so an equal state is looked up in a
// hash index over both lists, allocated with the pool, instead of scanning them;
// the result is the node a scan would find.
//
// Traits gives the state type and its operations:
//   using State = ...;
//   float Distance(const State& state, const State& goal) const;      // estimate h
//   bool IsGoal(const State& state, State& goal) const;               // may update goal
//   bool IsSameState(const State& a, const State& b) const;
//   std::size_t Hash(const State& state) const;              // equal states, equal hash
//   void GetSuccessors(AStarSearch& search, const State& state, const State* parent) const;
//        (calls search.AddSuccessor for each successor)
template <class Traits> class AStarSearch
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
        : mTraits(std::move(traits)), mPool(std::make_unique<Node[]>(kPoolSize)), mIndex(kIndexSize, nullptr)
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
        AddToList(mStart, kInOpen);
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
        RemoveFromList(n);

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
            Node* same = FindListed(s->state);
            if (same != nullptr && same->g <= newG)
            {
                Free(s);
                continue;
            }
            s->parent = n;
            s->g = newG;
            s->h = mTraits.Distance(s->state, mGoal->state);
            s->f = s->g + s->h;
            if (same != nullptr)
            {
                const bool wasOpen = same->list == kInOpen;
                std::vector<Node*>& list = wasOpen ? mOpen : mClosed;
                list.erase(std::find(list.begin(), list.end(), same));
                RemoveFromList(same);
                Free(same);
                if (wasOpen)
                    std::make_heap(mOpen.begin(), mOpen.end(), HeapOrder);
            }
            AddToList(s, kInOpen);
            mOpen.push_back(s);
            std::push_heap(mOpen.begin(), mOpen.end(), HeapOrder);
        }
        AddToList(n, kInClosed);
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
    enum ListMembership
    {
        kInNoList = 0,
        kInOpen = 1,
        kInClosed = 2,
    };

    // Index slots: a power of two well above the pool, so probes stay short.
    static constexpr std::size_t kIndexSize = 32768;

    struct Node
    {
        Node* parent = nullptr;
        Node* child = nullptr;
        float g = 0.0f;
        float h = 0.0f;
        float f = 0.0f;
        State state{};
        Node* nextFree = nullptr;
        int list = kInNoList;
    };

    // The heap's order as a function object, so the heap operations inline it.
    struct HeapOrderType
    {
        bool operator()(const Node* a, const Node* b) const { return a->f > b->f; }
    };
    static constexpr HeapOrderType HeapOrder{};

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

    // The node of the open or the closed list with this state; null when none.
    Node* FindListed(const State& state) const
    {
        for (std::size_t slot = mTraits.Hash(state) & (kIndexSize - 1); mIndex[slot] != nullptr;
             slot = (slot + 1) & (kIndexSize - 1))
        {
            if (mTraits.IsSameState(mIndex[slot]->state, state))
                return mIndex[slot];
        }
        return nullptr;
    }

    void AddToList(Node* node, ListMembership list)
    {
        std::size_t slot = mTraits.Hash(node->state) & (kIndexSize - 1);
        while (mIndex[slot] != nullptr)
            slot = (slot + 1) & (kIndexSize - 1);
        mIndex[slot] = node;
        node->list = list;
    }

    // Takes the node out of the index, moving later entries of its probe run back
    // so no lookup stops short at the hole.
    void RemoveFromList(Node* node)
    {
        std::size_t hole = mTraits.Hash(node->state) & (kIndexSize - 1);
        while (mIndex[hole] != node)
            hole = (hole + 1) & (kIndexSize - 1);
        mIndex[hole] = nullptr;
        node->list = kInNoList;
        for (std::size_t slot = (hole + 1) & (kIndexSize - 1); mIndex[slot] != nullptr;
             slot = (slot + 1) & (kIndexSize - 1))
        {
            const std::size_t home = mTraits.Hash(mIndex[slot]->state) & (kIndexSize - 1);
            // Move the entry into the hole unless its home lies cyclically in (hole, slot].
            const bool stays = hole <= slot ? (home > hole && home <= slot) : (home > hole || home <= slot);
            if (!stays)
            {
                mIndex[hole] = mIndex[slot];
                mIndex[slot] = nullptr;
                hole = slot;
            }
        }
    }

    void ClearIndex()
    {
        std::fill(mIndex.begin(), mIndex.end(), nullptr);
        for (Node* node : mOpen)
            node->list = kInNoList;
        for (Node* node : mClosed)
            node->list = kInNoList;
    }

    void FreeAllNodes()
    {
        ClearIndex();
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
        ClearIndex();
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
    std::vector<Node*> mIndex;
    Node* mStart = nullptr;
    Node* mGoal = nullptr;
    SearchState mState = kNotStarted;
    int mSteps = 0;
    bool mCancel = false;
};
