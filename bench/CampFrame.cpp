// The camp as the player meets it, headless on the generated sample data, in software on the
// 2-D path (no graphics card: SDL's dummy driver): the application starts in an empty user
// folder, the player types a name at the main menu and clicks Play.
//   EnterCamp: from the click on Play to the camp's scene ready (the scene read, its groups
//              loaded, the set-up done); the clock is driven, so fades and the loading screen
//              cost no waiting: what is measured is the work.
//   CampFrame: one whole camp frame drawn by the game (every widget painted) and presented.
#include "bench/PlayerStart.h"
#include "framework/graphics/DDInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "game/locations/A/TLocationA.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

using BenchPlayer::App;

TLocationA* Camp(App& app)
{
    return dynamic_cast<TLocationA*>(app.GetTopScreen());
}

// Starts the game and plays up to the click on Play. False when a step never came.
bool StartToPlayClick(App& app, std::string& error)
{
    if (!BenchPlayer::StartToMenuWithPlayer(app, error))
        return false;
    const Plox::ButtonEx& play = *app.Menu()->GetPlayButton();
    app.Click(play.mX + play.mWidth / 2, play.mY + play.mHeight / 2);
    return true;
}

// Updates until the camp is on top with its scene ready.
bool UntilCampReady(App& app)
{
    for (int i = 0; i < 3000 && !app.IsShutdown(); ++i)
    {
        if (Camp(app) != nullptr && Camp(app)->IsSceneReady())
            return true;
        app.Step();
    }
    return false;
}

void EnterCamp(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        BenchPlayer::FreshUserFolder();
        auto app = std::make_unique<App>();
        std::string error;
        if (!StartToPlayClick(*app, error))
        {
            state.SkipWithError(error.c_str());
            break;
        }
        state.ResumeTiming();
        const bool ready = UntilCampReady(*app);
        state.PauseTiming();
        if (!ready)
        {
            state.SkipWithError("the camp's scene was never ready after Play");
            break;
        }
        app.reset();
        BenchPlayer::ResetProcess();
        state.ResumeTiming();
    }
}
BENCHMARK(EnterCamp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void CampFrame(benchmark::State& state)
{
    BenchPlayer::FreshUserFolder();
    auto app = std::make_unique<App>();
    std::string error;
    if (!StartToPlayClick(*app, error) || !UntilCampReady(*app))
    {
        state.SkipWithError(error.empty() ? "the camp's scene was never ready after Play" : error.c_str());
        return;
    }
    // Past the camp's fade-in.
    for (int i = 0; i < 100; ++i)
        app->Step();
    if (app->GetDDInterface() == nullptr || app->GetDDInterface()->mb3DActive)
    {
        state.SkipWithError("not on the 2-D path");
        return;
    }
    for (auto _ : state)
    {
        app->GetWidgetManager()->InvalidateTree();
        app->clock.now += 10;
        benchmark::DoNotOptimize(app->DrawFrame());
    }
    app.reset();
    BenchPlayer::ResetProcess();
}
BENCHMARK(CampFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
