// The cost of the main loop itself: the StepApp passes of one update and its
// draw on an application with no widgets, and with 200 buttons in the
// widget manager drawing into a memory screen. The clock is driven, so no
// pass ever sleeps.
#include "bench/BenchDoubles.h"
#include "framework/app/PloxAppBase.h"
#include "framework/graphics/DDImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

void RunPasses(benchmark::State& state, int buttonCount)
{
    BenchDoubles::DrivenClock clock;
    std::vector<std::unique_ptr<Plox::ButtonWidget>> buttons;
    std::unique_ptr<Plox::DDImage> screen;
    {
        Plox::PloxAppBase app;
        app.SetClock(&clock);
        screen = app.Plox::DisplayImageHost::CreateImage();
        std::vector<std::uint32_t> pixels(640 * 480, 0xFF000000u);
        screen->SetBits(pixels.data(), 640, 480, false);
        app.GetWidgetManager()->SetTargetImage(screen.get());
        for (int i = 0; i < buttonCount; ++i)
        {
            auto button = std::make_unique<Plox::ButtonWidget>(i, &app);
            button->Resize((i % 20) * 32, (i / 20) * 40, 30, 38);
            app.GetWidgetManager()->InsertChild(button.get());
            buttons.push_back(std::move(button));
        }
        std::int64_t passes = 0;
        bool updated = false;
        for (auto _ : state)
        {
            clock.now += 1;
            app.StepApp(updated);
            ++passes;
        }
        state.SetItemsProcessed(passes);
        state.counters["updates"] = benchmark::Counter(app.GetUpdateCount());
        for (auto& button : buttons)
            app.GetWidgetManager()->DetachChild(button.get());
        buttons.clear();
        app.GetWidgetManager()->SetTargetImage(nullptr);
        screen.reset();
        app.SetClock(nullptr);
    }
}

void BM_StepAppIdle(benchmark::State& state)
{
    RunPasses(state, 0);
}
BENCHMARK(BM_StepAppIdle);

void BM_StepApp200Buttons(benchmark::State& state)
{
    RunPasses(state, 200);
}
BENCHMARK(BM_StepApp200Buttons);

} // namespace

BENCHMARK_MAIN();
