#pragma once

// The blit row kernels on a vector of 32-bit lanes (BlitLanes.h), written
// once for every width. Included only by the file of each form
// (BlitRowsSse2.cpp, BlitRowsAvx2.cpp, BlitRowsAvx512.cpp); internal linkage
// like the lanes.
//
// The exact forms used (every value a whole number):
// - x / 255 for 16-bit x is (x * 0x8081) >> 23: the high half of a 16-bit
//   multiply, shifted right by 7;
// - the source weight t x 255 / a (at most 255) is a float quotient,
//   truncated (QuotientOfSmall: a refined reciprocal in four lanes, the
//   division in eight and sixteen): a quotient that is not whole lies at
//   least 1 / a from the next whole number, far more than either's error;
// - (c x f) >> 8 is the high half of c times f << 8;
// - the mixes (p + d x inv) >> 8 stay within 16 bits: p is at most 255 x w
//   and d x inv at most 255 x (256 - w), 65280 together; the blits' blue
//   channel, (p >> 8) + ((d x inv) >> 8), is ((p & 0xFF00) + d x inv) >> 8:
//   one mask;
// - two groups of pixels whose destinations are all opaque have weight t
//   and alpha 255, with no division.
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

// Runs block(dest pixels, source pixels) -> new dest pixels over the row.
// A row of more than one group ending in a partial group has its last whole
// group worked out first, from the pixels as they were, and stored last:
// every pixel's result depends only on its own two pixels, so the lanes it
// shares with the group before are written twice with the same value. A
// shorter row goes through a small buffer.
// Source pixels i to i + left - 1 (left below n) copied into small buffers,
// as a row of their own; a row without source stays one.
template <int n>
SourceRow SourcePart(const SourceRow& source, int i, int left, std::uint32_t (&bits)[n],
                     std::uint8_t (&indices)[n])
{
    SourceRow part;
    if (source.bits != nullptr)
    {
        std::memcpy(bits, source.bits + i, std::size_t(left) * sizeof(std::uint32_t));
        part.bits = bits;
    }
    else if (source.indices != nullptr)
    {
        std::memcpy(indices, source.indices + i, std::size_t(left));
        part.palette = source.palette;
        part.indices = indices;
    }
    return part;
}

// A kernel with a Pair form works two groups a step: it looks at both
// groups' alphas at once (one test for a stretch of nothing to draw or of
// opaque destinations), and the two groups' weights, each ending in a long
// chain (a division), run side by side. Pair returns false when neither
// group draws anything (the destinations stay as they are). load(i) reads
// the source at i.
template <typename V, typename Kernel, typename LoadAt>
[[gnu::always_inline]] inline int PairedGroups(std::uint32_t* dest, int i, int count, const Kernel& kernel,
                                               LoadAt load)
{
    constexpr int n = kLanes<V>;
    if constexpr (requires { kernel.Runs(dest, i, count, load); })
    {
        i = kernel.Runs(dest, i, count, load);
    }
    for (; i + 2 * n <= count; i += 2 * n)
    {
        V first = Load(dest + i, V{});
        V second = Load(dest + i + n, V{});
        if (kernel.Pair(first, load(i), second, load(i + n)))
        {
            Store(dest + i, first);
            Store(dest + i + n, second);
        }
    }
    if (i + n <= count)
    {
        Store(dest + i, kernel(Load(dest + i, V{}), load(i)));
        i += n;
    }
    return i;
}

