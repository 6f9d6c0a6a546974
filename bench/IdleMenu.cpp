// The main menu at rest, as a player leaves it: the game started on the generated sample data in
// an empty user folder, a player named at the first start, then the real main loop on the
// machine's clock for a number of seconds with no input. What is reported is the process's
// processor time over that real time (all its threads: the loop, music and sound), as a share of
// one core, and how many frames were drawn and presented a second. The process's time is also
// split by thread: the main thread's share (the loop: updates, paints, presents), the other
// threads' share (SDL's sound thread mixing and decoding the music), and each thread by name in
// the label.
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
        const ThreadShares shares = SharesBetween(threadsBefore, Platform::ProcessThreadTimes(), wall);
        state.counters["main_thread_cpu_percent"] = shares.main;
        state.counters["other_threads_cpu_percent"] = shares.others;
        state.SetLabel(shares.byName);
    }
    app.reset();
    BenchPlayer::ResetProcess();
}
BENCHMARK(IdleMainMenu)->Arg(10)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
