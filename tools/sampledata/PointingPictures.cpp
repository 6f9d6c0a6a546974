/*
 * Paints small mouse and plate pictures pixel by pixel at fixed sizes, picked by resource id. Both
 * painters start from a see-through picture and ask InRounded about each pixel, so whatever falls
 * outside the rounded corners is never written and stays clear. Each call builds a new picture.
 */
#include "PointingPictures.h"

#include "SamplePictures.h"

#include <cstdint>

namespace
{

constexpr int kMouseWidth = 18;
constexpr int kMouseHeight = 24;
constexpr int kFrameWidth = 24;
constexpr int kFrameHeight = 28;

constexpr std::uint32_t kOutline = 0xFF202020u;
constexpr std::uint32_t kBody = 0xFFEDEDEDu;
constexpr std::uint32_t kLit = 0xFFFF7A1Au;
constexpr std::uint32_t kRim = 0xFFFFD24Au;
// Alpha 0xA0, so what lies behind the plate still shows through.
constexpr std::uint32_t kPlate = 0xA0101018u;

// Whether (x, y) lies inside a rectangle of `width` x `height` whose corners are rounded with
// `radius`, and whether it lies on its one-pixel edge.
bool InRounded(int x, int y, int width, int height, int radius, bool& edge)
{
    // How far the pixel reaches into a corner, 0 between the corners. With width 18 and radius 7,
    // x = 0 and x = 17 give 7, and x = 7 to 10 give 0.
    const int cx = x < radius ? radius - x : (x >= width - radius ? x - (width - 1 - radius) : 0);
    const int cy = y < radius ? radius - y : (y >= height - radius ? y - (height - 1 - radius) : 0);
    const int squared = cx * cx + cy * cy;
    if (squared > radius * radius)
        return false;
    const int inner = radius - 1;
    // Set only when the pixel is inside. With radius 7, (2, 3) gives 25 + 16 = 41, over 36, so it
    // is edge; (3, 3) gives 32 and is not.
    edge = x == 0 || y == 0 || x == width - 1 || y == height - 1 || (cx > 0 && cy > 0 && squared > inner * inner);
    return true;
}

// litButton: 0 none, 1 the left, 2 the right.
ImageLib::ImagePtr MousePicture(int litButton)
{
    ImageLib::ImagePtr image = Solid(kMouseWidth, kMouseHeight, 0x00000000u);
    const int split = kMouseHeight * 2 / 5;
    const int middle = kMouseWidth / 2;
    for (int y = 0; y < kMouseHeight; ++y)
        for (int x = 0; x < kMouseWidth; ++x)
        {
            bool edge = false;
            if (!InRounded(x, y, kMouseWidth, kMouseHeight, 7, edge))
                continue;
            std::uint32_t colour = kBody;
            // The buttons: the top part, halved by a line down the middle, a line under them.
            const bool button = y < split;
            // Tested before the lit colour, so lines stay whole. The width is even, so the middle
            // line takes columns 8 and 9, leaving eight to each button.
            if (edge || y == split || (button && (x == middle - 1 || x == middle)))
                colour = kOutline;
            else if (button && ((litButton == 1 && x < middle) || (litButton == 2 && x > middle)))
                colour = kLit;
            image->GetBits()[y * kMouseWidth + x] = colour;
        }
    return image;
}

ImageLib::ImagePtr FramePicture()
{
    ImageLib::ImagePtr image = Solid(kFrameWidth, kFrameHeight, 0x00000000u);
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x)
        {
            bool edge = false;
            if (InRounded(x, y, kFrameWidth, kFrameHeight, 5, edge))
                image->GetBits()[y * kFrameWidth + x] = edge ? kRim : kPlate;
        }
    return image;
}

} // namespace

ImageLib::ImagePtr PointingPicture(const std::string& id)
{
    if (id == "IMAGE_GUI_POINTING_FRAME")
        return FramePicture();
    if (id == "IMAGE_GUI_MOUSE1")
        return MousePicture(0);
    if (id == "IMAGE_GUI_MOUSE2")
        return MousePicture(1);
    if (id == "IMAGE_GUI_MOUSE3")
        return MousePicture(2);
    return {};
}
