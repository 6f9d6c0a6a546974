#pragma once

// The surface row kernels on a vector of 32-bit lanes (BlitLanes.h), written
// once for both widths. Included only by SurfaceRowsSse2.cpp and
// SurfaceRowsAvx2.cpp; internal linkage like the lanes. A 32-bit row goes
// one vector of pixels at a time, a 16-bit row two source vectors (one
// vector of 16-bit pixels) at a time; the last partial group through a
// small buffer.
#include "framework/graphics/BlitRowKernels.h"
#include "framework/graphics/SurfaceRows.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)

namespace Plox::SurfaceRows
{
namespace
{

using namespace BlitRows;

// The source pixels from offset i, or zeros for the fills (no source).
template <typename V> V SourceOrZero(const SourceRow& source, int i)
{
    if (source.bits == nullptr && source.indices == nullptr)
    {
        return Zero(V{});
    }
    return LoadSource<V>(source, i);
}

// block(dest pixels, source pixels) -> new dest pixels, over a 32-bit row.
// The whole groups of a 32-bit row from pixel i on; returns where they end.
template <typename V, typename Block>
[[gnu::flatten]] int WholeGroups32(std::uint8_t* row, const SourceRow& source, int i, int count, Block block)
{
    constexpr int n = kLanes<V>;
    if (source.bits != nullptr)
    {
        for (; i + n <= count; i += n)
        {
            StoreBytes(row + 4 * i, block(LoadBytes(row + 4 * i, V{}), Load(source.bits + i, V{})));
        }
    }
    else
    {
        for (; i + n <= count; i += n)
        {
            StoreBytes(row + 4 * i, block(LoadBytes(row + 4 * i, V{}), SourceOrZero<V>(source, i)));
        }
    }
    return i;
}

// The partial last group as in BlitRows' ForEachGroup.
template <typename V, typename Block>
[[gnu::flatten]] void ForEachGroup32(std::uint8_t* row, const SourceRow& source, int count, Block block)
{
    constexpr int n = kLanes<V>;
    if (count > n && count % n != 0)
    {
        const int last = count - n;
        const V tail = block(LoadBytes(row + 4 * last, V{}), SourceOrZero<V>(source, last));
        WholeGroups32<V>(row, source, 0, count - count % n, block);
        StoreBytes(row + 4 * last, tail);
        return;
    }
    const int i = WholeGroups32<V>(row, source, 0, count, block);
    const int left = count - i;
    if (left > 0)
    {
        std::uint8_t d[4 * n] = {};
        std::memcpy(d, row + 4 * i, std::size_t(left) * 4);
        std::uint32_t s[n] = {};
        std::uint8_t k[n] = {};
        const SourceRow part = SourcePart(source, i, left, s, k);
        StoreBytes(d, block(LoadBytes(d, V{}), SourceOrZero<V>(part, 0)));
        std::memcpy(row + 4 * i, d, std::size_t(left) * 4);
    }
}

// block(dest 16-bit pixels, first source half, second source half) over the
// whole groups of a 16-bit row from pixel i on; returns where they end.
template <typename V, typename Block>
[[gnu::flatten]] int WholeGroups16(std::uint8_t* row, const SourceRow& source, int i, int count, Block block)
{
    constexpr int n = 2 * kLanes<V>;
    constexpr int half = kLanes<V>;
    if (source.bits != nullptr)
    {
        for (; i + n <= count; i += n)
        {
            StoreBytes(row + 2 * i, block(LoadBytes(row + 2 * i, V{}), Load(source.bits + i, V{}),
                                          Load(source.bits + i + half, V{})));
        }
    }
    else
    {
        for (; i + n <= count; i += n)
        {
            StoreBytes(row + 2 * i, block(LoadBytes(row + 2 * i, V{}), SourceOrZero<V>(source, i),
                                          SourceOrZero<V>(source, i + half)));
        }
    }
    return i;
}

template <typename V, typename Block>
[[gnu::flatten]] void ForEachGroup16(std::uint8_t* row, const SourceRow& source, int count, Block block)
{
    constexpr int n = 2 * kLanes<V>;
    constexpr int half = kLanes<V>;
    if (count > n && count % n != 0)
    {
        const int last = count - n;
        const V tail = block(LoadBytes(row + 2 * last, V{}), SourceOrZero<V>(source, last),
                             SourceOrZero<V>(source, last + half));
        WholeGroups16<V>(row, source, 0, count - count % n, block);
        StoreBytes(row + 2 * last, tail);
        return;
    }
    const int i = WholeGroups16<V>(row, source, 0, count, block);
    const int left = count - i;
    if (left > 0)
    {
        std::uint8_t d[2 * n] = {};
        std::memcpy(d, row + 2 * i, std::size_t(left) * 2);
        std::uint32_t s[n] = {};
        std::uint8_t k[n] = {};
        const SourceRow part = SourcePart(source, i, left, s, k);
        StoreBytes(d, block(LoadBytes(d, V{}), SourceOrZero<V>(part, 0), SourceOrZero<V>(part, half)));
        std::memcpy(row + 2 * i, d, std::size_t(left) * 2);
    }
}

// No source: the fills.
SourceRow Nothing()
{
    return SourceRow{};
}

// count pixels of bytes each set to the repeated value: the first and last
// vectors unaligned (overlapping the others, which a fill may), the rest on
// vector boundaries, so no store splits a cache line.
template <typename V> void FillPixels(std::uint8_t* row, int count, int bytes, V value)
{
    const std::size_t length = std::size_t(count) * std::size_t(bytes);
    if (length < sizeof(V))
    {
        alignas(32) std::uint8_t buffer[sizeof(V)];
        StoreBytes(buffer, value);
        std::memcpy(row, buffer, length);
        return;
    }
    StoreBytes(row, value);
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(row);
    std::size_t at = sizeof(V) - address % sizeof(V);
    if (at % std::size_t(bytes) != 0)
    {
        // Pixels that straddle vector boundaries: unaligned steps.
        at = sizeof(V);
    }
    // Four vectors a step: a fill is bound by stores, not by the loop's own
    // instructions, so fewer of those let the stores issue back to back.
    for (; at + 4 * sizeof(V) <= length; at += 4 * sizeof(V))
    {
        StoreBytes(row + at, value);
        StoreBytes(row + at + sizeof(V), value);
        StoreBytes(row + at + 2 * sizeof(V), value);
        StoreBytes(row + at + 3 * sizeof(V), value);
    }
    for (; at + sizeof(V) <= length; at += sizeof(V))
    {
        StoreBytes(row + at, value);
    }
    StoreBytes(row + length - sizeof(V), value);
}

// length bytes of the repeated four-byte pattern, as memset stores a long run: by the
// processor's string store (which may write whole cache lines without fetching them first, as
// vector stores do), or by memset itself where the four bytes are equal. False where the run is
// short or the processor has no such store.
inline bool FillAsLongRun(std::uint8_t* row, std::size_t length, std::uint32_t pattern)
{
    if (length < kStringFillBytes)
    {
        return false;
    }
    if (pattern == (pattern & 0xFFu) * 0x01010101u)
    {
        std::memset(row, int(pattern & 0xFFu), length);
        return true;
    }
#if defined(__x86_64__)
    // Eight bytes a step: the pattern's four bytes twice, so every step starts where the pattern
    // starts over; the rest (under eight bytes) after them.
    const std::uint64_t twice = std::uint64_t(pattern) << 32 | pattern;
    std::size_t steps = length / 8;
    std::uint8_t* at = row;
    asm volatile("rep stosq" : "+D"(at), "+c"(steps) : "a"(twice) : "memory");
    std::memcpy(at, &twice, length % 8);
    return true;
#else
    return false;
#endif
}

template <typename V> void Fill32(std::uint8_t* row, int count, std::uint32_t p)
{
    if (count > 0 && FillAsLongRun(row, std::size_t(count) * 4, p))
    {
        return;
    }
    FillPixels(row, count, 4, Splat32<V>(p));
}

template <typename V> void Fill16(std::uint8_t* row, int count, std::uint32_t p)
{
    const std::uint32_t pair = (p & 0xFFFFu) * 0x10001u;
    if (count > 0 && FillAsLongRun(row, std::size_t(count) * 2, pair))
    {
        return;
    }
    FillPixels(row, count, 2, Splat32<V>(pair));
}

// (d x keep) >> 8 on every channel of a 32-bit group, the top byte 0; keep
// (0 to 256) in both 16-bit halves of each lane.
template <typename V> V ScaleChannels32(V d, V keep)
{
    const V even = Shr16<8>(MulLo16(EvenBytes(d), keep));
    const V odd = Shr16<8>(MulLo16(OddBytes(d), keep));
    return And(Or(even, Shl16<8>(odd)), Splat32<V>(0xFFFFFFu));
}

template <typename V> void BlendFill32(std::uint8_t* row, int count, std::uint32_t p, std::uint32_t keep)
{
    const V value = Splat32<V>(p);
    const V keepLanes = Splat32<V>(keep * 0x10001u);
    ForEachGroup32<V>(row, Nothing(), count,
                      [&](V d, V) { return Add32(value, ScaleChannels32(d, keepLanes)); });
}

// A 16-bit layout's fields in 16-bit lanes.
template <typename V> struct Fields16
{
    Layout16 layout;

    V Red(V d) const
    {
        return layout == Layout16::k565 ? Shr16<11>(d) : And(Shr16<10>(d), Splat32<V>(0x001F001Fu));
    }
    V Green(V d) const
    {
        return And(Shr16<5>(d), Splat32<V>(layout == Layout16::k565 ? 0x003F003Fu : 0x001F001Fu));
    }
    V Blue(V d) const { return And(d, Splat32<V>(0x001F001Fu)); }
    V Pack(V r, V g, V b) const
    {
        return Or(Or(layout == Layout16::k565 ? Shl16<11>(r) : Shl16<10>(r), Shl16<5>(g)), b);
    }
};

template <typename V>
void BlendFill16(std::uint8_t* row, int count, std::uint32_t p, std::uint32_t keep, Layout16 layout)
{
    const Fields16<V> f{layout};
    const V value = Splat32<V>((p & 0xFFFFu) * 0x10001u);
    const V k = Splat32<V>(keep * 0x10001u);
    const V max5 = Splat32<V>(0x001F001Fu);
    const V maxGreen = Splat32<V>(layout == Layout16::k565 ? 0x003F003Fu : 0x001F001Fu);
    ForEachGroup16<V>(row, Nothing(), count,
                      [&](V d, V, V)
                      {
                          const V r = Shr16<8>(Add16(MulLo16(f.Red(d), k), max5));
                          const V g = Shr16<8>(Add16(MulLo16(f.Green(d), k), maxGreen));
                          const V b = Shr16<8>(Add16(MulLo16(f.Blue(d), k), max5));
                          return Add16(f.Pack(r, g, b), value);
                      });
}

template <typename V> V OverGroup32(V d, V n, bool skipZero)
{
    const V alpha = Shr32<24>(n);
    const V keep = Sub32(Splat32<V>(256), alpha);
    const V mixed = Add32(n, ScaleChannels32(d, BothHalves(keep)));
    return skipZero ? Select(Equal32(alpha, Zero(V{})), d, mixed) : mixed;
}

template <typename V> void Over32(std::uint8_t* row, const SourceRow& source, int count, bool skipZero)
{
    ForEachGroup32<V>(row, source, count, [skipZero](V d, V n) { return OverGroup32(d, n, skipZero); });
}

template <typename V> struct OverBlock16
{
    Fields16<V> f;
    bool stretchForm;

    V operator()(V d, V n0, V n1) const
    {
        const V k256 = Splat32<V>(0x01000100u);
        const V n = Truncate16(n0, n1);
        const V alpha = Truncate16(Shr32<24>(n0), Shr32<24>(n1));
        const V keep = Sub16(k256, alpha);
        if (!stretchForm)
        {
            // Spread form: (f x (keep >> 3)) >> 5.
            const V k = Shr16<3>(keep);
            const V mixed = f.Pack(Shr16<5>(MulLo16(f.Red(d), k)), Shr16<5>(MulLo16(f.Green(d), k)),
                                   Shr16<5>(MulLo16(f.Blue(d), k)));
            return Add16(mixed, n);
        }
        const V mixed = f.Pack(Shr16<8>(MulLo16(f.Red(d), keep)), Shr16<8>(MulLo16(f.Green(d), keep)),
                               Shr16<8>(MulLo16(f.Blue(d), keep)));
        return Select(Equal16(alpha, Zero(V{})), d, Add16(mixed, n));
    }
};

template <typename V>
void Over16(std::uint8_t* row, const SourceRow& source, int count, Layout16 layout, bool stretchForm)
{
    ForEachGroup16<V>(row, source, count, OverBlock16<V>{Fields16<V>{layout}, stretchForm});
}

// The white stretch of a row: each group's source pixels loaded through the
// column map; the last partial group as in ForEachGroup32 (a row shorter than
// a group through small buffers).
template <typename V>
[[gnu::flatten]] void Stretch32(std::uint8_t* row, const std::uint32_t* sourceRow, const std::int32_t* map,
                                int count)
{
    constexpr int n = kLanes<V>;
    auto group = [&](int at)
    { return OverGroup32(LoadBytes(row + 4 * at, V{}), GatherMapped(sourceRow, map + at, V{}), true); };
    if (count < n)
    {
        std::uint32_t s[n] = {};
        std::uint8_t d[4 * n] = {};
        for (int i = 0; i < count; ++i)
        {
            s[i] = sourceRow[map[i]];
        }
        std::memcpy(d, row, std::size_t(count) * 4);
        StoreBytes(d, OverGroup32(LoadBytes(d, V{}), Load(s, V{}), true));
        std::memcpy(row, d, std::size_t(count) * 4);
        return;
    }
    const int last = count - n;
    const V tail = group(last);
    for (int i = 0; i + n <= count; i += n)
    {
        StoreBytes(row + 4 * i, group(i));
    }
    StoreBytes(row + 4 * last, tail);
}

template <typename V>
[[gnu::flatten]] void Stretch16(std::uint8_t* row, const std::uint32_t* sourceRow, const std::int32_t* map,
                                int count, Layout16 layout)
{
    constexpr int n = 2 * kLanes<V>;
    constexpr int half = kLanes<V>;
    const OverBlock16<V> block{Fields16<V>{layout}, true};
    auto group = [&](int at)
    {
        return block(LoadBytes(row + 2 * at, V{}), GatherMapped(sourceRow, map + at, V{}),
                     GatherMapped(sourceRow, map + at + half, V{}));
    };
    if (count < n)
    {
        std::uint32_t s[n] = {};
        std::uint8_t d[2 * n] = {};
        for (int i = 0; i < count; ++i)
        {
            s[i] = sourceRow[map[i]];
        }
        std::memcpy(d, row, std::size_t(count) * 2);
        StoreBytes(d, block(LoadBytes(d, V{}), Load(s, V{}), Load(s + half, V{})));
        std::memcpy(row, d, std::size_t(count) * 2);
        return;
    }
    const int last = count - n;
    const V tail = group(last);
    for (int i = 0; i + n <= count; i += n)
    {
        StoreBytes(row + 2 * i, group(i));
    }
    StoreBytes(row + 2 * last, tail);
}

// Eight source pixels sourceRow[map[i]] of a stretch: where the eight lie among eight neighbours
// (a picture stretched to at least seven eighths of its width), one load of those and a permute
// across the lanes; else one load a pixel. length pixels from sourceRow on may be read.
#if defined(__AVX2__)
inline V8 GatherStretched(const std::uint32_t* sourceRow, int length, const std::int32_t* map)
{
    const V8 columns = _mm256_loadu_si256(reinterpret_cast<const V8*>(map));
    const std::int32_t low = std::min(map[0], map[7]);
    const V8 offsets = _mm256_sub_epi32(columns, _mm256_set1_epi32(low));
    if (low <= length - 8 && _mm256_testz_si256(offsets, _mm256_set1_epi32(~7)))
    {
        return _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const V8*>(sourceRow + low)),
                                           offsets);
    }
    return GatherMapped(sourceRow, map, V8{});
}
#endif

