#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/TRect.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Plox
{

class DDImage;
class Image;
class ImageHost;
class MemoryImage;

// Operations on the application's images: copies, cross-fade, tint, mirror,
// hue shift and the conversions between packed ARGB and packed HSL words.
// Every operation works only on memory images; given any other image those
// with a result return null and the others do nothing. New images come from
// the host (the application's display) and belong to the caller.
//
// Packed HSL: hue in bits 0-7, saturation 8-15, lightness 16-23, alpha 24-31.
// Hue runs over 256 steps around the colour circle (0 red, 85 green, 171 blue).

// The rectangle of the source painted into a new image of the rectangle's size,
// with the source's cel layout and animation; null for a negative size.
std::unique_ptr<DDImage> CopyImageRect(ImageHost& host, Image* source, const TRect<int>& rect);
std::unique_ptr<DDImage> CopyWholeImage(ImageHost& host, Image* source);

// A new image of the first rectangle's size, each channel (u x (256 - w) + v x w)
// / 256 with w = weight x 256 (held to 0..256). Null unless both rectangles lie
// inside their images and the second is at least as large as the first.
std::unique_ptr<DDImage> BlendImages(ImageHost& host, Image* first, const TRect<int>& firstRect,
                                     Image* second, const TRect<int>& secondRect, double weight);

// Multiplies every channel by the colour's component: / 256 when all components
// are 255 or less (so 255 darkens a little), else / 255 held to 255. Works on the
// palette of a palettized image.
void TintImage(Image* image, const Color& tint);
// A tinted copy; the source is left as it is, a palettized source gives a
// palettized copy.
std::unique_ptr<DDImage> MakeTintedImage(ImageHost& host, Image* source, const Color& tint);

void MirrorHorizontally(Image* image);
void MirrorVertically(Image* image);

// Adds the shift to every pixel's hue (a negative shift counts from 256, so -1
// is 255); saturation, lightness and alpha stay.
void ShiftHue(Image* image, int shift);

// Packed ARGB with alpha 255 from hue, saturation and lightness (0..255 each).
std::uint32_t HslToArgb(int hue, int saturation, int lightness);
// Packed HSL with 255 in bits 24-31. The two values that do not fit their
// fields are stored as their nearest meaning: hue 256 (a red whose green and
// blue are equal) as 0, saturation 256 as 255; the other fields stay intact.
std::uint32_t ArgbToHsl(int red, int green, int blue);
// Convert each word, keeping bits 24-31 of the source; source and destination
// may be the same array.
void HslArrayToArgb(const std::uint32_t* source, std::uint32_t* destination, std::size_t count);
void ArgbArrayToHsl(const std::uint32_t* source, std::uint32_t* destination, std::size_t count);

} // namespace Plox
