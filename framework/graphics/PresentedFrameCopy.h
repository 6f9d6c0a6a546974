#pragma once
// A copy of the frame as it was last presented, so that a present sends on only the pixels that
// differ from it. A screen that paints itself whole at every update, where a pointing arrow
// and a turning compass are all that move, then scales and copies those few pixels instead of
// the whole frame, and a frame painted again just as it was is not sent at all.
//
// Not locked: the display's lock covers it.
#include "framework/graphics/TRect.h"
#include "platform/PixelFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform
{
class Surface;
}

namespace Plox
{

class PresentedFrameCopy
{
public:
    // The whole frame goes to the window: it is all taken into the copy.
    void TakeWhole(const Platform::Surface& frame);

    // What the window shows is no longer known (a present failed, the 3-D path or the game's
    // own buffer took over): the next present sends what it names, and the copy starts again.
    void Forget() { mHeld = false; }

    // The parts of the painted rectangles where `frame` differs from the copy, in `changed`
    // (rectangles apart from each other, empty when nothing differs), and those pixels taken
    // into the copy. With no copy of a frame of this size and layout yet, the painted
    // rectangles themselves, and the whole frame taken.
    void Narrow(const Platform::Surface& frame, const TRect<int>* painted, std::size_t count,
                std::vector<TRect<int>>& changed);

private:
    // Compares (and copies) one painted rectangle, band by band of rows, tile by tile.
    void NarrowPart(const Platform::Surface& frame, const TRect<int>& part, std::vector<TRect<int>>& changed);
    bool Matches(const Platform::Surface& frame) const;

    std::vector<std::uint8_t> mPixels;
    int mWidth = 0;
    int mHeight = 0;
    Platform::PixelFormat mFormat{};
    int mBytesPerPixel = 0;
    std::size_t mPitch = 0;
    bool mHeld = false;
    // The tiles of the band under way that differ (scratch, kept to spare an allocation).
    std::vector<std::uint8_t> mTileDiffers;
};

} // namespace Plox
