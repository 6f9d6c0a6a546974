/*
 * Draws one-pixel-wide lines straight into a surface's memory: plain (opaque or translucent),
 * additive with saturation, and anti-aliased. The plain and additive forms share one Bresenham
 * walk, which hands each coordinate to a callback that drops pixels off the surface and replaces
 * the rest with a shade of their old value. The anti-aliased form has its own 16.16 walk and
 * splits the colour between a line pixel and its neighbour. The colour is packed or reduced before
 * the walk starts, and WithPixelType settles the pixel size once per line.
 */
#include "framework/graphics/SurfaceBlitters.h"
#include "framework/graphics/SurfaceBlittersPixelOps.h"

#include <cmath>

namespace Plox::SurfaceBlitters
{

namespace
{

// Walks the Bresenham line from the end with the smaller major coordinate to
// the other, both ends included, and calls plot(x, y) for each pixel. The
// walk ends where it leaves the surface (width x height) for good.
template <typename Plot>
void WalkLine(double x1, double y1, double x2, double y2, int width, int height, Plot&& plot)
{
    // A tie counts as y-major, so an exact diagonal walks along y here.
    const bool yMajor = std::fabs(y2 - y1) >= std::fabs(x2 - x1);
    double majorStart = yMajor ? y1 : x1;
    double majorEnd = yMajor ? y2 : x2;
    double minorStart = yMajor ? x1 : y1;
    double minorEnd = yMajor ? x2 : y2;
    // Both coordinates are swapped together so the major loop can count upwards; the minor
    // coordinate may still fall, which minorStep covers.
    if (majorEnd < majorStart)
    {
        std::swap(majorStart, majorEnd);
        std::swap(minorStart, minorEnd);
    }
    const double majorLength = majorEnd - majorStart;
    const double minorLength = std::fabs(minorEnd - minorStart);
    const long long minorFrom = TruncToInt(minorStart);
    const long long minorTo = TruncToInt(minorEnd);
    const long long minorLow = std::min(minorFrom, minorTo);
    const long long minorHigh = std::max(minorFrom, minorTo);
    const int minorStep = minorEnd < minorStart ? -1 : 1;
    // Traced for (0,0) to (4,2): x is major, the lengths are 4 and 2, and decision starts at 0. It
    // then alternates between 4 and 0, giving the pixels (0,0), (1,0), (2,1), (3,1) and (4,2). A
    // fractional minor start raises the first value, so the first step comes sooner.
    double decision = 2 * minorLength - majorLength + (minorStart - std::trunc(minorStart)) * 2 * minorLength;
    long long minor = minorFrom;
    // The cap is the width or height itself, one past the last pixel; the plot callback rejects
    // that extra position. The start is not cut the same way, because decision has to be carried
    // through the pixels before the surface.
    const long long majorTo = std::min(TruncToInt(majorEnd), static_cast<long long>(yMajor ? height : width));
    for (long long major = TruncToInt(majorStart); major <= majorTo; ++major)
    {
        if (yMajor)
        {
            plot(minor, major);
        }
        else
        {
            plot(major, minor);
        }
        // With whole coordinates this means zero or less, so a pixel exactly halfway stays on the
        // current minor coordinate.
        if (decision < 1)
        {
            decision += 2 * minorLength;
            continue;
        }
        // At the last major position the test is skipped, since a step taken there is not plotted
        // any more.
        if (major < majorTo && (minor + minorStep < minorLow || minor + minorStep > minorHigh))
        {
            break; // the step would leave the end points' bounding box
        }
        minor += minorStep;
        decision += 2 * (minorLength - majorLength);
    }
}

// Joins the walk to pixel memory: shade gets the old pixel value and returns the new one, which
// Store cuts to the pixel's width.
template <typename Pixel, typename Shade>
void DrawLine(const SurfacePixels& surface, double x1, double y1, double x2, double y2, Shade&& shade)
{
    WalkLine(x1, y1, x2, y2, surface.width, surface.height,
             [&](long long x, long long y)
             {
                 // Walk coordinates can lie far outside the surface, so this test must come before
                 // they are narrowed to int and turned into an address.
                 if (x < 0 || y < 0 || x >= surface.width || y >= surface.height)
                 {
                     return;
                 }
                 std::uint8_t* row = RowOf(surface, int(y));
                 Store<Pixel>(row, int(x), shade(Load<Pixel>(row, int(x))));
             });
}

} // namespace

// Packs the colour once, then either overwrites each pixel with it or adds it to the destination
// scaled by 256 - a. The colour's weight and the destination's weight add up to at most 256, so
// the sum of a field cannot carry into the next one.
void LineNormal(const SurfacePixels& surface, double x1, double y1, double x2, double y2, const Color& color)
{
    const std::uint32_t masks[3] = {surface.redMask, surface.greenMask, surface.blueMask};
    const std::uint32_t values[3] = {std::uint32_t(color.mRed), std::uint32_t(color.mGreen),
                                     std::uint32_t(color.mBlue)};
    const std::uint32_t a = std::uint32_t(color.mAlpha);
    // Opaque: the colour packed with half a step of rounding; translucent:
    // the colour premultiplied by alpha, added to the destination's rest.
    std::uint32_t p = 0;
    for (int i = 0; i < 3; ++i)
    {
        // Rounded to nearest: alpha 128 and value 200 give (25600 + 128) >> 8 = 100.
        const std::uint32_t c = a == 255 ? values[i] : (a * values[i] + 128) >> 8;
        // The widest product, mask 0xFF0000 with c 255, is 0xFE010000 plus a rounding of 0x7F8000
        // and still fits 32 bits. This relies on the fields lying within the low 24 bits.
        p |= ((masks[i] >> 1) + masks[i] * c) >> 8 & masks[i];
    }
    WithPixelType(surface,
                  [&](auto pixelType)
                  {
                      using Pixel = decltype(pixelType);
                      if (a == 255)
                      {
                          DrawLine<Pixel>(surface, x1, y1, x2, y2, [&](std::uint32_t) { return p; });
                          return;
                      }
                      // For alpha 0 this is 256 and p is 0, so each colour field comes back
                      // unchanged.
                      const std::uint32_t keep = 256 - a;
                      DrawLine<Pixel>(surface, x1, y1, x2, y2,
                                      [&](std::uint32_t d)
                                      {
                                          std::uint32_t rest = 0;
                                          for (const std::uint32_t m : masks)
                                          {
                                              rest += ((m >> 1) + keep * (d & m)) >> 8 & m;
                                          }
                                          return p + rest;
                                      });
                  });
}

// Alpha scales the colour before the add and does not weaken the destination. With a 5-bit red
// field, red 255 at alpha 128 becomes 128 and then 16; added to a field of 20 it makes 36, which
// saturates to 31.
void LineAdditive(const SurfacePixels& surface, double x1, double y1, double x2, double y2,
                  const Color& color)
{
    WithPixelType(surface,
                  [&](auto pixelType)
                  {
                      const AdditiveColour added(surface, color.mRed, color.mGreen, color.mBlue,
                                                 color.mAlpha);
                      DrawLine<decltype(pixelType)>(surface, x1, y1, x2, y2,
                                                    [&](std::uint32_t d) { return added.Apply(d); });
                  });
}

namespace
{

// Blends one anti-aliased line pixel. weight is the colour's share of 255
// (255 - f on the line, f for the neighbour); onLine tells which of the two
// 5-bit weight rules of the opaque spread form applies.
struct SmoothBlender
{
    // Held by reference, so the surface must outlive the blender. The packed colour below is in
    // the surface's own format and not yet scaled by alpha; Blend does that.
    const SurfacePixels& surface;
    std::uint32_t packed;
    std::uint32_t alpha;
    std::uint32_t spreadMask;

