// Triangle rasterizer against pixman on a 1024 x 768 destination: the same
// 512 x 384 picture, rotated by 30 degrees and scaled by 1.5, drawn opaque
// (nearest), alpha-blended (nearest) and bilinear into 32-bit ARGB, 32-bit
// RGB, 5:6:5 and 5:5:5. Both sides make the same picture: the quad drawn, the
// destination around it untouched (pixman composites the quad's bounding box
// with OVER, the texture transparent outside the picture, the opaque one in a
// format without alpha). Mpix/s credits both with the same pixels, those of
// the drawn quad.
#include "framework/raster/RasterizeTriangleList.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kTextureWidth = 512;
constexpr int kTextureHeight = 384;
constexpr float kAngle = 0.5235988f; // 30 degrees
constexpr float kScale = 1.5f;
constexpr double kQuadPixels = kTextureWidth * kScale * kTextureHeight * kScale;

enum class Operation
{
    Opaque,
    Blended,
    Bilinear
};

struct Format
{
    std::int32_t code;
    int bytes;
    pixman_format_code_t pixman;
};

const Format kFormats[4] = {{0x8888, 4, PIXMAN_a8r8g8b8},
                            {0x888, 4, PIXMAN_x8r8g8b8},
                            {0x565, 2, PIXMAN_r5g6b5},
                            {0x555, 2, PIXMAN_x1r5g5b5}};

