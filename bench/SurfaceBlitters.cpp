// Surface blitters against pixman on a 1024 x 768 destination in 32-bit XRGB
// and 5:6:5: an opaque fill of the whole frame, a translucent fill, opaque
// and alpha-blended copies of a 512 x 384 picture, its rotation by 30 degrees
// (bilinear) and its nearest-sample stretch by 1.5. Mpix/s counts the
// destination pixels the operation covers, the same for both; pixman
// composites only the box of the rotated or stretched picture, and the 5:6:5
// copy converts the picture in the timed loop in both (ours while it copies:
// the picture keeps no native copy), and the 5:6:5 stretch reads the kept
// 5:6:5 copy in both. The opaque copy and stretch are pixman's
// plain copy (SRC), not its blend. Memory/* is what memset and memcpy reach on
// the same buffers: the bandwidth the fills and copies are measured against.
#include "framework/graphics/SurfaceBlitters.h"
#include "framework/graphics/MemoryImage.h"

#include "platform/Surface.h"

#include "bench/SimdFormContext.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kPictureWidth = 512;
constexpr int kPictureHeight = 384;
constexpr double kAngle = 0.5235987755982988;
constexpr double kScale = 1.5;

enum class Operation
{
    Fill,
    BlendFill,
    Copy,
    BlendCopy,
    Rotate,
    Stretch
};

const Platform::PixelLayout kLayouts[2] = {Platform::PixelLayout::Xrgb8888, Platform::PixelLayout::Rgb565};
const pixman_format_code_t kPixmanFormats[2] = {PIXMAN_x8r8g8b8, PIXMAN_r5g6b5};

std::vector<std::uint32_t> Picture(bool withAlpha)
{
    std::vector<std::uint32_t> bits(std::size_t(kPictureWidth) * kPictureHeight);
    for (int y = 0; y < kPictureHeight; ++y)
    {
        for (int x = 0; x < kPictureWidth; ++x)
        {
            const std::uint32_t alpha = withAlpha ? std::uint32_t((x + y) & 0xFF) : 0xFFu;
            bits[std::size_t(y * kPictureWidth + x)] = alpha << 24 | std::uint32_t(x & 0xFF) << 16 |
                                                       std::uint32_t(y & 0xFF) << 8 |
                                                       std::uint32_t((x ^ y) & 0xFF);
        }
    }
    return bits;
}

double CoveredPixels(Operation operation)
{
    switch (operation)
    {
    case Operation::Fill:
    case Operation::BlendFill:
        return double(kWidth) * kHeight;
    case Operation::Copy:
    case Operation::BlendCopy:
    case Operation::Rotate:
        return double(kPictureWidth) * kPictureHeight;
    case Operation::Stretch:
        return kPictureWidth * kScale * kPictureHeight * kScale;
    }
    return 0;
}

void Label(benchmark::State& state, Operation operation)
{
    state.counters["Mpix/s"] = benchmark::Counter(CoveredPixels(operation) * double(state.iterations()) / 1e6,
                                                  benchmark::Counter::kIsRate);
}

void SurfaceDraw(benchmark::State& state, Operation operation, int layoutIndex)
{
    const Platform::PixelFormat format = Platform::PixelFormat::ForLayout(kLayouts[layoutIndex]);
    Platform::Surface surface(kWidth, kHeight, format);
    surface.Fill(0x4040);
    Plox::NativeDisplay display;
    display.SetPixelFormat(format.bitCount, format.redMask, format.greenMask, format.blueMask);
    const Plox::SurfacePixels pixels = Plox::SurfacePixels::FromLocked(surface.Lock(), display, true);
    Plox::MemoryImage picture;
    const std::vector<std::uint32_t> bits =
        Picture(operation == Operation::BlendCopy || operation == Operation::Rotate);
    picture.SetBits(bits.data(), kPictureWidth, kPictureHeight, true);
    const Plox::TRect<float> all(0, 0, kPictureWidth, kPictureHeight);
    const Plox::TRect<float> screen(0, 0, kWidth, kHeight);
    const Plox::SurfaceBlitters::CopyPath path =
        Plox::SurfaceBlitters::SelectCopyNormalPath(picture, Plox::Color::White, false, false);
    picture.GetNativeBits(display); // built once and cached, as in the game
    picture.GetAlphaRuns();
    if (operation == Operation::Copy && layoutIndex == 1)
    {
        // pixman converts the 32-bit picture to 5:6:5 in every composite: ours, with no native
        // copy kept, converts it while it copies, in the timed loop too.
        picture.FreeNativeData();
    }
    for (auto _ : state)
    {
        switch (operation)
        {
        case Operation::Fill:
            Plox::SurfaceBlitters::FillRectNormal(pixels, screen, Plox::Color(40, 90, 160));
            break;
        case Operation::BlendFill:
            Plox::SurfaceBlitters::FillRectNormal(pixels, screen, Plox::Color(40, 90, 160, 128));
            break;
        case Operation::Copy:
            Plox::SurfaceBlitters::CopyNormal(pixels, picture, 256, 192, all, Plox::Color::White, path);
            break;
        case Operation::BlendCopy:
            Plox::SurfaceBlitters::CopyNormal(pixels, picture, 256, 192, all, Plox::Color::White, path);
            break;
        case Operation::Rotate:
            Plox::SurfaceBlitters::CopyTurned(pixels, picture, 256, 192, all, screen, Plox::Color::White, 0,
                                              kAngle, kPictureWidth / 2.0f, kPictureHeight / 2.0f);
            break;
        case Operation::Stretch:
            Plox::SurfaceBlitters::CopyScaledFast(
                pixels, picture,
                Plox::TRect<float>(128, 96, float(kPictureWidth * kScale), float(kPictureHeight * kScale)),
                screen, all, Plox::Color::White, 0);
            break;
        }
        benchmark::DoNotOptimize(pixels.pixels);
    }
    surface.Unlock();
    Label(state, operation);
}

