// The camp standing still, headless on the generated sample data, in software on the 2-D path
// (SDL's dummy driver): the player has typed a name and clicked Play, the camp's fade-in is over,
// and nothing is touched. What is measured is what a player at rest pays for every frame:
//   CampAtRestFrame: one 10 ms update and the frame it draws (only the parts that changed); the
//                    counter draw_ms is the drawing's share of it. The HUD's compass, whose
//                    see-through layers change every frame, is much of what is drawn.
//   CampAtRestColdUpdate: the same with the processor's own caches (L1, L2) overwritten before
//                    each step, as other work on the core leaves them in the 10 ms between two
//                    updates; the counter update_us is the update's share (the scene's and the
//                    widgets' walks, which read their trees from memory then).
#include "bench/PlayerStart.h"
#include "framework/graphics/DDInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "game/locations/A/TLocationA.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

using BenchPlayer::App;

TLocationA* Camp(App& app)
{
    return dynamic_cast<TLocationA*>(app.GetTopScreen());
}

// The camp ready and past its fade-in, or an error.
std::unique_ptr<App> CampStandingStill(std::string& error)
{
    BenchPlayer::FreshUserFolder();
    auto app = std::make_unique<App>();
    if (!BenchPlayer::StartToMenuWithPlayer(*app, error))
        return nullptr;
    const Plox::ButtonEx& play = *app->Menu()->GetPlayButton();
    app->Click(play.mX + play.mWidth / 2, play.mY + play.mHeight / 2);
    for (int i = 0; i < 3000 && !app->IsShutdown(); ++i)
    {
        if (Camp(*app) != nullptr && Camp(*app)->IsSceneReady())
            break;
        app->Step();
    }
    if (Camp(*app) == nullptr || !Camp(*app)->IsSceneReady())
    {
        error = "the camp's scene was never ready after Play";
        return nullptr;
    }
    for (int i = 0; i < 300; ++i)
        app->Step();
    if (app->GetDDInterface() == nullptr || app->GetDDInterface()->mb3DActive)
    {
        error = "not on the 2-D path";
        return nullptr;
    }
    return app;
}

// The camp standing still, or null with the bench skipped with the reason.
std::unique_ptr<App> CampOrSkip(benchmark::State& state)
{
    std::string error;
    auto app = CampStandingStill(error);
    if (!app)
        state.SkipWithError(error.c_str());
    return app;
}

void CampAtRestFrame(benchmark::State& state)
{
    auto app = CampOrSkip(state);
    if (!app)
        return;
    app->drawSeconds = 0.0;
    for (auto _ : state)
        app->Step();
    state.counters["draw_ms"] = benchmark::Counter(app->drawSeconds * 1e3 / double(state.iterations()));
    app.reset();
    BenchPlayer::ResetProcess();
}
BENCHMARK(CampAtRestFrame)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(5.0);

void CampAtRestColdUpdate(benchmark::State& state)
{
    auto app = CampOrSkip(state);
    if (!app)
        return;
    // Twice the second-level cache: written whole, it leaves none of the program's lines there.
    std::vector<char> other(2u << 20);
    app->drawSeconds = 0.0;
    double stepSeconds = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::memset(other.data(), int(state.iterations() & 0xFF), other.size());
        benchmark::DoNotOptimize(other.data());
        const auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();
        app->Step();
        stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["update_us"] =
        benchmark::Counter((stepSeconds - app->drawSeconds) * 1e6 / double(state.iterations()));
    app.reset();
    BenchPlayer::ResetProcess();
}
BENCHMARK(CampAtRestColdUpdate)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(5.0);

} // namespace

BENCHMARK_MAIN();