// The opaque stretch of a row (Forms::stretchCopy32 and 16, Pixel the destination's): eight or
// sixteen pixels a step, the last group overlapping the one before (the same values stored
// again); a row shorter than a group, and every row of the four-pixel forms, one pixel at a time.
template <typename V, typename Pixel>
void StretchCopy(std::uint8_t* row, const std::uint32_t* sourceRow, [[maybe_unused]] int length,
                 const std::int32_t* map, int count)
{
    int i = 0;
#if defined(__AVX2__)
    if constexpr (kLanes<V> == 8)
    {
        constexpr int n = int(sizeof(V8) / sizeof(Pixel));
        const auto group = [&](int at)
        {
            if constexpr (sizeof(Pixel) == 4)
            {
                return GatherStretched(sourceRow, length, map + at);
            }
            else
            {
                const V8 low = Splat32<V8>(0xFFFFu);
                return PackLow16(And(GatherStretched(sourceRow, length, map + at), low),
                                 And(GatherStretched(sourceRow, length, map + at + 8), low));
            }
        };
        if (count >= n)
        {
            for (; i + n <= count; i += n)
            {
                StoreBytes(row + sizeof(Pixel) * std::size_t(i), group(i));
            }
            if (i < count)
            {
                StoreBytes(row + sizeof(Pixel) * std::size_t(count - n), group(count - n));
            }
            return;
        }
    }
#endif
    for (; i < count; ++i)
    {
        const auto value = Pixel(sourceRow[map[i]]);
        std::memcpy(row + sizeof(Pixel) * std::size_t(i), &value, sizeof(Pixel));
    }
}

