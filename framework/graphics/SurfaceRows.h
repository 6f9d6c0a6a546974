#pragma once

#include "framework/graphics/BlitRows.h"

#include <cstddef>
#include <cstdint>

// Vector forms of the surface blitters' inner loops, one row of a locked
// surface at a time, for the pixel layouts the game's displays use: 32 bits
// with red, green and blue in the three low bytes (any order), 16 bits as
// 5:6:5 or 5:5:5. Each gives the blitters' one-pixel arithmetic
// (SurfaceBlitters*.cpp, the reference) bit for bit; the blitters call them
// only when Active() names a form and the surface has such a layout. Rows are
// surface memory of any alignment; sources are native pixels (premultiplied,
// alpha in the top byte), straight or through palette indices.
namespace Plox::SurfaceRows
{

using BlitRows::SourceRow;

// 16-bit field layouts: red 5 bits at 11 or 10, green 6 or 5 bits at 5, blue
// 5 bits at 0 (red and blue may trade places: their arithmetic is the same).
enum class Layout16
{
    k565,
    k555,
};

// The native format's fields: red, green, blue.
struct NativeFields
{
    int bits[3];
    int shift[3];
    std::uint32_t mask[3];
};

struct Forms
{
    // ARGB pixels to native ones: each channel premultiplied as
    // (c x (a + 1)) >> 8, reduced or widened to its field, placed and
    // masked; the alpha kept in the top byte.
    void (*toNative)(std::uint32_t* out, const std::uint32_t* argb, int count, const NativeFields& fields);
    // Every pixel set to p.
    void (*fill32)(std::uint8_t* row, int count, std::uint32_t p);
    void (*fill16)(std::uint8_t* row, int count, std::uint32_t p);
    // The translucent fill: p plus each channel times keep (1 to 256), with
    // the 32-bit rounding (d x keep) >> 8 and the 16-bit (d x keep + max) >> 8.
    void (*blendFill32)(std::uint8_t* row, int count, std::uint32_t p, std::uint32_t keep);
    void (*blendFill16)(std::uint8_t* row, int count, std::uint32_t p, std::uint32_t keep, Layout16 layout);
    // n + d x (256 - A) / 256 per channel, (d x keep) >> 8; skipZero leaves
    // the destination where A is 0.
    void (*over32)(std::uint8_t* row, const SourceRow& source, int count, bool skipZero);
    // The same on 16 bits: the copies' spread form ((f x (keep >> 3)) >> 5,
    // every pixel drawn) or the stretch's field form ((f x keep) >> 8, A = 0
    // skipped).
    void (*over16)(std::uint8_t* row, const SourceRow& source, int count, Layout16 layout, bool stretchForm);
    // The white stretch of a row: over32 (skipZero) or over16 (stretchForm)
    // of sourceRow[map[i]] (no palette) onto pixel i.
    void (*stretch32)(std::uint8_t* row, const std::uint32_t* sourceRow, const std::int32_t* map, int count);
    void (*stretch16)(std::uint8_t* row, const std::uint32_t* sourceRow, const std::int32_t* map, int count,
                      Layout16 layout);
    // The stretch of a picture without partial alpha or alpha 0: sourceRow[map[i]] stored as it
    // is onto pixel i (16 bits: its low half); length pixels from sourceRow on may be read.
    void (*stretchCopy32)(std::uint8_t* row, const std::uint32_t* sourceRow, int length,
                          const std::int32_t* map, int count);
    void (*stretchCopy16)(std::uint8_t* row, const std::uint32_t* sourceRow, int length,
                          const std::int32_t* map, int count);
    // Native pixels stored (16 bits: their low half); keyed skips those with
    // alpha 0.
    void (*copy32)(std::uint8_t* row, const SourceRow& source, int count, bool keyed);
    // rows rows of count native pixels stored as they are: row y from
    // source + y x sourceStride pixels to dest + y x destPitch bytes (the
    // two apart in memory); one run where both sides' rows follow each
    // other, stores past the caches where StreamsCopy says so.
    void (*copyRows32)(std::uint8_t* dest, std::size_t destPitch, const std::uint32_t* source,
                       std::size_t sourceStride, int count, int rows);
    void (*copy16)(std::uint8_t* row, const SourceRow& source, int count, bool keyed);
    // The rotated white copy of an ARGB source (BlitRows::TurnWalk) onto a
    // 32-bit row whose fields are whole bytes: each of the three low bytes
    // kept as (d x (256 - total)) >> 8, the sample's red, green and blue
    // added at fields.shift, the top byte cleared; every pixel is written.
    void (*turn32)(std::uint8_t* row, int count, const BlitRows::TurnWalk& walk, const NativeFields& fields);
    // The same rotated white copy onto a 16-bit row with red on top (5:6:5 or
    // 5:5:5; bit 15 of a 5:5:5 pixel is cleared), as the one-pixel spread form
    // draws it: each field kept as (f x ((256 - total) >> 3)) >> 5, the
    // sample's red, green and blue sums cut to the fields' widths added.
    void (*turn16)(std::uint8_t* row, int count, const BlitRows::TurnWalk& walk, Layout16 layout);
    // Opaque ARGB pixels (alpha taken as 255) straight into a 16-bit row:
    // each channel's top fields.bits bits (at most 8) placed at its shift
    // and masked.
    void (*store16)(std::uint8_t* row, const std::uint32_t* argb, int count, const NativeFields& fields);
};

// A fill of this many bytes or more is stored as memset stores a long run (the processor's string
// store); below it the vector stores are quicker to start.
constexpr std::size_t kStringFillBytes = 2048;

// A copy of more bytes than the caches hold would only push out what they
// keep (and what it writes is not read again soon): the row copies store
// such a copy past the caches. Smaller ones, read back by the next drawing
// or the display, stay cached.
constexpr std::size_t kStreamingCopyBytes = std::size_t(16) << 20;
inline bool StreamsCopy(std::size_t bytes)
{
    return bytes > kStreamingCopyBytes;
}

// The forms chosen (RasterSimd.h), or null when the one-pixel forms are.
const Forms* Active();

const Forms& Sse2Forms();
// Only where the processor has AVX2.
const Forms& Avx2Forms();

} // namespace Plox::SurfaceRows
