#pragma once

#include <cstdint>

namespace Plox
{

// An RGBA colour of four ints, nominally 0 to 255 each (255 alpha is opaque). Nothing
// clamps or validates the components. Archived as r, g, b, a.
class Color
{
public:
    int mRed = 0;
    int mGreen = 0;
    int mBlue = 0;
    int mAlpha = 255;

    static const Color Black; // (0, 0, 0, 255)
    static const Color White; // (255, 255, 255, 255): the untinted draw colour

    // Opaque black.
    constexpr Color() = default;
    // From a packed 0xAARRGGBB value (taken unsigned). An alpha byte of 0 means opaque,
    // so a fully transparent colour cannot be given in packed form.
    explicit constexpr Color(int packed)
        : mRed((static_cast<std::uint32_t>(packed) >> 16) & 0xFF),
          mGreen((static_cast<std::uint32_t>(packed) >> 8) & 0xFF),
          mBlue(static_cast<std::uint32_t>(packed) & 0xFF),
          mAlpha(static_cast<std::uint32_t>(packed) < 0x1000000u
                     ? 255
                     : static_cast<int>(static_cast<std::uint32_t>(packed) >> 24))
    {
    }
    // r, g, b from the low three bytes of rgb (its top byte ignored); alpha as given.
    constexpr Color(int rgb, int alpha)
        : mRed((static_cast<std::uint32_t>(rgb) >> 16) & 0xFF),
          mGreen((static_cast<std::uint32_t>(rgb) >> 8) & 0xFF),
          mBlue(static_cast<std::uint32_t>(rgb) & 0xFF), mAlpha(alpha)
    {
    }
    constexpr Color(int r, int g, int b) : mRed(r), mGreen(g), mBlue(b), mAlpha(255) {}
    constexpr Color(int r, int g, int b, int a) : mRed(r), mGreen(g), mBlue(b), mAlpha(a) {}
    // From four bytes in memory order blue, green, red, alpha (one 32-bit XRGB pixel).
    explicit constexpr Color(const std::uint8_t* bgraBytes)
        : mRed(bgraBytes[2]), mGreen(bgraBytes[1]), mBlue(bgraBytes[0]), mAlpha(bgraBytes[3])
    {
    }
    // From three bytes red, green, blue; opaque.
    static constexpr Color FromRGBBytes(const std::uint8_t* rgbBytes)
    {
        return Color(rgbBytes[0], rgbBytes[1], rgbBytes[2], 255);
    }

    // Takes r, g and b of other with alpha 255; returns this colour.
    Color& CopyRGB(const Color& other)
    {
        mRed = other.mRed;
        mGreen = other.mGreen;
        mBlue = other.mBlue;
        mAlpha = 255;
        return *this;
    }

    // (a << 24) | (r << 16) | (g << 8) | b without masking: a component outside 0..255
    // spills into its neighbours. Opaque white packs to -1.
    constexpr int ToInt() const
    {
        return static_cast<int>(
            (static_cast<std::uint32_t>(mAlpha) << 24) | (static_cast<std::uint32_t>(mRed) << 16) |
            (static_cast<std::uint32_t>(mGreen) << 8) | static_cast<std::uint32_t>(mBlue));
    }
    // Low bytes of b, g, r, a into out[0..3].
    void ToBGRABytes(std::uint8_t* out) const
    {
        out[0] = static_cast<std::uint8_t>(mBlue);
        out[1] = static_cast<std::uint8_t>(mGreen);
        out[2] = static_cast<std::uint8_t>(mRed);
        out[3] = static_cast<std::uint8_t>(mAlpha);
    }

    constexpr int GetRed() const { return mRed; }
    constexpr int GetGreen() const { return mGreen; }
    constexpr int GetBlue() const { return mBlue; }
    constexpr int GetAlpha() const { return mAlpha; }

    // r, g, b, a for 0..3; any other index gives a spare int that belongs to no colour.
    int& operator[](int index);
    // r, g, b, a for 0..3; 0 for any other index.
    constexpr int operator[](int index) const
    {
        const int* component = Component(index);
        return component != nullptr ? *component : 0;
    }

    constexpr bool operator==(const Color&) const = default;

    template <class Archive> void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& mRed;
        ar& mGreen;
        ar& mBlue;
        ar& mAlpha;
    }

private:
    // The component at index 0..3 (r, g, b, a), null for any other index.
    constexpr const int* Component(int index) const
    {
        switch (index)
        {
        case 0:
            return &mRed;
        case 1:
            return &mGreen;
        case 2:
            return &mBlue;
        case 3:
            return &mAlpha;
        default:
            return nullptr;
        }
    }
};

inline constexpr Color Color::Black{0, 0, 0, 255};
inline constexpr Color Color::White{255, 255, 255, 255};

// Component-wise product of two colours, alpha included: each component is
// trunc((a x k) x (b x k) x 255) in single precision with k = 1/255 as a float.
Color MultiplyColors(const Color& first, const Color& second);

} // namespace Plox
