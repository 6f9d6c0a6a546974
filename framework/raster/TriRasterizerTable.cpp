/*
 * Chooses which scan converter draws a triangle, by looking a function pointer up in a table
 * indexed by five drawing flags and the destination's pixel format. The standard table is computed
 * at compile time and kept constant beside a writable copy. Drawing, replacing and querying go
 * through the writable copy, and restoring copies the constant one back over it. Setting and
 * drawing compute their index with the same function, so its bit layout and the rows written by
 * the builder must agree: change one and the other has to follow.
 */
#include "framework/raster/TriRasterizerTable.h"

#include "framework/raster/ScanConverters.h"

#include <array>

namespace Plox
{
namespace
{

using Table = std::array<TriRasterizer, kTriRasterizerEntries>;
using M = Modulation;

// Equal template arguments name the same function, so cells built from them compare equal as
// pointers.
template <class Dest, bool kBilinear, Modulation kModulation, bool kBlended>
constexpr TriRasterizer kTextured = &ScanConvert<TexturedPixel<Dest, kBilinear, kModulation, kBlended>>;

template <class Dest> constexpr TriRasterizer kFill = &ScanConvert<FillPixel<Dest, false>>;

template <class Dest> constexpr TriRasterizer kTintedFill = &ScanConvert<FillPixel<Dest, true>>;

// A real function rather than null, so an untextured draw without vertex colours still finds a
// callable converter.
constexpr TriRasterizer kEmpty = &ScanConvertNothing;

// The table, row by row: each row is one flag set, its four cells the blocks
// 0x8888, 0x888, 0x565 and 0x555. Aliased cells hold the very same converter.
constexpr Table BuildTable()
{
    // Cells start out null; the rows below cover flag sets 0 to 31 in all four blocks, so none
    // stays null.
    Table table{};
    auto row =
        [&table](int flags, TriRasterizer argb, TriRasterizer rgb, TriRasterizer r565, TriRasterizer r555)
    {
        // The stride of 32 is the one TriRasterizerEntry multiplies the format block by; the last
        // cell written is 96 + 31 = 127.
        table[flags] = argb;
        table[32 + flags] = rgb;
        table[64 + flags] = r565;
        table[96 + flags] = r555;
    };
    using A = DestArgb32;
    using X = DestRgb32;
    using S6 = Dest565;
    using S5 = Dest555;
    // Untextured: only vertex colours draw; blended and bilinear change nothing.
    for (int flags : {0, 1, 2, 3, 8, 9, 10, 11})
    {
        row(flags, kEmpty, kEmpty, kEmpty, kEmpty);
    }
    // The blended flag has no effect here because FillPixel picks skip, mix or opaque from the
    // interpolated alpha itself.
    for (int flags : {4, 5, 12, 13})
    {
        row(flags, kFill<A>, kFill<X>, kFill<S6>, kFill<S5>);
    }
    for (int flags : {6, 7, 14, 15})
    {
        row(flags, kTintedFill<A>, kTintedFill<X>, kTintedFill<S6>, kTintedFill<S5>);
    }
    // Textured, not blended. The plain opaque stores of 0x888 are those of 0x8888.
    row(16, kTextured<A, false, M::None, false>, kTextured<A, false, M::None, false>,
        kTextured<S6, false, M::None, false>, kTextured<S5, false, M::None, false>);
    row(17, kTextured<A, true, M::None, false>, kTextured<A, true, M::None, false>,
        kTextured<S6, true, M::None, false>, kTextured<S5, true, M::None, false>);
    // With a tint the two 32-bit layouts need their own converters, even unblended: a tint alpha
    // of 240 gives a weight of (240 * 255) >> 8 = 239, below the opaque limit of 240, so the pixel
    // goes through the layout's own Mix.
    row(18, kTextured<A, false, M::Tint, false>, kTextured<X, false, M::Tint, false>,
        kTextured<S6, false, M::Tint, false>, kTextured<S5, false, M::Tint, false>);
    row(19, kTextured<A, true, M::Tint, false>, kTextured<X, true, M::Tint, false>,
        kTextured<S6, true, M::Tint, false>, kTextured<S5, true, M::Tint, false>);
    // Unblended rows ignore the texel's alpha; the weight comes from the vertex alpha alone.
    row(20, kTextured<A, false, M::Vertex, false>, kTextured<X, false, M::Vertex, false>,
        kTextured<S6, false, M::Vertex, false>, kTextured<S5, false, M::Vertex, false>);
    row(21, kTextured<A, true, M::Vertex, false>, kTextured<X, true, M::Vertex, false>,
        kTextured<S6, true, M::Vertex, false>, kTextured<S5, true, M::Vertex, false>);
    row(22, kTextured<A, false, M::VertexTint, false>, kTextured<X, false, M::VertexTint, false>,
        kTextured<S6, false, M::VertexTint, false>, kTextured<S5, false, M::VertexTint, false>);
    row(23, kTextured<A, true, M::VertexTint, false>, kTextured<X, true, M::VertexTint, false>,
        kTextured<S6, true, M::VertexTint, false>, kTextured<S5, true, M::VertexTint, false>);
    // Textured and blended.
    row(24, kTextured<A, false, M::None, true>, kTextured<X, false, M::None, true>,
        kTextured<S6, false, M::None, true>, kTextured<S5, false, M::None, true>);
    row(25, kTextured<A, true, M::None, true>, kTextured<X, true, M::None, true>,
        kTextured<S6, true, M::None, true>, kTextured<S5, true, M::None, true>);
    row(26, kTextured<A, false, M::Tint, true>, kTextured<X, false, M::Tint, true>,
        kTextured<S6, false, M::Tint, true>, kTextured<S5, false, M::Tint, true>);
    // For example, textured, blended, tinted and bilinear is 16 + 8 + 2 + 1 = 27; in the 565 block
    // that is entry 64 + 27 = 91, the third cell of this row.
    row(27, kTextured<A, true, M::Tint, true>, kTextured<X, true, M::Tint, true>,
        kTextured<S6, true, M::Tint, true>, kTextured<S5, true, M::Tint, true>);
    row(28, kTextured<A, false, M::Vertex, true>, kTextured<X, false, M::Vertex, true>,
        kTextured<S6, false, M::Vertex, true>, kTextured<S5, false, M::Vertex, true>);
    row(29, kTextured<A, true, M::Vertex, true>, kTextured<X, true, M::Vertex, true>,
        kTextured<S6, true, M::Vertex, true>, kTextured<S5, true, M::Vertex, true>);
    row(30, kTextured<A, false, M::VertexTint, true>, kTextured<X, false, M::VertexTint, true>,
        kTextured<S6, false, M::VertexTint, true>, kTextured<S5, false, M::VertexTint, true>);
    row(31, kTextured<A, true, M::VertexTint, true>, kTextured<X, true, M::VertexTint, true>,
        kTextured<S6, true, M::VertexTint, true>, kTextured<S5, true, M::VertexTint, true>);
    return table;
}

constexpr Table kStandardTable = BuildTable();

// Filled at compile time, so drawing works before any start-up code runs; it
// is written again only by the two functions below, and only where it changes.
constinit Table gTable = kStandardTable;

} // namespace

// Any format not listed falls into block 0 and is drawn as 32-bit ARGB.
int RasterFormatBlock(std::int32_t format)
{
    switch (format)
    {
    case kRasterFormatRgb888:
        return 1;
    case kRasterFormatRgb565:
        return 2;
    case kRasterFormatRgb555:
        return 3;
    default:
        return 0;
    }
}

// Must match the Pixel type of the block's destination layout: 32 bits wide in blocks 0 and 1, 16
// bits in blocks 2 and 3.
std::int32_t RasterFormatPixelBytes(std::int32_t format)
{
    return RasterFormatBlock(format) >= 2 ? 2 : 4;
}

// The result lies between 0 and 127 for any input, so callers index the table with it unchecked.
int TriRasterizerEntry(bool textured, bool blended, bool vertexColoured, bool tinted, std::int32_t format,
                       bool bilinear)
{
    const int flags = (textured ? 16 : 0) + (blended ? 8 : 0) + (vertexColoured ? 4 : 0) + (tinted ? 2 : 0) +
                      (bilinear ? 1 : 0);
    return 32 * RasterFormatBlock(format) + flags;
}

// Puts back the standard converter in each cell that SetTriRasterizer changed; calling it again
// changes nothing.
void TriRasterizerTable()
{
    for (int entry = 0; entry < kTriRasterizerEntries; ++entry)
    {
        if (gTable[entry] != kStandardTable[entry])
        {
            gTable[entry] = kStandardTable[entry];
        }
    }
}

// Returns the entry number, which GetTriRasterizer and IsStandardTriRasterizer accept. A null
// converter is stored as given and turns drawing off for that combination.
int SetTriRasterizer(bool textured, bool blended, bool vertexColoured, bool tinted, std::int32_t format,
                     bool bilinear, TriRasterizer converter)
{
    const int entry = TriRasterizerEntry(textured, blended, vertexColoured, tinted, format, bilinear);
    if (gTable[entry] != converter)
    {
        gTable[entry] = converter;
    }
    return entry;
}

// Null means either an entry out of range or a cell that was set to null.
TriRasterizer GetTriRasterizer(int entry)
{
    return entry >= 0 && entry < kTriRasterizerEntries ? gTable[entry] : nullptr;
}

// Compares with the same cell of the constant table, so setting the standard converter again by
// hand also counts as standard; an entry out of range gives false.
bool IsStandardTriRasterizer(int entry)
{
    return entry >= 0 && entry < kTriRasterizerEntries && gTable[entry] == kStandardTable[entry];
}

void DrawTriangleDispatch(bool textured, bool blended, bool vertexColoured, bool tinted,
                          const FixedVertex* vertices, const RasterTarget& target,
                          const RasterTexture& texture, const RasterTint& tint, std::int32_t format,
                          bool bilinear)
{
    const TriRasterizer converter =
        gTable[TriRasterizerEntry(textured, blended, vertexColoured, tinted, format, bilinear)];
    // A cell can be null only after SetTriRasterizer stored null there; the triangle is then
    // skipped.
    if (converter != nullptr)
    {
        converter(vertices, target, texture, tint);
    }
}

} // namespace Plox
