/*
 * Makes cropped, blended and tinted copies of images, and tints, mirrors or hue-shifts them in
 * place. Pixels are 32-bit words with alpha in the top byte, taken apart by Channel and put back
 * by Pack. New images come from the ImageHost passed in, and null is returned when the input does
 * not fit; the in-place functions then leave the image alone. Code that writes an image's pixels
 * or palette through a raw pointer ends with MarkPixelsChanged. The hue functions share one pair
 * of converters, which also serves whole arrays of pixels.
 */
#include "framework/graphics/ImageUtilities.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageHost.h"
#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <utility>

namespace Plox
{

namespace
{

// Palette indices are 8-bit, so an index cannot reach past this many entries.
constexpr int kPaletteEntries = 256;

// Gives null both for a null image and for one of another kind, so callers need a single check.
MemoryImage* AsMemoryImage(Image* image)
{
    return dynamic_cast<MemoryImage*>(image);
}

// Negative sizes count as 0, and the sides are widened before multiplying so that a large picture
// does not overflow int.
std::size_t PixelCount(const Image& image)
{
    return std::size_t(std::max(image.GetWidth(), 0)) * std::size_t(std::max(image.GetHeight(), 0));
}

int Channel(std::uint32_t pixel, int shift)
{
    return int((pixel >> shift) & 0xFF);
}

std::uint32_t Pack(int alpha, int red, int green, int blue)
{
    return (std::uint32_t(alpha & 0xFF) << 24) | (std::uint32_t(red & 0xFF) << 16) |
           (std::uint32_t(green & 0xFF) << 8) | std::uint32_t(blue & 0xFF);
}

// One tinted channel. Components above 255 brighten (held to 255); below, the
// product is shifted down by 8 bits. A negative component darkens to 0 rather
// than spilling into the neighbouring channels.
int TintChannel(int channel, int component, bool brighten)
{
    const int value = brighten ? std::min(channel * component / 255, 255) : (channel * component) >> 8;
    return std::clamp(value, 0, 255);
}

std::uint32_t TintPixel(std::uint32_t pixel, const Color& tint, bool brighten)
{
    return Pack(TintChannel(Channel(pixel, 24), tint.mAlpha, brighten),
                TintChannel(Channel(pixel, 16), tint.mRed, brighten),
                TintChannel(Channel(pixel, 8), tint.mGreen, brighten),
                TintChannel(Channel(pixel, 0), tint.mBlue, brighten));
}

// One component above 255 switches all four channels to the brightening formula. There a component
// of 255 leaves its channel exact, while in the shifting formula it turns 255 into 255 * 255 >> 8
// = 254.
bool TintBrightens(const Color& tint)
{
    return tint.mRed > 255 || tint.mGreen > 255 || tint.mBlue > 255 || tint.mAlpha > 255;
}

// All three run on a scale of 256, not in degrees or percent: pure green has hue 85, cyan 128 and
// blue 170.
struct Hsl
{
    int hue = 0;
    int saturation = 0;
    int lightness = 0;
};

// Hue, saturation and lightness unpacked: the hue may come out as 256 and the
// saturation as 256 here.
Hsl RgbToHsl(int r, int g, int b)
{
    const int maximum = std::max({r, g, b});
    const int minimum = std::min({r, g, b});
    Hsl hsl;
    hsl.lightness = (maximum + minimum) / 2;
    const int delta = maximum - minimum;
    // Grey has no hue, and the divisions below need a delta other than 0. Hue and saturation stay
    // 0.
    if (delta == 0)
    {
        return hsl;
    }
    // Neither divisor can be 0 here: the maximum is above 0, and in the light half the sum is at
    // most 255 + 254, which leaves 3.
    hsl.saturation =
        hsl.lightness <= 128 ? delta * 256 / (maximum + minimum) : delta * 256 / (512 - maximum - minimum);
    // Position on a colour circle of six parts, 256 steps each. For red 255, green 128, blue 0 it
    // is 256 - 127 = 129, giving hue 21. Pure red gives 1280 + 256 = 1536, hence hue 256.
    int raw = 0;
    if (r == maximum)
    {
        raw = g == minimum ? 1280 + (maximum - b) * 256 / delta : 256 + (g - maximum) * 256 / delta;
    }
    else if (g == maximum)
    {
        raw = b == minimum ? 256 + (maximum - r) * 256 / delta : 768 + (b - maximum) * 256 / delta;
    }
    else
    {
        raw = r == minimum ? 768 + (maximum - g) * 256 / delta : 1280 + (r - maximum) * 256 / delta;
    }
    hsl.hue = raw / 6;
    return hsl;
}

// Red, green and blue packed with alpha 255.
std::uint32_t HslToRgb(int h, int s, int l)
{
    // m2 is the value of the strongest channel and m1 of the weakest. With saturation 0 both equal
    // the lightness, so greys come through unchanged whatever the hue.
    const int m2 = l < 128 ? l * (s + 255) / 255 : s + l - s * l / 255;
    const int m1 = 2 * l - m2;
    const int sector = h * 6 / 256;
    // How far the hue lies into its sixth, roughly 0..255. The sector start is rounded down, so it
    // can go slightly over: hue 85 is in sector 1, which starts at 42, and gives 6 * 43 = 258.
    const int f = 6 * (h - sector * 256 / 6);
    const double t = f * (m2 - m1) / 255.0;
    // The channel between the extremes, rising or falling across the sector. The limits catch the
    // overshoot of f: at hue 85, saturation 255, lightness 128, up would be 257 and down -1, which
    // Pack would wrap around.
    const int up = std::min(static_cast<int>(m1 + t), 255);
    const int down = std::max(static_cast<int>(m2 - t), 0);
    int red = m2;
    int green = up;
    int blue = m1;
    switch (sector)
    {
    case 1:
        red = down, green = m2, blue = m1;
        break;
    case 2:
        red = m1, green = m2, blue = up;
        break;
    case 3:
        red = m1, green = down, blue = m2;
        break;
    case 4:
        red = up, green = m1, blue = m2;
        break;
    case 5:
        red = m2, green = m1, blue = down;
        break;
    // Sector 0 keeps the values set above. So does hue 256, which lands in sector 6 with f = 0 and
    // gives the same red as hue 0.
    default:
        break;
    }
    return Pack(255, red, green, blue);
}

// An empty rectangle passes, even at the far edge. The sums are made in 64 bits so that a huge
// position plus width cannot wrap and pass as inside.
bool RectInside(const Image& image, const TRect<int>& rect)
{
    return rect.mX >= 0 && rect.mY >= 0 && rect.mWidth >= 0 && rect.mHeight >= 0 &&
           std::int64_t(rect.mX) + rect.mWidth <= image.GetWidth() &&
           std::int64_t(rect.mY) + rect.mHeight <= image.GetHeight();
}

} // namespace

// The rectangle may reach outside the source; only a negative size is refused. The source's
// attributes are copied as they are, not adapted to the cropped size.
std::unique_ptr<DDImage> CopyImageRect(ImageHost& host, Image* source, const TRect<int>& rect)
{
    if (AsMemoryImage(source) == nullptr || rect.mWidth < 0 || rect.mHeight < 0)
    {
        return nullptr;
    }
    std::unique_ptr<DDImage> copy = host.CreateImage();
    copy->Create(rect.mWidth, rect.mHeight);
    {
        Graphics graphics(copy.get());
        // Painting at the negated corner brings the rectangle's top left pixel to 0, 0 of the
        // copy.
        graphics.PaintImage(source, -rect.mX, -rect.mY);
    }
    copy->CopyAttributes(*source);
    return copy;
}

std::unique_ptr<DDImage> CopyWholeImage(ImageHost& host, Image* source)
{
    // Checked here because the size is read from the source before CopyImageRect can test it.
    if (source == nullptr)
    {
        return nullptr;
    }
    return CopyImageRect(host, source, TRect<int>(0, 0, source->GetWidth(), source->GetHeight()));
}

// The result has the size of the first rectangle; a larger second one is used only from its top
// left part.
std::unique_ptr<DDImage> BlendImages(ImageHost& host, Image* first, const TRect<int>& firstRect,
                                     Image* second, const TRect<int>& secondRect, double weight)
{
    MemoryImage* one = AsMemoryImage(first);
    MemoryImage* two = AsMemoryImage(second);
    if (one == nullptr || two == nullptr || !RectInside(*one, firstRect) || !RectInside(*two, secondRect))
    {
        return nullptr;
    }
    // Pixels of the second image are read over the first rectangle's extent:
    // a smaller second rectangle would read past its image.
    if (secondRect.mWidth < firstRect.mWidth || secondRect.mHeight < firstRect.mHeight)
    {
        return nullptr;
    }
    // The weight is meant to lie in 0..1; outside it (or not a number) it is
    // held there, so no channel leaves 0..255.
    const double scaled = weight * 256;
    // Compared before the cast, since converting an out-of-range double to int is undefined. A
    // weight that is not a number fails both tests and gives 0, the first image alone.
    const int w = scaled >= 256 ? 256 : scaled > 0 ? static_cast<int>(scaled) : 0;
    std::unique_ptr<DDImage> result = host.CreateImage();
    result->Create(firstRect.mWidth, firstRect.mHeight);
    const std::uint32_t* a = one->GetBits();
    const std::uint32_t* b = two->GetBits();
    std::uint32_t* out = result->GetBits();
    const int widthA = one->GetWidth();
    const int widthB = two->GetWidth();
    for (int i = 0; i < firstRect.mHeight; ++i)
    {
        for (int j = 0; j < firstRect.mWidth; ++j)
        {
            const std::uint32_t u = a[std::size_t(firstRect.mY + i) * widthA + firstRect.mX + j];
            const std::uint32_t v = b[std::size_t(secondRect.mY + i) * widthB + secondRect.mX + j];
            std::uint32_t pixel = 0;
            for (int shift = 0; shift < 32; shift += 8)
            {
                // Alpha is mixed like the colours. Weight 0.5 gives w = 128, so 100 and 201 become
                // (12800 + 25728) / 256 = 150; w = 256 gives exactly the second image.
                const int channel = (Channel(u, shift) * (256 - w) + Channel(v, shift) * w) / 256;
                pixel |= std::uint32_t(channel) << shift;
            }
            out[std::size_t(i) * firstRect.mWidth + j] = pixel;
        }
    }
    result->MarkPixelsChanged();
    return result;
}

void TintImage(Image* image, const Color& tint)
{
    MemoryImage* memory = AsMemoryImage(image);
    if (memory == nullptr)
    {
        return;
    }
    const bool brighten = TintBrightens(tint);
    std::uint32_t* pixels = memory->HasPalette() ? memory->GetPaletteForWrite() : memory->GetBits();
    // Must follow the same choice as the pointer above: a pixel count applied to a palette would
    // run past its entries. Tinting the palette recolours every pixel that uses it.
    const std::size_t count = memory->HasPalette() ? kPaletteEntries : PixelCount(*memory);
    for (std::size_t i = 0; i < count; ++i)
    {
        pixels[i] = TintPixel(pixels[i], tint, brighten);
    }
    memory->MarkPixelsChanged();
}

// Leaves the source's colours alone. The copy takes size and tinted pixels but, unlike in
// CopyImageRect, not the source's attributes.
std::unique_ptr<DDImage> MakeTintedImage(ImageHost& host, Image* source, const Color& tint)
{
    MemoryImage* memory = AsMemoryImage(source);
    if (memory == nullptr)
    {
        return nullptr;
    }
    const bool brighten = TintBrightens(tint);
    const int width = memory->GetWidth();
    const int height = memory->GetHeight();
    const std::size_t count = PixelCount(*memory);
    std::unique_ptr<DDImage> copy = host.CreateImage();
    if (memory->HasPalette() && memory->GetPaletteIndices() != nullptr && count > 0)
    {
        // The copy gets the source's palette and indices (in the copy's own
        // palette order), then its 256 entries are tinted from the source's.
        const std::uint32_t* palette = memory->GetPalette();
        const std::uint8_t* indices = memory->GetPaletteIndices();
        std::unique_ptr<std::uint32_t[]> expanded(new std::uint32_t[count]);
        for (std::size_t i = 0; i < count; ++i)
        {
            expanded[i] = palette[indices[i]];
        }
        copy->SetBits(expanded.get(), width, height, false);
        if (copy->ConvertToPalette())
        {
            std::uint32_t* entries = copy->GetPaletteForWrite();
            for (int i = 0; i < kPaletteEntries; ++i)
            {
                entries[i] = TintPixel(entries[i], tint, brighten);
            }
            copy->MarkPixelsChanged();
            return copy;
        }
        // Cannot happen with a 256-entry source; fall through to the pixels.
    }
    copy->Create(width, height);
    if (count > 0)
    {
        const std::uint32_t* from = memory->GetBits();
        std::uint32_t* to = copy->GetBits();
        for (std::size_t i = 0; i < count; ++i)
        {
            to[i] = TintPixel(from[i], tint, brighten);
        }
    }
    copy->MarkPixelsChanged();
    return copy;
}

void MirrorHorizontally(Image* image)
{
    MemoryImage* memory = AsMemoryImage(image);
    // A picture one pixel wide is its own mirror image, so it is left unmarked.
    if (memory == nullptr || memory->GetWidth() < 2 || memory->GetHeight() < 1)
    {
        return;
    }
    std::uint32_t* bits = memory->GetBits();
    const int width = memory->GetWidth();
    for (int y = 0; y < memory->GetHeight(); ++y)
    {
        std::reverse(bits + std::size_t(y) * width, bits + std::size_t(y + 1) * width);
    }
    memory->MarkPixelsChanged();
}

void MirrorVertically(Image* image)
{
    MemoryImage* memory = AsMemoryImage(image);
    if (memory == nullptr || memory->GetHeight() < 2 || memory->GetWidth() < 1)
    {
        return;
    }
    std::uint32_t* bits = memory->GetBits();
    const std::size_t width = std::size_t(memory->GetWidth());
    // The rows meet in the middle: with 5 rows, 0 and 4 then 1 and 3 are swapped, and row 2 stays.
    for (int top = 0, bottom = memory->GetHeight() - 1; top < bottom; ++top, --bottom)
    {
        std::swap_ranges(bits + top * width, bits + (top + 1) * width, bits + bottom * width);
    }
    memory->MarkPixelsChanged();
}

void ShiftHue(Image* image, int shift)
{
    MemoryImage* memory = AsMemoryImage(image);
    if (memory == nullptr)
    {
        return;
    }
    if (shift < 0)
    {
        // Turns a step back into the equal step forward on the circle of 256: -10 becomes 246.
        shift &= 0xFF;
    }
    const std::size_t count = PixelCount(*memory);
    std::uint32_t* bits = count > 0 ? memory->GetBits() : nullptr;
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::uint32_t pixel = bits[i];
        Hsl hsl = RgbToHsl(Channel(pixel, 16), Channel(pixel, 8), Channel(pixel, 0));
        hsl.hue += shift;
        // One subtraction is enough for shifts up to 255: the largest hue, 256, plus 255 gives
        // 511, which becomes 255.
        if (hsl.hue >= 256)
        {
            hsl.hue -= 256;
        }
        // The converter returns alpha 255, so the pixel's own alpha is put back.
        bits[i] = (HslToRgb(hsl.hue, hsl.saturation, hsl.lightness) & 0x00FFFFFFu) | (pixel & 0xFF000000u);
    }
    memory->MarkPixelsChanged();
}

