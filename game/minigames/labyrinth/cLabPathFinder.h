#pragma once

#include "game/minigames/labyrinth/cFinalPath.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <vector>

// The half-cell wall grid a route is searched on: 2 * width x 2 * height bytes,
// entry [y * 2 * width + x]; 0 is passable, anything else blocks.
struct LabWallGrid
{
    int width = 0; // in cells
    int height = 0;
    const std::uint8_t* walls = nullptr;
};

// A* over the labyrinth's half-cells with a turn penalty: a step straight on
// costs 32, a step that turns (and the first step from the start) 96, and the
// estimate is 32 per half-cell of Manhattan distance. The open list is an array
// sorted by descending total so the cheapest node is taken from its end; among
// equal totals the node inserted or moved last goes first. At most
// `iterationLimit` nodes are expanded. The result keeps only the corner points
// of the route.
//
// All storage is set up once in the constructor (no allocation per node), and a
// finder can serve any number of searches: a generation stamp per half-cell
// tells which index entries belong to the current search.
class cLabPathFinder
{
public:
    static constexpr int kGridSide = 128;
    // One node per half-cell and one for the start, which has no index entry:
    // the pool cannot run out whatever the iteration limit.
    static constexpr int kPoolSize = kGridSide * kGridSide + 1;
    static constexpr int kDefaultIterationLimit = 2000;

    cLabPathFinder();

    // -1 for no limit.
    void SetIterationLimit(int limit) { mIterationLimit = limit; }
    // Nodes taken from the list in the last search.
    int GetIterationCount() const { return mIterations; }

    // The route from the start to the goal half-cell, or null when either lies
    // outside the grid, the goal cannot be reached or the limit is hit first.
    boost::shared_ptr<cFinalPath> Find(const LabWallGrid& grid, int startX, int startY, int goalX, int goalY);

private:
    static constexpr std::uint8_t kDirectionMask = 0x3F;
    static constexpr std::uint8_t kOpenBit = 0x40;
    static constexpr std::uint8_t kClosedBit = 0x80;

    // Direction codes: the step by which a node was reached.
    static constexpr std::uint8_t kCodeDown = 0;
    static constexpr std::uint8_t kCodeRight = 2;
    static constexpr std::uint8_t kCodeUp = 4;
    static constexpr std::uint8_t kCodeLeft = 6;
    static constexpr std::uint8_t kCodeStart = 8;

    struct sPathNode
    {
        std::int32_t parent; // node index, -1 for the start
        std::int32_t x;
        std::int32_t y;
        std::int32_t g;
        std::int32_t f;
        std::uint8_t state; // bits 0-5 direction code, 0x40 open, 0x80 closed
    };

    void Reset();
    std::int32_t Estimate(int x, int y) const;
    void Relax(std::int32_t current, int x, int y, std::uint8_t code);
    void Insert(std::int32_t node);
    void MoveTowardEnd(std::int32_t node);
    boost::shared_ptr<cFinalPath> BuildPath(std::int32_t goalNode);

    std::vector<sPathNode> mNodes;
    std::int32_t mPoolIndex = 0;
    std::vector<std::int32_t> mIndex;  // kGridSide * kGridSide node indices
    std::vector<std::uint8_t> mStamps; // one per index entry
    std::uint8_t mGeneration = 1;
    std::vector<std::int32_t> mOpen; // descending total; cheapest last
    std::int32_t mOpenCount = 0;

    LabWallGrid mGrid;
    int mGoalX = 0;
    int mGoalY = 0;
    int mIterations = 0;
    int mIterationLimit = -1;
};

// One search with a fresh finder and the limit of 2000 expansions.
boost::shared_ptr<cFinalPath> FindLabPath(const LabWallGrid& grid, int startX, int startY, int goalX,
                                          int goalY);
