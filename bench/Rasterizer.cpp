// Triangle rasterizer against pixman on a 1024 x 768 destination: the same
// 512 x 384 picture, rotated by 30 degrees and scaled by 1.5, drawn opaque
// (nearest), alpha-blended (nearest) and bilinear into 32-bit ARGB, 32-bit
// RGB, 5:6:5 and 5:5:5. Both sides make the same picture: the quad drawn, the
// destination around it untouched (pixman composites with OVER, clipped to the
// quad's own row spans, the texture transparent outside the picture, the
// opaque one in a format without alpha). Mpix/s credits both with the same
// pixels, those of the drawn quad, and both draw just those. Before a pair is timed, one draw of each side into the same
// fresh destination is compared: a pair whose pictures or drawn areas differ
// reports an error instead of figures.
#include "framework/raster/RasterizeTriangleList.h"

#include "bench/SimdFormContext.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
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
constexpr std::uint8_t kBackground = 0x40;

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

// Our draw of the pair, set up once: each call draws the quad into the destination.
class OursDraw
{
public:
    OursDraw(Operation operation, const Format& format, std::vector<std::uint8_t>& destination)
        : mTexels(MakeTexture(operation != Operation::Opaque)),
          mTexture{mTexels.data(), kTextureWidth, kTextureHeight, operation != Operation::Opaque, false},
          mTarget{destination.data(), static_cast<std::uint32_t>(kWidth * format.bytes), kWidth, kHeight,
                  format.code, format.bytes},
          mBilinear(operation == Operation::Bilinear)
    {
        const float c = std::cos(kAngle) * kScale;
        const float s = std::sin(kAngle) * kScale;
        const float matrix[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
        Plox::RasterMatrixQuad(0, 0, kTextureWidth, kTextureHeight, kTextureWidth, kTextureHeight, matrix,
                               kWidth / 2.0f, kHeight / 2.0f, mStrip);
    }

    void operator()() const
    {
        Plox::RasterizeTriangleList(mStrip, 4, &mTexture, Plox::kRasterOpaqueWhite, 0, {0, 0, kWidth, kHeight},
                                    mTarget, mBilinear, false);
    }

private:
    std::vector<std::uint32_t> mTexels;
    Plox::RasterTextureImage mTexture;
    Plox::RasterDestination mTarget;
    bool mBilinear;
    Plox::RasterVertex mStrip[4];
};

// The quad's pixels, row by row: the spans an opaque draw of ours writes into a marked
// destination (the same walk draws every operation of the pairs).
std::vector<pixman_box32_t> QuadSpans()
{
    constexpr std::uint32_t kMark = 0x12345678u;
    std::vector<std::uint32_t> marked(std::size_t(kWidth) * kHeight, kMark);
    const std::vector<std::uint32_t> texels(std::size_t(kTextureWidth) * kTextureHeight, 0xFF000000u);
    const Plox::RasterTextureImage texture{texels.data(), kTextureWidth, kTextureHeight, false, false};
    const Plox::RasterDestination target{marked.data(), kWidth * 4, kWidth, kHeight, 0x8888, 4};
    const float c = std::cos(kAngle) * kScale;
    const float s = std::sin(kAngle) * kScale;
    const float matrix[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
    Plox::RasterVertex strip[4];
    Plox::RasterMatrixQuad(0, 0, kTextureWidth, kTextureHeight, kTextureWidth, kTextureHeight, matrix,
                           kWidth / 2.0f, kHeight / 2.0f, strip);
    Plox::RasterizeTriangleList(strip, 4, &texture, Plox::kRasterOpaqueWhite, 0, {0, 0, kWidth, kHeight}, target,
                                false, false);
    std::vector<pixman_box32_t> spans;
    for (int y = 0; y < kHeight; ++y)
    {
        const std::uint32_t* row = marked.data() + std::size_t(y) * kWidth;
        int x = 0;
        while (x < kWidth)
        {
            for (; x < kWidth && row[x] == kMark; ++x)
            {
            }
            const int begin = x;
            for (; x < kWidth && row[x] != kMark; ++x)
            {
            }
            if (x > begin)
                spans.push_back({begin, y, x, y + 1});
        }
    }
    return spans;
}

// pixman's draw of the pair, set up once: each call composites the quad's bounding box clipped
// to the quad's row spans, so it draws the quad's pixels and no others.
class PixmanQuadDraw
{
public:
    PixmanQuadDraw(Operation operation, const Format& format, std::vector<std::uint8_t>& destination)
        : mTexels(Premultiply(MakeTexture(operation != Operation::Opaque)))
    {
        mSource = pixman_image_create_bits(operation == Operation::Opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8,
                                           kTextureWidth, kTextureHeight, mTexels.data(), kTextureWidth * 4);
        mTarget = pixman_image_create_bits(format.pixman, kWidth, kHeight,
                                           reinterpret_cast<std::uint32_t*>(destination.data()),
                                           kWidth * format.bytes);
        // Destination to source: move the centre to the origin, undo the rotation
        // and the scale, and move to the picture's centre. Ours places the quad's
        // corners half a pixel up and left of the centre (as the game's matrix
        // draws do), so the centre here is that point too.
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
        pixman_image_set_transform(mSource, &transform);
        pixman_image_set_filter(
            mSource, operation == Operation::Bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
        pixman_image_set_repeat(mSource, PIXMAN_REPEAT_NONE);
        // The bounding box of the rotated quad.
        const double halfW = kTextureWidth * kScale / 2.0;
        const double halfH = kTextureHeight * kScale / 2.0;
        const double cosA = std::cos(kAngle);
        const double sinA = std::sin(kAngle);
        mBoxW = static_cast<int>(std::ceil(2 * (halfW * cosA + halfH * sinA))) + 2;
        mBoxH = static_cast<int>(std::ceil(2 * (halfW * sinA + halfH * cosA))) + 2;
        mBoxX = kWidth / 2 - mBoxW / 2;
        mBoxY = kHeight / 2 - mBoxH / 2;
        const std::vector<pixman_box32_t> spans = QuadSpans();
        pixman_region32_t quad;
        pixman_region32_init_rects(&quad, spans.data(), static_cast<int>(spans.size()));
        pixman_image_set_clip_region32(mTarget, &quad);
        pixman_region32_fini(&quad);
    }
    ~PixmanQuadDraw()
    {
        pixman_image_unref(mSource);
        pixman_image_unref(mTarget);
    }
    PixmanQuadDraw(const PixmanQuadDraw&) = delete;
    PixmanQuadDraw& operator=(const PixmanQuadDraw&) = delete;

    // SRC would clear the box's corners outside the quad, which ours leaves alone: OVER.
    void operator()() const
    {
        pixman_image_composite32(PIXMAN_OP_OVER, mSource, nullptr, mTarget, mBoxX, mBoxY, 0, 0, mBoxX, mBoxY,
                                 mBoxW, mBoxH);
    }

private:
    std::vector<std::uint32_t> mTexels;
    pixman_image_t* mSource = nullptr;
    pixman_image_t* mTarget = nullptr;
    int mBoxX = 0;
    int mBoxY = 0;
    int mBoxW = 0;
    int mBoxH = 0;
};

// The destination before a draw: every channel 0x40, opaque where the format has alpha (a
// translucent 32-bit ARGB destination would be straight alpha to ours and premultiplied to pixman).
std::vector<std::uint8_t> FreshDestination(const Format& format)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth * kHeight * format.bytes), kBackground);
    if (format.bytes == 4)
        for (std::size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = 0xFF;
    return pixels;
}

template <class Draw>
void Time(benchmark::State& state, Operation operation, int formatIndex)
{
    const Format& format = kFormats[formatIndex];
    std::vector<std::uint8_t> destination = FreshDestination(format);
    const Draw draw(operation, format, destination);
    for (auto _ : state)
    {
        draw();
        benchmark::DoNotOptimize(destination.data());
    }
    Label(state, kQuadPixels);
}

// The red, green and blue of pixel i, each in the format's own steps.
std::array<int, 3> Channels(const std::vector<std::uint8_t>& pixels, const Format& format, std::size_t i)
{
    if (format.bytes == 4)
    {
        std::uint32_t v;
        std::memcpy(&v, pixels.data() + i * 4, 4);
        return {int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)};
    }
    std::uint16_t v;
    std::memcpy(&v, pixels.data() + i * 2, 2);
    if (format.code == 0x565)
        return {v >> 11 & 0x1F, v >> 5 & 0x3F, v & 0x1F};
    return {v >> 10 & 0x1F, v >> 5 & 0x1F, v & 0x1F};
}