    // Takes one of four routes: opaque 16-bit with 5-bit weights, 32-bit, translucent 5:5:5, and a
    // field-by-field mix for what remains, translucent 5:6:5 included. In each of them a larger f
    // moves colour from the line pixel to its neighbour.
    template <typename Pixel> std::uint32_t Blend(std::uint32_t d, std::uint32_t f, bool onLine) const
    {
        if (sizeof(Pixel) == 2 && alpha == 255 && spreadMask != 0)
        {
            // 5-bit weights; a destination weight from a byte of 255 is 32.
            const std::uint32_t colourWeight = onLine ? 31 - (f >> 3) : 31 - ((255 - f) >> 3);
            // The mask wraps the two extremes to 255: f 255 on the line and f 0 beside it. There
            // the colour weight is 0 and the destination keeps a full 32/32. At f 128 on the line
            // the weights are 15 and 16.
            const std::uint32_t byte = (onLine ? 254 - f : f - 1) & 0xFF;
            const std::uint32_t keepWeight = byte == 255 ? 32 : 31 - (byte >> 3);
            return Fold(((Spread(packed, spreadMask) * colourWeight) >> 5 & spreadMask) +
                        ((Spread(d, spreadMask) * keepWeight) >> 5 & spreadMask));
        }
        std::uint32_t w = onLine ? 255 - f : f;
        if (alpha != 255)
        {
            // Adding one to alpha keeps the scale close to full: w 200 at alpha 127 gives 200 *
            // 128 >> 8 = 100.
            w = (w * (alpha + 1)) >> 8;
        }
        const std::uint32_t keep = 256 - w;
        if (sizeof(Pixel) == 4)
        {
            // The outer two bytes are mixed in one product because the empty byte between them
            // takes the overflow; the middle byte is mixed separately. The top byte of the result
            // is 0.
            return (((packed & 0xFF00FFu) * w + (d & 0xFF00FFu) * keep) >> 8 & 0xFF00FFu) |
                   (((packed & 0xFF00u) * w + (d & 0xFF00u) * keep) >> 8 & 0xFF00u);
        }
        if (spreadMask == kSpread555)
        {
            // The weights are reduced to 32nds so each product fits the gaps of the spread form: w
            // 100 becomes 12 for the colour and 20 for the destination.
            const std::uint32_t w5 = w >> 3;
            return Fold(((Spread(packed, spreadMask) * w5 + Spread(d, spreadMask) * (32 - w5)) >> 5) &
                        spreadMask);
        }
        std::uint32_t result = 0;
        for (const std::uint32_t m : {surface.redMask, surface.greenMask, surface.blueMask})
        {
            result |= ((packed & m) * w + (d & m) * keep) >> 8 & m;
        }
        return result;
    }

