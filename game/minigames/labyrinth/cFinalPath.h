#pragma once

#include <cstdint>
#include <vector>

// A route found by the labyrinth's path finder: its corner points from the
// start to the goal, each the centre of a half-cell in path units of 16 per
// half-cell, (16 x + 8, 16 y + 8). Dividing a point by 16 gives the half-cell.
class cFinalPath
{
public:
    struct Point
    {
        std::int32_t x = 0;
        std::int32_t y = 0;
    };

    explicit cFinalPath(std::vector<Point> points) : mPoints(std::move(points)) {}

    int GetCount() const { return static_cast<int>(mPoints.size()); }
    const Point& GetPoint(int index) const { return mPoints[static_cast<std::size_t>(index)]; }
    const std::vector<Point>& GetPoints() const { return mPoints; }

private:
    std::vector<Point> mPoints;
};
