// The labyrinth's route search on the largest level (64 x 64 cells, 128 x 128
// half-cells) holding a maze, against a plain breadth-first search over the
// same grid as the peer. The game's calls are capped at 2000 expansions; the
// uncapped search shows the cost of a route across the whole maze.
#include "framework/base/MTRand.h"
#include "game/minigames/labyrinth/cLabPathFinder.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace
{

constexpr int kSide = 128;

// A perfect maze: rooms on the even half-cells, carved by a depth-first walk
// from a seeded generator; walls on the odd rows and columns between them.
std::vector<std::uint8_t> MakeMaze()
{
    std::vector<std::uint8_t> walls(kSide * kSide, 1);
    std::vector<bool> seen(64 * 64, false);
    Plox::MTRand random(2024);
    std::vector<std::pair<int, int>> stack{{0, 0}};
    seen[0] = true;
    walls[0] = 0;
    const std::array<std::pair<int, int>, 4> steps = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    while (!stack.empty())
    {
        const auto [x, y] = stack.back();
        std::vector<std::pair<int, int>> next;
        for (const auto& [dx, dy] : steps)
        {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < 64 && ny < 64 && !seen[std::size_t(ny * 64 + nx)])
            {
                next.emplace_back(nx, ny);
            }
        }
        if (next.empty())
        {
            stack.pop_back();
            continue;
        }
        const auto [nx, ny] = next[random.NextInt(static_cast<std::uint32_t>(next.size()))];
        seen[std::size_t(ny * 64 + nx)] = true;
        walls[std::size_t((y + ny) * kSide + (x + nx))] = 0; // the passage between
        walls[std::size_t(2 * ny * kSide + 2 * nx)] = 0;
        stack.emplace_back(nx, ny);
    }
    return walls;
}

const std::vector<std::uint8_t>& Maze()
{
    static const std::vector<std::uint8_t> maze = MakeMaze();
    return maze;
}

LabWallGrid Grid()
{
    return {64, 64, Maze().data()};
}

// The number of half-cells of the route, or -1.
int BreadthFirst(const std::vector<std::uint8_t>& walls, int sx, int sy, int gx, int gy)
{
    std::vector<int> distance(kSide * kSide, -1);
    std::deque<int> queue{sy * kSide + sx};
    distance[std::size_t(sy * kSide + sx)] = 0;
    while (!queue.empty())
    {
        const int at = queue.front();
        queue.pop_front();
        if (at == gy * kSide + gx)
        {
            return distance[std::size_t(at)];
        }
        const int x = at % kSide;
        const int y = at / kSide;
        for (const auto& [dx, dy] : std::array<std::pair<int, int>, 4>{{{-1, 0}, {0, 1}, {1, 0}, {0, -1}}})
        {
            const int nx = x + dx;
            const int ny = y + dy;
            const int next = ny * kSide + nx;
            if (nx >= 0 && ny >= 0 && nx < kSide && ny < kSide && walls[std::size_t(next)] == 0 &&
                distance[std::size_t(next)] < 0)
            {
                distance[std::size_t(next)] = distance[std::size_t(at)] + 1;
                queue.push_back(next);
            }
        }
    }
    return -1;
}

// A goal the capped search reaches: the first room (row by row) that lies 12
// rooms along the maze from the corner.
std::pair<int, int> NearGoal()
{
    for (int y = 0; y < kSide; y += 2)
    {
        for (int x = 0; x < kSide; x += 2)
        {
            if (BreadthFirst(Maze(), 0, 0, x, y) == 24 && FindLabPath(Grid(), 0, 0, x, y))
            {
                return {x, y};
            }
        }
    }
    return {0, 0};
}

void BM_FindLabPathCapped(benchmark::State& state)
{
    static const std::pair<int, int> goal = NearGoal();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(FindLabPath(Grid(), 0, 0, goal.first, goal.second));
    }
}
BENCHMARK(BM_FindLabPathCapped);

void BM_FindLabPathCappedMiss(benchmark::State& state)
{
    // Corner to corner needs far more than 2000 expansions: the full cap is spent.
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(FindLabPath(Grid(), 0, 0, kSide - 2, kSide - 2));
    }
}
BENCHMARK(BM_FindLabPathCappedMiss);

void BM_LabPathFinderAcrossMaze(benchmark::State& state)
{
    cLabPathFinder finder;
    finder.SetIterationLimit(-1);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(finder.Find(Grid(), 0, 0, kSide - 2, kSide - 2));
    }
    state.counters["expansions"] = finder.GetIterationCount();
}
BENCHMARK(BM_LabPathFinderAcrossMaze);

void BM_BreadthFirstPeerAcrossMaze(benchmark::State& state)
{
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(BreadthFirst(Maze(), 0, 0, kSide - 2, kSide - 2));
    }
}
BENCHMARK(BM_BreadthFirstPeerAcrossMaze);

void BM_LabPathFinderSetUp(benchmark::State& state)
{
    // What a finder made for each call would cost before searching.
    for (auto _ : state)
    {
        cLabPathFinder finder;
        benchmark::DoNotOptimize(&finder);
    }
}
BENCHMARK(BM_LabPathFinderSetUp);

} // namespace

BENCHMARK_MAIN();
