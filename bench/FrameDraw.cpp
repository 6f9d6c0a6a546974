// One whole frame drawn in software: the reference scene (every kind of draw
// the drawing context offers: lines, fills, outlines, smooth lines, a boxed
// image, plain, scaled, rotated, stretched, tinted and additive sprites,
// matrix draws and polygons) on a 1024 x 768 frame cleared first, once into a
// memory image and once onto the display's screen image in 32-bit XRGB and
// 5:6:5 (the surface blitters; SDL's dummy driver when no other is asked for).
// The target is under 2 ms a frame. "form" runs the one-pixel forms (0),
// SSE2 (1) or AVX2 (2) rows.
#include "ReferenceScene.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/DisplayAppState.h"
#include "framework/graphics/DisplayImageHost.h"
#include "framework/graphics/Graphics.h"
#include "framework/raster/RasterSimd.h"

#include "platform/Window.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace
{

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

void DrawFrame(Plox::Graphics& g, Plox::MemoryImage& sprite, Plox::MemoryImage& box)
{
    g.SetColor(Plox::Color(0, 0, 0, 255));
    g.FillRect(0, 0, kWidth, kHeight);
    PloxTest::DrawReferenceScene(g, sprite, box);
}

// Selects the form for the benchmark's life.
class FormChoice
{
public:
    explicit FormChoice(benchmark::State& state) : mSaved(Plox::ActiveRasterSimd())
    {
        Plox::SetRasterSimd(static_cast<Plox::RasterSimd>(state.range(0)));
        if (Plox::ActiveRasterSimd() != static_cast<Plox::RasterSimd>(state.range(0)))
        {
            state.SkipWithError("this processor lacks the form");
        }
    }
    ~FormChoice() { Plox::SetRasterSimd(mSaved); }
    FormChoice(const FormChoice&) = delete;
    FormChoice& operator=(const FormChoice&) = delete;

private:
    Plox::RasterSimd mSaved;
};

void MemoryFrame(benchmark::State& state)
{
    const FormChoice form(state);
    Plox::MemoryImage sprite;
    PloxTest::MakeSceneSprite(sprite);
    Plox::MemoryImage box;
    PloxTest::MakeSceneBox(box);
    Plox::MemoryImage frame;
    frame.Create(kWidth, kHeight);
    for (auto _ : state)
    {
        Plox::Graphics g(&frame);
        DrawFrame(g, sprite, box);
        benchmark::DoNotOptimize(frame.GetBits());
    }
}

void ScreenFrame(benchmark::State& state, Platform::PixelLayout layout)
{
    const FormChoice form(state);
    Platform::WindowConfig config;
    config.title = "frame benchmark";
    config.clientWidth = kWidth;
    config.clientHeight = kHeight;
    Platform::Window window;
    if (!window.Create(config))
    {
        state.SkipWithError(window.LastError().c_str());
        return;
    }
    Plox::DisplayAppState app;
    app.mWidth = kWidth;
    app.mHeight = kHeight;
    app.mPixelLayout = layout;
    Plox::DisplayImageHost host;
    app.mImageHost = &host;
    auto display = std::make_unique<Plox::DDInterface>(&app);
    host.SetDisplay(display.get());
    if (display->Init(&window, true) != 0)
    {
        state.SkipWithError(display->msErrorText.c_str());
        return;
    }
    {
        Plox::MemoryImage sprite;
        PloxTest::MakeSceneSprite(sprite);
        Plox::MemoryImage box;
        PloxTest::MakeSceneBox(box);
        Plox::DDImage* screen = display->GetScreenImage();
        for (auto _ : state)
        {
            Plox::Graphics g(screen);
            DrawFrame(g, sprite, box);
            benchmark::DoNotOptimize(screen);
        }
    }
    host.SetDisplay(nullptr);
}

void Register()
{
    for (const int form : {0, 1, 2})
    {
        benchmark::RegisterBenchmark("MemoryImageFrame", MemoryFrame)
            ->Arg(form)
            ->ArgName("form")
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("ScreenFrame_xrgb", [](benchmark::State& s)
                                     { ScreenFrame(s, Platform::PixelLayout::Xrgb8888); })
            ->Arg(form)
            ->ArgName("form")
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("ScreenFrame_565", [](benchmark::State& s)
                                     { ScreenFrame(s, Platform::PixelLayout::Rgb565); })
            ->Arg(form)
            ->ArgName("form")
            ->Unit(benchmark::kMillisecond);
    }
}

const int kRegistered = (Register(), 0);

// Headless unless a video driver is asked for: set before the benchmarks open their windows.
const int kHeadless = (setenv("SDL_VIDEODRIVER", "dummy", 0), 0);

} // namespace

BENCHMARK_MAIN();
