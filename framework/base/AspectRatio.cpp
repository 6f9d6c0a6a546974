#include "framework/base/AspectRatio.h"

#include <cstdint>

namespace
{

int GreatestCommonDivisor(int a, int b)
{
    while (b != 0)
    {
        const int rest = a % b;
        a = b;
        b = rest;
    }
    return a;
}

} // namespace

void AspectRatio::Set(int a, int b)
{
    if (a <= 0 || b <= 0)
        return;
    const int g = GreatestCommonDivisor(a, b);
    mNumerator = a / g;
    mDenominator = b / g;
}

bool AspectRatio::DiffersFrom(const AspectRatio& other) const
{
    // Integer division as the display code has always compared; the products
    // are taken in 64 bits so large sizes cannot overflow.
    const std::int64_t num = mNumerator, den = mDenominator;
    const std::int64_t otherNum = other.mNumerator, otherDen = other.mDenominator;
    return (num * otherDen) / den < otherNum || num < (otherNum * den) / otherDen;
}
