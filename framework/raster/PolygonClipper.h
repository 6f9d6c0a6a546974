#pragma once

#include "framework/raster/RasterTypes.h"

namespace Plox
{

// The vertices a clip makes. It belongs to one call: a clip resets it, and the
// vertices stay valid until the next clip with the same pool.
struct ClipVertexPool
{
    static constexpr int kCapacity = 64;
    RasterVertex records[kCapacity];
    int used = 0;
};

constexpr int kClipListCapacity = 64;

// Cuts a triangle down to the closed box [left, right] x [top, bottom] in four
// passes (left, right, top, bottom). The polygon goes to output as pointers to
// the triangle's own vertices and to pool records, followed by a null; the
// result is its vertex count, 0 when nothing is left, otherwise at least 3.
// A new vertex is always computed from the outside vertex toward the inside
// one, so an edge shared by two triangles is cut at the same point in both.
int ClipPolygonToRect(const RasterVertex* const triangle[3], const RasterVertex* output[kClipListCapacity],
                      float left, float right, float top, float bottom, ClipVertexPool& pool);

} // namespace Plox
