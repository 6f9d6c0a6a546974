// A picture moved onto whole pixels, drawn onto a 1024 x 768 XRGB surface as the game's frame
// draws it: through the blit (SurfaceBlitters::CopyNormal) and through the matrix draw
// (SurfaceBlitters::CopyWithMatrix, a matrix that only moves), unsmoothed and smoothed, for an
// opaque picture and one with an alpha channel (240 x 300, about a glow's size). Mpix/s counts
// the picture's pixels. The matrix draws are what the blit is weighed against: Blit/alpha
// beside Matrix/nearest_alpha, and so on.
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SurfaceBlitters.h"

#include "platform/Surface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kPictureWidth = 240;
constexpr int kPictureHeight = 300;

std::vector<std::uint32_t> Picture(bool withAlpha)
{
    std::vector<std::uint32_t> bits(std::size_t(kPictureWidth) * kPictureHeight);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            bits[std::size_t(y * kPictureWidth + x)] = (withAlpha ? std::uint32_t((x + y) & 0xFF) : 0xFFu) << 24 |
                                                       std::uint32_t(x & 0xFF) << 16 | std::uint32_t(y & 0xFF) << 8 |
                                                       std::uint32_t((x ^ y) & 0xFF);
    return bits;
}

enum class Draw
{
    Blit,
    MatrixNearest,
    MatrixSmooth
};

void PlacedDraw(benchmark::State& state, Draw draw, bool withAlpha)
{
    const Platform::PixelFormat format = Platform::PixelFormat::ForLayout(Platform::PixelLayout::Xrgb8888);
    Platform::Surface surface(kWidth, kHeight, format);
    surface.Fill(0x404040);
    Plox::NativeDisplay display;
    display.SetPixelFormat(format.bitCount, format.redMask, format.greenMask, format.blueMask);
    const Plox::SurfacePixels pixels = Plox::SurfacePixels::FromLocked(surface.Lock(), display, true);
    Plox::MemoryImage picture;
    const std::vector<std::uint32_t> bits = Picture(withAlpha);
    picture.SetBits(bits.data(), kPictureWidth, kPictureHeight, true);
    const Plox::TRect<float> all(0, 0, kPictureWidth, kPictureHeight);
    const Plox::TRect<float> screen(0, 0, kWidth, kHeight);
    const Plox::SurfaceBlitters::CopyPath path =
        Plox::SurfaceBlitters::SelectCopyNormalPath(picture, Plox::Color::White, false, false);
    // The same place both ways: the matrix draw centres the picture on (x, y).
    const int left = 300;
    const int top = 200;
    Plox::PloxMatrix3 moved;
    moved.m[0][2] = 0.0f;
    const float centreX = float(left + kPictureWidth / 2);
    const float centreY = float(top + kPictureHeight / 2);
    auto once = [&]
    {
        switch (draw)
        {
        case Draw::Blit:
            Plox::SurfaceBlitters::CopyNormal(pixels, picture, left, top, all, Plox::Color::White, path);
            break;
        case Draw::MatrixNearest:
        case Draw::MatrixSmooth:
            Plox::SurfaceBlitters::CopyWithMatrix(pixels, picture, centreX, centreY, moved, all, Plox::Color::White,
                                                  0, screen, draw == Draw::MatrixSmooth);
            break;
        }
    };
    once(); // the picture's caches (native pixels, runs) are built once, as in the game
    for (auto _ : state)
    {
        once();
        benchmark::DoNotOptimize(pixels.pixels);
    }
    surface.Unlock();
    state.counters["Mpix/s"] = benchmark::Counter(double(kPictureWidth) * kPictureHeight *
                                                      double(state.iterations()) / 1e6,
                                                  benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(PlacedDraw, Blit/opaque, Draw::Blit, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlacedDraw, Matrix/nearest_opaque, Draw::MatrixNearest, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlacedDraw, Matrix/smooth_opaque, Draw::MatrixSmooth, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlacedDraw, Blit/alpha, Draw::Blit, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlacedDraw, Matrix/nearest_alpha, Draw::MatrixNearest, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlacedDraw, Matrix/smooth_alpha, Draw::MatrixSmooth, true)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
