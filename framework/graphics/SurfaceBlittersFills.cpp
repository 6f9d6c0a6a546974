/*
 * Fills rectangles and spans of a surface with one colour, blended normally, added, or weighted by
 * a block of coverage values. Rectangles are clipped first, and an empty box ends the call. The
 * colour's share is worked out once for each fill, so the loops only have to scale or add to the
 * destination. Normal fills hand rows to the row forms where these exist and otherwise go pixel by
 * pixel; additive and coverage fills always take the pixel loop.
 */
#include "framework/graphics/SurfaceBlitters.h"
#include "framework/graphics/SurfaceBlittersPixelOps.h"

#include <climits>

namespace Plox::SurfaceBlitters
{

namespace
{

PixelBox FillBox(const SurfacePixels& surface, const TRect<float>& rect)
{
    return ClipToSurface(surface, TruncToInt(rect.mX), TruncToInt(rect.mY), TruncToInt(rect.mWidth),
                         TruncToInt(rect.mHeight));
}

// f gets the old pixel and returns the new one, so it suits fills that depend on the destination;
// StoreEverywhere avoids the read.
template <typename Pixel, typename F>
void ForEachPixel(const SurfacePixels& surface, const PixelBox& box, F&& f)
{
    for (int y = box.y0; y < box.y1; ++y)
    {
        std::uint8_t* row = RowOf(surface, y);
        for (int x = box.x0; x < box.x1; ++x)
        {
            Store<Pixel>(row, x, f(Load<Pixel>(row, x)));
        }
    }
}

// Runs row(first pixel's address, pixel count) on each row of the box, or
// once on the whole box where its rows follow each other in memory.
template <typename RowFn> void ForEachRow(const SurfacePixels& surface, const PixelBox& box, RowFn row)
{
    const std::size_t bytes = std::size_t(surface.bitsPerPixel / 8);
    const long long total = static_cast<long long>(box.x1 - box.x0) * (box.y1 - box.y0);
    // Rows touch only when the box starts at column 0 and its width fills the pitch: 640 pixels of
    // 4 bytes with a pitch of 2560. A negative pitch turns into a huge size and never matches. The
    // count is passed as an int, so a larger total goes row by row.
    if (box.x0 == 0 && std::size_t(box.x1) * bytes == std::size_t(surface.pitch) && total <= INT_MAX)
    {
        row(RowOf(surface, box.y0), int(total));
        return;
    }
    for (int y = box.y0; y < box.y1; ++y)
    {
        row(RowOf(surface, y) + std::size_t(box.x0) * bytes, box.x1 - box.x0);
    }
}

template <typename Pixel>
void StoreEverywhere(const SurfacePixels& surface, const PixelBox& box, std::uint32_t p)
{
    // No layout is checked here, unlike for the blending forms, because p is a finished pixel and
    // storing it does not depend on where its channels lie.
    if (const SurfaceRows::Forms* forms = SurfaceRows::Active())
    {
        const auto fill = sizeof(Pixel) == 4 ? forms->fill32 : forms->fill16;
        ForEachRow(surface, box, [&](std::uint8_t* row, int count) { fill(row, count, p); });
        return;
    }
    for (int y = box.y0; y < box.y1; ++y)
    {
        std::uint8_t* row = RowOf(surface, y);
        for (int x = box.x0; x < box.x1; ++x)
        {
            Store<Pixel>(row, x, p);
        }
    }
}

} // namespace

void FillRectNormal(const SurfacePixels& surface, const TRect<float>& rect, const Color& color)
{
    const PixelBox box = FillBox(surface, rect);
    if (box.IsEmpty())
    {
        return;
    }
    const std::uint32_t r = std::uint32_t(color.mRed);
    const std::uint32_t g = std::uint32_t(color.mGreen);
    const std::uint32_t b = std::uint32_t(color.mBlue);
    const std::uint32_t a = std::uint32_t(color.mAlpha);
    const std::uint32_t rm = surface.redMask;
    const std::uint32_t gm = surface.greenMask;
    const std::uint32_t bm = surface.blueMask;
    WithPixelType(
        surface,
        [&](auto pixelType)
        {
            using Pixel = decltype(pixelType);
            const bool wide = sizeof(Pixel) == 4;
            // Full alpha needs no destination. For white, an 8-bit field becomes 255 x 255 / 256 =
            // 254, while a five-bit field becomes 31 x 256 / 256 = 31.
            if (a == 255)
            {
                // 16 bits round up by one step of 1/256; 32 bits store c x 255 / 256.
                const std::uint32_t p =
                    wide ? ((bm * b >> 8 & bm) | (gm * g >> 8 & gm) | (rm * r >> 8 & rm))
                         : ((gm * (g + 1) >> 8 & gm) | (bm * (b + 1) >> 8 & bm) | (rm * (r + 1) >> 8 & rm));
                StoreEverywhere<Pixel>(surface, box, p);
                return;
            }
            // Alpha 0 gives keep = 256 and a p of 0, so the destination stays as it was.
            const std::uint32_t keep = 256 - a;
            SurfaceRows::Layout16 layout = SurfaceRows::Layout16::k565;
            if (wide)
            {
                // The factor is the channel times alpha in 256ths, plus one. White at a = 128
                // gives 128 and a field of 127; a destination of 255 adds another 127, making 254.
                // The two parts never exceed a field together, so plain addition cannot carry into
                // the next channel.
                const std::uint32_t p = (gm * (((a * g + 127) >> 8) + 1) >> 8 & gm) +
                                        (bm * (((b * a + 127) >> 8) + 1) >> 8 & bm) +
                                        (rm * (((a * r + 127) >> 8) + 1) >> 8 & rm);
                if (const SurfaceRows::Forms* forms = RowForms32(surface))
                {
                    ForEachRow(surface, box,
                               [&](std::uint8_t* row, int count)
                               { forms->blendFill32(row, count, p, keep); });
                    return;
                }
                ForEachPixel<Pixel>(surface, box,
                                    [&](std::uint32_t d) {
                                        return p + ((d & gm) * keep >> 8 & gm) + ((d & bm) * keep >> 8 & bm) +
                                               ((d & rm) * keep >> 8 & rm);
                                    });
                return;
            }
            // The same split with slightly different rounding. White at a = 128 gives a factor of
            // 129 and a five-bit field of 31 x 129 / 256 = 15. The one-pixel form below adds one
            // mask before its shift, so a destination of 31 gives 15 as well, 30 in all.
            const std::uint32_t p = (bm * (((b * a + 128) >> 8) + 1) >> 8 & bm) +
                                    (gm * (((g * a + 128) >> 8) + 1) >> 8 & gm) +
                                    (rm * (((r * a + 128) >> 8) + 1) >> 8 & rm);
            if (const SurfaceRows::Forms* forms = RowForms16(surface, layout))
            {
                ForEachRow(surface, box,
                           [&](std::uint8_t* row, int count)
                           { forms->blendFill16(row, count, p, keep, layout); });
                return;
            }
            ForEachPixel<Pixel>(surface, box,
                                [&](std::uint32_t d)
                                {
                                    return p + ((gm + (d & gm) * keep) >> 8 & gm) +
                                           ((bm + (d & bm) * keep) >> 8 & bm) +
                                           ((rm + (d & rm) * keep) >> 8 & rm);
                                });
        });
}

void FillRectAdditive(const SurfacePixels& surface, const TRect<float>& rect, const Color& color)
{
    const PixelBox box = FillBox(surface, rect);
    if (box.IsEmpty())
    {
        return;
    }
    WithPixelType(
        surface,
        [&](auto pixelType)
        {
            // Built once for each fill, with alpha included, so the loop only applies it to the
            // old pixel.
            const AdditiveColour added(surface, color.mRed, color.mGreen, color.mBlue, color.mAlpha);
            ForEachPixel<decltype(pixelType)>(surface, box, [&](std::uint32_t d) { return added.Apply(d); });
        });
}

// Coverage is a block of rowLength by coverageHeight values whose first value belongs to surface
// pixel (coverageX, coverageY). Parts of a span outside the block or the surface are left out.
// Each span blends over what is already stored, so overlapping spans blend twice.
void FillSpansWithCoverage(const SurfacePixels& surface, const ImageSpan* spans, int count,
                           const Color& color, const std::uint8_t* coverage, int coverageX, int coverageY,
                           int rowLength, int coverageHeight)
{
    if (spans == nullptr || coverage == nullptr || rowLength <= 0 || coverageHeight <= 0)
    {
        return;
    }
    const std::uint32_t rm = surface.redMask;
    const std::uint32_t gm = surface.greenMask;
    const std::uint32_t bm = surface.blueMask;
    // The colour at full strength. Alpha is left out here because it joins the coverage in t
    // below.
    const std::uint32_t p = (bm * std::uint32_t(color.mBlue) >> 8 & bm) |
                            (gm * std::uint32_t(color.mGreen) >> 8 & gm) |
                            (rm * std::uint32_t(color.mRed) >> 8 & rm);
    const int alpha = color.mAlpha;
    WithPixelType(surface,
                  [&](auto pixelType)
                  {
                      using Pixel = decltype(pixelType);
                      for (int i = 0; i < count; ++i)
                      {
                          const ImageSpan& span = spans[i];
                          // Taken in 64 bits so that far apart positions cannot overflow.
                          const long long cy = static_cast<long long>(span.mY) - coverageY;
                          if (span.mY < 0 || span.mY >= surface.height || cy < 0 || cy >= coverageHeight)
                          {
                              continue;
                          }
                          // The span's columns inside the surface and the coverage block.
                          const long long first = std::max<long long>({span.mX, 0, coverageX});
                          const long long last = std::min<long long>(
                              {static_cast<long long>(span.mX) + span.mWidth, surface.width,
                               static_cast<long long>(coverageX) + rowLength});
                          std::uint8_t* row = RowOf(surface, span.mY);
                          // Shifted back by coverageX so that the surface column x indexes it
                          // directly; first is never below coverageX, so no value before the row
                          // is read.
                          const std::uint8_t* cover = coverage + cy * rowLength - coverageX;
                          for (long long x = first; x < last; ++x)
                          {
                              // t = 255 at full coverage and alpha: the destination keeps 1/256.
                              const std::uint32_t t = std::uint32_t(((int(cover[x]) + 1) * alpha) >> 8);
                              const std::uint32_t keep = 256 - t;
                              const std::uint32_t d = Load<Pixel>(row, int(x));
                              Store<Pixel>(row, int(x),
                                           (((p & rm) * t + (d & rm) * keep) >> 8 & rm) |
                                               (((p & gm) * t + (d & gm) * keep) >> 8 & gm) |
                                               (((p & bm) * t + (d & bm) * keep) >> 8 & bm));
                          }
                      }
                  });
}

} // namespace Plox::SurfaceBlitters
