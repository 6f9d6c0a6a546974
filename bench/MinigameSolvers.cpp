// The two board-game hint solvers on the hardest cases their generators give:
// the sliding blocks on 7 x 7 boards (the solvable level that takes the most
// search steps, and the unsolvable one that takes the most before it fails) and
// the wheels with 7 wheels. Each case is picked once, outside the timed loop, by
// running the solver over a range of seeds.
#include "framework/base/LcgRandom.h"
#include "game/minigames/sliders/SliderSolver.h"
#include "game/minigames/sliders/SlidersLevelGenerator.h"
#include "game/minigames/wheels/WheelsRules.h"
#include "game/minigames/wheels/WheelsSolver.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

std::unique_ptr<SlidersBoard> BoardOf(const SlidersLevel& level)
{
    auto board = std::make_unique<SlidersBoard>(level.dimension);
    board->SetExit(level.dimension + 1, level.exitColumn);
    for (const SliderDefinition& s : level.sliders)
        board->AddSlider(s.row, s.column, s.goalRow, s.goalColumn, s.horizontal, s.length, s.key);
    return board;
}

struct SliderCase
{
    std::unique_ptr<SlidersBoard> board;
    int steps = -1;
    std::size_t moves = 0;
};

// The hardest solvable and unsolvable 7 x 7 levels among the first seeds.
const SliderCase& HardestSliders(bool solvable)
{
    static SliderCase hardest[2];
    static bool picked = false;
    if (!picked)
    {
        picked = true;
        for (std::uint32_t seed = 1; seed <= 40; ++seed)
        {
            const SlidersLevel level = GenerateSlidersLevel(seed, 7, 8 + seed % 9, 60);
            auto board = BoardOf(level);
            const SliderSolution solution = FindSliderSolution(*board);
            SliderCase& slot = hardest[solution.found ? 1 : 0];
            if (solution.steps > slot.steps)
            {
                slot.board = std::move(board);
                slot.steps = solution.steps;
                slot.moves = solution.moves.size();
            }
        }
    }
    return hardest[solvable ? 1 : 0];
}

void SliderSolver(benchmark::State& state, bool solvable)
{
    const SliderCase& hardest = HardestSliders(solvable);
    if (hardest.board == nullptr)
    {
        state.SkipWithError("no such level among the seeds");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(FindSliderSolution(*hardest.board));
    state.counters["steps"] = hardest.steps;
    state.counters["moves"] = static_cast<double>(hardest.moves);
}

void BM_SliderSolverHardestSolvable(benchmark::State& state)
{
    SliderSolver(state, true);
}
BENCHMARK(BM_SliderSolverHardestSolvable)->Unit(benchmark::kMillisecond);

void BM_SliderSolverHardestUnsolvable(benchmark::State& state)
{
    SliderSolver(state, false);
}
BENCHMARK(BM_SliderSolverHardestUnsolvable)->Unit(benchmark::kMillisecond);

struct WheelsCase
{
    WheelsTables tables;
    std::vector<int> positions;
    int steps = -1;
    std::size_t moves = 0;
};

// The 7-wheel stage that takes the most search steps among the first seeds.
const WheelsCase& HardestWheels()
{
    static WheelsCase hardest;
    static bool picked = false;
    if (!picked)
    {
        picked = true;
        for (std::uint32_t seed = 1; seed <= 200; ++seed)
        {
            Plox::LcgRandom random(seed);
            WheelsRules rules;
            rules.SetWheelCount(7);
            rules.ShuffleCoupling(random);
            rules.ScrambleStage(20, random);
            WheelsCase candidate;
            candidate.tables.count = 7;
            candidate.tables.target = static_cast<std::uint8_t>(rules.GetTarget());
            LoadWheelsCoupling(candidate.tables, rules.GetPartners());
            candidate.positions = rules.GetPositions();
            candidate.moves =
                FindWheelsSolution(candidate.tables, candidate.positions, &candidate.steps).size();
            if (candidate.steps > hardest.steps)
                hardest = candidate;
        }
    }
    return hardest;
}

void BM_WheelsSolverHardest(benchmark::State& state)
{
    const WheelsCase& hardest = HardestWheels();
    for (auto _ : state)
        benchmark::DoNotOptimize(FindWheelsSolution(hardest.tables, hardest.positions));
    state.counters["steps"] = hardest.steps;
    state.counters["moves"] = static_cast<double>(hardest.moves);
}
BENCHMARK(BM_WheelsSolverHardest)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
