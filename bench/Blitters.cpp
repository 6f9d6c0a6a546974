// Software blitters against pixman on a full 1024 x 768 frame: an
// alpha-blended blit (onto an opaque and onto a translucent destination), an
// additive blit, a tinted blit and a rotated bilinear
// draw of a 1024 x 768 picture into a 32-bit ARGB destination. Mpix/s counts
// the 1024 x 768 pixels of one draw for both, so the figures compare the same
// work; the ratio is ours over pixman's. The translucent destination is put
// back before every draw on both sides (untimed), or each draw would blend onto
// the last one's result; the tinted draw makes the same pixels on both sides
// (pixman needs two passes for it: the destination faded by the tint's alpha,
// then the tinted source added). Memory/Additive moves the additive draw's
// bytes with no arithmetic: the memory's speed on that work.
#include "framework/graphics/MemoryImage.h"

#include "bench/SimdFormContext.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr double kPixels = double(kWidth) * kHeight;
constexpr double kAngle = 0.5;

enum class Work
{
    AlphaBlend,
    AlphaBlendTranslucent, // onto a destination of alpha 128

    Additive,
    Tinted,
    RotatedBilinear
};

const Plox::Color kTint(255, 128, 64, 200);

// The memory's own speed on the additive draw's bytes: each destination pixel read, joined with
// the source pixel (a bitwise or, which the compiler turns into whole vectors) and written back,
// the same reads and writes as the draw with no arithmetic. The figure the additive draw is held
// to where the memory bounds it.
void MemoryAdditive(benchmark::State& state);

// Straight ARGB with alpha varying across the picture.
std::vector<std::uint32_t> MakePicture()
{
    std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            const auto alpha = std::uint32_t((x + y) & 0xFF);
            pixels[std::size_t(y) * kWidth + std::size_t(x)] = alpha << 24 | std::uint32_t(x & 0xFF) << 16 |
                                                               std::uint32_t(y & 0xFF) << 8 |
                                                               std::uint32_t((x ^ y) & 0xFF);
        }
    }
    return pixels;
}

std::vector<std::uint32_t> Premultiplied(const std::vector<std::uint32_t>& pixels)
{
    std::vector<std::uint32_t> out(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i)
    {
        const std::uint32_t a = pixels[i] >> 24;
        auto channel = [&](int shift) { return (((pixels[i] >> shift) & 0xFF) * a / 255) << shift; };
        out[i] = a << 24 | channel(16) | channel(8) | channel(0);
    }
    return out;
}

std::uint32_t Background(Work work)
{
    return work == Work::AlphaBlendTranslucent ? 0x80203040u : 0xFF203040u;
}

