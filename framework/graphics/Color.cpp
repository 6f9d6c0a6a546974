/*
 * Gives write access to a colour's components by index and multiplies two colours, without
 * clamping.
 */
#include "framework/graphics/Color.h"

namespace Plox
{

int& Color::operator[](int index)
{
    if (const int* component = Component(index))
    {
        // The cast is allowed because this object is not const; Component is const so that both
        // operators can share it.
        return const_cast<int&>(*component);
    }
    // A write through a bad index lands here and changes no colour.
    thread_local int spare = 0;
    return spare;
}

namespace
{

int MultiplyComponent(int a, int b)
{
    constexpr float kInv255 = 0.003921568859368563f;
    const float product = (static_cast<float>(a) * kInv255) * (static_cast<float>(b) * kInv255) * 255.0f;
    // Truncates: 128 by 128 comes to about 64.25 and gives 64.
    return static_cast<int>(product);
}

} // namespace

Color MultiplyColors(const Color& first, const Color& second)
{
    return Color(MultiplyComponent(first.mRed, second.mRed), MultiplyComponent(first.mGreen, second.mGreen),
                 MultiplyComponent(first.mBlue, second.mBlue),
                 MultiplyComponent(first.mAlpha, second.mAlpha));
}

} // namespace Plox