template <typename V> void Copy32(std::uint8_t* row, const SourceRow& source, int count, bool keyed)
{
    if (keyed)
    {
        ForEachGroup32<V>(row, source, count,
                          [](V d, V n) { return Select(Equal32(Shr32<24>(n), Zero(V{})), d, n); });
    }
    else if (source.bits != nullptr)
    {
        std::memcpy(row, source.bits, std::size_t(count) * sizeof(std::uint32_t));
    }
    else
    {
        ForEachGroup32<V>(row, source, count, [](V, V n) { return n; });
    }
}

// length bytes from source to dest (apart in memory): the first and last
// vectors unaligned (overlapping the others, the same bytes again), the rest
// four vectors a step on vector boundaries of dest, so no store splits a
// cache line; streamed past the caches when asked.
template <typename V, bool stream>
void CopyBytes(std::uint8_t* dest, const std::uint8_t* source, std::size_t length)
{
    constexpr std::size_t n = sizeof(V);
    if (length < n)
    {
        std::memcpy(dest, source, length);
        return;
    }
    const V first = LoadBytes(source, V{});
    const V last = LoadBytes(source + length - n, V{});
    std::size_t at = n - reinterpret_cast<std::uintptr_t>(dest) % n;
    auto put = [dest](std::size_t offset, V v)
    {
        if constexpr (stream)
        {
            StreamBytes(dest + offset, v);
        }
        else
        {
            StoreBytes(dest + offset, v);
        }
    };
    for (; at + 4 * n <= length; at += 4 * n)
    {
        const V a = LoadBytes(source + at, V{});
        const V b = LoadBytes(source + at + n, V{});
        const V c = LoadBytes(source + at + 2 * n, V{});
        const V d = LoadBytes(source + at + 3 * n, V{});
        put(at, a);
        put(at + n, b);
        put(at + 2 * n, c);
        put(at + 3 * n, d);
    }
    for (; at + n <= length; at += n)
    {
        put(at, LoadBytes(source + at, V{}));
    }
    StoreBytes(dest, first);
    StoreBytes(dest + length - n, last);
}