void Rate(benchmark::State& state)
{
    state.counters["Mpix/s"] =
        benchmark::Counter(kPixels * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void Ours(benchmark::State& state, Work work)
{
    const std::vector<std::uint32_t> picture = MakePicture();
    Plox::MemoryImage source;
    source.SetBits(picture.data(), kWidth, kHeight, true);
    Plox::MemoryImage dest;
    const std::vector<std::uint32_t> background(picture.size(), Background(work));
    dest.SetBits(background.data(), kWidth, kHeight, true);
    dest.SetImageMode(false, true);
    const Plox::TRect<float> whole(0, 0, kWidth, kHeight);
    for (auto _ : state)
    {
        if (work == Work::AlphaBlendTranslucent)
        {
            state.PauseTiming();
            std::copy(background.begin(), background.end(), dest.GetBits());
            dest.MarkPixelsChanged();
            state.ResumeTiming();
        }
        switch (work)
        {
        case Work::AlphaBlend:
        case Work::AlphaBlendTranslucent:
            dest.Blit(&source, 0, 0, whole, Plox::Color::White, 0);
            break;
        case Work::Additive:
            dest.Blit(&source, 0, 0, whole, Plox::Color::White, 1);
            break;
        case Work::Tinted:
            dest.Blit(&source, 0, 0, whole, kTint, 0);
            break;
        case Work::RotatedBilinear:
            dest.CopyTurned(&source, 0, 0, whole, whole, Plox::Color::White, 0, kAngle, kWidth / 2.0f,
                            kHeight / 2.0f);
            break;
        }
        benchmark::DoNotOptimize(dest.GetBits());
    }
    Rate(state);
}

void Pixman(benchmark::State& state, Work work)
{
    std::vector<std::uint32_t> picture = Premultiplied(MakePicture());
    // The same destination, premultiplied.
    std::vector<std::uint32_t> background(
        picture.size(), work == Work::AlphaBlendTranslucent ? 0x80101820u : Background(work));
    pixman_image_t* source =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, picture.data(), kWidth * 4);
    pixman_image_t* dest =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, background.data(), kWidth * 4);
    const std::vector<std::uint32_t> start = background;
    pixman_image_t* mask = nullptr;
    pixman_image_t* fade = nullptr;
    pixman_op_t op = PIXMAN_OP_OVER;
    if (work == Work::Additive)
    {
        op = PIXMAN_OP_ADD;
    }
    else if (work == Work::Tinted)
    {
        // Ours: d x (1 - A x ta) + s x A x ta x tint per channel. One pass with a
        // component-alpha mask would fade each channel of the destination by its
        // own tint, so: the destination faded by the source's alpha times the
        // tint's (OUT_REVERSE through a solid alpha mask), then the source added
        // through the tint (ADD through a component-alpha mask, 16 bits a channel).
        const pixman_color_t alpha{0, 0, 0, std::uint16_t(kTint.mAlpha * 257)};
        fade = pixman_image_create_solid_fill(&alpha);
        const auto scale = [](int c, int a) { return std::uint16_t(c * a / 255 * 257); };
        const pixman_color_t colour{scale(kTint.mRed, kTint.mAlpha), scale(kTint.mGreen, kTint.mAlpha),
                                    scale(kTint.mBlue, kTint.mAlpha), std::uint16_t(kTint.mAlpha * 257)};
        mask = pixman_image_create_solid_fill(&colour);
        pixman_image_set_component_alpha(mask, 1);
        op = PIXMAN_OP_ADD;
    }
    else if (work == Work::RotatedBilinear)
    {
        // Destination to source: about the picture's centre.
        pixman_transform_t transform;
        pixman_transform_init_identity(&transform);
        const pixman_fixed_t cx = pixman_double_to_fixed(kWidth / 2.0);
        const pixman_fixed_t cy = pixman_double_to_fixed(kHeight / 2.0);
        pixman_transform_translate(&transform, nullptr, -cx, -cy);
        pixman_transform_rotate(&transform, nullptr, pixman_double_to_fixed(std::cos(kAngle)),
                                pixman_double_to_fixed(std::sin(kAngle)));
        pixman_transform_translate(&transform, nullptr, cx, cy);
        pixman_image_set_transform(source, &transform);
        pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
    for (auto _ : state)
    {
        if (work == Work::AlphaBlendTranslucent)
        {
            state.PauseTiming();
            std::copy(start.begin(), start.end(), background.begin());
            state.ResumeTiming();
        }
        if (fade != nullptr)
        {
            pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, source, fade, dest, 0, 0, 0, 0, 0, 0, kWidth,
                                     kHeight);
        }
        pixman_image_composite32(op, source, mask, dest, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::DoNotOptimize(background.data());
    }
    Rate(state);
    if (mask != nullptr)
    {
        pixman_image_unref(mask);
    }
    if (fade != nullptr)
    {
        pixman_image_unref(fade);
    }
    pixman_image_unref(dest);
    pixman_image_unref(source);
}

void MemoryAdditive(benchmark::State& state)
{
    const std::vector<std::uint32_t> picture = MakePicture();
    std::vector<std::uint32_t> dest(picture.size(), Background(Work::Additive));
    for (auto _ : state)
    {
        std::uint32_t* to = dest.data();
        const std::uint32_t* from = picture.data();
        for (std::size_t i = 0; i < dest.size(); ++i)
        {
            to[i] |= from[i];
        }
        benchmark::DoNotOptimize(dest.data());
        benchmark::ClobberMemory();
    }
    Rate(state);
}

// The largest channel difference between one tinted draw of ours and one of
// pixman's onto the same opaque destination: the pair draws the same picture
// when it is a rounding step or two.
int TintedDifference()
{
    const std::vector<std::uint32_t> picture = MakePicture();
    Plox::MemoryImage source;
    source.SetBits(picture.data(), kWidth, kHeight, true);
    Plox::MemoryImage ours;
    const std::vector<std::uint32_t> background(picture.size(), Background(Work::Tinted));
    ours.SetBits(background.data(), kWidth, kHeight, true);
    ours.Blit(&source, 0, 0, Plox::TRect<float>(0, 0, kWidth, kHeight), kTint, 0);

    std::vector<std::uint32_t> premultiplied = Premultiplied(picture);
    std::vector<std::uint32_t> theirs = background;
    pixman_image_t* from =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, premultiplied.data(), kWidth * 4);
    pixman_image_t* to =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, theirs.data(), kWidth * 4);
    const pixman_color_t alpha{0, 0, 0, std::uint16_t(kTint.mAlpha * 257)};
    pixman_image_t* fade = pixman_image_create_solid_fill(&alpha);
    const auto scale = [](int c, int a) { return std::uint16_t(c * a / 255 * 257); };
    const pixman_color_t colour{scale(kTint.mRed, kTint.mAlpha), scale(kTint.mGreen, kTint.mAlpha),
                                scale(kTint.mBlue, kTint.mAlpha), std::uint16_t(kTint.mAlpha * 257)};
    pixman_image_t* mask = pixman_image_create_solid_fill(&colour);
    pixman_image_set_component_alpha(mask, 1);
    pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, from, fade, to, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    pixman_image_composite32(PIXMAN_OP_ADD, from, mask, to, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    pixman_image_unref(mask);
    pixman_image_unref(fade);
    pixman_image_unref(to);
    pixman_image_unref(from);

    int largest = 0;
    const std::uint32_t* mine = ours.GetBits();
    for (std::size_t i = 0; i < theirs.size(); ++i)
    {
        for (int shift : {0, 8, 16})
        {
            const int a = int((mine[i] >> shift) & 0xFF);
            const int b = int((theirs[i] >> shift) & 0xFF);
            largest = std::max(largest, std::abs(a - b));
        }
    }
    return largest;
}

