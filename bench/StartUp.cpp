// The program's start-up, headless on the generated sample data: from the making of the game
// application to the first frame drawn with the main menu on top (splash, title, the common
// group loaded on the loading thread, the title cutscene, the menu). The clock is driven, so the
// timed splash and fades cost no waiting: what is measured is the work. The peak resident
// memory of the process is reported as the counter PeakRSS_MB.
#include "bench/BenchUserFolder.h"
#include "bench/DrivenGameApp.h"
#include "bench/PlayerStart.h"
#include "game/app/GameApp.h"
#include "game/screens/TMenuScreen.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace
{

// The application that notes its first frame drawn with the main menu on top.
class BenchApp : public DrivenGameApp
{
public:
    bool DrawFrame() override
    {
        const bool drawn = PloxAppBase::DrawFrame();
        if (dynamic_cast<TMenuScreen*>(GetTopScreen()) != nullptr)
            menuDrawn = true;
        return drawn;
    }

    bool menuDrawn = false;
};

// VmHWM of /proc/self/status in megabytes.
double PeakResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0.0;
}

void StartUpToMenu(benchmark::State& state)
{
    // A fresh user folder of this process for every start: the first start's name entry each time.
    BenchUserFolder::Fresh();
    for (auto _ : state)
    {
        auto app = std::make_unique<BenchApp>();
        app->SetCommandLineTail(std::string("-changedir=") + PLOX_SAMPLE_DATA);
        app->StartUp();
        while (!app->menuDrawn && !app->IsShutdown())
        {
            app->clock.now += 10;
            app->UpdateOnce();
        }
        if (!app->menuDrawn)
            state.SkipWithError("the main menu was never drawn");
        state.PauseTiming();
        app.reset();
        // Everything the process keeps goes back to its start, or the next start-up finds the
        // last one's leftovers.
        BenchPlayer::ResetProcess();
        BenchUserFolder::Fresh();
        state.ResumeTiming();
    }
    state.counters["PeakRSS_MB"] = PeakResidentMegabytes();
}
BENCHMARK(StartUpToMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
