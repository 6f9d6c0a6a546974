// The main menu at rest, as a player leaves it: the game started on the generated sample data in
// an empty user folder, a player named at the first start, then the real main loop on the
// machine's clock for a number of seconds with no input. What is reported is the process's
// processor time over that real time (all its threads: the loop, music and sound), as a share of
// one core, and how many frames were drawn and presented a second. The process's time is also
// split by thread: the main thread's share (the loop: updates, paints, presents), the other
// threads' share (SDL's sound thread mixing and decoding the music), and each thread by name in
// the label.
//
// `IdleMainMenuFrame/cold:0` is the same menu on a clock that the loop's waits move at once: one
// update, paint and present after another with no real wait between, the processor time of one
// idle frame with warmer caches than after a 10 ms sleep (a floor, not the idle figure).
// `cold:1` writes 64 MB before each update, outside the timing, so every frame starts with none
// of its data in the caches. `cold:2` sleeps 10 ms before each update, outside the timing, as the
// loop does between its frames: the frame as the idle loop pays for it (on a virtual machine the
// host's other work empties the caches and the branch predictors during such a sleep), without
// the cost of the sleep itself and steadier than the 10-second figure. Each timed update runs in
// `TimedUpdate`, so a profiler can count those alone
// (`valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*TimedUpdate*'` gives the
// instructions and cache misses of a frame, the same from run to run).
//
// Headless on SDL's dummy drivers by default; `SDL_VIDEODRIVER=x11 xvfb-run -a bench_IdleMenu`
// runs it on a real X display.
#include "bench/PlayerStart.h"
#include "framework/graphics/DDInterface.h"
#include "platform/ThreadTimes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Each thread's processor time over a stretch, as a share of one core: the main thread's, the
// others' together, and a line naming each thread that used any.
struct ThreadShares
{
    double main = 0;
    double others = 0;
    std::string byName;
};

ThreadShares SharesBetween(const std::vector<Platform::ThreadTime>& before,
                           const std::vector<Platform::ThreadTime>& after, double wall)
{
    std::map<std::int64_t, double> start;
    for (const Platform::ThreadTime& thread : before)
        start[thread.id] = thread.cpuSeconds;
    ThreadShares shares;
    for (const Platform::ThreadTime& thread : after)
    {
        const auto found = start.find(thread.id);
        const double percent =
            100.0 * (thread.cpuSeconds - (found != start.end() ? found->second : 0.0)) / wall;
        (thread.isMainThread ? shares.main : shares.others) += percent;
        if (percent > 0.0)
        {
            char part[64];
            std::snprintf(part, sizeof part, "%s%s %.1f%%", shares.byName.empty() ? "" : ", ",
                          thread.isMainThread ? "main" : thread.name.c_str(), percent);
            shares.byName += part;
        }
    }
    return shares;
}

// The game as the other player benches drive it, with the loop's count of frames drawn.
class App : public BenchPlayer::App
{
public:
    int GetDrawCount() const { return mDrawCount; }
};

// The game started to its main menu with a player named, the menu's opening moves (the name
// frame, the waver) come to rest on the driven clock; null after a skip with the error.
std::unique_ptr<App> MenuAtRest(benchmark::State& state)
{
    BenchPlayer::FreshUserFolder();
    auto app = std::make_unique<App>();
    std::string error;
    if (!BenchPlayer::StartToMenuWithPlayer(*app, error))
    {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    // The clock moves by the loop's own waits, so each of these updates is followed by a draw:
    // the opening moves advance as they draw.
    for (int i = 0; i < 1000; ++i)
        app->UpdateOnce();
    return app;
}

void IdleMainMenu(benchmark::State& state)
{
    std::unique_ptr<App> app = MenuAtRest(state);
    if (!app)
        return;
    // From here on the loop runs on the machine's clock and waits as the program does.
    app->SetClock(nullptr);
    app->ResetTiming(false);
    const auto seconds = std::chrono::seconds(state.range(0));
    for (auto _ : state)
    {
        const int draws = app->GetDrawCount();
        const std::uint64_t presents = app->GetDDInterface()->GetDisplay2D().PresentCount();
        const std::uint64_t presentedPixels = app->GetDDInterface()->GetDisplay2D().PresentedPixelCount();
        const std::vector<Platform::ThreadTime> threadsBefore = Platform::ProcessThreadTimes();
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
        const std::uint64_t framesShown = app->GetDDInterface()->GetDisplay2D().PresentCount() - presents;
        state.counters["pixels_per_present"] =
            framesShown == 0 ? 0.0
                             : double(app->GetDDInterface()->GetDisplay2D().PresentedPixelCount() - presentedPixels) /
                                   double(framesShown);
        const ThreadShares shares = SharesBetween(threadsBefore, Platform::ProcessThreadTimes(), wall);
        state.counters["main_thread_cpu_percent"] = shares.main;
        state.counters["other_threads_cpu_percent"] = shares.others;
        state.SetLabel(shares.byName);
    }
    app.reset();
    BenchPlayer::ResetProcess();
}
BENCHMARK(IdleMainMenu)->Arg(10)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

// Writes a buffer larger than the processor's caches, as the rest of the machine does while the
// menu sleeps between its updates.
void EvictCaches()
{
    static std::vector<std::uint64_t> sweep(std::size_t(64) << 17); // 64 MB
    for (std::size_t i = 0; i < sweep.size(); i += 8)
        sweep[i] += 1;
    benchmark::DoNotOptimize(sweep.data());
}

// One update of the timed stretch, under a name of its own (a profiler can count it alone).
[[gnu::noinline]] void TimedUpdate(App& app)
{
    app.UpdateOnce();
}

void IdleMainMenuFrame(benchmark::State& state)
{
    std::unique_ptr<App> app = MenuAtRest(state);
    if (!app)
        return;
    const std::int64_t cold = state.range(0);
    const int draws = app->GetDrawCount();
    // The clock moves only by the loop's own waits: each update comes when it is due.
    for (auto _ : state)
    {
        if (cold != 0)
        {
            state.PauseTiming();
            if (cold == 1)
                EvictCaches();
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            state.ResumeTiming();
        }
        TimedUpdate(*app);
    }
    state.counters["draws_per_step"] = double(app->GetDrawCount() - draws) / double(state.iterations());
    app.reset();
    BenchPlayer::ResetProcess();
}
BENCHMARK(IdleMainMenuFrame)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