// Where one draw of each side into the same fresh destination differs by more
// than rounding: more than 12 levels in a channel (8 bits) or 3 steps (5 and 6
// bits). The two round their blends differently (most pixels within 2 levels),
// and a nearest sample on a texel's edge may take the neighbour texel on one
// side, so a few such pixels are expected; a quad drawn elsewhere, turned the
// other way or with the box's corners cleared differs in a large share.
std::size_t PixelsPastRounding(Operation operation, int formatIndex)
{
    const Format& format = kFormats[formatIndex];
    std::vector<std::uint8_t> ours = FreshDestination(format);
    std::vector<std::uint8_t> theirs = ours;
    OursDraw(operation, format, ours)();
    PixmanQuadDraw(operation, format, theirs)();
    const int rounding = format.bytes == 4 ? 12 : 3;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < std::size_t(kWidth) * kHeight; ++i)
    {
        const auto a = Channels(ours, format, i);
        const auto b = Channels(theirs, format, i);
        bool differs = false;
        for (std::size_t k = 0; k < 3; ++k)
            differs = differs || std::abs(a[k] - b[k]) > rounding;
        differing += differs;
    }
    return differing;
}

// The pair is fair when at most 0.5% of the quad's pixels differ past rounding.
std::string Unfair(std::size_t pixelsPastRounding)
{
    if (double(pixelsPastRounding) > 0.005 * kQuadPixels)
        return std::to_string(pixelsPastRounding) + " pixels differ between the two sides past rounding";
    return {};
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
            const std::string name = std::string(operations[o]) + "/" + formats[f];
            // A pair that draws different pictures compares nothing: it is checked first.
            const std::size_t pastRounding = PixelsPastRounding(operation, f);
            const std::string unfair = Unfair(pastRounding);
            if (!unfair.empty())
            {
                benchmark::RegisterBenchmark(("SameOutput/" + name).c_str(),
                                             [unfair](benchmark::State& state)
                                             {
                                                 for (auto _ : state)
                                                 {
                                                 }
                                                 state.SkipWithError(unfair.c_str());
                                             });
                continue;
            }
            const double differing = double(pastRounding);
            benchmark::RegisterBenchmark(("Raster/" + name).c_str(),
                                         [=](benchmark::State& state)
                                         {
                                             Time<OursDraw>(state, operation, f);
                                             state.counters["px_past_rounding"] = differing;
                                         })
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("Pixman/" + name).c_str(),
                                         [=](benchmark::State& state)
                                         { Time<PixmanQuadDraw>(state, operation, f); })
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

