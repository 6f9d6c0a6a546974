// The HUD's compass as the camp at rest redraws it every frame, in the rasterizer alone, onto a
// 1024 x 768 frame of 32-bit RGB pixels: ten see-through layers of 88 x 88 over the compass's box
// (each a rim round a clear middle, as the glows and the recharge segments are), smoothed and
// tinted to a level that changes every frame; the glow below them swings by up to 20 degrees.
//   TurnedGlow/<with clear box>: the turned glow alone, its clear middle passed over (1) or every
//                                pixel of it sampled (0), over the swing's angles in turn.
//   CompassBox/<with clear box>: the whole box: the glow turned, then the nine upright layers
//                                (each passing over its clear texels by its runs either way).
//   ScaledCompassBox/<with clear box>: the same with every layer scaled from 88 to 112 pixels.
//   .../<kept samples>: the upright layers, drawn where they were with only their level changed,
//                       from their kept samples (1) or sampled afresh every frame (0). The camp
//                       draws its layers at their size (CompassBox); the turned glow is sampled
//                       every frame either way.
// Mpix/s credits each draw with the pixels of its quad, the same for both forms.
#include "framework/raster/DrawnTexels.h"
#include "framework/raster/LayerSamples.h"
#include "framework/raster/RasterizeTriangleList.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{

constexpr int kFrameWidth = 1024;
constexpr int kFrameHeight = 768;
constexpr int kSide = 88;
constexpr int kRim = 10;
// Where the compass's middle lies on the frame.
constexpr float kCentreX = 960.0f;
constexpr float kCentreY = 620.0f;
constexpr int kUprightLayers = 9;

// A rim of kRim texels, faint (alpha 96) and coloured, round a fully clear middle.
std::vector<std::uint32_t> GlowTexels(std::uint32_t colour)
{
    std::vector<std::uint32_t> texels(kSide * kSide, 0u);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
        {
            const bool rim = x < kRim || y < kRim || x >= kSide - kRim || y >= kSide - kRim;
            texels[std::size_t(y * kSide + x)] = rim ? (0x60000000u | (colour & 0xFFFFFFu)) : 0u;
        }
    return texels;
}

struct Layer
{
    std::vector<std::uint32_t> texels;
    std::vector<Plox::TexelRun> runs;
    std::vector<std::uint32_t> runsByRow;
    Plox::RasterTextureImage texture{};
};

Layer MakeLayer(std::uint32_t colour, bool withRuns, bool withClearBox, std::uint64_t serial = 0)
{
    Layer layer;
    layer.texels = GlowTexels(colour);
    layer.texture = {layer.texels.data(), kSide, kSide, true, false};
    layer.texture.serial = serial;
    if (withRuns)
    {
        layer.runs = Plox::FindDrawnTexelRuns(layer.texels.data(), std::int64_t(layer.texels.size()));
        layer.runsByRow = Plox::IndexRunsByRow(layer.runs, kSide, kSide);
        layer.texture.drawnRuns = layer.runs.data();
        layer.texture.drawnRunCount = std::int32_t(layer.runs.size());
        layer.texture.drawnRunsByRow = layer.runsByRow.data();
    }
    if (withClearBox)
    {
        const Plox::TexelBox box = Plox::ClearBoxRoundMiddle(layer.texels.data(), kSide, kSide);
        layer.texture.clearX = box.x;
        layer.texture.clearY = box.y;
        layer.texture.clearWidth = box.width;
        layer.texture.clearHeight = box.height;
    }
    return layer;
}

void Draw(const Layer& layer, float degrees, std::int32_t level, std::vector<std::uint32_t>& frame,
          float scale = 1.0f)
{
    const float turn = degrees * 3.14159265f / 180.0f;
    const float matrix[9] = {scale * std::cos(turn), -scale * std::sin(turn), 0, scale * std::sin(turn),
                             scale * std::cos(turn), 0, 0, 0, 1};
    Plox::RasterVertex strip[4];
    Plox::RasterMatrixQuad(0, 0, kSide, kSide, kSide, kSide, matrix, kCentreX, kCentreY, strip);
    const Plox::RasterDestination destination{frame.data(), kFrameWidth * 4, kFrameWidth, kFrameHeight,
                                              Plox::kRasterFormatRgb888, 4};
    const Plox::RasterTint tint{level, 255, 255, 255};
    Plox::RasterizeTriangleList(strip, 4, &layer.texture, tint, 0, {0, 0, kFrameWidth, kFrameHeight}, destination,
                                true, false);
}

// The swing's angle and the layers' level at frame f: a slow swing of 20 degrees either way,
// levels pulsing between faint and full.
float Angle(int f)
{
    return 20.0f * std::sin(float(f) * 0.05f);
}

std::int32_t Level(int f, int layer)
{
    return 40 + (f * 7 + layer * 23) % 216;
}

void TurnedGlow(benchmark::State& state)
{
    const Layer glow = MakeLayer(0xFFFFE0u, false, state.range(0) != 0);
    std::vector<std::uint32_t> frame(kFrameWidth * kFrameHeight, 0xFF305070u);
    int f = 0;
    for (auto _ : state)
    {
        Draw(glow, Angle(f), Level(f, 0), frame);
        ++f;
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["Mpix/s"] =
        benchmark::Counter(double(state.iterations()) * kSide * kSide / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(TurnedGlow)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole box with every layer drawn at the given scale.
void CompassBoxAt(benchmark::State& state, float scale)
{
    const bool clearBox = state.range(0) != 0;
    const bool kept = state.range(1) != 0;
    Plox::ForgetLayers();
    Plox::SetLayerCacheEnabled(kept);
    const Layer glow = MakeLayer(0xFFFFE0u, false, clearBox, 1);
    std::vector<Layer> upright;
    for (int i = 0; i < kUprightLayers; ++i)
        upright.push_back(MakeLayer(0x204080u + std::uint32_t(i) * 0x1F0B03u, true, clearBox, std::uint64_t(i) + 2));
    std::vector<std::uint32_t> frame(kFrameWidth * kFrameHeight, 0xFF305070u);
    int f = 0;
    for (auto _ : state)
    {
        Draw(glow, Angle(f), Level(f, 0), frame, scale);
        for (int i = 0; i < kUprightLayers; ++i)
            Draw(upright[std::size_t(i)], 0.0f, Level(f, i + 1), frame, scale);
        ++f;
        benchmark::DoNotOptimize(frame.data());
    }
    const double side = double(kSide) * scale;
    state.counters["Mpix/s"] = benchmark::Counter(double(state.iterations()) * (1 + kUprightLayers) * side * side / 1e6,
                                                  benchmark::Counter::kIsRate);
    Plox::SetLayerCacheEnabled(true);
}
void CompassBox(benchmark::State& state)
{
    CompassBoxAt(state, 1.0f);
}
BENCHMARK(CompassBox)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The box as the camp draws it: 88 texels scaled to 112 pixels, every layer sampled
// between its texels (gathered, not read as rows).
void ScaledCompassBox(benchmark::State& state)
{
    CompassBoxAt(state, 112.0f / 88.0f);
}
BENCHMARK(ScaledCompassBox)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
