#pragma once

#include <cstdint>

namespace Plox
{

// The screen pixel format as the blitters and the conversion of images to
// native pixels read it. The display back end derives from it and fills it
// at initialisation; all fields are 0 until then.
class NativeDisplay
{
public:
    virtual ~NativeDisplay() = default;

    // Sets the depth and masks and derives each channel's shift (its lowest
    // set bit) and bit count (highest set bit minus the shift, plus 1).
    void SetPixelFormat(int bitsPerPixel, std::uint32_t redMask, std::uint32_t greenMask,
                        std::uint32_t blueMask);

    int miBitsPerPixel = 0;
    std::uint32_t miRedFieldMask = 0;
    std::uint32_t miGreenFieldMask = 0;
    std::uint32_t miBlueFieldMask = 0;
    int miRedFieldBits = 0;
    int miGreenFieldBits = 0;
    int miBlueFieldBits = 0;
    int miRedFieldShift = 0;
    int miGreenFieldShift = 0;
    int miBlueFieldShift = 0;
};

} // namespace Plox