// The whole groups of a row from pixel i on; returns where they end.
template <typename V, typename Block>
[[gnu::flatten]] int WholeGroups(std::uint32_t* dest, const SourceRow& source, int i, int count, Block block)
{
    constexpr int n = kLanes<V>;
    if constexpr (requires(V v) { block.Pair(v, v, v, v); })
    {
        if (source.bits != nullptr)
        {
            return PairedGroups<V>(dest, i, count, block,
                                   [bits = source.bits](int at) { return Load(bits + at, V{}); });
        }
        return PairedGroups<V>(dest, i, count, block,
                               [&source](int at)
                               { return Gather(source.palette, source.indices + at, V{}); });
    }
    else if (source.bits != nullptr)
    {
        // Four groups a step: their loads go ahead of the first one's store.
        for (; i + 4 * n <= count; i += 4 * n)
        {
            const V first = block(Load(dest + i, V{}), Load(source.bits + i, V{}));
            const V second = block(Load(dest + i + n, V{}), Load(source.bits + i + n, V{}));
            const V third = block(Load(dest + i + 2 * n, V{}), Load(source.bits + i + 2 * n, V{}));
            const V fourth = block(Load(dest + i + 3 * n, V{}), Load(source.bits + i + 3 * n, V{}));
            Store(dest + i, first);
            Store(dest + i + n, second);
            Store(dest + i + 2 * n, third);
            Store(dest + i + 3 * n, fourth);
        }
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
    return i;
}

// The row from pixel k on.
inline SourceRow Advanced(SourceRow source, int k)
{
    if (source.bits != nullptr)
    {
        source.bits += k;
    }
    else
    {
        source.indices += k;
    }
    return source;
}

template <typename V, typename Block>
[[gnu::flatten]] void ForEachGroupFrom(std::uint32_t* dest, const SourceRow& source, int count, Block block);

// A row of at least two groups whose destination is not on a vector
// boundary has its first group worked out first and stored last, like the
// partial last group, so every other store (and the destination loads) stay
// on one cache line each.
template <typename V, typename Block>
[[gnu::flatten]] void ForEachGroup(std::uint32_t* dest, const SourceRow& source, int count, Block block)
{
    constexpr int n = kLanes<V>;
    const int head = int((0 - reinterpret_cast<std::uintptr_t>(dest)) % sizeof(V) / sizeof(std::uint32_t));
    if (head != 0 && count >= 2 * n)
    {
        const V first = block(Load(dest, V{}), LoadSource<V>(source, 0));
        ForEachGroupFrom<V>(dest + head, Advanced(source, head), count - head, block);
        Store(dest, first);
        return;
    }
    ForEachGroupFrom<V>(dest, source, count, block);
}

template <typename V, typename Block>
[[gnu::flatten]] void ForEachGroupFrom(std::uint32_t* dest, const SourceRow& source, int count, Block block)
{
    constexpr int n = kLanes<V>;
    if (count > n && count % n != 0)
    {
        const int last = count - n;
        const V tail = block(Load(dest + last, V{}), LoadSource<V>(source, last));
        WholeGroups<V>(dest, source, 0, count - count % n, block);
        Store(dest + last, tail);
        return;
    }
    const int i = WholeGroups<V>(dest, source, 0, count, block);
    const int left = count - i;
    if (left > 0)
    {
        std::uint32_t d[n] = {};
        std::uint32_t s[n] = {};
        std::uint8_t k[n] = {};
        std::memcpy(d, dest + i, std::size_t(left) * sizeof(std::uint32_t));
        Store(d, block(Load(d, V{}), LoadSource<V>(SourcePart(source, i, left, s, k), 0)));
        std::memcpy(dest + i, d, std::size_t(left) * sizeof(std::uint32_t));
    }
}

// Pixels split into two vectors of 16-bit lanes without moving them across
// lanes: the even bytes (blue, red) and the odd bytes (green, alpha). A
// per-pixel value in the low half of each 32-bit lane goes to both halves.
template <typename V> V EvenBytes(V p)
{
    return And(p, Splat32<V>(0x00FF00FFu));
}
template <typename V> V OddBytes(V p)
{
    return Shr16<8>(p);
}
template <typename V> V BothHalves(V perPixel)
{
    return Or(perPixel, Shl32<16>(perPixel));
}
// Even byte results (each 0 to 255) and the green result already in byte 1
// (the rest zero) back to pixels with the given alpha (in the top byte, the rest zero).
template <typename V> V JoinBytes(V even, V green, V alphaOnTop)
{
    return Or(Or(even, green), alphaOnTop);
}

// The source weight t x 255 / alpha, truncated, in the low byte of each lane
// (all ByteToBothHalves reads). alpha is at least t, so only lanes with t = 0
// may have alpha 0, and their weight must be 0: QuotientOfSmall sees to it.
template <typename V> V SourceWeight(V n, V alpha)
{
    return QuotientOfSmall(n, alpha);
}

template <typename V, OverParams::Kind kind> struct OverKernel
{
    V tintAlpha; // colour alpha
    V tintEven;  // the colour's blue and red << 8 (general tint), k << 8 (grey)
    V tintOdd;   // the colour's green << 8, k << 8 (grey)
    V grey;      // grey: k in every lane
    V keepEven;  // 0xFF00 in the blue lanes, 0xFFFF in the red ones: blue rounds its halves apart
    // Constants kept here, hidden from the compiler (Opaque), so the row loop
    // holds them in registers (or reads them) instead of building them again
    // from immediates for every group.
    V full2;     // 256 in both 16-bit halves
    V evenBytes; // 0x00FF00FF: blue and red
    V greenByte; // 0xFF00: byte 1 of each pixel
    V opaqueTop; // 0xFF000000: the result alpha onto opaque pixels
    V k255;      // 255
    V by255;     // 0x8081: x / 255 is the high half of x times it, shifted right by 7

    explicit OverKernel(const OverParams& p)
        : tintAlpha(Splat32<V>(p.alpha)),
          tintEven(kind == OverParams::kGrey ? Splat32<V>((p.red << 8) * 0x10001u)
                                             : Splat32<V>((p.red << 8) << 16 | (p.blue << 8))),
          tintOdd(Splat32<V>(kind == OverParams::kGrey ? (p.red << 8) : (p.green << 8))),
          grey(Splat32<V>(p.red * 0x10001u)), keepEven(Splat32<V>(0xFFFFFF00u)),
          full2(Splat32<V>(0x01000100u)), evenBytes(Splat32<V>(0x00FF00FFu)), greenByte(Splat32<V>(0xFF00u)),
          opaqueTop(Splat32<V>(0xFF000000u)), k255(Splat32<V>(255)), by255(Splat32<V>(0x8081))
    {
        HideConstants();
    }

    void HideConstants()
    {
        for (V* constant : {&tintAlpha, &tintEven, &tintOdd, &grey, &keepEven, &full2, &evenBytes, &greenByte,
                            &opaqueTop, &k255, &by255})
        {
            *constant = Opaque(*constant);
        }
    }

    // The effective alpha t of each source pixel (times the colour's alpha when tinted), in the low
    // byte of its lane.
    V EffectiveAlpha(V s) const
    {
        V t = Shr32<24>(s);
        if constexpr (kind == OverParams::kGrey || kind == OverParams::kTint)
        {
            t = Shr16<7>(MulHiU16(MulLo16(t, tintAlpha), by255));
        }
        return t;
    }

    // Whether pixels with these sources and effective alphas draw nothing at all (every effective
    // alpha 0). The one-pixel source-over form keeps such a pixel as it was; the mix would give it
    // back too (weight 0, alpha its own), so this only saves the work. The own-alpha draw has no
    // such test: its callers leave transparent runs out.
    bool DrawsNothing(V s, V t) const
    {
        if constexpr (kind == OverParams::kWhite)
        {
            return AllAlphaZero(s);
        }
        else if constexpr (kind == OverParams::kOwnAlpha)
        {
            return false;
        }
        else
        {
            return AllLanesZero(t);
        }
    }

    // A group's weights over a destination that is not all opaque: the result alpha da + (255 -
    // da) x t / 255 placed in the top byte (the rest zero), and the source weight t x 255 / alpha.
    // Onto opaque pixels the weight is t and the alpha 255, with no division: the callers test for
    // groups wholly opaque.
    struct Weights
    {
        V w;
        V alphaOnTop;
    };
    Weights Weigh(V d, V t) const
    {
        const V da = Shr32<24>(d);
        const V alpha = Add32(da, Shr16<7>(MulHiU16(MulLo16(Sub32(k255, da), t), by255)));
        return {SourceWeight(MulLo16(t, k255), alpha), Shl32<24>(alpha)};
    }

    // The mix of a group with the source weight w (in the low byte of each lane) and the result
    // alpha in the top byte.
    V Mix(V d, V s, V w, V alphaOnTop) const
    {
        const V w2 = ByteToBothHalves(w);
        // 256 - w in both halves: w is at most 255, so no half borrows.
        const V inv2 = Sub16(full2, w2);
        const V se = And(s, evenBytes);
        const V so = OddBytes(s);
        V pe;
        V po;
        if constexpr (kind == OverParams::kWhite || kind == OverParams::kOwnAlpha)
        {
            pe = MulLo16(se, w2);
            po = MulLo16(so, w2);
        }
        else if constexpr (kind == OverParams::kTint)
        {
            pe = MulHiU16(MulLo16(se, w2), tintEven);
            po = MulHiU16(MulLo16(so, w2), tintOdd);
        }
        else
        {
            // Red and blue scale the source first, green scales the product.
            pe = MulLo16(Shr16<8>(MulLo16(se, grey)), w2);
            po = MulHiU16(MulLo16(so, w2), tintOdd);
        }
        // Lanes with t = 0 have weight 0: the mix gives d back with its own alpha, so they need no
        // select. Green is left in byte 1 ((x >> 8) << 8 is x & 0xFF00), the alpha lanes cleared.
        const V even = Shr16<8>(Add16(And(pe, keepEven), MulLo16(And(d, evenBytes), inv2)));
        const V green = And(Add16(po, MulLo16(OddBytes(d), inv2)), greenByte);
        return JoinBytes(even, green, alphaOnTop);
    }

    // Two groups: false when neither draws anything, else both mixed in place.
    bool Pair(V& d0, V s0, V& d1, V s1) const
    {
        const V t0 = EffectiveAlpha(s0);
        const V t1 = EffectiveAlpha(s1);
        if (DrawsNothing(Or(s0, s1), Or(t0, t1)))
        {
            return false;
        }
        if (kind == OverParams::kOwnAlpha || AllAlphaFull(And(d0, d1)))
        {
            d0 = Mix(d0, s0, t0, opaqueTop);
            d1 = Mix(d1, s1, t1, opaqueTop);
            return true;
        }
        const Weights first = Weigh(d0, t0);
        const Weights second = Weigh(d1, t1);
        d0 = Mix(d0, s0, first.w, first.alphaOnTop);
        d1 = Mix(d1, s1, second.w, second.alphaOnTop);
        return true;
    }

    // Onto a destination that is not opaque each group's weights end in a long chain (two
    // products, a division) that its mix waits for, longer than the processor looks ahead over
    // whole groups. A run of kRun pixels has its weights worked out first, group after group (their
    // chains overlap), then its mixes. The weights of a group with nothing to draw (weight 0, its
    // own alpha) and of one onto opaque pixels (weight t, alpha 255) are those the other paths
    // use, so every pixel comes out the same. Taken while a run starts on pixels that are not all
    // opaque (a layer's row is mostly one or the other); the row's last run may be shorter, down
    // to two groups. Returns where the runs end.
    static constexpr int kRun = 256;
    template <typename LoadAt> int Runs(std::uint32_t* dest, int i, int count, LoadAt load) const
    {
        constexpr int n = kLanes<V>;
        constexpr int groups = kRun / n;
        // Sixteen lanes are left to the pairs: with twice the registers their chains overlap
        // as they are, and the runs' extra loads and stores only cost there.
        if constexpr (kind == OverParams::kOwnAlpha || n > 8)
        {
            return i;
        }
        // The constants in registers: read from memory, each mix would take five more loads.
        const OverKernel k = InRegisters();
        for (int run = 0; i + 2 * n <= count && !AllAlphaFull(Load(dest + i, V{})); i += run * n)
        {
            run = std::min(groups, (count - i) / n);
            V weights[groups];
            V alphas[groups];
            for (int g = 0; g < run; ++g)
            {
                const Weights w = k.Weigh(Load(dest + i + g * n, V{}), k.EffectiveAlpha(load(i + g * n)));
                weights[g] = w.w;
                alphas[g] = w.alphaOnTop;
            }
            for (int g = 0; g < run; ++g)
            {
                std::uint32_t* at = dest + i + g * n;
                Store(at, k.Mix(Load(at, V{}), load(i + g * n), weights[g], alphas[g]));
            }
        }
        return i;
    }

    // A copy whose constants the compiler must hold in registers (or spill once), for a loop that
    // uses each of them many times.
    OverKernel InRegisters() const
    {
        OverKernel k = *this;
        k.HideConstants();
        return k;
    }

    V operator()(V d, V s) const
    {
        const V t = EffectiveAlpha(s);
        if (DrawsNothing(s, t))
        {
            return d;
        }
        if (kind == OverParams::kOwnAlpha || AllAlphaFull(d))
        {
            return Mix(d, s, t, opaqueTop);
        }
        const Weights weights = Weigh(d, t);
        return Mix(d, s, weights.w, weights.alphaOnTop);
    }
};

// The kernel by reference: its constants stay in memory, read by the instructions that use
// them, rather than rebuilt in registers.
template <typename V, OverParams::Kind kind> struct OverByReference
{
    const OverKernel<V, kind>& kernel;
    bool Pair(V& d0, V s0, V& d1, V s1) const { return kernel.Pair(d0, s0, d1, s1); }
    template <typename LoadAt> int Runs(std::uint32_t* dest, int i, int count, LoadAt load) const
    {
        return kernel.Runs(dest, i, count, load);
    }
    V operator()(V d, V s) const { return kernel(d, s); }
};

template <typename V, OverParams::Kind kind>
void OverRowAs(std::uint32_t* dest, const SourceRow& source, int count, const OverParams& params)
{
    const OverKernel<V, kind> kernel(params);
    ForEachGroup<V>(dest, source, count, OverByReference<V, kind>{kernel});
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
    V factorsEven; // tinted: red and blue factors as they are (with source alpha) or << 8
    V factorsOdd;  // tinted: the green factor likewise, 0 in the alpha lanes
    V blueLanes;   // 0xFFFF in the blue lanes

    explicit AddKernel(const AddParams& p)
        : factorsEven(
              Splat32<V>(sourceAlpha ? (p.red << 16 | p.blue << 8) : ((p.red << 8) << 16 | p.blue << 8))),
          factorsOdd(Splat32<V>(sourceAlpha ? p.green : p.green << 8)), blueLanes(Splat32<V>(0xFFFFu))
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
            const V se = EvenBytes(s);
            const V so = OddBytes(s);
            V even;
            V odd;
            if constexpr (!sourceAlpha)
            {
                // (c x f) >> 8.
                even = MulHiU16(se, factorsEven);
                odd = MulHiU16(so, factorsOdd);
            }
            else
            {
                const V a8 = Shl16<8>(BothHalves(Shr32<24>(s)));
                if constexpr (!tinted)
                {
                    // (c x a) >> 8: the even bytes from the high half of c x
                    // (a << 8), the odd ones (green; alpha dropped) in place
                    // from the high half of (c << 8) x (a << 8).
                    const V alpha256 = AlphaTimes256(s);
                    const V evenBytes = MulHiU16(se, alpha256);
                    const V green = And(MulHiU16(And(s, Splat32<V>(0xFF00u)), alpha256), Splat32<V>(0xFF00u));
                    return AddSaturate8(d, Or(evenBytes, green));
                }
                else
                {
                    // Red and green: (c x f x a) >> 16; blue: (((c x f) >> 8) x a) >> 8.
                    const V a = Shr16<8>(a8);
                    const V redBlue = MulHiU16(MulLo16(se, factorsEven), a);
                    const V blue = MulHiU16(MulHiU16(se, factorsEven), a8);
                    even = Select(blueLanes, blue, redBlue);
                    odd = MulHiU16(MulLo16(so, factorsOdd), a);
                }
            }
            return AddSaturate8(d, And(Or(even, Shl16<8>(odd)), colour));
        }
    }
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

