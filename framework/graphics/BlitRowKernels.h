#pragma once

// The blit row kernels on a vector of 32-bit lanes (BlitLanes.h), written
// once for both widths. Included only by BlitRowsSse2.cpp and
// BlitRowsAvx2.cpp; internal linkage like the lanes.
//
// The exact forms used (every value a whole number):
// - x / 255 for 16-bit x is (x * 0x8081) >> 23: the high half of a 16-bit
//   multiply, shifted right by 7;
// - the source weight t x 255 / a (at most 255) is a float division,
//   truncated: a quotient that is not whole lies at least 1 / a from the
//   next whole number, far more than the division's rounding;
// - (c x f) >> 8 is the high half of c times f << 8;
// - (p + d x inv) >> 8 with p up to 16 bits is (p >> 8) + ((p & 255) +
//   d x inv) >> 8, which stays within 16 bits; the blits' blue channel drops
//   the p & 255 term (it rounds its two halves separately): one mask;
// - a group of pixels whose destinations are all opaque has weight t and
//   alpha 255, with no division.
#include "framework/graphics/BlitLanes.h"
#include "framework/graphics/BlitRows.h"

#include <cstring>

#if defined(__SSE2__)

namespace Plox::BlitRows
{
namespace
{

// Reads kLanes<V> source pixels from offset i.
template <typename V> V LoadSource(const SourceRow& source, int i)
{
    if (source.bits != nullptr)
    {
        return Load(source.bits + i, V{});
    }
    return Gather(source.palette, source.indices + i, V{});
}

// Runs block(dest pixels, source pixels) -> new dest pixels over the row,
// the last partial group through a small buffer.
template <typename V, typename Block>
void ForEachGroup(std::uint32_t* dest, const SourceRow& source, int count, Block block)
{
    constexpr int n = kLanes<V>;
    int i = 0;
    if (source.bits != nullptr)
    {
        for (; i + n <= count; i += n)
        {
            Store(dest + i, block(Load(dest + i, V{}), Load(source.bits + i, V{})));
        }
    }
    else
    {
        for (; i + n <= count; i += n)
        {
            Store(dest + i, block(Load(dest + i, V{}), Gather(source.palette, source.indices + i, V{})));
        }
    }
    const int left = count - i;
    if (left > 0)
    {
        std::uint32_t d[n] = {};
        std::uint32_t s[n] = {};
        std::uint8_t k[n] = {};
        std::memcpy(d, dest + i, std::size_t(left) * sizeof(std::uint32_t));
        SourceRow part;
        if (source.bits != nullptr)
        {
            std::memcpy(s, source.bits + i, std::size_t(left) * sizeof(std::uint32_t));
            part.bits = s;
        }
        else
        {
            std::memcpy(k, source.indices + i, std::size_t(left));
            part.palette = source.palette;
            part.indices = k;
        }
        Store(d, block(Load(d, V{}), LoadSource<V>(part, 0)));
        std::memcpy(dest + i, d, std::size_t(left) * sizeof(std::uint32_t));
    }
}

// Constants of the 16-bit channel lanes: B, G, R, A from the low end.
template <typename V> V Channels16(std::uint32_t b, std::uint32_t g, std::uint32_t r, std::uint32_t a)
{
    const std::uint32_t low = (g << 16) | b;
    const std::uint32_t high = (a << 16) | r;
    V v = Splat32<V>(low);
    const V odd = Splat32<V>(high);
    // Interleave: lanes 0, 2, ... hold B|G, lanes 1, 3, ... hold R|A.
    alignas(32) std::uint32_t words[kLanes<V>];
    Store(words, v);
    std::uint32_t oddWords[kLanes<V>];
    Store(oddWords, odd);
    for (int lane = 1; lane < kLanes<V>; lane += 2)
    {
        words[lane] = oddWords[lane];
    }
    return Load(words, V{});
}

template <typename V, OverParams::Kind kind> struct OverKernel
{
    V tintAlpha;  // colour alpha
    V tint;       // per channel lane: the colour << 8 (general tint) or k << 8 (grey)
    V grey;       // grey: k in every channel lane
    V greenLanes; // grey: 0xFFFF in the green lanes
    V roundMask;  // 0xFF in the red and green lanes: the blue channel rounds its halves apart

    explicit OverKernel(const OverParams& p)
        : tintAlpha(Splat32<V>(p.alpha)),
          tint(kind == OverParams::kGrey ? Channels16<V>(p.red << 8, p.red << 8, p.red << 8, 0)
                                         : Channels16<V>(p.blue << 8, p.green << 8, p.red << 8, 0)),
          grey(Channels16<V>(p.red, p.red, p.red, 0)), greenLanes(Channels16<V>(0, 0xFFFF, 0, 0)),
          roundMask(Channels16<V>(0, 0xFF, 0xFF, 0))
    {
    }

    // The channels of one half (two pixels per 128 bits) in 16-bit lanes.
    V Half(V s, V d, V w, V inv) const
    {
        V p;
        if constexpr (kind == OverParams::kWhite || kind == OverParams::kOwnAlpha)
        {
            p = MulLo16(s, w);
        }
        else if constexpr (kind == OverParams::kTint)
        {
            p = MulHiU16(MulLo16(s, w), tint);
        }
        else
        {
            // Red and blue scale the source first, green scales the product.
            const V scaledFirst = MulLo16(Shr16<8>(MulLo16(s, grey)), w);
            const V scaledAfter = MulHiU16(MulLo16(s, w), tint);
            p = Select(greenLanes, scaledAfter, scaledFirst);
        }
        return Add16(Shr16<8>(p), Shr16<8>(Add16(And(p, roundMask), MulLo16(d, inv))));
    }

    V operator()(V d, V s) const
    {
        const V k255 = Splat32<V>(255);
        V t = Shr32<24>(s);
        if constexpr (kind == OverParams::kGrey || kind == OverParams::kTint)
        {
            t = Shr16<7>(MulHiU16(MulLo16(t, tintAlpha), Splat32<V>(0x8081)));
        }
        V skip = Zero(V{});
        if constexpr (kind != OverParams::kOwnAlpha)
        {
            skip = Equal32(t, Zero(V{}));
            if (SignMask(skip) == AllLanes(V{}))
            {
                return d;
            }
        }
        V alpha = k255;
        V w = t;
        if constexpr (kind != OverParams::kOwnAlpha)
        {
            const V da = Shr32<24>(d);
            if (SignMask(Equal32(da, k255)) != AllLanes(V{}))
            {
                alpha = Add32(da, Shr16<7>(MulHiU16(MulLo16(Sub32(k255, da), t), Splat32<V>(0x8081))));
                // Skipped lanes may have alpha 0: their quotient is never used.
                w = DivideTruncated(MulLo16(t, k255), Or(alpha, skip));
            }
        }
        const V inv = Sub32(Splat32<V>(256), w);
        const V low = Half(WidenLow(s), WidenLow(d), PerChannelLow(w), PerChannelLow(inv));
        const V high = Half(WidenHigh(s), WidenHigh(d), PerChannelHigh(w), PerChannelHigh(inv));
        const V mixed = Or(And(Narrow(low, high), Splat32<V>(0xFFFFFFu)), Shl32<24>(alpha));
        if constexpr (kind == OverParams::kOwnAlpha)
        {
            return mixed;
        }
        else
        {
            return Select(skip, d, mixed);
        }
    }
};

template <typename V, OverParams::Kind kind>
void OverRowAs(std::uint32_t* dest, const SourceRow& source, int count, const OverParams& params)
{
    const OverKernel<V, kind> kernel(params);
    ForEachGroup<V>(dest, source, count, [&kernel](V d, V s) { return kernel(d, s); });
}

template <typename V>
void OverRowKernel(std::uint32_t* dest, const SourceRow& source, int count, const OverParams& params)
{
    switch (params.kind)
    {
    case OverParams::kWhite:
        OverRowAs<V, OverParams::kWhite>(dest, source, count, params);
        break;
    case OverParams::kGrey:
        OverRowAs<V, OverParams::kGrey>(dest, source, count, params);
        break;
    case OverParams::kTint:
        OverRowAs<V, OverParams::kTint>(dest, source, count, params);
        break;
    case OverParams::kOwnAlpha:
        OverRowAs<V, OverParams::kOwnAlpha>(dest, source, count, params);
        break;
    }
}

template <typename V, bool sourceAlpha, bool tinted> struct AddKernel
{
    V factors;      // tinted: the factors in the channel lanes (red and green as they are, blue << 8)
    V shiftedBlue;  // tinted with source alpha: blue lanes
    V factorsShift; // tinted without source alpha: every factor << 8

    explicit AddKernel(const AddParams& p)
        : factors(Channels16<V>(p.blue << 8, p.green, p.red, 0)), shiftedBlue(Channels16<V>(0xFFFF, 0, 0, 0)),
          factorsShift(Channels16<V>(p.blue << 8, p.green << 8, p.red << 8, 0))
    {
    }

    V operator()(V d, V s) const
    {
        const V colour = Splat32<V>(0xFFFFFFu);
        if constexpr (!tinted && !sourceAlpha)
        {
            return AddSaturate8(d, And(s, colour));
        }
        else
        {
            V added;
            if constexpr (sourceAlpha)
            {
                const V a = Shr32<24>(s);
                if constexpr (tinted)
                {
                    added = Narrow(Tinted(WidenLow(s), PerChannelLow(a)),
                                   Tinted(WidenHigh(s), PerChannelHigh(a)));
                }
                else
                {
                    const V a8 = Shl32<8>(a);
                    added = Narrow(MulHiU16(WidenLow(s), PerChannelLow(a8)),
                                   MulHiU16(WidenHigh(s), PerChannelHigh(a8)));
                }
            }
            else
            {
                added = Narrow(MulHiU16(WidenLow(s), factorsShift), MulHiU16(WidenHigh(s), factorsShift));
            }
            return AddSaturate8(d, And(added, colour));
        }
    }

    // Tinted with source alpha, one half: a is the alpha on the channel lanes.
    V Tinted(V s, V a) const
    {
        const V redGreen = MulHiU16(MulLo16(s, factors), a);
        const V blue = MulHiU16(MulHiU16(s, factors), Shl16x8(a));
        return Select(shiftedBlue, blue, redGreen);
    }

    static V Shl16x8(V a) { return MulLo16(a, Splat32<V>(0x01000100u)); }
};

template <typename V, bool sourceAlpha, bool tinted>
void AddRowAs(std::uint32_t* dest, const SourceRow& source, int count, const AddParams& params)
{
    const AddKernel<V, sourceAlpha, tinted> kernel(params);
    ForEachGroup<V>(dest, source, count, [&kernel](V d, V s) { return kernel(d, s); });
}

template <typename V>
void AddRowKernel(std::uint32_t* dest, const SourceRow& source, int count, const AddParams& params)
{
    if (params.tinted)
    {
        params.sourceAlpha ? AddRowAs<V, true, true>(dest, source, count, params)
                           : AddRowAs<V, false, true>(dest, source, count, params);
    }
    else
    {
        params.sourceAlpha ? AddRowAs<V, true, false>(dest, source, count, params)
                           : AddRowAs<V, false, false>(dest, source, count, params);
    }
}

} // namespace
} // namespace Plox::BlitRows

#endif // __SSE2__