template <typename V>
void CopyRows32(std::uint8_t* dest, std::size_t destPitch, const std::uint32_t* source,
                std::size_t sourceStride, int count, int rows)
{
    if (count <= 0 || rows <= 0)
    {
        return;
    }
    const std::size_t rowBytes = std::size_t(count) * sizeof(std::uint32_t);
    if (destPitch == rowBytes && sourceStride == std::size_t(count))
    {
        // The rows follow each other in both: one run.
        const std::size_t length = rowBytes * std::size_t(rows);
        if (StreamsCopy(length))
        {
            CopyBytes<V, true>(dest, reinterpret_cast<const std::uint8_t*>(source), length);
            _mm_sfence();
        }
        else
        {
            CopyBytes<V, false>(dest, reinterpret_cast<const std::uint8_t*>(source), length);
        }
        return;
    }
    const bool stream = StreamsCopy(rowBytes * std::size_t(rows));
    for (int y = 0; y < rows; ++y)
    {
        std::uint8_t* to = dest + std::size_t(y) * destPitch;
        const auto* from = reinterpret_cast<const std::uint8_t*>(source + std::size_t(y) * sourceStride);
        if (stream)
        {
            CopyBytes<V, true>(to, from, rowBytes);
        }
        else
        {
            CopyBytes<V, false>(to, from, rowBytes);
        }
    }
    if (stream)
    {
        _mm_sfence();
    }
}