// The destination box of the rotated or stretched picture (about the frame's
// centre), whole pixels, held to the frame.
struct PixelBox
{
    int x;
    int y;
    int width;
    int height;
};

PixelBox DrawnBox(Operation operation)
{
    double width = kPictureWidth * kScale;
    double height = kPictureHeight * kScale;
    if (operation == Operation::Rotate)
    {
        const double c = std::abs(std::cos(kAngle));
        const double s = std::abs(std::sin(kAngle));
        width = kPictureWidth * c + kPictureHeight * s;
        height = kPictureWidth * s + kPictureHeight * c;
    }
    const int x0 = std::max(0, int(std::floor(kWidth / 2.0 - width / 2)));
    const int y0 = std::max(0, int(std::floor(kHeight / 2.0 - height / 2)));
    const int x1 = std::min(kWidth, int(std::ceil(kWidth / 2.0 + width / 2)));
    const int y1 = std::min(kHeight, int(std::ceil(kHeight / 2.0 + height / 2)));
    return {x0, y0, x1 - x0, y1 - y0};
}

void SetTransform(pixman_image_t* image, double angle, double scale, double centreX, double centreY,
                  double pictureCentreX, double pictureCentreY)
{
    // Destination to source: to the centre, undo rotation and scale, to the picture's centre.
    const double c = std::cos(angle) / scale;
    const double s = std::sin(angle) / scale;
    pixman_transform_t transform;
    pixman_transform_init_identity(&transform);
    transform.matrix[0][0] = pixman_double_to_fixed(c);
    transform.matrix[0][1] = pixman_double_to_fixed(-s);
    transform.matrix[0][2] = pixman_double_to_fixed(pictureCentreX - c * centreX + s * centreY);
    transform.matrix[1][0] = pixman_double_to_fixed(s);
    transform.matrix[1][1] = pixman_double_to_fixed(c);
    transform.matrix[1][2] = pixman_double_to_fixed(pictureCentreY - s * centreX - c * centreY);
    pixman_image_set_transform(image, &transform);
}

