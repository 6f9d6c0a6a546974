/*
 * Draws pictures onto a surface rotated, stretched by nearest pixel (plain or mirrored), placed by
 * a matrix, or as textured triangles. Rotation and stretching are worked out here: the area is
 * clipped, 16.16 source positions are derived for it, and whole-row forms draw it where layout,
 * colour and mode allow, with a one-pixel shader as the fallback. Matrix and triangle drawing
 * convert their rectangles, tint and surface for the raster code and hand over. Each drawing entry
 * marks its source as drawn before any test can end the call.
 */
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SurfaceBlitters.h"
#include "framework/graphics/SurfaceBlittersPixelOps.h"
#include "framework/raster/RasterizeTriangleList.h"

#include <vector>

#include <cmath>

namespace Plox::SurfaceBlitters
{

namespace
{

TRect<float> SurfaceClip(const SurfacePixels& surface, const TRect<float>& clip)
{
    return clip.Intersection(TRect<float>(0, 0, float(surface.width), float(surface.height)));
}

// The drawn part of one rotated row along one axis: position p, step q and
// source size S narrow [first, last] so that all four taps stay inside.
// False when the row is empty.
bool LimitAxis(long long p, long long q, long long size, bool isU, long long& first, long long& last)
{
    // Both taps of an axis, p >> 16 and the one after it, must lie in 0 to size - 1, so a position
    // must be at least 0 and below size - 1. The branches solve that for a rising, a falling and a
    // constant position.
    if (q > 0)
    {
        if ((p >> 16) >= size - 1)
        {
            return false;
        }
        // The last step at which the position is not beyond 1.0. As q is at most 0x10000, the
        // position there is still above 0. Example: p -1.5 and q 0.5 give step 5, at position 1.0.
        const long long from = (0x10000 - p) / q;
        if (from > 0)
        {
            first = std::max(first, from);
        }
        // Ends the row about half a pixel before size - 1. With size 4, p 0 and q 1.0 the quotient
        // is 0x28001 / 0x10000 = 2, whose taps are 2 and 3.
        last = std::min(last, (size * 0x10000 - p - 0x17FFF) / q);
        return true;
    }
    if (q < 0)
    {
        if ((p >> 16) < 0)
        {
            return false;
        }
        // Mirrors the rising case at the far edge: size 4, p 4.0 and q -1.0 give -0x27FFF /
        // -0x10000 = 2, so the row starts at position 2.0 with taps 2 and 3. One step earlier the
        // second tap would be 4, outside the source.
        const long long from = (size * 0x10000 - p - 0x27FFF) / q;
        if (from >= 0)
        {
            first = std::max(first, from);
        }
        // The two axes stop at different places: u at about half a pixel, v at 0. From p 3.0 with
        // q -1.0, u ends at step 2 and v at step 3.
        last = std::min(last, isU ? (0x7FFF - p) / q : -(p / q));
        return true;
    }
    // The position does not change along the row, so the row is wholly inside or wholly outside on
    // this axis.
    return p >= 0 && p < (size - 1) * 0x10000;
}

// Where the rotated source pixels come from: palette through the indices or
// the ARGB bits, rows `stride` apart, starting at the source rectangle.
struct ArgbSource
{
    const std::uint32_t* bits;
    const std::uint32_t* palette;
    const std::uint8_t* indices;
    long long stride;
    long long origin;

    // There is no bounds check here: the caller's column range from LimitAxis has to keep all four
    // taps inside the rectangle. A non-null palette selects the indexed route and then needs
    // indices as well; otherwise bits must be set.
    std::uint32_t At(long long column, long long row) const
    {
        const long long index = origin + row * stride + column;
        return palette != nullptr ? palette[indices[index]] : bits[index];
    }
};

// The bilinear sample of one destination pixel over d.
struct RotationShader
{
    // Held by reference, so the channels must live as long as the shader.
    const Channels& channels;
    bool additive;
    bool tinted;
    std::uint32_t alpha;
    std::uint32_t colour[3];  // r, g, b
    TintFactors tint;         // c x a / 255
    std::uint32_t spreadMask; // the 16-bit fast form, 0 for the mask form