    template <typename Pixel> void Plot(long long x, long long y, std::uint32_t f, bool onLine) const
    {
        if (x < 0 || y < 0 || x >= surface.width || y >= surface.height)
        {
            return;
        }
        std::uint8_t* row = RowOf(surface, int(y));
        Store<Pixel>(row, int(x), Blend<Pixel>(Load<Pixel>(row, int(x)), f, onLine));
    }
};

} // namespace

// Walks between the truncated end points with a 16.16 accumulator whose top fraction byte is the
// weight f. The start and end pixels are drawn alone, the ones between them as pairs.
void SmoothLineNormal(const SurfacePixels& surface, double x1, double y1, double x2, double y2,
                      const Color& color)
{
    // Ordering the ends by y makes every y step +1 and extentY non-negative; x alone needs a
    // direction.
    if (y2 < y1)
    {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const long long startX = TruncToInt(x1);
    const long long startY = TruncToInt(y1);
    const long long extentX = TruncToInt(x2) - startX;
    const long long extentY = TruncToInt(y2) - startY;
    const int xDirection = extentX < 0 ? -1 : 1;
    // Equal extents walk along x, like the memory image's line.
    const bool xMajor = std::llabs(extentX) >= extentY;
    const long long majorExtent = xMajor ? std::llabs(extentX) : extentY;
    const long long minorExtent = xMajor ? extentY : std::llabs(extentX);
    const double fracX = std::fabs(x1 - std::trunc(x1));
    const double fracY = std::fabs(y1 - std::trunc(y1));
    // The product of both fractions, so a whole x or a whole y starts it at 0. A start at (.5, .5)
    // gives 16384, which is f 64.
    std::uint32_t accumulator = std::uint32_t(fracY * fracX * 65536.0);
    // Extents of 4 and 2 give 32768, a carry on every second step; equal extents give 65536, a
    // carry on every step. A line within one pixel has no major extent and must not divide by it.
    const std::uint32_t slope =
        majorExtent > 0 ? std::uint32_t(double(minorExtent) / double(majorExtent) * 65536.0) : 0;
    const std::uint32_t rm = surface.redMask;
    const std::uint32_t gm = surface.greenMask;
    const std::uint32_t bm = surface.blueMask;
    const SmoothBlender blender{surface,
                                (rm * std::uint32_t(color.mRed) >> 8 & rm) |
                                    (gm * std::uint32_t(color.mGreen) >> 8 & gm) |
                                    (bm * std::uint32_t(color.mBlue) >> 8 & bm),
                                std::uint32_t(color.mAlpha), SpreadMaskFor(surface)};
    WithPixelType(surface,
                  [&](auto pixelType)
                  {
                      using Pixel = decltype(pixelType);
                      long long x = startX;
                      long long y = startY;
                      // The start pixel alone, with the start fraction.
                      std::uint32_t f = (accumulator >> 8) & 0xFF;
                      blender.Plot<Pixel>(x, y, f, true);
                      // Each pixel between the ends: the accumulator grows, the
                      // minor coordinate follows its carry, and the weight is
                      // split between the line pixel and its neighbour.
                      for (long long step = 1; step < majorExtent; ++step)
                      {
                          if (xMajor)
                          {
                              x += xDirection;
                          }
                          else
                          {
                              ++y;
                          }
                          // The accumulator is below 0x10000 before the add and slope is at most
                          // 0x10000, so one carry per step is enough.
                          accumulator += slope;
                          if (accumulator >= 0x10000u)
                          {
                              if (xMajor)
                              {
                                  ++y;
                              }
                              else
                              {
                                  x += xDirection;
                              }
                              accumulator &= 0xFFFFu;
                          }
                          // Tests just the side the walk is heading for; pixels before the surface
                          // are walked and clipped in Plot. The end point lies further the same
                          // way, so returning without drawing it loses nothing.
                          if (xMajor ? (xDirection < 0 ? x < 0 : x >= surface.width) : y >= surface.height)
                          {
                              return; // nothing further of the line can be on the surface
                          }
                          f = (accumulator >> 8) & 0xFF;
                          blender.Plot<Pixel>(x, y, f, true);
                          // The neighbour lies where the next carry would lead. With f 64 on an
                          // opaque line the line pixel gets 191 of 255 and the neighbour 64.
                          blender.Plot<Pixel>(xMajor ? x : x + xDirection, xMajor ? y + 1 : y, f, false);
                      }
                      // The end point itself (not where the truncated slope has
                      // carried the walk), alone, with the last step's fraction;
                      // a line within one pixel writes that pixel twice.
                      blender.Plot<Pixel>(startX + extentX, startY + extentY, f, true);
                  });
}

} // namespace Plox::SurfaceBlitters