template <typename V> void Copy16(std::uint8_t* row, const SourceRow& source, int count, bool keyed)
{
    ForEachGroup16<V>(row, source, count,
                      [keyed](V d, V n0, V n1)
                      {
                          const V n = Truncate16(n0, n1);
                          if (!keyed)
                          {
                              return n;
                          }
                          const V alpha = Truncate16(Shr32<24>(n0), Shr32<24>(n1));
                          return Select(Equal16(alpha, Zero(V{})), d, n);
                      });
}

template <typename V>
[[gnu::flatten]] void ToNative(std::uint32_t* out, const std::uint32_t* argb, int count,
                               const NativeFields& fields)
{
    constexpr int n = kLanes<V>;
    // A copy of the fields: the stores below may alias the caller's (the compiler would read
    // them again for every group of pixels).
    const NativeFields local = fields;
    auto convert = [&local](V p)
    {
        const V alpha = Shr32<24>(p);
        const V alpha1 = Add32(alpha, Splat32<V>(1));
        V native = Shl32<24>(alpha);
        for (int c = 0; c < 3; ++c)
        {
            const V channel = And(ShrBy32(p, 16 - 8 * c), Splat32<V>(0xFF));
            const V premultiplied = Shr32<8>(MulLo16(channel, alpha1));
            const int bits = local.bits[c];
            const V reduced = bits <= 8 ? ShrBy32(premultiplied, 8 - bits) : ShlBy32(premultiplied, bits - 8);
            native = Or(native, And(ShlBy32(reduced, local.shift[c]), Splat32<V>(local.mask[c])));
        }
        return native;
    };
    int i = 0;
    for (; i + n <= count; i += n)
    {
        Store(out + i, convert(Load(argb + i, V{})));
    }
    if (i < count)
    {
        std::uint32_t buffer[n] = {};
        std::memcpy(buffer, argb + i, std::size_t(count - i) * sizeof(std::uint32_t));
        Store(buffer, convert(Load(buffer, V{})));
        std::memcpy(out + i, buffer, std::size_t(count - i) * sizeof(std::uint32_t));
    }
}

