// The camp as the player meets it, headless on the generated sample data, in software on the
// 2-D path (no graphics card: SDL's dummy driver): the application starts in an empty user
// folder, the player types a name at the main menu and clicks Play.
//   EnterCamp: from the click on Play to the camp's scene ready (the scene read, its groups
//              loaded, the set-up done); the clock is driven, so fades and the loading screen
//              cost no waiting: what is measured is the work.
//   CampFrame: one whole camp frame drawn by the game (every widget painted) and presented.
#include "bench/DrivenGameApp.h"
#include "framework/app/InputRecord.h"
#include "framework/base/PakInterface.h"
#include "framework/graphics/DDInterface.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/GameApp.h"
#include "game/core/GameCoreState.h"
#include "game/locations/A/TLocationA.h"
#include "game/resources/ResourceTables.h"
#include "game/screens/TMenuScreen.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace
{

class BenchApp : public DrivenGameApp
{
public:
    // One update of 10 ms; a loading thread that runs gets the processor until it is done (on a
    // single core a spinning main loop would only slow it down).
    void Step()
    {
        clock.now += 10;
        UpdateOnce();
        Plox::WaitForGroupLoader();
        while (IsLoadingThrottled() && !IsLoadingDone())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Post(std::uint32_t message, std::uint32_t wParam, std::uint32_t lParam)
    {
        MainWindowProc(Plox::kMainWindow, message, wParam, lParam);
    }
    void Key(std::uint32_t key, std::uint32_t ch)
    {
        Post(Plox::InputMessage::KeyDown, key, 0);
        Post(Plox::InputMessage::Char, ch, 0);
        Post(Plox::InputMessage::KeyUp, key, 0);
    }
    void Click(int x, int y)
    {
        Post(Plox::InputMessage::MouseMove, 0, Plox::PackPoint(x, y));
        Post(Plox::InputMessage::LButtonDown, 1, Plox::PackPoint(x, y));
        Post(Plox::InputMessage::LButtonUp, 0, Plox::PackPoint(x, y));
    }
    TMenuScreen* Menu() { return dynamic_cast<TMenuScreen*>(GetTopScreen()); }
    TLocationA* Camp() { return dynamic_cast<TLocationA*>(GetTopScreen()); }
};

// A user folder of the process's own, empty at each start.
void FreshUserFolder()
{
    static const std::filesystem::path folder = std::filesystem::temp_directory_path() / "plox-bench-camp";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data");
    std::filesystem::create_directories(folder / "config");
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
}

// Starts the game and plays up to the click on Play: the name typed at the first start's name
// entry, Enter, then the menu's Play button. False when a step never came.
bool StartToPlayClick(BenchApp& app, std::string& error)
{
    app.SetCommandLineTail(std::string("-changedir=") + PLOX_SAMPLE_DATA);
    app.StartUp();
    int updates = 0;
    while ((app.Menu() == nullptr || !app.Menu()->IsNameEntryOpen()) && !app.IsShutdown() && ++updates < 3000)
        app.Step();
    if (app.Menu() == nullptr || !app.Menu()->IsNameEntryOpen())
    {
        error = "the main menu's name entry never opened";
        return false;
    }
    for (const char ch : {'A', 'n', 'n'})
        app.Key(std::uint32_t(ch >= 'a' ? ch - 'a' + 'A' : ch), std::uint32_t(ch));
    for (int i = 0; i < 5; ++i)
        app.Step();
    app.Key(13, 13);
    // The name frame slides in and Play becomes clickable.
    for (int i = 0; i < 100; ++i)
        app.Step();
    TMenuScreen* menu = app.Menu();
    if (menu == nullptr || !menu->GetPlayButton())
    {
        error = "no main menu with a Play button after the name";
        return false;
    }
    const Plox::ButtonEx& play = *menu->GetPlayButton();
    app.Click(play.mX + play.mWidth / 2, play.mY + play.mHeight / 2);
    return true;
}

// Updates until the camp is on top with its scene ready.
bool UntilCampReady(BenchApp& app)
{
    for (int i = 0; i < 3000 && !app.IsShutdown(); ++i)
    {
        if (app.Camp() != nullptr && app.Camp()->IsSceneReady())
            return true;
        app.Step();
    }
    return false;
}

void ResetProcess()
{
    GetPakInterface()->UnmountAll();
    Res::resetResourceGlobals();
    ResetGameCoreState();
}

void EnterCamp(benchmark::State& state)
{
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (auto _ : state)
    {
        state.PauseTiming();
        FreshUserFolder();
        auto app = std::make_unique<BenchApp>();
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
        ResetProcess();
        state.ResumeTiming();
    }
}
BENCHMARK(EnterCamp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void CampFrame(benchmark::State& state)
{
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    FreshUserFolder();
    auto app = std::make_unique<BenchApp>();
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
    ResetProcess();
}
BENCHMARK(CampFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