void PixmanDraw(benchmark::State& state, Operation operation, int layoutIndex)
{
    const Platform::PixelFormat format = Platform::PixelFormat::ForLayout(kLayouts[layoutIndex]);
    const int bytes = format.BytesPerPixel();
    std::vector<std::uint32_t> memory(std::size_t(kWidth) * kHeight * bytes / 4, 0x40404040u);
    pixman_image_t* target =
        pixman_image_create_bits(kPixmanFormats[layoutIndex], kWidth, kHeight, memory.data(), kWidth * bytes);
    std::vector<std::uint32_t> bits =
        Picture(operation == Operation::BlendCopy || operation == Operation::Rotate);
    for (std::uint32_t& v : bits)
    {
        const std::uint32_t a = v >> 24;
        auto channel = [&](int shift) { return (((v >> shift) & 0xFFu) * a + 127u) / 255u << shift; };
        v = a << 24 | channel(16) | channel(8) | channel(0);
    }
    pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8r8g8b8, kPictureWidth, kPictureHeight,
                                                      bits.data(), kPictureWidth * 4);
    // Our stretch onto 5:6:5 reads the picture's kept native 5:6:5 copy: pixman reads that very
    // copy, as a 5:6:5 picture, instead of converting the 32-bit one as it stretches.
    std::vector<std::uint16_t> kept565;
    if (operation == Operation::Stretch && layoutIndex == 1)
    {
        Plox::NativeDisplay display;
        display.SetPixelFormat(format.bitCount, format.redMask, format.greenMask, format.blueMask);
        Plox::MemoryImage picture;
        const std::vector<std::uint32_t> argb = Picture(false);
        picture.SetBits(argb.data(), kPictureWidth, kPictureHeight, true);
        const std::uint32_t* native = picture.GetNativeBits(display);
        kept565.resize(argb.size());
        for (std::size_t i = 0; i < argb.size(); ++i)
            kept565[i] = static_cast<std::uint16_t>(native[i]);
        pixman_image_unref(source);
        source = pixman_image_create_bits(PIXMAN_r5g6b5, kPictureWidth, kPictureHeight,
                                          reinterpret_cast<std::uint32_t*>(kept565.data()), kPictureWidth * 2);
    }
    if (operation == Operation::Rotate)
    {
        SetTransform(source, kAngle, 1.0, kWidth / 2.0, kHeight / 2.0, kPictureWidth / 2.0,
                     kPictureHeight / 2.0);
        pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
    else if (operation == Operation::Stretch)
    {
        SetTransform(source, 0.0, kScale, kWidth / 2.0, kHeight / 2.0, kPictureWidth / 2.0,
                     kPictureHeight / 2.0);
        pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
    const pixman_color_t opaque = {0x2828, 0x5a5a, 0xa0a0, 0xFFFF};
    const pixman_color_t half = {0x1414, 0x2d2d, 0x5050, 0x8080};
    const pixman_rectangle16_t frame = {0, 0, kWidth, kHeight};
    const PixelBox box = DrawnBox(operation);
    pixman_image_t* solid = pixman_image_create_solid_fill(&half);
    for (auto _ : state)
    {
        switch (operation)
        {
        case Operation::Fill:
            pixman_image_fill_rectangles(PIXMAN_OP_SRC, target, &opaque, 1, &frame);
            break;
        case Operation::BlendFill:
            pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, target, 0, 0, 0, 0, 0, 0, kWidth,
                                     kHeight);
            break;
        case Operation::Copy:
        case Operation::BlendCopy:
            // The opaque picture is copied (SRC), as ours copies it; the blended one composited.
            pixman_image_composite32(operation == Operation::Copy ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, source,
                                     nullptr, target, 0, 0, 0, 0, 256, 192, kPictureWidth, kPictureHeight);
            break;
        case Operation::Rotate:
        case Operation::Stretch:
            // Only the box the drawn picture covers, as ours touches; the opaque
            // stretch is a copy (SRC), the rotation of the blended picture a blend.
            pixman_image_composite32(operation == Operation::Stretch ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, source,
                                     nullptr, target, box.x, box.y, 0, 0, box.x, box.y, box.width,
                                     box.height);
            break;
        }
        benchmark::DoNotOptimize(memory.data());
    }
    pixman_image_unref(solid);
    pixman_image_unref(source);
    pixman_image_unref(target);
    Label(state, operation);
}

// What the memory gives the memory-bound kernels at these very sizes: the whole frame set
// (memset) for the fills, the picture's rows copied into the frame (memcpy) for the copies,
// the same pixels counted as theirs, so a kernel's Mpix/s over this one is its share of the
// bandwidth.
void Memory(benchmark::State& state, Operation operation, int layoutIndex)
{
    const int bytes = Platform::PixelFormat::ForLayout(kLayouts[layoutIndex]).BytesPerPixel();
    std::vector<std::uint8_t> frame(std::size_t(kWidth) * kHeight * std::size_t(bytes), 0x40);
    const std::vector<std::uint8_t> picture(std::size_t(kPictureWidth) * kPictureHeight * std::size_t(bytes),
                                            0x5A);
    const std::size_t pitch = std::size_t(kWidth) * std::size_t(bytes);
    const std::size_t rowBytes = std::size_t(kPictureWidth) * std::size_t(bytes);
    for (auto _ : state)
    {
        if (operation == Operation::Fill)
        {
            std::memset(frame.data(), 0x28, frame.size());
        }
        else
        {
            for (int y = 0; y < kPictureHeight; ++y)
            {
                std::memcpy(frame.data() + std::size_t(192 + y) * pitch + 256 * std::size_t(bytes),
                            picture.data() + std::size_t(y) * rowBytes, rowBytes);
            }
        }
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    Label(state, operation);
}

BENCHMARK_CAPTURE(Memory, fill_xrgb, Operation::Fill, 0);
BENCHMARK_CAPTURE(Memory, fill_565, Operation::Fill, 1);
BENCHMARK_CAPTURE(Memory, copy_xrgb, Operation::Copy, 0);
BENCHMARK_CAPTURE(Memory, copy_565, Operation::Copy, 1);

#define SURFACE_BENCH(name, operation)                                                                       \
    BENCHMARK_CAPTURE(SurfaceDraw, name##_xrgb, Operation::operation, 0);                                    \
    BENCHMARK_CAPTURE(PixmanDraw, name##_xrgb, Operation::operation, 0);                                     \
    BENCHMARK_CAPTURE(SurfaceDraw, name##_565, Operation::operation, 1);                                     \
    BENCHMARK_CAPTURE(PixmanDraw, name##_565, Operation::operation, 1)

SURFACE_BENCH(fill, Fill);
SURFACE_BENCH(blend_fill, BlendFill);
SURFACE_BENCH(copy, Copy);
SURFACE_BENCH(blend_copy, BlendCopy);
SURFACE_BENCH(rotate, Rotate);
SURFACE_BENCH(stretch, Stretch);

} // namespace

BENCHMARK_MAIN();