// One group of rotated samples drawn onto 32-bit pixels d (Forms::turn32).
// Each byte's kept part and the sample's channel add up to at most 255, so
// the adds never carry into the next byte.
template <typename V> V TurnOnto32(V d, const TurnGroup<V>& sample, const NativeFields& fields)
{
    const V keep = Sub32(Splat32<V>(256), sample.total);
    const V evenBytes = Shr16<8>(MulLo16(And(d, Splat32<V>(0x00FF00FFu)), Or(keep, Shl32<16>(keep))));
    const V byte1 = And(MulLo16(And(Shr32<8>(d), Splat32<V>(0xFFu)), keep), Splat32<V>(0xFF00u));
    const V colour = Or(ShlBy32(sample.r, fields.shift[0]),
                        Or(ShlBy32(sample.g, fields.shift[1]), ShlBy32(sample.b, fields.shift[2])));
    return Add32(colour, Or(evenBytes, byte1));
}

// A rotated row drawn `groups` groups of samples (one vector of pixels) a
// step: draw(d, samples) gives the step's new pixels. The last partial step
// goes through a small buffer, its samples' lanes past the row weighing nothing.
template <typename V, int groups, typename Draw>
[[gnu::flatten]] void TurnRow(std::uint8_t* row, int count, const TurnWalk& walk, Draw draw)
{
    constexpr int lanes = kLanes<V>;
    constexpr int n = groups * lanes;
    constexpr int bytes = int(sizeof(V)) / n;
    long long u = walk.u;
    long long v = walk.v;
    TurnGroup<V> samples[groups];
    int i = 0;
    for (; i + n <= count; i += n)
    {
        for (TurnGroup<V>& sample : samples)
        {
            sample = SampleTurnGroup<V>(walk, u, v);
        }
        StoreBytes(row + bytes * i, draw(LoadBytes(row + bytes * i, V{}), samples));
    }
    const int left = count - i;
    if (left > 0)
    {
        std::uint8_t d[sizeof(V)] = {};
        std::memcpy(d, row + bytes * i, std::size_t(left) * bytes);
        for (int g = 0; g < groups; ++g)
        {
            samples[g] = SampleTurnGroup<V>(walk, u, v, std::clamp(left - g * lanes, 0, lanes));
        }
        StoreBytes(d, draw(LoadBytes(d, V{}), samples));
        std::memcpy(row + bytes * i, d, std::size_t(left) * bytes);
    }
}

