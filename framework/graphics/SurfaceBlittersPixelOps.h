#pragma once

#include "framework/base/SaturatingCast.h"
#include "framework/graphics/SurfacePixels.h"
#include "framework/graphics/SurfaceRows.h"
#include "framework/raster/PixelOps.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Pixel helpers shared by the surface blitters: channel fields, saturating
// adds, the spread form of 16-bit pixels and row access. The 16-bit packing
// and mixes come from the raster's PixelOps.h.
namespace Plox::SurfaceBlitters
{

constexpr std::uint32_t kSpread565 = 0x07E0F81Fu;
constexpr std::uint32_t kSpread555 = 0x03E07C1Fu;

// One colour channel: the lock's mask, the display's shift and bit count,
// and the largest field value (what the saturating-add table tops out at).
struct Channel
{
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    std::uint32_t max = 0;

    std::uint32_t Field(std::uint32_t value) const { return (value & mask) >> shift; }
    // Entry i of the display's saturation table: min(i, 2^bits - 1).
    std::uint32_t Saturate(std::uint32_t index) const { return std::min(index, max); }
    // An 8-bit value reduced to the field's bit count.
    std::uint32_t Reduce8(std::uint32_t value) const { return bits <= 8 ? value >> (8 - bits) : value; }
};

struct Channels
{
    Channel red;
    Channel green;
    Channel blue;

    explicit Channels(const SurfacePixels& surface);
};

inline Channels::Channels(const SurfacePixels& surface)
{
    const NativeDisplay& display = *surface.display;
    auto make = [](std::uint32_t mask, int shift, int bits)
    {
        Channel channel;
        channel.mask = mask;
        channel.shift = std::clamp(shift, 0, 31);
        channel.bits = std::clamp(bits, 0, 31);
        channel.max = (1u << channel.bits) - 1u;
        return channel;
    };
    red = make(surface.redMask, display.miRedFieldShift, display.miRedFieldBits);
    green = make(surface.greenMask, display.miGreenFieldShift, display.miGreenFieldBits);
    blue = make(surface.blueMask, display.miBlueFieldShift, display.miBlueFieldBits);
}

// The spread form of a 16-bit value and its fold back.
inline std::uint32_t Spread(std::uint32_t value, std::uint32_t spreadMask)
{
    return ((value & 0xFFFFu) * 0x10001u) & spreadMask;
}
inline std::uint32_t Fold(std::uint32_t spread)
{
    return (spread | spread >> 16) & 0xFFFFu;
}

// An ARGB pixel straight into the spread form of its 16-bit value: the same as
// Spread(Pack565(c), kSpread565) (and 5:5:5 likewise), in fewer steps for the
// per-pixel blends.
inline std::uint32_t SpreadArgb565(std::uint32_t c)
{
    return ((c & 0xFC00u) << 11) + ((c >> 3) & 0x1Fu) + ((c >> 8) & 0xF800u);
}
inline std::uint32_t SpreadArgb555(std::uint32_t c)
{
    return ((c >> 3) & 0x1Fu) + ((c >> 9) & 0x7C00u) + ((c & 0xF800u) << 10);
}

// The spread mask of a 16-bit fast form chosen by the green mask alone:
// 5:6:5 for 0x07E0, 5:5:5 for 0x03E0, none (0) for anything else.
inline std::uint32_t SpreadMaskFor(const SurfacePixels& surface)
{
    if (surface.bitsPerPixel != 16)
    {
        return 0;
    }
    return surface.greenMask == 0x07E0u ? kSpread565 : surface.greenMask == 0x03E0u ? kSpread555 : 0;
}

// The row forms (SurfaceRows.h) for a 32-bit surface whose red, green and blue
// are its three low bytes, in any order; null otherwise or when the one-pixel
// forms are chosen.
inline const SurfaceRows::Forms* RowForms32(const SurfacePixels& surface)
{
    const std::uint32_t r = surface.redMask;
    const std::uint32_t g = surface.greenMask;
    const std::uint32_t b = surface.blueMask;
    auto isByte = [](std::uint32_t m) { return m == 0xFFu || m == 0xFF00u || m == 0xFF0000u; };
    if (surface.bitsPerPixel != 32 || (r | g | b) != 0xFFFFFFu || !isByte(r) || !isByte(g) || !isByte(b))
    {
        return nullptr;
    }
    return SurfaceRows::Active();
}

// The row forms for a 16-bit 5:6:5 or 5:5:5 surface (red and blue either
// way round), with its layout; null otherwise.
inline const SurfaceRows::Forms* RowForms16(const SurfacePixels& surface, SurfaceRows::Layout16& layout)
{
    if (surface.bitsPerPixel != 16)
    {
        return nullptr;
    }
    const std::uint32_t r = surface.redMask;
    const std::uint32_t b = surface.blueMask;
    if (surface.greenMask == 0x07E0u && ((r == 0xF800u && b == 0x1Fu) || (r == 0x1Fu && b == 0xF800u)))
    {
        layout = SurfaceRows::Layout16::k565;
    }
    else if (surface.greenMask == 0x03E0u && ((r == 0x7C00u && b == 0x1Fu) || (r == 0x1Fu && b == 0x7C00u)))
    {
        layout = SurfaceRows::Layout16::k555;
    }
    else
    {
        return nullptr;
    }
    return SurfaceRows::Active();
}

// The colour's channels scaled by its alpha: c x a / 255.
struct TintFactors
{
    std::uint32_t red;
    std::uint32_t green;
    std::uint32_t blue;
};
inline TintFactors ScaledTint(int r, int g, int b, int a)
{
    return {std::uint32_t(r * a / 255), std::uint32_t(g * a / 255), std::uint32_t(b * a / 255)};
}

// A colour added with saturation: k_X = (a x c / 255) reduced to each
// field's width, added to the destination field through the saturation table.
struct AdditiveColour
{
    Channels channels;
    std::uint32_t red;
    std::uint32_t green;
    std::uint32_t blue;

