// The main menu at rest, as a player leaves it: the game started on the generated sample data in
// an empty user folder, a player named at the first start, then the real main loop on the
// machine's clock for a number of seconds with no input. What is reported is the process's
// processor time over that real time (all its threads: the loop, music and sound), as a share of
// one core, and how many frames were drawn and presented a second.
//
// Headless on SDL's dummy drivers by default; `SDL_VIDEODRIVER=x11 xvfb-run -a bench_IdleMenu`
// runs it on a real X display.
#include "bench/PlayerStart.h"
#include "framework/graphics/DDInterface.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

namespace
{

// The game as the other player benches drive it, with the loop's count of frames drawn.
class App : public BenchPlayer::App
{
public:
    int GetDrawCount() const { return mDrawCount; }
};

void IdleMainMenu(benchmark::State& state)
{
    BenchPlayer::FreshUserFolder();
    auto app = std::make_unique<App>();
    std::string error;
    if (!BenchPlayer::StartToMenuWithPlayer(*app, error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    // The menu's opening moves (the name frame, the waver) come to rest on the driven clock.
    for (int i = 0; i < 1000; ++i)
        app->Step();
    // From here on the loop runs on the machine's clock and waits as the program does.
    app->SetClock(nullptr);
    app->ResetTiming(false);
    const auto seconds = std::chrono::seconds(state.range(0));
    for (auto _ : state)
    {
        const int draws = app->GetDrawCount();
        const std::uint64_t presents = app->GetDDInterface()->GetDisplay2D().PresentCount();
        const std::clock_t cpuStart = std::clock();
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + seconds;
        while (std::chrono::steady_clock::now() < end && !app->IsShutdown())
            app->UpdateOnce();
        const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wall);
        state.counters["cpu_percent_of_core"] = 100.0 * cpu / wall;
        state.counters["draws_per_s"] = (app->GetDrawCount() - draws) / wall;
        state.counters["presents_per_s"] =
            double(app->GetDDInterface()->GetDisplay2D().PresentCount() - presents) / wall;
    }
    app.reset();
    BenchPlayer::ResetProcess();
}
BENCHMARK(IdleMainMenu)->Arg(10)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
