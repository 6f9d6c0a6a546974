/*
 * Plain arithmetic for display setup, with no shared state: placing the picture on the desktop,
 * bounding the refresh rate, and building lookup tables for colour channels.
 */
#include "framework/graphics/DisplayGeometry.h"

#include "framework/base/AspectRatio.h"

namespace Plox
{

Presentation ComputeFullScreenPresentation(int drawWidth, int drawHeight, int desktopWidth, int desktopHeight,
                                           bool active3D)
{
    Presentation result;
    result.mRect = TRect<int>(0, 0, desktopWidth, desktopHeight);
    if (!active3D || drawWidth <= 0 || drawHeight <= 0)
    {
        return result;
    }
    AspectRatio draw;
    draw.Set(drawWidth, drawHeight);
    AspectRatio desktop;
    desktop.Set(desktopWidth, desktopHeight);
    if (draw.DiffersFrom(desktop))
    {
        // Full height is kept and the width follows the draw shape: 640x480 on 1920x1080 gives
        // 1080 * 640 / 480 = 1440, centred at x = 240.
        const int width = desktopHeight * drawWidth / drawHeight;
        result.mRect = TRect<int>((desktopWidth - width) / 2, 0, width, desktopHeight);
        result.mLetterbox = true;
    }
    else if (desktop.DiffersFrom(draw))
    {
        const int height = desktopWidth * drawHeight / drawWidth;
        result.mRect = TRect<int>(0, (desktopHeight - height) / 2, desktopWidth, height);
        result.mLetterbox = true;
    }
    return result;
}

int ClampRefreshRate(int reportedHz, bool* unusable)
{
    // 60 and 100 themselves pass unflagged; a reported 0 becomes 60 and is flagged.
    int rate = reportedHz;
    bool replaced = false;
    if (rate < 60)
    {
        rate = 60;
        replaced = true;
    }
    else if (rate > 100)
    {
        rate = 100;
        replaced = true;
    }
    if (unusable != nullptr)
    {
        *unusable = replaced;
    }
    return rate;
}

std::vector<int> MakeSaturationTable(int bits)
{
    const int top = (1 << bits) - 1;
    // Sized for the sum of two channel values: 5 bits give 63 entries, and 31 + 31 = 62 reads the
    // last, which holds 31.
    std::vector<int> table(std::size_t(2 * (1 << bits) - 1));
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        table[i] = int(i) < top ? int(i) : top;
    }
    return table;
}

std::vector<int> MakeNativeChannelTable(std::uint32_t mask)
{
    std::vector<int> table(256);
    for (std::uint32_t v = 0; v < 256; ++v)
    {
        // Scales within the mask's own bit position, then drops the fraction below it: mask 0xF800
        // with v = 128 gives 31868, masked to 0x7800.
        table[v] = int(std::uint32_t(mask * v / 255u) & mask);
    }
    return table;
}

} // namespace Plox
