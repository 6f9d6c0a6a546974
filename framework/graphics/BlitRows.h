#pragma once

#include "framework/graphics/PixelBlend.h"

#include <cstddef>
#include <cstdint>

// The row operations of the memory-image blits: one row of straight ARGB
// source pixels drawn onto a row of ARGB destination pixels. Each operation
// has the one-pixel scalar form (the reference, PixelBlend's arithmetic) and
// vector forms that give its results bit for bit: SSE2 (four pixels) on every
// x86-64 and AVX2 (eight pixels) where the processor has it (the source-over
// row also AVX-512, sixteen pixels). The plain entry
// points run the form the rasterizer's choice names (RasterSimd.h), so one
// switch selects the vector width for all software drawing.
namespace Plox::BlitRows
{

// A source-over row: the source alpha (times the colour alpha when tinted,
// skipped where that is 0) mixed with the weights of PixelBlend::Weights.
struct OverParams
{
    enum Kind
    {
        kWhite,    // PixelBlend::OverBlit
        kGrey,     // one tint k = red = green = blue
        kTint,     // red, green and blue tints
        kOwnAlpha, // onto an opaque destination: the source's own alpha, result opaque
    };
    Kind kind = kWhite;
    std::uint32_t red = 255; // the colour's channels, 0 to 255
    std::uint32_t green = 255;
    std::uint32_t blue = 255;
    std::uint32_t alpha = 255;
};

// An additive row: each channel plus the source channel (scaled by the
// source alpha when sourceAlpha, by the factors when tinted), held at 255;
// the destination alpha is kept.
struct AddParams
{
    bool sourceAlpha = false;
    bool tinted = false;
    std::uint32_t red = 0; // tint factors c x a / 255, 0 to 255
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
};

// Source pixels of a row: count ARGB values, or count palette indices into
// a 256-entry table.
struct SourceRow
{
    const std::uint32_t* bits = nullptr;
    const std::uint32_t* palette = nullptr;
    const std::uint8_t* indices = nullptr;
};

// The row from offset on of pixels (indices null) or of a table through indices.
inline SourceRow SourceFrom(const std::uint32_t* pixels, const std::uint8_t* indices, std::size_t offset)
{
    SourceRow row;
    if (indices != nullptr)
    {
        row.palette = pixels;
        row.indices = indices + offset;
    }
    else
    {
        row.bits = pixels + offset;
    }
    return row;
}

// Whether count pixels from source share memory with count pixels from dest
// (an image drawn onto itself). The vector forms read whole groups of source
// pixels before storing any, and may work a row's last group first, so the
// plain entry points run such a row in the one-pixel form, whose order (left
// to right, each pixel read just before it is written) defines the result.
bool RowsOverlap(const std::uint32_t* dest, const std::uint32_t* source, int count);

void OverRow(std::uint32_t* dest, const SourceRow& source, int count, const OverParams& params);
void AddRow(std::uint32_t* dest, const SourceRow& source, int count, const AddParams& params);

// The forms themselves, for the equality tests. The AVX2 ones may be called
// only where the processor has AVX2.
void OverRowScalar(std::uint32_t* dest, const SourceRow& source, int count, const OverParams& params);
void AddRowScalar(std::uint32_t* dest, const SourceRow& source, int count, const AddParams& params);
void OverRowSse2(std::uint32_t* dest, const SourceRow& source, int count, const OverParams& params);
void AddRowSse2(std::uint32_t* dest, const SourceRow& source, int count, const AddParams& params);
void OverRowAvx2(std::uint32_t* dest, const SourceRow& source, int count, const OverParams& params);
// Sixteen pixels a step; call only where HaveAvx512Forms() says so. The plain
// source-over entry point takes it in place of the AVX2 form.
void OverRowAvx512(std::uint32_t* dest, const SourceRow& source, int count, const OverParams& params);
void AddRowAvx2(std::uint32_t* dest, const SourceRow& source, int count, const AddParams& params);

// One row of the rotated copy drawn in opaque white onto count destination
// pixels: bilinear samples of an ARGB source at 16.16 positions (u, v) +
// i x (su, sv), every tap inside the source (rows pitch pixels apart).
struct TurnWalk
{
    const std::uint32_t* bits = nullptr;
    std::size_t pitch = 0;
    long long u = 0;
    long long v = 0;
    long long su = 0;
    long long sv = 0;
};

// The bilinear sample of four taps (top left, top right, bottom left, bottom
// right) at the 16.16 position (u, v): each tap's alpha share a = (w x A) >>
// 16 (then (a x alphaScale) >> 8; 256 keeps it), their total and the sums of
// each channel times its share.
struct TurnSums
{
    std::uint32_t total = 0;
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
};

inline TurnSums SumTaps(const std::uint32_t (&taps)[4], long long u, long long v, std::uint32_t alphaScale)
{
    using namespace PixelBlend;
    const std::uint32_t fu = std::uint32_t((u & 0xFFFE) + 1);
    const std::uint32_t fv = std::uint32_t((v & 0xFFFE) + 1);
    const std::uint32_t weights[4] = {((65536 - fu) * (65536 - fv)) >> 16, (fu * (65536 - fv)) >> 16,
                                      ((65536 - fu) * fv) >> 16, (fu * fv) >> 16};
    TurnSums sums;
    for (int t = 0; t < 4; ++t)
    {
        const std::uint32_t a = (((weights[t] * Alpha(taps[t])) >> 16) * alphaScale) >> 8;
        sums.total += a;
        sums.red += Red(taps[t]) * a;
        sums.green += Green(taps[t]) * a;
        sums.blue += Blue(taps[t]) * a;
    }
    return sums;
}

// A sample of total alpha 1 to 255 with premultiplied channels r, g, b drawn
// onto d: opaque from 251 on, else mixed with d's own alpha.
inline std::uint32_t TurnOnto(std::uint32_t d, std::uint32_t total, std::uint32_t r, std::uint32_t g,
                              std::uint32_t b)
{
    using namespace PixelBlend;
    if (total >= 251)
    {
        return Pack(255, r, g, b);
    }
    const std::uint32_t da = Alpha(d);
    const std::uint32_t f = ((256 - da) * (256 - total)) >> 8;
    const std::uint32_t divisor = 256 - f;
    const std::uint32_t keep = 256 - total;
    return Pack(255 - f, ((((Red(d) * da) >> 8) * keep + r * 256) / divisor),
                ((((Green(d) * da) >> 8) * keep + g * 256) / divisor),
                ((((Blue(d) * da) >> 8) * keep + b * 256) / divisor));
}

// The source must not be the destination's image: the vector forms read
// groups of taps ahead of storing.
void TurnRow(std::uint32_t* dest, int count, const TurnWalk& walk);
void TurnRowScalar(std::uint32_t* dest, int count, const TurnWalk& walk);
void TurnRowSse2(std::uint32_t* dest, int count, const TurnWalk& walk);
void TurnRowAvx2(std::uint32_t* dest, int count, const TurnWalk& walk);

// Whether the vector forms exist in this build (x86-64 with SSE2).
bool HaveVectorForms();
// Whether this build has the sixteen-pixel form and the processor (and the
// system, which must save the wider registers) runs AVX-512 F and BW.
bool HaveAvx512Forms();

} // namespace Plox::BlitRows