template <typename V>
void Turn32(std::uint8_t* row, int count, const TurnWalk& walk, const NativeFields& fields)
{
    TurnRow<V, 1>(row, count, walk,
                  [&fields](V d, const TurnGroup<V>* samples) { return TurnOnto32(d, samples[0], fields); });
}

// Two groups of rotated samples drawn onto one vector of 16-bit pixels d
// (Forms::turn16), with the one-pixel spread form's arithmetic field by field:
// the destination's field times keep >> 3, down 5, plus the sample's channel
// sum down to the field's width. No field's sum reaches past its width (the
// sample's share and the kept one add to at most 256 of 256), so the fields
// add in place as they do in the spread form.
template <typename V, Layout16 layout>
V TurnOnto16(V d, const TurnGroup<V>& first, const TurnGroup<V>& second)
{
    const Fields16<V> f{layout};
    const auto colour = [](const TurnGroup<V>& s)
    {
        const V red = Shr32<3>(s.r);
        if constexpr (layout == Layout16::k565)
        {
            return Or(Or(Shl32<11>(red), Shl32<5>(Shr32<2>(s.g))), Shr32<3>(s.b));
        }
        else
        {
            return Or(Or(Shl32<10>(red), Shl32<5>(Shr32<3>(s.g))), Shr32<3>(s.b));
        }
    };
    const auto k = [](const TurnGroup<V>& s) { return Shr32<3>(Sub32(Splat32<V>(256), s.total)); };
    const V keep = PackLow16(k(first), k(second));
    const V kept = f.Pack(Shr16<5>(MulLo16(f.Red(d), keep)), Shr16<5>(MulLo16(f.Green(d), keep)),
                          Shr16<5>(MulLo16(f.Blue(d), keep)));
    return Add16(PackLow16(colour(first), colour(second)), kept);
}

template <typename V, Layout16 layout>
void Turn16As(std::uint8_t* row, int count, const TurnWalk& walk)
{
    TurnRow<V, 2>(row, count, walk, [](V d, const TurnGroup<V>* samples)
                  { return TurnOnto16<V, layout>(d, samples[0], samples[1]); });
}

template <typename V> void Turn16(std::uint8_t* row, int count, const TurnWalk& walk, Layout16 layout)
{
    if (layout == Layout16::k565)
    {
        Turn16As<V, Layout16::k565>(row, count, walk);
    }
    else
    {
        Turn16As<V, Layout16::k555>(row, count, walk);
    }
}

// Opaque ARGB pixels reduced to the fields and stored as 16-bit pixels
// (Forms::store16), two source vectors to one vector of 16-bit pixels; the
// last partial group through a small buffer.
// pack(a, b) joins two vectors of reduced pixels (Truncate16 by default).
template <typename V, typename Reduce, typename Pack = V (*)(V, V)>
[[gnu::flatten]] void StoreReduced16(std::uint8_t* row, const std::uint32_t* argb, int count, Reduce reduce,
                                     Pack pack = Truncate16)
{
    constexpr int n = 2 * kLanes<V>;
    constexpr int half = kLanes<V>;
    int i = 0;
    for (; i + n <= count; i += n)
    {
        StoreBytes(row + 2 * i, pack(reduce(Load(argb + i, V{})), reduce(Load(argb + i + half, V{}))));
    }
    if (i < count)
    {
        std::uint32_t buffer[n] = {};
        std::memcpy(buffer, argb + i, std::size_t(count - i) * sizeof(std::uint32_t));
        alignas(32) std::uint8_t out[2 * n];
        StoreBytes(out, pack(reduce(Load(buffer, V{})), reduce(Load(buffer + half, V{}))));
        std::memcpy(row + 2 * i, out, std::size_t(count - i) * 2);
    }
}

