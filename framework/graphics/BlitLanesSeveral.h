#pragma once

// Several vectors of the blit row kernels worked as one wider vector: each lane operation applied
// to every part in turn. A kernel whose every group ends in a long chain of dependent steps (the
// source-over weights: a product, a reciprocal, a conversion) keeps more groups in flight this
// way: each operation of one group issues beside the same operation of the others, where the
// processor's scheduler would otherwise fill with the waiting steps of one group before the next
// group's loads are reached. Included by BlitLanes.h after every width it may hold, with the same
// internal linkage.
#include <cstdint>

namespace Plox::BlitRows
{
namespace
{

// The vector of a width in bytes. Several is named by the width rather than the vector type: a
// vector type as a class template's argument would lose its attributes.
template <int bytes> struct VectorOf;
template <> struct VectorOf<16>
{
    using Type = V4;
};
#if defined(__AVX2__)
template <> struct VectorOf<32>
{
    using Type = V8;
};
#endif
#if defined(__AVX512F__) && defined(__AVX512BW__)
template <> struct VectorOf<64>
{
    using Type = V16;
};
#endif

template <int bytes, int k> struct Several
{
    using Part = typename VectorOf<bytes>::Type;
    Part part[k];
};

// The operations of one part given every part: a lane operation on Several runs it per part.
#define PLOX_SEVERAL_UNARY(Name)                                                                                     \
    template <int w, int k> [[gnu::always_inline]] inline Several<w, k> Name(Several<w, k> a)                    \
    {                                                                                                                 \
        Several<w, k> r;                                                                                              \
        for (int i = 0; i < k; ++i)                                                                                   \
        {                                                                                                             \
            r.part[i] = Name(a.part[i]);                                                                              \
        }                                                                                                             \
        return r;                                                                                                     \
    }
#define PLOX_SEVERAL_BINARY(Name)                                                                                    \
    template <int w, int k> [[gnu::always_inline]] inline Several<w, k> Name(Several<w, k> a, Several<w, k> b)   \
    {                                                                                                                 \
        Several<w, k> r;                                                                                              \
        for (int i = 0; i < k; ++i)                                                                                   \
        {                                                                                                             \
            r.part[i] = Name(a.part[i], b.part[i]);                                                                   \
        }                                                                                                             \
        return r;                                                                                                     \
    }
#define PLOX_SEVERAL_SHIFT(Name)                                                                                     \
    template <int n, int w, int k> [[gnu::always_inline]] inline Several<w, k> Name(Several<w, k> a)             \
    {                                                                                                                 \
        Several<w, k> r;                                                                                              \
        for (int i = 0; i < k; ++i)                                                                                   \
        {                                                                                                             \
            r.part[i] = Name<n>(a.part[i]);                                                                           \
        }                                                                                                             \
        return r;                                                                                                     \
    }

PLOX_SEVERAL_BINARY(And)
PLOX_SEVERAL_BINARY(Or)
PLOX_SEVERAL_BINARY(Add16)
PLOX_SEVERAL_BINARY(Sub16)
PLOX_SEVERAL_BINARY(Add32)
PLOX_SEVERAL_BINARY(Sub32)
PLOX_SEVERAL_BINARY(MulLo16)
PLOX_SEVERAL_BINARY(MulHiU16)
PLOX_SEVERAL_BINARY(QuotientOfSmall)
PLOX_SEVERAL_UNARY(ByteToBothHalves)
PLOX_SEVERAL_SHIFT(Shr16)
PLOX_SEVERAL_SHIFT(Shr32)
PLOX_SEVERAL_SHIFT(Shl32)

#undef PLOX_SEVERAL_UNARY
#undef PLOX_SEVERAL_BINARY
#undef PLOX_SEVERAL_SHIFT

template <int w, int k> [[gnu::always_inline]] inline Several<w, k> SplatSeveral(std::uint32_t x)
{
    Several<w, k> r;
    for (int i = 0; i < k; ++i)
    {
        r.part[i] = Splat32<typename Several<w, k>::Part>(x);
    }
    return r;
}
// Splat32 of the widths in use (a function template's return type cannot be matched partly).
template <> inline Several<16, 2> Splat32<Several<16, 2>>(std::uint32_t x)
{
    return SplatSeveral<16, 2>(x);
}
template <> inline Several<16, 4> Splat32<Several<16, 4>>(std::uint32_t x)
{
    return SplatSeveral<16, 4>(x);
}
#if defined(__AVX2__)
template <> inline Several<32, 2> Splat32<Several<32, 2>>(std::uint32_t x)
{
    return SplatSeveral<32, 2>(x);
}
#endif
#if defined(__AVX512F__) && defined(__AVX512BW__)
template <> inline Several<64, 2> Splat32<Several<64, 2>>(std::uint32_t x)
{
    return SplatSeveral<64, 2>(x);
}
#endif

template <int w, int k> [[gnu::always_inline]] inline Several<w, k> Load(const std::uint32_t* p, Several<w, k>)
{
    Several<w, k> r;
    for (int i = 0; i < k; ++i)
    {
        r.part[i] = Load(p + i * (w / 4), typename Several<w, k>::Part{});
    }
    return r;
}
template <int w, int k> [[gnu::always_inline]] inline void Store(std::uint32_t* p, Several<w, k> v)
{
    for (int i = 0; i < k; ++i)
    {
        Store(p + i * (w / 4), v.part[i]);
    }
}
template <int w, int k>
[[gnu::always_inline]] inline Several<w, k> Gather(const std::uint32_t* table, const std::uint8_t* idx, Several<w, k>)
{
    Several<w, k> r;
    for (int i = 0; i < k; ++i)
    {
        r.part[i] = Gather(table, idx + i * (w / 4), typename Several<w, k>::Part{});
    }
    return r;
}
// The tests over every lane: the parts joined first, then one test.
template <int w, int k> [[gnu::always_inline]] inline auto Joined(Several<w, k> a, bool every)
{
    auto joined = a.part[0];
    for (int i = 1; i < k; ++i)
    {
        joined = every ? And(joined, a.part[i]) : Or(joined, a.part[i]);
    }
    return joined;
}
template <int w, int k> [[gnu::always_inline]] inline bool AllLanesZero(Several<w, k> a)
{
    return AllLanesZero(Joined(a, false));
}
template <int w, int k> [[gnu::always_inline]] inline bool AllAlphaZero(Several<w, k> a)
{
    return AllAlphaZero(Joined(a, false));
}
template <int w, int k> [[gnu::always_inline]] inline bool AllAlphaFull(Several<w, k> a)
{
    return AllAlphaFull(Joined(a, true));
}

} // namespace
} // namespace Plox::BlitRows
