// Draws through a display image, as the game draws a frame: small sprites,
// fills and lines onto the screen image of a 1024 x 768 display (SDL's dummy
// driver when no other is asked for), in 32-bit XRGB and 5:6:5. The draws are
// small so that what each call costs around its pixels (routing, lock,
// allocations) shows. "allocs" counts the heap allocations per draw.
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/DisplayAppState.h"
#include "framework/graphics/DisplayImageHost.h"

#include "platform/Window.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace
{

std::atomic<long long> gAllocations{0};

} // namespace

// The replacement operator new below takes its memory from malloc, so its
// deletes free it; GCC sees the inlined pair and warns of a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
    {
        return p;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace
{

constexpr int kSprite = 32;

enum class Operation
{
    Blit,
    BlendBlit,
    Fill,
    BlendFill,
    Line,
};

const Platform::PixelLayout kLayouts[2] = {Platform::PixelLayout::Xrgb8888, Platform::PixelLayout::Rgb565};

std::vector<std::uint32_t> Sprite(bool withAlpha)
{
    std::vector<std::uint32_t> bits(std::size_t(kSprite) * kSprite);
    for (int y = 0; y < kSprite; ++y)
    {
        for (int x = 0; x < kSprite; ++x)
        {
            const std::uint32_t alpha = withAlpha ? std::uint32_t((x + y) * 4 & 0xFF) : 0xFFu;
            bits[std::size_t(y * kSprite + x)] =
                alpha << 24 | std::uint32_t(x * 8) << 16 | std::uint32_t(y * 8) << 8 | 0x40u;
        }
    }
    return bits;
}

void DisplayDraw(benchmark::State& state, Operation operation, int layoutIndex)
{
    Platform::WindowConfig config;
    config.title = "display image benchmark";
    config.clientWidth = 1024;
    config.clientHeight = 768;
    Platform::Window window;
    if (!window.Create(config))
    {
        state.SkipWithError(window.LastError().c_str());
        return;
    }
    Plox::DisplayAppState app;
    app.mWidth = 1024;
    app.mHeight = 768;
    app.mPixelLayout = kLayouts[layoutIndex];
    Plox::DisplayImageHost host;
    app.mImageHost = &host;
    auto display = std::make_unique<Plox::DDInterface>(&app);
    host.SetDisplay(display.get());
    if (display->Init(&window, true) != 0)
    {
        state.SkipWithError(display->msErrorText.c_str());
        return;
    }
    Plox::DDImage* screen = display->GetScreenImage();
    auto sprite = std::make_unique<Plox::DDImage>(display.get());
    const std::vector<std::uint32_t> bits = Sprite(operation == Operation::BlendBlit);
    sprite->SetBits(bits.data(), kSprite, kSprite, true);
    const Plox::TRect<float> all(0, 0, kSprite, kSprite);

    int step = 0;
    auto draw = [&]
    {
        // Walks the sprite over the frame so the draws do not all hit one spot.
        const int x = 64 + (step * 37) % 896;
        const int y = 64 + (step * 23) % 640;
        ++step;
        switch (operation)
        {
        case Operation::Blit:
        case Operation::BlendBlit:
            screen->Blit(sprite.get(), x, y, all, Plox::Color::White, Plox::kDrawModeNormal);
            break;
        case Operation::Fill:
            screen->FillRect(Plox::TRect<float>(float(x), float(y), kSprite, kSprite),
                             Plox::Color(40, 90, 160), Plox::kDrawModeNormal);
            break;
        case Operation::BlendFill:
            screen->FillRect(Plox::TRect<float>(float(x), float(y), kSprite, kSprite),
                             Plox::Color(40, 90, 160, 128), Plox::kDrawModeNormal);
            break;
        case Operation::Line:
            screen->DrawLine(x, y, x + kSprite, y + kSprite / 2, Plox::Color(200, 60, 60),
                             Plox::kDrawModeNormal);
            break;
        }
    };
    draw(); // builds the sprite's native pixels and runs once, as in the game
    const long long before = gAllocations.load();
    for (auto _ : state)
    {
        draw();
    }
    const long long allocations = gAllocations.load() - before;
    state.counters["allocs"] = double(allocations) / double(state.iterations());
    state.counters["draws/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    sprite.reset();
    host.SetDisplay(nullptr);
    display.reset();
}

#define DISPLAY_BENCH(name, operation)                                                                       \
    BENCHMARK_CAPTURE(DisplayDraw, name##_xrgb, Operation::operation, 0);                                    \
    BENCHMARK_CAPTURE(DisplayDraw, name##_565, Operation::operation, 1)

DISPLAY_BENCH(blit, Blit);
DISPLAY_BENCH(blend_blit, BlendBlit);
DISPLAY_BENCH(fill, Fill);
DISPLAY_BENCH(blend_fill, BlendFill);
DISPLAY_BENCH(line, Line);

} // namespace

int main(int argc, char** argv)
{
    // Headless unless a video driver is asked for.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