    // Weights the four taps (upper left, upper right, lower left, lower right) by position and by
    // their own alpha. Except in additive mode, the destination fills what the weights leave of
    // 256, so transparent taps let it show through.
    std::uint32_t Shade(std::uint32_t d, const std::uint32_t taps[4], std::uint32_t u, std::uint32_t v) const
    {
        // Forcing the fraction odd keeps it in 1 to 0xFFFF. A fraction of 0 would make 0x10000 *
        // 0x10000, which wraps to 0 in 32 bits and would lose the tap that should count most. At a
        // whole position an opaque first tap gets weight 254 and the others 0, so keep is 2.
        const std::uint32_t fx = (u & 0xFFFEu) + 1;
        const std::uint32_t fy = (v & 0xFFFEu) + 1;
        std::uint32_t w[4] = {
            (((0x10000u - fx) * (0x10000u - fy)) >> 16) * (taps[0] >> 24) >> 16,
            ((fx * (0x10000u - fy)) >> 16) * (taps[1] >> 24) >> 16,
            ((fy * (0x10000u - fx)) >> 16) * (taps[2] >> 24) >> 16,
            ((fx * fy) >> 16) * (taps[3] >> 24) >> 16,
        };
        // Additive drawing skips this because its tint factors already contain the alpha; applying
        // it here too would count it twice.
        if (tinted && !additive)
        {
            for (std::uint32_t& weight : w)
            {
                weight = weight * alpha >> 8;
            }
        }
        const std::uint32_t keep = 256 - w[0] - w[1] - w[2] - w[3];
        std::uint32_t sums[3]; // red, green, blue
        const std::uint32_t groups[3] = {0xFF0000u, 0xFF00u, 0xFFu};
        for (int c = 0; c < 3; ++c)
        {
            // Each sum holds its channel at the ARGB position with 8 more fraction bits. The
            // weights total less than 256, so even the red sum fits 32 bits.
            sums[c] = (taps[0] & groups[c]) * w[0] + (taps[1] & groups[c]) * w[1] +
                      (taps[2] & groups[c]) * w[2] + (taps[3] & groups[c]) * w[3];
        }
        const Channel* list[3] = {&channels.red, &channels.green, &channels.blue};
        const int positions[3] = {16, 8, 0};
        if (spreadMask != 0)
        {
            // The weighted sums reduced to their field widths and placed in the
            // spread form; the destination weighted by k / 32.
            const bool is565 = spreadMask == kSpread565;
            // Red lies in bits 16 to 31 of its sum, so a shift by 27 leaves its top 5 bits. Green
            // keeps 6 bits for 5:6:5 and 5 for 5:5:5, blue keeps 5, and each goes to its place in
            // the spread mask.
            const std::uint32_t colourPart =
                (sums[0] >> 27) << (is565 ? 11 : 10) | (sums[1] >> (is565 ? 18 : 19)) << 21 | (sums[2] >> 11);
            // The destination weight drops to 32nds: a keep of 2 becomes 0, so an opaque tap at a
            // whole position covers the old pixel completely.
            return Fold(colourPart + ((Spread(d, spreadMask) * (keep >> 3)) >> 5 & spreadMask));
        }
        const std::uint32_t factors[3] = {tint.red, tint.green, tint.blue};
        std::uint32_t result = 0;
        for (int c = 0; c < 3; ++c)
        {
            const Channel& ch = *list[c];
            // Brings a sum down to the field's width: red with 5 bits gives 16 + 16 - 5 = 27, the
            // same shift as in the spread form.
            const int down = std::clamp(positions[c] + 16 - ch.bits, 0, 31);
            if (additive)
            {
                // The destination field is added whole, without keep, and the total is held at the
                // field's maximum.
                result |= ch.Saturate(((sums[c] >> down) * factors[c] >> 8) + ch.Field(d)) << ch.shift;
                continue;
            }
            // The fraction bits are dropped before the tint is multiplied in, otherwise red would
            // overflow 32 bits. The factor is colour + 1, so 255 multiplies by 256 and restores
            // the scale that down expects.
            const std::uint32_t value = tinted ? ((sums[c] >> 8) * (colour[c] + 1)) >> down : sums[c] >> down;
            result |= (value << ch.shift) + ((d & ch.mask) * keep >> 8 & ch.mask);
        }
        return result;
    }
};

// The row forms for the white normal rotation (SurfaceRows' turn32): a
// 32-bit surface of whole-byte fields, where the display's shifts and bit
// counts agree with the surface's masks; null where the shader draws.
const SurfaceRows::Forms* TurnForms(const SurfacePixels& surface, const Channels& channels,
                                    SurfaceRows::NativeFields& fields)
{
    // RowForms32 looks at the surface's masks, while the channels take shift and bit count from
    // the display; both must describe the same bytes. On a null result fields may be partly filled
    // and must not be used.
    const SurfaceRows::Forms* forms = RowForms32(surface);
    const Channel* list[3] = {&channels.red, &channels.green, &channels.blue};
    for (int c = 0; c < 3 && forms != nullptr; ++c)
    {
        if (list[c]->bits != 8 || list[c]->mask != 0xFFu << list[c]->shift)
        {
            return nullptr;
        }
        fields.bits[c] = 8;
        fields.shift[c] = list[c]->shift;
        fields.mask[c] = list[c]->mask;
    }
    return forms;
}

} // namespace

// Goes over the destination rows of the rotated bounds and maps each back into the source, so
// every drawn pixel is written once and no holes appear. One row walk, forEachRow, feeds the
// 32-bit row form, the 16-bit row form or the one-pixel shader, whichever applies first.
void CopyTurned(const SurfacePixels& surface, MemoryImage& source, float x, float y,
                const TRect<float>& sourceRect, const TRect<float>& clip, const Color& color, int drawMode,
                double angle, float cx, float cy)
{
    source.mDrawn = true;
    TRect<double> box;
    if (!surface.IsDrawable() ||
        !MemoryImage::GetRotatedBounds(x, y, sourceRect, SurfaceClip(surface, clip), angle, cx, cy, box))
    {
        return;
    }
    source.AnalysePixels();
    const long long sx = TruncToInt(sourceRect.mX);
    const long long sy = TruncToInt(sourceRect.mY);
    // Taps never leave the image: a rectangle reaching past it is cut.
    const long long sw = std::min<long long>(TruncToInt(sourceRect.mWidth), source.GetWidth() - sx);
    const long long sh = std::min<long long>(TruncToInt(sourceRect.mHeight), source.GetHeight() - sy);
    // Bilinear taps need a second column and a second row, so a source narrower or lower than 2
    // pixels draws nothing, as does one starting left of or above the image.
    if (sx < 0 || sy < 0 || sw < 2 || sh < 2)
    {
        return;
    }
    // Rows stay a full image width apart even when the rectangle is narrower. In an image 64 wide,
    // a rectangle at (3, 2) has its origin at index 131.
    ArgbSource pixels{nullptr, nullptr, nullptr, source.GetWidth(), sy * source.GetWidth() + sx};
    if (source.HasPalette() && source.GetPaletteIndices() != nullptr)
    {
        pixels.palette = source.GetPalette();
        pixels.indices = source.GetPaletteIndices();
    }
    else
    {
        pixels.bits = source.GetBits();
    }

    const Channels channels(surface);
    const bool white = color == Color::White;
    const bool additive = drawMode != kDrawModeNormal;
    // The spread mask is set for white, normal drawing alone, because that branch of Shade applies
    // neither the colour factors nor the saturating add. Other cases get 0 and take the mask form.
    const RotationShader shader{
        channels,
        additive,
        !white,
        std::uint32_t(color.mAlpha),
        {std::uint32_t(color.mRed), std::uint32_t(color.mGreen), std::uint32_t(color.mBlue)},
        ScaledTint(color.mRed, color.mGreen, color.mBlue, color.mAlpha),
        white && !additive && surface.rgbOrder ? SpreadMaskFor(surface) : 0};

    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    // One destination column to the right moves the source by the cosine in u and the sine in v.
    // Neither exceeds 0x10000 in size, which LimitAxis relies on. At angle 0 the steps are 0x10000
    // and 0.
    const long long du = TruncToInt(cosine * 65536.0);
    const long long dv = TruncToInt(sine * 65536.0);
    const long long x0 = TruncToInt(box.mX);
    const long long y0 = TruncToInt(box.mY);
    const long long lastColumn = TruncToInt(box.mWidth - 1);
    // Distance from the rotation centre, which lies at x + cx on the surface, to the first column
    // of the box.
    const float dx0 = float(double(x0) - cx - x);
    // Each drawn row: the surface row, its first column, the column count
    // and the 16.16 source position of the first column.
    auto forEachRow = [&](auto drawRow)
    {
        for (long long j = 0; j < box.mHeight; ++j)
        {
            const long long rowY = y0 + j;
            if (rowY < 0 || rowY >= surface.height)
            {
                continue;
            }
            const float dy = float(double(rowY) - cy - y);
            // The inverse rotation of the row's first column about (cx, cy); at angle 0 it comes
            // to x0 - x. Both positions are computed afresh for each row, so the truncation in du
            // and dv does not build up from row to row.
            long long u = TruncToInt(65536.0 * (cx + dx0 * cosine - dy * sine));
            long long v = TruncToInt(65536.0 * (cy + dx0 * sine + dy * cosine));
            // Columns count from the box's left edge: with x0 at -5 the first one on the surface
            // is number 5.
            long long first = std::max(0LL, -x0);
            long long last = std::min(lastColumn, surface.width - 1 - x0);
            // Both axes narrow the same range, one after the other. A true result says just that
            // the axis did not rule the row out, so the range can still be empty and needs the
            // last test.
            if (!LimitAxis(u, du, sw, true, first, last) || !LimitAxis(v, dv, sh, false, first, last) ||
                first > last)
            {
                continue;
            }
            // The source position moves on by the skipped columns, so clipping on the left does
            // not shift the picture.
            drawRow(RowOf(surface, int(rowY)), x0 + first, int(last - first + 1), u + first * du,
                    v + first * dv);
        }
    };
    // The row forms' walk over the source bits from a row's first column.
    const auto walkFrom = [&](long long u, long long v)
    { return BlitRows::TurnWalk{pixels.bits + pixels.origin, std::size_t(pixels.stride), u, v, du, dv}; };
    SurfaceRows::NativeFields fields;
    // A palette source is left out because walkFrom points into the ARGB bits, which are null for
    // it.
    const SurfaceRows::Forms* forms =
        white && !additive && pixels.palette == nullptr ? TurnForms(surface, channels, fields) : nullptr;
    if (forms != nullptr)
    {
        forEachRow(
            [&](std::uint8_t* row, long long column, int count, long long u, long long v)
            {
                forms->turn32(row + std::size_t(column) * 4, count, walkFrom(u, v), fields);
            });
        return;
    }
    // The 16-bit spread form by rows: the same sums and roundings, a vector of pixels at a time.
    const SurfaceRows::Forms* forms16 =
        shader.spreadMask != 0 && pixels.palette == nullptr ? SurfaceRows::Active() : nullptr;
    if (forms16 != nullptr)
    {
        // A non-zero spread mask already implies white, normal drawing on a 16-bit surface, so the
        // mask alone tells the layout.
        const SurfaceRows::Layout16 layout =
            shader.spreadMask == kSpread565 ? SurfaceRows::Layout16::k565 : SurfaceRows::Layout16::k555;
        forEachRow(
            [&](std::uint8_t* row, long long column, int count, long long u, long long v)
            {
                forms16->turn16(row + std::size_t(column) * 2, count, walkFrom(u, v), layout);
            });
        return;
    }
    WithPixelType(surface,
                  [&](auto pixelType)
                  {
                      using Pixel = decltype(pixelType);
                      forEachRow(
                          [&](std::uint8_t* row, long long column, int count, long long u, long long v)
                          {
                              // Serves what the row forms leave over: palette sources, tints,
                              // additive drawing and other layouts.
                              for (int i = 0; i < count; ++i, ++column, u += du, v += dv)
                              {
                                  const long long tu = u >> 16;
                                  const long long tv = v >> 16;
                                  const std::uint32_t taps[4] = {pixels.At(tu, tv), pixels.At(tu + 1, tv),
                                                                 pixels.At(tu, tv + 1),
                                                                 pixels.At(tu + 1, tv + 1)};
                                  // The casts keep the low 32 bits of the positions, which is
                                  // enough: Shade reads just the 16 fraction bits.
                                  Store<Pixel>(row, int(column),
                                               shader.Shade(Load<Pixel>(row, int(column)), taps,
                                                            std::uint32_t(u), std::uint32_t(v)));
                              }
                          });
                  });
}

// Clips a mirrored stretch and finds the source part that belongs to what is left. Results go to
// the two output rectangles; false means no source area remains and nothing should be drawn.
bool DrawFlippedStretchSetup(const TRect<float>& destRect, const TRect<float>& clip,
                             const TRect<float>& sourceRect, TRect<double>& clippedDest,
                             TRect<double>& clippedSource)
{
    const TRect<float> clipped = destRect.Intersection(clip);
    clippedDest = TRect<double>(clipped.mX, clipped.mY, clipped.mWidth, clipped.mHeight);
    const double scaleX = double(sourceRect.mWidth) / double(destRect.mWidth);
    const double scaleY = double(sourceRect.mHeight) / double(destRect.mHeight);
    // The part cut off at the destination's right edge comes off the source's left.
    const double cutRight = double(TruncToInt(double(destRect.mWidth) - clipped.mWidth)) -
                            double(TruncToInt(double(clipped.mX) - destRect.mX));
    // The total cut in width less the cut on the left is the cut on the right. A destination 0 to
    // 100 clipped to 0 to 80, with a source 50 wide, has scale 0.5 and a right cut of 20: the
    // source starts 10 further on and is 40 wide.
    clippedSource.mX = sourceRect.mX + scaleX * cutRight;
    clippedSource.mY = sourceRect.mY + scaleY * (double(clipped.mY) - destRect.mY);
    clippedSource.mWidth = scaleX * (double(clipped.mWidth) - destRect.mWidth) + sourceRect.mWidth;
    clippedSource.mHeight = scaleY * (double(clipped.mHeight) - destRect.mHeight) + sourceRect.mHeight;
    return clippedSource.mWidth > 0 && clippedSource.mHeight > 0;
}

namespace
{

// The white normal stretch by rows (SurfaceRows.h): the source column of every
// drawn destination column found once per call, each row's source pixels
// gathered through that map and blended as one row. Returns false, drawing
// nothing, where the row forms do not apply.
// One row of a stretch of a picture found without partial alpha (by its analysis, not a forced
// mode, which may hide some): the mapped native pixels stored as
// they are (16 bits: their low half), those of alpha 0 skipped when the picture is keyed. The
// white blend gives exactly these (alpha 255 keeps nothing of the destination).
template <typename Pixel>
void StretchCopyRow(std::uint8_t* row, const std::uint32_t* sourceRow, const std::int32_t* map, int count,
                    bool keyed)
{
    for (int i = 0; i < count; ++i)
    {
        const std::uint32_t n = sourceRow[map[i]];
        // The top byte is the pixel's alpha, carried beside the native colour even for 16-bit
        // surfaces. An unkeyed picture skips the test and writes every column.
        if (!keyed || (n >> 24) != 0)
        {
            const Pixel value = Pixel(n);
            std::memcpy(row + std::size_t(i) * sizeof(Pixel), &value, sizeof(Pixel));
        }
    }
}

// Builds one map from destination to source columns and reuses it for every row. True means the
// stretch is finished, also when nothing was visible. False is returned before the first write, so
// the caller can safely start again with the one-pixel form.
bool StretchRows(const SurfacePixels& surface, const std::uint32_t* native, const std::uint8_t* indices,
                 long long sourceWidth, long long sourceHeight, long long x0, long long y0, long long width,
                 long long height, long long u0, long long v0, long long stepX, long long stepY,
                 bool mirrored, bool withoutPartialAlpha, bool keyed)
{
    SurfaceRows::Layout16 layout = SurfaceRows::Layout16::k565;
    const SurfaceRows::Forms* forms =
        surface.bitsPerPixel == 32 ? RowForms32(surface) : RowForms16(surface, layout);
    if (forms == nullptr || !surface.IsDrawable())
    {
        return false;
    }
    // The drawn destination columns, left to right, each with its source
    // column: one run, as both columns move monotonically (a gap would be
    // left to the one-pixel form).
    thread_local std::vector<std::int32_t> columns;
    // The vector keeps its storage between calls on a thread; columns left from the last call
    // would otherwise be drawn as part of this one.
    columns.clear();
    long long first = -1;
    const long long kBegin = std::max(0LL, -x0);
    const long long kEnd = std::min(width, static_cast<long long>(surface.width) - x0);
    for (long long k = kBegin; k < kEnd; ++k)
    {
        // In a mirrored stretch the source steps count from the right: with width 4, column 0
        // takes step 3.
        const long long c = mirrored ? width - 1 - k : k;
        // With u0 0 and stepX 0x8000, a picture stretched to double width, steps 0 and 1 give
        // source column 0, and steps 2 and 3 give column 1.
        const long long sourceX = (u0 + c * stepX) >> 16;
        if (sourceX < 0 || sourceX >= sourceWidth)
        {
            continue;
        }
        if (first < 0)
        {
            first = x0 + k;
        }
        else if (x0 + k != first + static_cast<long long>(columns.size()))
        {
            return false;
        }
        columns.push_back(std::int32_t(sourceX));
    }
    if (columns.empty())
    {
        return true;
    }
    const bool wide = surface.bitsPerPixel == 32;
    const std::size_t bytes = wide ? 4 : 2;
    constexpr int kChunk = 256;
    std::uint32_t gathered[kChunk];
    // An unkeyed picture without partial alpha overwrites every drawn pixel of a row with its
    // source row's pixels: a row stretched from the same source row as the last one drawn (a
    // picture stretched taller) is a copy of that row.
    const bool copies = indices == nullptr && withoutPartialAlpha && !keyed;
    const std::uint8_t* lastRow = nullptr;
    // No accepted source row is negative, so the first drawn row cannot match and copy from the
    // null lastRow.
    long long lastSourceY = -1;
    for (long long r = 0; r < height; ++r)
    {
        const long long rowY = y0 + r;
        const long long sourceY = (v0 + r * stepY) >> 16;
        if (rowY < 0 || rowY >= surface.height || sourceY < 0 || sourceY >= sourceHeight)
        {
            continue;
        }
        std::uint8_t* row = RowOf(surface, int(rowY)) + std::size_t(first) * bytes;
        // For a palette source, native is the table of converted colours, looked up through the
        // index row, so it must not be moved on by rows.
        const std::uint32_t* sourceRow = native + (indices != nullptr ? 0 : sourceY * sourceWidth);
        const std::uint8_t* indexRow = indices != nullptr ? indices + sourceY * sourceWidth : nullptr;
        if (copies)
        {
            const int count = int(columns.size());
            // At stepY 0x8000 rows 0 and 1 share source row 0, so row 1 is copied from row 0. Rows
            // skipped above leave lastRow as it was.
            if (sourceY == lastSourceY)
            {
                std::memcpy(row, lastRow, columns.size() * bytes);
            }
            else if (wide)
            {
                forms->stretchCopy32(row, sourceRow, int(sourceWidth), columns.data(), count);
            }
            else
            {
                forms->stretchCopy16(row, sourceRow, int(sourceWidth), columns.data(), count);
            }
            lastRow = row;
            lastSourceY = sourceY;
            continue;
        }
        // Palette sources do not come this way even without partial alpha; their colours have to
        // be looked up first.
        if (indexRow == nullptr && withoutPartialAlpha)
        {
            if (wide)
            {
                StretchCopyRow<std::uint32_t>(row, sourceRow, columns.data(), int(columns.size()), keyed);
            }
            else
            {
                StretchCopyRow<std::uint16_t>(row, sourceRow, columns.data(), int(columns.size()), keyed);
            }
            continue;
        }
        if (indexRow == nullptr)
        {
            if (wide)
            {
                forms->stretch32(row, sourceRow, columns.data(), int(columns.size()));
            }
            else
            {
                forms->stretch16(row, sourceRow, columns.data(), int(columns.size()), layout);
            }
            continue;
        }
        // Palette sources: the colours gathered a piece at a time.
        for (std::size_t at = 0; at < columns.size(); at += kChunk)
        {
            // The last piece may be short: 600 columns go as 256, 256 and 88.
            const int count = int(std::min<std::size_t>(kChunk, columns.size() - at));
            const std::int32_t* map = columns.data() + at;
            for (int i = 0; i < count; ++i)
            {
                gathered[i] = sourceRow[indexRow[map[i]]];
            }
            SurfaceRows::SourceRow from;
            from.bits = gathered;
            if (wide)
            {
                forms->over32(row + at * bytes, from, count, true);
            }
            else
            {
                forms->over16(row + at * bytes, from, count, layout, true);
            }
        }
    }
    return true;
}

} // namespace

// Maps each whole destination pixel to one source pixel and blends it. White normal drawing tries
// the row forms first; the one-pixel loop takes what they decline, along with tints and additive
// drawing. Clipping to surface and source is tested again here, as truncation can put a position
// just outside.
void StretchNearest(const SurfacePixels& surface, MemoryImage& source, const TRect<double>& destRect,
                    const TRect<double>& sourceRect, const Color& color, int drawMode, bool mirrored)
{
    source.mDrawn = true;
    const long long x0 = TruncToInt(destRect.mX);
    const long long y0 = TruncToInt(destRect.mY);
    const long long width = TruncToInt(destRect.mWidth);
    const long long height = TruncToInt(destRect.mHeight);
    if (width <= 0 || height <= 0 || !surface.IsDrawable())
    {
        return;
    }
    // The shading below takes these as pixels in the display's format with alpha in the top byte,
    // for a palette source one per palette entry.
    const std::uint32_t* native = source.GetNativeBits(*surface.display);
    const std::uint8_t* indices = source.HasPalette() ? source.GetPaletteIndices() : nullptr;
    const long long sourceWidth = source.GetWidth();
    const long long sourceHeight = source.GetHeight();
    // The step uses the truncated destination size, the same one the loops count to: a source 50
    // wide over 100 columns gives 32768, half a pixel.
    const long long stepX = TruncToInt(sourceRect.mWidth * 65536.0 / double(width));
    const long long stepY = TruncToInt(sourceRect.mHeight * 65536.0 / double(height));
    // TruncToInt holds values within 2^30, so a start or step in 16.16 can reach at most 16384
    // source pixels.
    const long long u0 = TruncToInt(sourceRect.mX * 65536.0);
    const long long v0 = TruncToInt(sourceRect.mY * 65536.0);
    const Channels channels(surface);
    const Channel* list[3] = {&channels.red, &channels.green, &channels.blue};
    const bool additive = drawMode != kDrawModeNormal;
    const bool white = color == Color::White;
    const TintFactors tint = ScaledTint(color.mRed, color.mGreen, color.mBlue, color.mAlpha);
    const std::uint32_t factors[3] = {tint.red, tint.green, tint.blue};
    const std::uint32_t alpha = std::uint32_t(color.mAlpha);

    // Mixes native pixel n into d by one of three rules. False means the destination stays as it
    // is, and out is then not set.
    auto shade = [&](std::uint32_t d, std::uint32_t n, std::uint32_t& out)
    {
        const std::uint32_t A = n >> 24;
        std::uint32_t result = 0;
        if (additive)
        {
            if (n == 0)
            {
                return false;
            }
            for (int c = 0; c < 3; ++c)
            {
                const Channel& ch = *list[c];
                // Either index may pass the field's maximum; Saturate holds it there. Tinted
                // example: a source field of 31 with factor 128 gives 15, and a destination field
                // of 20 makes it 35, stored as 31 in a 5-bit field.
                const std::uint32_t index = white ? ((d & ch.mask) + (n & ch.mask)) >> ch.shift
                                                  : ch.Field(n) * factors[c] / 256 + ch.Field(d);
                result |= ch.Saturate(index) << ch.shift;
            }
        }
        else if (white)
        {
            if (A == 0)
            {
                return false;
            }
            // The source goes in unweighted, so its colour must already be multiplied by its
            // alpha. At alpha 255 the destination's weight of 1 falls below every field, and the
            // result is n itself.
            result = n;
            for (int c = 0; c < 3; ++c)
            {
                result += (d & list[c]->mask) * (256 - A) >> 8 & list[c]->mask;
            }
        }
        else
        {
            // Pixel alpha 200 at colour alpha 128 gives 100, leaving the destination 156 of 256.
            // The tint factors already hold the colour's alpha, so the source term below needs no
            // further scaling.
            const std::uint32_t scaled = A * alpha / 255;
            if (scaled == 0)
            {
                return false;
            }
            for (int c = 0; c < 3; ++c)
            {
                const std::uint32_t m = list[c]->mask;
                result += ((d & m) * (256 - scaled) + (n & m) * factors[c]) >> 8 & m;
            }
        }
        out = result;
        return true;
    };

    // When StretchRows declines it has written nothing, so going on to the loop below cannot blend
    // a pixel twice.
    if (!additive && white &&
        StretchRows(surface, native, indices, sourceWidth, sourceHeight, x0, y0, width, height, u0, v0, stepX,
                    stepY, mirrored, !source.IsForced() && !source.HasAlpha(), source.HasTransparency()))
    {
        return;
    }
    WithPixelType(
        surface,
        [&](auto pixelType)
        {
            using Pixel = decltype(pixelType);
            for (long long r = 0; r < height; ++r)
            {
                const long long rowY = y0 + r;
                const long long sourceY = (v0 + r * stepY) >> 16;
                if (rowY < 0 || rowY >= surface.height || sourceY < 0 || sourceY >= sourceHeight)
                {
                    continue;
                }
                std::uint8_t* row = RowOf(surface, int(rowY));
                const std::uint32_t* sourceRow = native + (indices != nullptr ? 0 : sourceY * sourceWidth);
                const std::uint8_t* indexRow = indices != nullptr ? indices + sourceY * sourceWidth : nullptr;
                for (long long c = 0; c < width; ++c)
                {
                    // Here the source runs forward and the destination backward: with x0 10 and
                    // width 4, step 0 lands on column 13. The pairs are the same as in
                    // StretchRows, which counts the other way round.
                    const long long column = mirrored ? x0 + width - 1 - c : x0 + c;
                    const long long sourceX = (u0 + c * stepX) >> 16;
                    if (column < 0 || column >= surface.width || sourceX < 0 || sourceX >= sourceWidth)
                    {
                        continue;
                    }
                    const std::uint32_t n =
                        indexRow != nullptr ? sourceRow[indexRow[sourceX]] : sourceRow[sourceX];
                    std::uint32_t value;
                    if (shade(Load<Pixel>(row, int(column)), n, value))
                    {
                        Store<Pixel>(row, int(column), value);
                    }
                }
            }
        });
}

namespace
{

using StretchSetup = bool (*)(const TRect<float>& destRect, const TRect<float>& sourceRect,
                              const TRect<float>& clip, TRect<double>& clippedDest,
                              TRect<double>& clippedSource);

// Adapts the argument order: the called function takes the clip before the source rectangle. Both
// have the same type, so a mix-up would compile without complaint.
bool FlippedSetup(const TRect<float>& destRect, const TRect<float>& sourceRect, const TRect<float>& clip,
                  TRect<double>& clippedDest, TRect<double>& clippedSource)
{
    return DrawFlippedStretchSetup(destRect, clip, sourceRect, clippedDest, clippedSource);
}

// The memory image's stretch set-up, with the clipped destination in doubles.
bool PlainSetup(const TRect<float>& destRect, const TRect<float>& sourceRect, const TRect<float>& clip,
                TRect<double>& clippedDest, TRect<double>& clippedSource)
{
    TRect<float> dest;
    const bool ok = MemoryImage::ClipStretchRects(destRect, sourceRect, clip, dest, clippedSource);
    clippedDest = TRect<double>(dest.mX, dest.mY, dest.mWidth, dest.mHeight);
    return ok;
}

// Runs the given clipping step and stretches what it leaves. The source is marked as drawn even
// when the clip removes everything.
void SetUpAndStretch(StretchSetup setup, bool mirrored, const SurfacePixels& surface, MemoryImage& source,
                     const TRect<float>& destRect, const TRect<float>& clip, const TRect<float>& sourceRect,
                     const Color& color, int drawMode)
{
    TRect<double> dest;
    TRect<double> from;
    source.mDrawn = true;
    if (setup(destRect, sourceRect, clip, dest, from))
    {
        StretchNearest(surface, source, dest, from, color, drawMode, mirrored);
    }
}

} // namespace

void CopyScaledFast(const SurfacePixels& surface, MemoryImage& source, const TRect<float>& destRect,
                    const TRect<float>& clip, const TRect<float>& sourceRect, const Color& color,
                    int drawMode)
{
    SetUpAndStretch(PlainSetup, false, surface, source, destRect, clip, sourceRect, color, drawMode);
}

// The mirrored setup and the mirrored flag belong together: the first takes a right-hand cut off
// the source's left, the second reverses the columns. One without the other would show the wrong
// part of a clipped picture.
void CopyScaledFlipped(const SurfacePixels& surface, MemoryImage& source, const TRect<float>& destRect,
                       const TRect<float>& clip, const TRect<float>& sourceRect, const Color& color,
                       int drawMode)
{
    SetUpAndStretch(FlippedSetup, true, surface, source, destRect, clip, sourceRect, color, drawMode);
}

// A 32-bit surface is settled by depth alone, without a look at its masks. A 16-bit one must match
// all three masks with red in the high bits; any other layout gets a value that depends on the
// filter.
std::int32_t RasterFormat(const SurfacePixels& surface, bool bilinear)
{
    if (surface.bitsPerPixel == 32)
    {
        return kRasterFormatRgb888;
    }
    if (surface.redMask == 0xF800u && surface.greenMask == 0x07E0u && surface.blueMask == 0x001Fu)
    {
        return kRasterFormatRgb565;
    }
    if (surface.redMask == 0x7C00u && surface.greenMask == 0x03E0u && surface.blueMask == 0x001Fu)
    {
        return kRasterFormatRgb555;
    }
    return bilinear ? 1 : 0;
}

namespace
{

RasterDestination DestinationOf(const SurfacePixels& surface, bool bilinear)
{
    return {surface.pixels, std::uint32_t(surface.pitch),    surface.width,
            surface.height, RasterFormat(surface, bilinear), surface.bitsPerPixel / 8};
}

RasterRect RectOf(const TRect<float>& clip)
{
    return {std::int32_t(TruncToInt(clip.mX)), std::int32_t(TruncToInt(clip.mY)),
            std::int32_t(TruncToInt(clip.mWidth)), std::int32_t(TruncToInt(clip.mHeight))};
}

// The fields are filled by position, alpha first, so this order must follow the struct's.
RasterTint TintOf(const Color& color)
{
    return {color.mAlpha, color.mRed, color.mGreen, color.mBlue};
}

} // namespace

// First offers the picture to CopyPlacedWithMatrix; if that returns false, the source rectangle
// becomes a transformed four-vertex quad for the triangle rasterizer. Both routes get the same
// truncated source rectangle, clip and tint.
void CopyWithMatrix(const SurfacePixels& surface, MemoryImage& source, float x, float y,
                    const PloxMatrix3& matrix, const TRect<float>& sourceRect, const Color& color,
                    int drawMode, const TRect<float>& clip, bool bilinear)
{
    source.mDrawn = true;
    if (!surface.IsDrawable())
    {
        return;
    }
    const RasterTextureImage texture = source.AsRasterTexture(MemoryImage::RunsAlongRows(matrix));
    const TRect<int> part(int(TruncToInt(sourceRect.mX)), int(TruncToInt(sourceRect.mY)),
                          int(TruncToInt(sourceRect.mWidth)), int(TruncToInt(sourceRect.mHeight)));
    if (MemoryImage::CopyPlacedWithMatrix(texture, x, y, matrix, part, RectOf(clip), TintOf(color), bilinear,
                                          DestinationOf(surface, bilinear)))
    {
        return;
    }
    // The matrix is flattened row by row, the order in which RasterMatrixQuad is given its nine
    // values.
    const float values[9] = {matrix.m[0][0], matrix.m[0][1], matrix.m[0][2], matrix.m[1][0], matrix.m[1][1],
                             matrix.m[1][2], matrix.m[2][0], matrix.m[2][1], matrix.m[2][2]};
    RasterVertex quad[4];
    RasterMatrixQuad(std::int32_t(TruncToInt(sourceRect.mX)), std::int32_t(TruncToInt(sourceRect.mY)),
                     std::int32_t(TruncToInt(sourceRect.mWidth)),
                     std::int32_t(TruncToInt(sourceRect.mHeight)), texture.width, texture.height, values, x,
                     y, quad);
    RasterizeTriangleList(quad, 4, &texture, TintOf(color), drawMode, RectOf(clip),
                          DestinationOf(surface, bilinear), bilinear, false);
}

// The source may be null, in which case there is nothing to mark and the null is passed on. A null
// triangle list draws nothing, but a source given with it still counts as drawn.
void CopyTexturedTriangles(const SurfacePixels& surface, MemoryImage* source,
                           const TexturedTriangle* triangles, int count, const TRect<float>& clip,
                           const Color& color, int drawMode, float offsetX, float offsetY, bool bilinear)
{
    if (source != nullptr)
    {
        source->mDrawn = true;
    }
    if (!surface.IsDrawable() || triangles == nullptr)
    {
        return;
    }
    MemoryImage::DrawTriangleList(source, triangles, count, RectOf(clip), color, drawMode, offsetX, offsetY,
                                  bilinear, DestinationOf(surface, bilinear));
}

} // namespace Plox::SurfaceBlitters
