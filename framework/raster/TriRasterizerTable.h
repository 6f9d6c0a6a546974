#pragma once

#include "framework/raster/RasterTypes.h"

#include <cstdint>

// The table of 128 scan converters: one block of 32 per destination layout
// (32-bit ARGB, 32-bit RGB, 5:6:5, 5:5:5), and within a block one entry per
// flag set 16 x textured + 8 x blended + 4 x vertex-coloured + 2 x tinted +
// 1 x bilinear.
namespace Plox
{

constexpr int kTriRasterizerEntries = 128;

// 0 for 0x8888 and every unknown code, 1 for 0x888, 2 for 0x565, 3 for 0x555.
int RasterFormatBlock(std::int32_t format);

int TriRasterizerEntry(bool textured, bool blended, bool vertexColoured, bool tinted, std::int32_t format,
                       bool bilinear);

// Stores the standard scan converter in every entry. The table already holds
// them from the start of the process; this restores any entry changed since.
void TriRasterizerTable();

// Stores a converter in one entry and returns the entry's number. Storing the
// value an entry already holds writes nothing, so it is safe while drawing.
int SetTriRasterizer(bool textured, bool blended, bool vertexColoured, bool tinted, std::int32_t format,
                     bool bilinear, TriRasterizer converter);

TriRasterizer GetTriRasterizer(int entry);

// Whether an entry holds its standard converter.
bool IsStandardTriRasterizer(int entry);

// Draws one triangle with the entry its flags and format select; a null entry
// draws nothing.
void DrawTriangleDispatch(bool textured, bool blended, bool vertexColoured, bool tinted,
                          const FixedVertex* vertices, const RasterTarget& target,
                          const RasterTexture& texture, const RasterTint& tint, std::int32_t format,
                          bool bilinear);

} // namespace Plox