    AdditiveColour(const SurfacePixels& surface, int r, int g, int b, int a) : channels(surface)
    {
        const TintFactors tint = ScaledTint(r, g, b, a);
        red = channels.red.Reduce8(tint.red);
        green = channels.green.Reduce8(tint.green);
        blue = channels.blue.Reduce8(tint.blue);
    }

    std::uint32_t Apply(std::uint32_t d) const
    {
        return channels.red.Saturate(channels.red.Field(d) + red) << channels.red.shift |
               channels.green.Saturate(channels.green.Field(d) + green) << channels.green.shift |
               channels.blue.Saturate(channels.blue.Field(d) + blue) << channels.blue.shift;
    }
};

// Pixel access through memcpy, so any surface memory may be read as 16- or
// 32-bit values.
template <typename Pixel> inline std::uint32_t Load(const std::uint8_t* row, int x)
{
    Pixel value;
    std::memcpy(&value, row + std::size_t(x) * sizeof(Pixel), sizeof(Pixel));
    return value;
}
template <typename Pixel> inline void Store(std::uint8_t* row, int x, std::uint32_t value)
{
    const Pixel pixel = static_cast<Pixel>(value);
    std::memcpy(row + std::size_t(x) * sizeof(Pixel), &pixel, sizeof(Pixel));
}

inline std::uint8_t* RowOf(const SurfacePixels& surface, int y)
{
    return surface.pixels + std::ptrdiff_t(y) * surface.pitch;
}

// Runs f with a value of the surface's pixel type (16 or 32 bits); other
// depths draw nothing.
template <typename F> inline void WithPixelType(const SurfacePixels& surface, F&& f)
{
    if (!surface.IsDrawable())
    {
        return;
    }
    if (surface.bitsPerPixel == 16)
    {
        f(std::uint16_t{});
    }
    else
    {
        f(std::uint32_t{});
    }
}

// A pixel box clipped to the surface: columns x0 to x1 - 1, rows y0 to y1 - 1.
struct PixelBox
{
    int x0;
    int y0;
    int x1;
    int y1;

    bool IsEmpty() const { return x0 >= x1 || y0 >= y1; }
};
inline PixelBox ClipToSurface(const SurfacePixels& surface, long long x, long long y, long long w,
                              long long h)
{
    const long long x0 = std::max(x, 0LL);
    const long long y0 = std::max(y, 0LL);
    const long long x1 = std::min(x + w, static_cast<long long>(surface.width));
    const long long y1 = std::min(y + h, static_cast<long long>(surface.height));
    return {int(x0), int(y0), int(std::max(x1, x0)), int(std::max(y1, y0))};
}

} // namespace Plox::SurfaceBlitters

namespace Plox::SurfaceBlitters
{

// Truncation toward zero that stays defined for any double (NaN gives 0),
// held within +-2^30 so the line and copy set-ups can add and subtract such
// values freely.
inline long long TruncToInt(double value)
{
    constexpr int kLimit = 1 << 30;
    return std::clamp(TruncateToInt(value), -kLimit, kLimit);
}

} // namespace Plox::SurfaceBlitters
