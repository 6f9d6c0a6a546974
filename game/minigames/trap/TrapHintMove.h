#pragma once

#include <boost/shared_ptr.hpp>

#include <vector>

// One figure push of a stage's solution. Cells are 0-based and kept as reals,
// as the level file gives them.
struct TrapHintMove
{
    int number = 0; // from the file; nothing reads it
    float sourceX = 0.0f;
    float sourceY = 0.0f;
    float destX = 0.0f;
    float destY = 0.0f;
    bool done = false;
    bool over = false;
    std::vector<boost::shared_ptr<TrapHintMove>> subMoves;

    // True when the push goes from (a, b) to (c, d), compared as reals.
    bool Is(float a, float b, float c, float d) const
    {
        return sourceX == a && sourceY == b && destX == c && destY == d;
    }
    bool IsHorizontal() const { return static_cast<int>(sourceX) != static_cast<int>(destX); }
    bool IsVertical() const
    {
        return !IsHorizontal() && static_cast<int>(sourceY) != static_cast<int>(destY);
    }
    bool HasExtent() const { return IsHorizontal() || IsVertical(); }
};

using TrapHintMovePtr = boost::shared_ptr<TrapHintMove>;