std::uint32_t HslToArgb(int hue, int saturation, int lightness)
{
    return HslToRgb(hue, saturation, lightness);
}

// Packs hue in the low byte, saturation in the next and lightness in the third, the order
// HslArrayToArgb reads.
std::uint32_t ArgbToHsl(int red, int green, int blue)
{
    const Hsl hsl = RgbToHsl(red, green, blue);
    const int hue = hsl.hue % 256;
    // Full saturation can come out as 256, which Pack would cut to 0 and so turn a pure colour
    // grey.
    const int saturation = std::min(hsl.saturation, 255);
    return Pack(255, hsl.lightness, saturation, hue);
}

// Source and destination may be the same array, as each word is read before its place is written.
// The top byte passes through unchanged.
void HslArrayToArgb(const std::uint32_t* source, std::uint32_t* destination, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::uint32_t word = source[i];
        const std::uint32_t argb = HslToArgb(Channel(word, 0), Channel(word, 8), Channel(word, 16));
        destination[i] = (argb & 0x00FFFFFFu) | (word & 0xFF000000u);
    }
}

void ArgbArrayToHsl(const std::uint32_t* source, std::uint32_t* destination, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::uint32_t word = source[i];
        const std::uint32_t hsl = ArgbToHsl(Channel(word, 16), Channel(word, 8), Channel(word, 0));
        destination[i] = (hsl & 0x00FFFFFFu) | (word & 0xFF000000u);
    }
}

} // namespace Plox
