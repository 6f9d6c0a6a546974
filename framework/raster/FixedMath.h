#pragma once

#include <cmath>
#include <cstdint>

// 16.16 fixed-point steps of the rasterizer. Sums, differences and products
// that are meant to wrap at 32 bits are computed in unsigned types, so the
// wrap-around is defined behaviour.
namespace Plox::FixedMath
{

inline std::int32_t WrapAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

inline std::int32_t WrapSub(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

inline std::int32_t WrapMul(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// a << 16 as a 32-bit value (whole number to 16.16).
inline std::int32_t ToFixed(std::int32_t a)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) << 16);
}

// The smallest whole row not below y / 65536: ceil(y / 65536).
inline std::int32_t CeilRow(std::int32_t y)
{
    return WrapAdd(y, 0xFFFF) >> 16;
}

// The same ceiling kept in 16.16 form.
inline std::int32_t CeilPosition(std::int32_t x)
{
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(x) + 0xFFFFu) & 0xFFFF0000u);
}

// The largest whole number (in 16.16) not above a, for either sign.
inline std::int32_t RasterFloorFixed(std::int32_t a)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) & 0xFFFF0000u);
}

// 1/d in 32.32 form: 2^48 / d truncated toward zero. d is never 0.
inline std::int64_t Reciprocal(std::int32_t d)
{
    return (std::int64_t{1} << 48) / d;
}

// n times a reciprocal (low 64 bits kept), shifted right by 32; the low 32 bits.
inline std::int32_t SlopeWide(std::int64_t n, std::int64_t reciprocal)
{
    const auto product =
        static_cast<std::int64_t>(static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(reciprocal));
    return static_cast<std::int32_t>(product >> 32);
}

inline std::int32_t Slope(std::int32_t n, std::int64_t reciprocal)
{
    return SlopeWide(n, reciprocal);
}

// Signed 64-bit product shifted right by 16, whole and cut to 32 bits.
inline std::int64_t FixedProductWide(std::int32_t a, std::int32_t b)
{
    return (static_cast<std::int64_t>(a) * b) >> 16;
}

inline std::int32_t FixedProduct(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(FixedProductWide(a, b));
}

// a + steps x step with 32-bit wrap-around: the value after that many additions.
inline std::int32_t Advance(std::int32_t a, std::int64_t steps, std::int32_t step)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) +
                                     static_cast<std::uint32_t>(steps) * static_cast<std::uint32_t>(step));
}

} // namespace Plox::FixedMath