// Unpaired: a glow as the main menu draws it, a 240 x 300 picture with an alpha channel moved
// without rotation or scale, smoothed and tinted (its pulse), onto 32-bit RGB, opaque (no tint
// alpha) and half faded. The rasterizer reads such rows as rows, not texel by texel.
void MovedGlow(benchmark::State& state)
{
    constexpr int kGlowWidth = 240;
    constexpr int kGlowHeight = 300;
    std::vector<std::uint32_t> texels(kGlowWidth * kGlowHeight);
    for (int y = 0; y < kGlowHeight; ++y)
        for (int x = 0; x < kGlowWidth; ++x)
            texels[static_cast<std::size_t>(y * kGlowWidth + x)] =
                static_cast<std::uint32_t>(((x + y) & 0xFF) << 24 | (x & 0xFF) << 16 | (y & 0xFF) << 8 | 0x80);
    const Plox::RasterTextureImage texture{texels.data(), kGlowWidth, kGlowHeight, true, false};
    std::vector<std::uint8_t> destination = FreshDestination(kFormats[1]);
    const Plox::RasterDestination target{destination.data(), kWidth * 4, kWidth, kHeight, 0x888, 4};
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    Plox::RasterVertex strip[4];
    Plox::RasterMatrixQuad(0, 0, kGlowWidth, kGlowHeight, kGlowWidth, kGlowHeight, identity, 300.0f, 200.0f, strip);
    const Plox::RasterTint tint{static_cast<std::int32_t>(state.range(0)), 255, 230, 160};
    for (auto _ : state)
    {
        Plox::RasterizeTriangleList(strip, 4, &texture, tint, 0, {0, 0, kWidth, kHeight}, target, true, false);
        benchmark::DoNotOptimize(destination.data());
    }
    Label(state, double(kGlowWidth) * kGlowHeight);
}
BENCHMARK(MovedGlow)->Arg(255)->Arg(128)->Unit(benchmark::kMicrosecond);

const int kRegistered = (Register(), 0);

} // namespace

BENCHMARK_MAIN();
