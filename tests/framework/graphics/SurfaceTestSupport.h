/*
 * Gives graphics tests a surface locked for direct pixel access, image construction from plain
 * pixel values and repeatable pseudo-random pixels. The constructor of the surface fixture takes
 * the lock and its destructor releases it, so the pixel view is meant for use only while the
 * fixture lives.
 */
#pragma once

#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/NativeDisplay.h"
#include "framework/graphics/SurfacePixels.h"

#include "platform/Surface.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace SurfaceTest
{

// A surface of the given layout, locked for the blitters for the fixture's life.
struct LockedSurface
{
    Platform::Surface surface;
    Plox::NativeDisplay display;
    Plox::SurfacePixels pixels;

    explicit LockedSurface(const Platform::PixelFormat& format, int width = 24, int height = 24,
                           bool rgbOrder = true)
        : surface(width, height, format)
    {
        // The display is passed to FromLocked below, so the channel masks have to be in place
        // first.
        display.SetPixelFormat(format.bitCount, format.redMask, format.greenMask, format.blueMask);
        pixels = Plox::SurfacePixels::FromLocked(surface.Lock(), display, rgbOrder);
    }
    explicit LockedSurface(Platform::PixelLayout layout, int width = 24, int height = 24)
        : LockedSurface(Platform::PixelFormat::ForLayout(layout), width, height)
    {
    }
    ~LockedSurface() { surface.Unlock(); }

    std::uint32_t At(int x, int y) const { return surface.GetPixel(x, y); }
    void FillAll(std::uint32_t value) { surface.Fill(value); }
    std::vector<std::uint32_t> All() const
    {
        // Values go in row by row, so pixel (x, y) ends up at index y * width + x.
        std::vector<std::uint32_t> values;
        for (int y = 0; y < surface.Height(); ++y)
        {
            for (int x = 0; x < surface.Width(); ++x)
            {
                values.push_back(surface.GetPixel(x, y));
            }
        }
        return values;
    }
};

inline std::unique_ptr<Plox::MemoryImage> MakeImage(int width, int height,
                                                    const std::vector<std::uint32_t>& bits)
{
    auto image = std::make_unique<Plox::MemoryImage>();
    // Only the pointer is passed on, so bits must hold at least width * height values.
    image->SetBits(bits.data(), width, height, true);
    return image;
}

// A small deterministic generator for pixel fixtures.
struct PixelNoise
{
    // Has no default: the caller sets the start value, and equal starts give equal sequences.
    std::uint32_t state;
    std::uint32_t Next()
    {
        state = state * 1664525u + 1013904223u;
        return state ^ (state >> 15);
    }
};

} // namespace SurfaceTest
