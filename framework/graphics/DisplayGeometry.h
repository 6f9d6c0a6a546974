#pragma once

#include "framework/graphics/TRect.h"

#include <cstdint>
#include <vector>

namespace Plox
{

// Where the draw buffer is shown in full screen on a desktop of the given
// size. The 2-D path stretches it over the whole screen; the 3-D path keeps
// its aspect inside black bars when the aspects differ (letterbox set).
struct Presentation
{
    TRect<int> mRect;
    bool mLetterbox = false;
};
Presentation ComputeFullScreenPresentation(int drawWidth, int drawHeight, int desktopWidth, int desktopHeight,
                                           bool active3D);

// The monitor refresh the display times frames by: 0 (unknown) and anything
// below 60 Hz give 60, anything above 100 gives 100; `unusable` tells whether
// the rate had to be replaced.
int ClampRefreshRate(int reportedHz, bool* unusable);

// The saturating-add table of a channel of `bits` bits: 2 x 2^bits - 1 entries,
// entry i = min(i, 2^bits - 1).
std::vector<int> MakeSaturationTable(int bits);

// 256 entries: entry v = (mask x v / 255) AND mask, in unsigned 32-bit arithmetic.
std::vector<int> MakeNativeChannelTable(std::uint32_t mask);

} // namespace Plox