void Register()
{
    const struct
    {
        const char* name;
        Work work;
    } cases[] = {{"AlphaBlend", Work::AlphaBlend},
                 {"AlphaBlendTranslucent", Work::AlphaBlendTranslucent},
                 {"Additive", Work::Additive},
                 {"Tinted", Work::Tinted},
                 {"RotatedBilinear", Work::RotatedBilinear}};
    // A pair that draws different pictures compares nothing: the tinted one is checked first.
    const int tintedDifference = TintedDifference();
    for (const auto& c : cases)
    {
        const Work work = c.work;
        if (work == Work::Tinted && tintedDifference > 3)
        {
            benchmark::RegisterBenchmark("Tinted/SamePixels",
                                         [=](benchmark::State& state)
                                         {
                                             for (auto _ : state)
                                             {
                                             }
                                             state.SkipWithError(("the tinted pair differs by up to " +
                                                                  std::to_string(tintedDifference) +
                                                                  " in a channel")
                                                                     .c_str());
                                         });
            continue;
        }
        benchmark::RegisterBenchmark((std::string("Ours/") + c.name).c_str(),
                                     [=](benchmark::State& state) { Ours(state, work); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Pixman/") + c.name).c_str(),
                                     [=](benchmark::State& state) { Pixman(state, work); })
            ->Unit(benchmark::kMillisecond);
        if (work == Work::Additive)
        {
            benchmark::RegisterBenchmark("Memory/Additive", MemoryAdditive)->Unit(benchmark::kMillisecond);
        }
    }
}

const int kRegistered = (Register(), 0);

} // namespace

BENCHMARK_MAIN();
