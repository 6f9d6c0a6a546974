#pragma once

namespace Plox
{

// A point of two coordinates of type T. Archived as x then y.
template <typename T> struct TPoint
{
    T mX = T();
    T mY = T();

    constexpr TPoint() = default;
    constexpr TPoint(T x, T y) : mX(x), mY(y) {}

    constexpr TPoint operator+(const TPoint& o) const { return TPoint(mX + o.mX, mY + o.mY); }
    constexpr TPoint operator-(const TPoint& o) const { return TPoint(mX - o.mX, mY - o.mY); }
    constexpr bool operator==(const TPoint&) const = default;

    template <class Archive> void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& mX;
        ar& mY;
    }
};

} // namespace Plox