std::vector<std::uint32_t> MakeTexture(bool withAlpha)
{
    std::vector<std::uint32_t> texels(kTextureWidth * kTextureHeight);
    for (int y = 0; y < kTextureHeight; ++y)
    {
        for (int x = 0; x < kTextureWidth; ++x)
        {
            const std::uint32_t alpha = withAlpha ? static_cast<std::uint32_t>((x + y) & 0xFF) : 0xFFu;
            const auto r = static_cast<std::uint32_t>(x & 0xFF);
            const auto g = static_cast<std::uint32_t>(y & 0xFF);
            const auto b = static_cast<std::uint32_t>((x ^ y) & 0xFF);
            // pixman takes premultiplied ARGB; the rasterizer straight ARGB.
            texels[static_cast<std::size_t>(y * kTextureWidth + x)] =
                (alpha << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return texels;
}

std::vector<std::uint32_t> Premultiply(const std::vector<std::uint32_t>& texels)
{
    std::vector<std::uint32_t> out(texels.size());
    for (std::size_t i = 0; i < texels.size(); ++i)
    {
        const std::uint32_t a = texels[i] >> 24;
        auto channel = [&](int shift)
        { return ((((texels[i] >> shift) & 0xFFu) * a + 127u) / 255u) << shift; };
        out[i] = (a << 24) | channel(16) | channel(8) | channel(0);
    }
    return out;
}

void Label(benchmark::State& state, double pixels)
{
    state.counters["Mpix/s"] = benchmark::Counter(pixels * static_cast<double>(state.iterations()) / 1e6,
                                                  benchmark::Counter::kIsRate);
}

void RasterDraw(benchmark::State& state, Operation operation, int formatIndex)
{
    const Format& format = kFormats[formatIndex];
    const std::vector<std::uint32_t> texels = MakeTexture(operation != Operation::Opaque);
    std::vector<std::uint8_t> destination(static_cast<std::size_t>(kWidth * kHeight * format.bytes), 0x40);
    const Plox::RasterTextureImage texture{texels.data(), kTextureWidth, kTextureHeight,
                                           operation != Operation::Opaque, false};
    const Plox::RasterDestination target{
        destination.data(), static_cast<std::uint32_t>(kWidth * format.bytes), kWidth, kHeight, format.code,
        format.bytes};
    const float c = std::cos(kAngle) * kScale;
    const float s = std::sin(kAngle) * kScale;
    const float matrix[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
    Plox::RasterVertex strip[4];
    Plox::RasterMatrixQuad(0, 0, kTextureWidth, kTextureHeight, kTextureWidth, kTextureHeight, matrix,
                           kWidth / 2.0f, kHeight / 2.0f, strip);
    for (auto _ : state)
    {
        Plox::RasterizeTriangleList(strip, 4, &texture, Plox::kRasterOpaqueWhite, 0, {0, 0, kWidth, kHeight},
                                    target, operation == Operation::Bilinear, false);
        benchmark::DoNotOptimize(destination.data());
    }
    Label(state, kQuadPixels);
}

void PixmanDraw(benchmark::State& state, Operation operation, int formatIndex)
{
    const Format& format = kFormats[formatIndex];
    std::vector<std::uint32_t> texels = Premultiply(MakeTexture(operation != Operation::Opaque));
    std::vector<std::uint8_t> destination(static_cast<std::size_t>(kWidth * kHeight * format.bytes), 0x40);
    pixman_image_t* source =
        pixman_image_create_bits(operation == Operation::Opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8,
                                 kTextureWidth, kTextureHeight, texels.data(), kTextureWidth * 4);
    pixman_image_t* target =
        pixman_image_create_bits(format.pixman, kWidth, kHeight,
                                 reinterpret_cast<std::uint32_t*>(destination.data()), kWidth * format.bytes);
    // Destination to source: move the centre to the origin, undo the rotation
    // and the scale, and move to the picture's centre.
    const double c = std::cos(kAngle) / kScale;
    const double s = std::sin(kAngle) / kScale;
    const double cx = kWidth / 2.0;
    const double cy = kHeight / 2.0;
    pixman_transform_t transform;
    pixman_transform_init_identity(&transform);
    transform.matrix[0][0] = pixman_double_to_fixed(c);
    transform.matrix[0][1] = pixman_double_to_fixed(s);
    transform.matrix[0][2] = pixman_double_to_fixed(-c * cx - s * cy + kTextureWidth / 2.0);
    transform.matrix[1][0] = pixman_double_to_fixed(-s);
    transform.matrix[1][1] = pixman_double_to_fixed(c);
    transform.matrix[1][2] = pixman_double_to_fixed(s * cx - c * cy + kTextureHeight / 2.0);
    pixman_image_set_transform(source, &transform);
    pixman_image_set_filter(source,
                            operation == Operation::Bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST,
                            nullptr, 0);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);
    // SRC would clear the box's corners outside the quad, which ours leaves alone.
    const pixman_op_t op = PIXMAN_OP_OVER;
    // The bounding box of the rotated quad.
    const double halfW = kTextureWidth * kScale / 2.0;
    const double halfH = kTextureHeight * kScale / 2.0;
    const double cosA = std::cos(kAngle);
    const double sinA = std::sin(kAngle);
    const int boxW = static_cast<int>(std::ceil(2 * (halfW * cosA + halfH * sinA)));
    const int boxH = static_cast<int>(std::ceil(2 * (halfW * sinA + halfH * cosA)));
    const int boxX = static_cast<int>(cx) - boxW / 2;
    const int boxY = static_cast<int>(cy) - boxH / 2;
    for (auto _ : state)
    {
        pixman_image_composite32(op, source, nullptr, target, boxX, boxY, 0, 0, boxX, boxY, boxW, boxH);
        benchmark::DoNotOptimize(destination.data());
    }
    pixman_image_unref(source);
    pixman_image_unref(target);
    Label(state, kQuadPixels);
}

void Register()
{
    const char* operations[3] = {"Opaque", "Blended", "Bilinear"};
    const char* formats[4] = {"8888", "888", "565", "555"};
    for (int o = 0; o < 3; ++o)
    {
        for (int f = 0; f < 4; ++f)
        {
            const auto operation = static_cast<Operation>(o);
            benchmark::RegisterBenchmark((std::string("Raster/") + operations[o] + "/" + formats[f]).c_str(),
                                         [=](benchmark::State& state) { RasterDraw(state, operation, f); })
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark((std::string("Pixman/") + operations[o] + "/" + formats[f]).c_str(),
                                         [=](benchmark::State& state) { PixmanDraw(state, operation, f); })
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

const int kRegistered = (Register(), 0);

} // namespace

BENCHMARK_MAIN();