// n bilinear samples of the rotated walk (TurnWalk) from (u, v) on, which
// are left past them; lanes from `lanes` on read no taps and weigh nothing.
// Every product is a 16-bit one: the weights are below 65536, each tap's
// alpha share a = (w x A) >> 16 is at most 254 and the shares of a pixel add
// to at most 255, so every channel sum stays below 65536. Gives each lane's
// total share and its channels r, g, b = sum >> 8 (SumTaps).
template <typename V> struct TurnGroup
{
    V total;
    V r;
    V g;
    V b;
};
template <typename V>
TurnGroup<V> SampleTurnGroup(const TurnWalk& walk, long long& u, long long& v, int lanes = kLanes<V>)
{
    constexpr int n = kLanes<V>;
    alignas(32) std::uint32_t top[n];
    alignas(32) std::uint32_t topRight[n];
    alignas(32) std::uint32_t bottom[n];
    alignas(32) std::uint32_t bottomRight[n];
    alignas(32) std::uint32_t fus[n];
    alignas(32) std::uint32_t fvs[n];
    int k = 0;
    for (; k < lanes; ++k, u += walk.su, v += walk.sv)
    {
        const std::uint32_t* at = walk.bits + std::size_t(v >> 16) * walk.pitch + std::size_t(u >> 16);
        top[k] = at[0];
        topRight[k] = at[1];
        bottom[k] = at[walk.pitch];
        bottomRight[k] = at[walk.pitch + 1];
        fus[k] = std::uint32_t((u & 0xFFFE) + 1);
        fvs[k] = std::uint32_t((v & 0xFFFE) + 1);
    }
    for (; k < n; ++k)
    {
        top[k] = topRight[k] = bottom[k] = bottomRight[k] = 0;
        fus[k] = fvs[k] = 1;
    }
    const V byte = Splat32<V>(0xFF);
    const V fu = Load(fus, V{});
    const V fv = Load(fvs, V{});
    const V gu = Sub32(Splat32<V>(65536), fu);
    const V gv = Sub32(Splat32<V>(65536), fv);
    const V taps[4] = {Load(top, V{}), Load(topRight, V{}), Load(bottom, V{}), Load(bottomRight, V{})};
    const V weights[4] = {MulHiU16(gu, gv), MulHiU16(fu, gv), MulHiU16(gu, fv), MulHiU16(fu, fv)};
    V total = Zero(V{});
    V sumR = Zero(V{});
    V sumG = Zero(V{});
    V sumB = Zero(V{});
    for (int t = 0; t < 4; ++t)
    {
        const V a = MulHiU16(weights[t], Shr32<24>(taps[t]));
        total = Add32(total, a);
        sumR = Add32(sumR, MulLo16(And(Shr32<16>(taps[t]), byte), a));
        sumG = Add32(sumG, MulLo16(And(Shr32<8>(taps[t]), byte), a));
        sumB = Add32(sumB, MulLo16(And(taps[t], byte), a));
    }
    return {total, Shr32<8>(sumR), Shr32<8>(sumG), Shr32<8>(sumB)};
}

