#include "game/minigames/labyrinth/cLabPathFinder.h"

#include "game/minigames/labyrinth/LabGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace
{

constexpr std::int32_t kStraightCost = 32;
constexpr std::int32_t kTurnCost = 96;
// Path units per half-cell.
constexpr std::int32_t kUnits = 16;

} // namespace

cLabPathFinder::cLabPathFinder()
    : mNodes(kPoolSize, sPathNode{}), mIndex(kGridSide * kGridSide, -1), mStamps(kGridSide * kGridSide, 0),
      mOpen(kPoolSize, 0)
{
}

void cLabPathFinder::Reset()
{
    std::fill(mNodes.begin(), mNodes.begin() + mPoolIndex, sPathNode{});
    mPoolIndex = 0;
    mOpenCount = 0;
    mIterations = 0;
    if (mGeneration == 255)
    {
        std::fill(mStamps.begin(), mStamps.end(), std::uint8_t(0));
        mGeneration = 1;
    }
    else
    {
        ++mGeneration;
    }
}

std::int32_t cLabPathFinder::Estimate(int x, int y) const
{
    return 2 * (std::abs(kUnits * x - kUnits * mGoalX) + std::abs(kUnits * y - kUnits * mGoalY));
}

boost::shared_ptr<cFinalPath> cLabPathFinder::Find(const LabWallGrid& grid, int startX, int startY, int goalX,
                                                   int goalY)
{
    if (grid.walls == nullptr || grid.width < 1 || grid.height < 1 || grid.width > kLabMaxCells ||
        grid.height > kLabMaxCells)
    {
        return nullptr;
    }
    const int columns = 2 * grid.width;
    const int rows = 2 * grid.height;
    if (startX < 0 || startY < 0 || startX >= columns || startY >= rows || goalX < 0 || goalY < 0 ||
        goalX >= columns || goalY >= rows)
    {
        return nullptr;
    }
    Reset();
    mGrid = grid;
    mGoalX = goalX;
    mGoalY = goalY;

    // The start node gets no index entry: a route that comes back to the start
    // half-cell does so through a node of its own.
    const std::int32_t start = mPoolIndex++;
    mNodes[start] = sPathNode{-1, startX, startY, 0, Estimate(startX, startY), kCodeStart};
    mNodes[start].state |= kOpenBit;
    mOpen[0] = start;
    mOpenCount = 1;

    std::int32_t current = start;
    for (;;)
    {
        sPathNode& node = mNodes[current];
        if (node.x == mGoalX && node.y == mGoalY)
        {
            return BuildPath(current);
        }
        --mOpenCount; // the current node is always the last entry
        node.state = static_cast<std::uint8_t>((node.state & kDirectionMask) | kClosedBit);
        const int x = node.x;
        const int y = node.y;
        Relax(current, x - 1, y, kCodeLeft);
        Relax(current, x, y + 1, kCodeDown);
        Relax(current, x + 1, y, kCodeRight);
        Relax(current, x, y - 1, kCodeUp);
        ++mIterations;
        if (mOpenCount == 0 || (mIterationLimit >= 0 && mIterations >= mIterationLimit))
        {
            return nullptr;
        }
        current = mOpen[mOpenCount - 1];
    }
}

void cLabPathFinder::Relax(std::int32_t current, int x, int y, std::uint8_t code)
{
    const int columns = 2 * mGrid.width;
    if (x < 0 || y < 0 || x >= columns || y >= 2 * mGrid.height || mGrid.walls[y * columns + x] != 0)
    {
        return;
    }
    const sPathNode& from = mNodes[current];
    if (from.parent >= 0 && mNodes[from.parent].x == x && mNodes[from.parent].y == y)
    {
        return;
    }
    const std::int32_t g = from.g + ((from.state & kDirectionMask) == code ? kStraightCost : kTurnCost);
    const std::int32_t f = g + Estimate(x, y);

    const int entry = y * kGridSide + x;
    std::int32_t index;
    if (mStamps[entry] == mGeneration)
    {
        index = mIndex[entry];
    }
    else
    {
        // An entry is stamped once per search, so the pool cannot run out.
        mStamps[entry] = mGeneration;
        index = mPoolIndex++;
        mIndex[entry] = index;
    }
    sPathNode& node = mNodes[index];
    const bool wasOpen = (node.state & kOpenBit) != 0;
    if ((wasOpen || (node.state & kClosedBit) != 0) && f > node.f)
    {
        return;
    }
    node.parent = current;
    node.x = x;
    node.y = y;
    node.g = g;
    node.f = f;
    node.state = static_cast<std::uint8_t>((node.state & (kOpenBit | kClosedBit)) | code);
    if (wasOpen)
    {
        MoveTowardEnd(index);
    }
    else
    {
        // A reopened closed node keeps its closed bit until it is taken again.
        node.state |= kOpenBit;
        Insert(index);
    }
}

void cLabPathFinder::Insert(std::int32_t node)
{
    const std::int32_t f = mNodes[node].f;
    std::int32_t at = mOpenCount;
    while (at > 0 && mNodes[mOpen[at - 1]].f < f)
    {
        --at;
    }
    std::copy_backward(mOpen.begin() + at, mOpen.begin() + mOpenCount, mOpen.begin() + mOpenCount + 1);
    mOpen[at] = node;
    ++mOpenCount;
}

void cLabPathFinder::MoveTowardEnd(std::int32_t node)
{
    const std::int32_t f = mNodes[node].f;
    const auto begin = mOpen.begin();
    const auto end = begin + mOpenCount;
    const auto old = std::find(begin, end, node);
    // The node's total only fell, so it moves toward the cheap end: right
    // before the first later entry whose total is lower.
    auto before = old + 1;
    while (before != end && mNodes[*before].f >= f)
    {
        ++before;
    }
    std::copy(old + 1, before, old);
    *(before - 1) = node;
}

boost::shared_ptr<cFinalPath> cLabPathFinder::BuildPath(std::int32_t goalNode)
{
    // Drop the nodes inside straight runs: a node reached by the same step as
    // the node after it lies between two corners. Start and goal always stay.
    int count = 1;
    std::int32_t a = goalNode;
    std::int32_t b = mNodes[a].parent;
    while (b >= 0 && mNodes[b].parent >= 0)
    {
        if ((mNodes[a].state & kDirectionMask) == (mNodes[b].state & kDirectionMask))
        {
            mNodes[a].parent = mNodes[b].parent;
        }
        else
        {
            a = b;
            ++count;
        }
        b = mNodes[a].parent;
        if (count > mPoolIndex)
        {
            return nullptr; // parent links never loop; this only guards the walk
        }
    }
    if (b >= 0)
    {
        ++count; // the start
    }
    std::vector<cFinalPath::Point> points(static_cast<std::size_t>(count));
    std::int32_t node = goalNode;
    for (int i = count - 1; i >= 0; --i)
    {
        points[static_cast<std::size_t>(i)] = {kUnits * mNodes[node].x + kUnits / 2,
                                               kUnits * mNodes[node].y + kUnits / 2};
        node = mNodes[node].parent;
    }
    return boost::shared_ptr<cFinalPath>(new cFinalPath(std::move(points)));
}

boost::shared_ptr<cFinalPath> FindLabPath(const LabWallGrid& grid, int startX, int startY, int goalX,
                                          int goalY)
{
    // One finder per thread, reused: its tables are set up once and the
    // generation stamps keep searches apart.
    thread_local cLabPathFinder finder;
    finder.SetIterationLimit(cLabPathFinder::kDefaultIterationLimit);
    return finder.Find(grid, startX, startY, goalX, goalY);
}
