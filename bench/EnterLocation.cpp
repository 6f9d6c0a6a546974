// Entering each location the game has, without the fades: the main menu with a player is up,
// the location is built by its class name and pushed as the menu pushes it after its fade-out,
// and the updates run until its scene is ready (the scene read, its resource groups loaded, the
// set-up done). The clock is driven, so nothing waits; the frames the updates draw on the way
// are part of it (the counter "updates" says how many). A class name the game does not build
// yet is reported as skipped.
#include "bench/PlayerStart.h"
#include "game/core/GamesBase.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/MenuHost.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

using BenchPlayer::App;

void EnterLocation(benchmark::State& state, const std::string& className)
{
    int updates = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        BenchPlayer::FreshUserFolder();
        auto app = std::make_unique<App>();
        std::string error;
        if (!BenchPlayer::StartToMenuWithPlayer(*app, error))
        {
            state.SkipWithError(error.c_str());
            break;
        }
        TMenuScreen& menu = *app->Menu();
        state.ResumeTiming();
        boost::shared_ptr<GamesBase> location = ConstructLocation(className, menu.GetHost());
        if (!location)
        {
            state.PauseTiming();
            state.SkipWithError((className + " is not built yet").c_str());
            break;
        }
        menu.GetMenuHost()->PushScreenDetachingDeferred(location);
        updates = 0;
        while (!(app->GetTopScreen() == location.get() && location->IsSceneReady()) && !app->IsShutdown() &&
               updates < 3000)
        {
            app->Step();
            ++updates;
        }
        state.PauseTiming();
        const bool ready = location->IsSceneReady();
        // The screen goes before the application it belongs to.
        location.reset();
        if (!ready)
        {
            state.SkipWithError((className + ": the scene was never ready").c_str());
            break;
        }
        app.reset();
        BenchPlayer::ResetProcess();
        state.ResumeTiming();
    }
    // A run cut short leaves the process as a whole one does.
    BenchPlayer::ResetProcess();
    state.counters["updates"] = updates;
}

} // namespace

int main(int argc, char** argv)
{
    for (const std::string& name : LocationClassNames())
        benchmark::RegisterBenchmark(("EnterLocation/" + name).c_str(),
                                     [name](benchmark::State& state) { EnterLocation(state, name); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(5);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