// The rotated copy's row in opaque white (TurnRowScalar), n pixels a step.
// The divisions of a translucent destination are float ones, truncated: the
// numerators are below 2^24, so the quotient's error stays under the
// 1 / divisor that separates a fraction from the next whole number.
template <typename V> void TurnRowKernel(std::uint32_t* dest, int count, const TurnWalk& walk)
{
    constexpr int n = kLanes<V>;
    const V byte = Splat32<V>(0xFF);
    const V k256 = Splat32<V>(256);
    long long u = walk.u;
    long long v = walk.v;
    int i = 0;
    for (; i + n <= count; i += n)
    {
        const TurnGroup<V> sample = SampleTurnGroup<V>(walk, u, v);
        const V total = sample.total;
        const V r = sample.r;
        const V g = sample.g;
        const V b = sample.b;
        const V d = Load(dest + i, V{});
        const V opaque = Or(Splat32<V>(0xFF000000u), Or(Shl32<16>(r), Or(Shl32<8>(g), b)));
        // Lanes with total at least 251 are opaque; 251 - 1 - total borrows into the sign bit.
        const V isOpaque = Shr32<31>(Sub32(Splat32<V>(250), total));
        const V da = Shr32<24>(d);
        const V keep = Sub32(k256, total);
        const V f = Shr32<8>(MulLo16(Sub32(k256, da), keep));
        const V divisor = Sub32(k256, f);
        const auto mix = [&](V channel, V sum)
        {
            const V kept = MulLo16(Shr32<8>(MulLo16(And(channel, byte), da)), keep);
            return DivideTruncated(Add32(kept, Shl32<8>(sum)), divisor);
        };
        const V blended =
            Or(Shl32<24>(Sub32(Splat32<V>(255), f)),
               Or(Shl32<16>(mix(Shr32<16>(d), r)), Or(Shl32<8>(mix(Shr32<8>(d), g)), mix(d, b))));
        V out = Select(Equal32(isOpaque, Splat32<V>(1)), opaque, blended);
        out = Select(Equal32(total, Zero(V{})), d, out);
        Store(dest + i, out);
    }
    TurnWalk rest = walk;
    rest.u = u;
    rest.v = v;
    TurnRowScalar(dest + i, count - i, rest);
}

} // namespace
} // namespace Plox::BlitRows

#endif // __SSE2__