// Opaque ARGB pixels reduced to 5:6:5 with red on top, each in its lane's low half (the high
// half zero). Four pixels: red and blue's top five bits kept in place (bits 19-23 and 3-7) and
// moved together by one multiply-add of the 16-bit halves, blue x 1 + red x 2^11 putting red
// at bits 14-18; green's six (bits 10-15) down 2 to bits 8-13; then all three down 3 to their
// fields.
inline V4 Reduce565(V4 p)
{
    return Shr32<3>(Or(MulAddPairs16(And(p, Splat32<V4>(0x00F800F8u)), Splat32<V4>(0x08000001u)),
                       Shr32<2>(And(p, Splat32<V4>(0xFC00u)))));
}
#if defined(__AVX2__)
// Eight pixels: the top bits of each channel kept (blue B, green G, red R, alpha dropped), the
// byte pairs multiplied and added, blue x 1 + green x 64 = 8 x (blue's five + green's six << 5)
// in the low half and red x 64 = 8 x red's five x 64 in the high half, then the halves added,
// the high one times 32: eight times the 5:6:5 pixel, down 3.
inline V8 Reduce565(V8 p)
{
    const V8 kept = _mm256_and_si256(p, Splat32<V8>(0x00F8FCF8u));
    const V8 halves = _mm256_maddubs_epi16(kept, Splat32<V8>(0x00404001u));
    return _mm256_srli_epi32(_mm256_madd_epi16(halves, Splat32<V8>(0x00200001u)), 3);
}
#endif

// Any fields of at most 8 bits: each channel's top bits move to their field
// with one right and one left shift (one of them zero) and one mask, worked
// out once per row. 5:6:5 with red on top, the usual display, takes fixed
// shifts.
template <typename V>
void Store16(std::uint8_t* row, const std::uint32_t* argb, int count, const NativeFields& fields)
{
    const bool is565 = fields.bits[0] == 5 && fields.bits[1] == 6 && fields.bits[2] == 5 &&
                       fields.shift[0] == 11 && fields.shift[1] == 5 && fields.shift[2] == 0 &&
                       fields.mask[0] == 0xF800u && fields.mask[1] == 0x07E0u && fields.mask[2] == 0x001Fu;
    if (is565)
    {
        StoreReduced16<V>(
            row, argb, count, [](V p) { return Reduce565(p); }, [](V a, V b) { return PackLow16(a, b); });
        return;
    }
    int right[3];
    int left[3];
    std::uint32_t mask[3];
    for (int c = 0; c < 3; ++c)
    {
        const int bits = fields.bits[c];
        const int down = 8 * (3 - c) - bits; // the field's lowest source bit
        right[c] = down > fields.shift[c] ? down - fields.shift[c] : 0;
        left[c] = fields.shift[c] > down ? fields.shift[c] - down : 0;
        const std::uint32_t low = bits > 0 ? 0xFFu >> (8 - bits) : 0u;
        mask[c] = (low << fields.shift[c]) & fields.mask[c];
    }
    const int r0 = right[0], r1 = right[1], r2 = right[2];
    const int l0 = left[0], l1 = left[1], l2 = left[2];
    const V m0 = Splat32<V>(mask[0]);
    const V m1 = Splat32<V>(mask[1]);
    const V m2 = Splat32<V>(mask[2]);
    StoreReduced16<V>(row, argb, count,
                      [=](V p)
                      {
                          return Or(
                              Or(And(ShlBy32(ShrBy32(p, r0), l0), m0), And(ShlBy32(ShrBy32(p, r1), l1), m1)),
                              And(ShlBy32(ShrBy32(p, r2), l2), m2));
                      });
}

template <typename V> Forms MakeForms()
{
    return {ToNative<V>,
            Fill32<V>,
            Fill16<V>,
            BlendFill32<V>,
            BlendFill16<V>,
            Over32<V>,
            Over16<V>,
            Stretch32<V>,
            Stretch16<V>,
            StretchCopy<V, std::uint32_t>,
            StretchCopy<V, std::uint16_t>,
            Copy32<V>,
            CopyRows32<V>,
            Copy16<V>,
            Turn32<V>,
            Turn16<V>,
            Store16<V>};
}

} // namespace
} // namespace Plox::SurfaceRows

#endif // __SSE2__
