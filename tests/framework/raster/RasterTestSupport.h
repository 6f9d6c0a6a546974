#pragma once

#include "framework/raster/RasterSimd.h"
#include "framework/raster/RasterizeTriangleList.h"
#include "framework/raster/RasterTypes.h"
#include "framework/raster/TriRasterizerTable.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace PloxTest
{

// A form of the spans to compare: the rasterizer's choice, and whether the blended span onto
// 32-bit RGB runs sixteen pixels at a time under it.
struct SpanForm
{
    Plox::RasterSimd simd;
    bool sixteen = false;
};

inline void UseForm(const SpanForm& form)
{
    Plox::SetRasterSimd(form.simd);
    Plox::SetAvx512Spans(form.sixteen);
}

inline std::ostream& operator<<(std::ostream& out, const SpanForm& form)
{
    const char* const names[] = {"one-pixel", "SSE2", "AVX2"};
    return out << (form.sixteen ? "AVX-512" : names[static_cast<int>(form.simd)]);
}

// The vector forms the processor runs: four lanes, eight with AVX2, sixteen with AVX-512.
inline std::vector<SpanForm> VectorForms()
{
    std::vector<SpanForm> forms = {{Plox::RasterSimd::kSse2}};
    if (Plox::BestRasterSimd() == Plox::RasterSimd::kAvx2)
    {
        forms.push_back({Plox::RasterSimd::kAvx2});
        if (Plox::HaveAvx512Spans())
        {
            forms.push_back({Plox::RasterSimd::kAvx2, true});
        }
    }
    return forms;
}

// The forms the processor runs, the one-pixel form first: the reference the others are held to.
inline std::vector<SpanForm> FormsToCompare()
{
    std::vector<SpanForm> forms = {{Plox::RasterSimd::kScalar}};
    for (const SpanForm& form : VectorForms())
    {
        forms.push_back(form);
    }
    return forms;
}

// A part of a texture to draw: all of it half the time, else a random rectangle inside it.
struct TexturePart
{
    int x;
    int y;
    int width;
    int height;
};
template <class Random> TexturePart RandomTexturePart(Random& random, int width, int height)
{
    if (random.Next() % 2 == 0)
    {
        return {0, 0, width, height};
    }
    TexturePart part{};
    part.x = static_cast<int>(random.Next() % width);
    part.y = static_cast<int>(random.Next() % height);
    part.width = 1 + static_cast<int>(random.Next() % (width - part.x));
    part.height = 1 + static_cast<int>(random.Next() % (height - part.y));
    return part;
}

// A random tint half the time (a glow's level and colour), else opaque white.
template <class Random> Plox::RasterTint RandomTintOrWhite(Random& random)
{
    if (random.Next() % 2 != 0)
    {
        return Plox::kRasterOpaqueWhite;
    }
    Plox::RasterTint tint{};
    tint.a = static_cast<std::int32_t>(random.Next() % 256);
    tint.r = static_cast<std::int32_t>(random.Next() % 256);
    tint.g = static_cast<std::int32_t>(random.Next() % 256);
    tint.b = static_cast<std::int32_t>(random.Next() % 256);
    return tint;
}

// A random 32-bit word from three draws of the generator (each gives 15 bits).
template <class Random> std::uint32_t Next32(Random& random)
{
    const auto hi = static_cast<std::uint32_t>(random.Next());
    const auto mid = static_cast<std::uint32_t>(random.Next());
    const auto lo = static_cast<std::uint32_t>(random.Next());
    return (hi << 30) ^ (mid << 15) ^ lo;
}

// A small destination of 32-bit or 16-bit pixels, with every pixel preset.
template <class Pixel> struct RasterCanvas
{
    int width;
    int height;
    std::vector<Pixel> pixels;

    RasterCanvas(int w, int h, Pixel fill)
        : width(w), height(h), pixels(static_cast<std::size_t>(w * h), fill)
    {
    }

    Pixel& At(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }

    Plox::RasterTarget Target()
    {
        return {pixels.data(), static_cast<std::uint32_t>(width * sizeof(Pixel)), 0, 0, width - 1,
                height - 1};
    }
};

inline Plox::FixedVertex Vertex(double x, double y, std::uint32_t argb = 0xFFFFFFFFu, double u = 0.5,
                                double v = 0.5)
{
    Plox::FixedVertex out{};
    out.x = static_cast<std::int32_t>(x * 65536.0);
    out.y = static_cast<std::int32_t>(y * 65536.0);
    out.a = static_cast<std::int32_t>((argb >> 8) & 0xFF0000u);
    out.r = static_cast<std::int32_t>(argb & 0xFF0000u);
    out.g = static_cast<std::int32_t>((argb & 0xFF00u) << 8);
    out.b = static_cast<std::int32_t>((argb & 0xFFu) << 16);
    out.u = static_cast<std::int32_t>(u * 65536.0);
    out.v = static_cast<std::int32_t>(v * 65536.0);
    return out;
}

// Fills the whole canvas with one entry using two triangles of uniform
// attributes: every pixel is drawn exactly once with those attributes.
template <class Pixel>
void FillWithEntry(int entry, RasterCanvas<Pixel>& canvas, const Plox::RasterTexture& texture,
                   const Plox::RasterTint& tint, std::uint32_t vertexColour, double u, double v)
{
    const double w = canvas.width;
    const double h = canvas.height;
    const Plox::FixedVertex first[3] = {Vertex(0, 0, vertexColour, u, v), Vertex(w, 0, vertexColour, u, v),
                                        Vertex(0, h, vertexColour, u, v)};
    const Plox::FixedVertex second[3] = {Vertex(w, 0, vertexColour, u, v), Vertex(w, h, vertexColour, u, v),
                                         Vertex(0, h, vertexColour, u, v)};
    const Plox::TriRasterizer converter = Plox::GetTriRasterizer(entry);
    const Plox::RasterTarget target = canvas.Target();
    converter(first, target, texture, tint);
    converter(second, target, texture, tint);
}

// Draws one uniform pixel with an entry over a given destination value and
// returns the result.
template <class Pixel>
Pixel DrawPixel(int entry, Pixel destination, const Plox::RasterTexture& texture,
                const Plox::RasterTint& tint, std::uint32_t vertexColour = 0xFFFFFFFFu, double u = 0.5,
                double v = 0.5)
{
    RasterCanvas<Pixel> canvas(2, 2, destination);
    FillWithEntry(entry, canvas, texture, tint, vertexColour, u, v);
    return canvas.At(1, 1);
}

inline std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

inline std::uint16_t Fields565(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return static_cast<std::uint16_t>((r << 11) | (g << 5) | b);
}

inline std::uint16_t Fields555(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return static_cast<std::uint16_t>((r << 10) | (g << 5) | b);
}

constexpr Plox::RasterTint kWhiteTint = {255, 255, 255, 255};

// Keeps the vector form of the spans chosen when a test ends.
class SimdChoice
{
public:
    SimdChoice() : mSaved(Plox::ActiveRasterSimd()), mSixteen(Plox::Avx512SpansActive()) {}
    ~SimdChoice()
    {
        Plox::SetRasterSimd(mSaved);
        Plox::SetAvx512Spans(mSixteen);
    }
    SimdChoice(const SimdChoice&) = delete;
    SimdChoice& operator=(const SimdChoice&) = delete;

private:
    Plox::RasterSimd mSaved;
    bool mSixteen;
};

} // namespace PloxTest
