// Entering each location the game has, as the work it costs the player: the main menu with a
// player is up, the location is built by its class name and pushed as the menu pushes it after
// its fade-out, and the driven updates run until its scene is ready. What is timed is the entry
// alone:
//   - building the screen and the update that shows it (its start-up, its groups queued),
//   - the group load (the wait for the background loader after each update),
//   - the update that reads its scenes and sets them up (the scene becomes ready).
// Left out, and reported apart as "other_ms": the fade frames in between, every frame drawn on
// the way, and an opening cutscene the location plays first. Counters (ms per entry): "groups_ms",
// "setup_ms" (the set-up update with its scene reads, plus the showing update), "other_ms".
// A location that opens with a cutscene (the camp, L) loads groups while the cutscene plays: the
// driven clock runs the cutscene in no time, so the bench waits for that load after each update
// where the player watches the cutscene instead. That load is counted apart, "under_cutscene_ms",
// with the cutscene's playing time up to the scene's readiness, "cutscene_played_ms"; the time
// charged is what the player waits: the waits before the cutscene's first part shows and after
// it, plus any load under the cutscene that its playing time does not cover. "all_ms" is every
// wait and set-up counted, as charged before this split.
// Every registered location class is a benchmark of its own; a class the game does not build
// yet is reported as skipped, so a new location needs no line here.
#include "bench/PlayerStart.h"
#include "game/core/GamesBase.h"
#include "game/screens/Cutscene.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/MenuHost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace
{

using BenchPlayer::App;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One entry's times, in seconds.
struct EntryTimes
{
    double setup = 0.0;
    double groups = 0.0;
    double other = 0.0;
    double underCutscene = 0.0;
    double cutscenePlayed = 0.0;
    int updates = 0;
    bool ready = false;

    // What the player waits for: the load under a playing cutscene only where it outlasts it.
    double Charged() const { return setup + groups + std::max(0.0, underCutscene - cutscenePlayed); }
};

// The driven clock's step: one update's time.
constexpr double kUpdateSeconds = 0.010;

bool CutscenePlaying(App& app)
{
    const auto* cutscene = dynamic_cast<const Cutscene*>(app.GetTopScreen());
    return cutscene != nullptr && cutscene->IsPlaying();
}

// One driven update after the location was pushed, its time split into the update's own work,
// the frames it drew and the wait for the group loader; the update's own work counts as entry
// work only in the update that showed the location and the one that made its scene ready.
void TimedStep(App& app, const GamesBase& location, EntryTimes& times)
{
    const bool wasShown = location.GetParent() != nullptr;
    const bool wasReady = location.IsSceneReady();
    const bool underCutscene = CutscenePlaying(app);
    const double drawBefore = app.drawSeconds;
    const double waitBefore = app.loaderWaitSeconds;
    const auto start = Clock::now();
    app.Step();
    const double total = SecondsSince(start);
    const double wait = app.loaderWaitSeconds - waitBefore;
    const double draw = app.drawSeconds - drawBefore;
    const double update = total - wait - draw;
    const bool entryStep = (!wasShown && location.GetParent() != nullptr) || (!wasReady && location.IsSceneReady());
    if (underCutscene)
    {
        times.underCutscene += wait;
        times.cutscenePlayed += kUpdateSeconds;
    }
    else
    {
        times.groups += wait;
    }
    (entryStep ? times.setup : times.other) += update;
    times.other += draw;
    ++times.updates;
}

// Builds the location and pushes it over the menu; updates until its scene is ready (an opening
// cutscene on top may still be playing: the scene is built behind it).
EntryTimes Enter(App& app, const std::string& className, boost::shared_ptr<GamesBase>& location)
{
    EntryTimes times;
    TMenuScreen& menu = *app.Menu();
    const auto start = Clock::now();
    location = ConstructLocation(className, menu.GetHost());
    if (!location)
        return times;
    menu.GetMenuHost()->PushScreenDetachingDeferred(location);
    times.setup += SecondsSince(start);
    while (!location->IsSceneReady() && !app.IsShutdown() && times.updates < 10000)
        TimedStep(app, *location, times);
    times.ready = location->IsSceneReady();
    return times;
}

void EnterLocation(benchmark::State& state, const std::string& className)
{
    EntryTimes sum;
    for (auto _ : state)
    {
        BenchPlayer::FreshUserFolder();
        auto app = std::make_unique<App>();
        std::string error;
        if (!BenchPlayer::StartToMenuWithPlayer(*app, error))
        {
            state.SkipWithError(error.c_str());
            break;
        }
        boost::shared_ptr<GamesBase> location;
        const EntryTimes times = Enter(*app, className, location);
        if (!location)
        {
            state.SkipWithError((className + " is not built yet").c_str());
            break;
        }
        // The screen goes before the application it belongs to.
        location.reset();
        if (!times.ready)
        {
            state.SkipWithError((className + ": the scene was never ready").c_str());
            break;
        }
        state.SetIterationTime(times.Charged());
        sum.setup += times.setup;
        sum.groups += times.groups;
        sum.other += times.other;
        sum.underCutscene += times.underCutscene;
        sum.cutscenePlayed += times.cutscenePlayed;
        sum.updates = times.updates;
        app.reset();
        BenchPlayer::ResetProcess();
    }
    // A run cut short leaves the process as a whole one does.
    BenchPlayer::ResetProcess();
    const auto perEntryMs = [](double seconds)
    { return benchmark::Counter(seconds * 1000.0, benchmark::Counter::kAvgIterations); };
    state.counters["setup_ms"] = perEntryMs(sum.setup);
    state.counters["groups_ms"] = perEntryMs(sum.groups);
    state.counters["other_ms"] = perEntryMs(sum.other);
    state.counters["under_cutscene_ms"] = perEntryMs(sum.underCutscene);
    state.counters["cutscene_played_ms"] = perEntryMs(sum.cutscenePlayed);
    state.counters["all_ms"] = perEntryMs(sum.setup + sum.groups + sum.underCutscene);
    state.counters["updates"] = sum.updates;
}

} // namespace

int main(int argc, char** argv)
{
    for (const std::string& name : LocationClassNames())
        benchmark::RegisterBenchmark(("EnterLocation/" + name).c_str(),
                                     [name](benchmark::State& state) { EnterLocation(state, name); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(5);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
