#pragma once

#include "framework/base/PloxMatrix3.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/SurfacePixels.h"
#include "framework/graphics/TRect.h"

#include <cstdint>

namespace Plox
{

class MemoryImage;

namespace SurfaceBlitters
{

// SurfaceBlitters: the routines that draw straight into a locked 16-bit (5:6:5, 5:5:5 or other
// masks) or 32-bit surface in the display's native format. The caller (the
// DirectDraw-style image) has chosen the surface as destination, locks it,
// describes the lock in a SurfacePixels and drops its memory copies after.
// Sources are memory images, read through their native premultiplied pixels
// and run tables or, for the straight blends and rotations, their ARGB bits
// or palette. Positions and rectangles come already clipped by the drawing
// context; every routine still clips to the surface and the source image so
// a bad rectangle cannot write or read outside them. They are implemented in
// SurfaceBlittersFills.cpp, SurfaceBlittersLines.cpp, SurfaceBlittersCopies.cpp
// and SurfaceBlittersTransforms.cpp, on the helpers of
// SurfaceBlittersPixelOps.h.

// Fills: the rectangle's floats are truncated to integers.
void FillRectNormal(const SurfacePixels& surface, const TRect<float>& rect, const Color& color);
void FillRectAdditive(const SurfacePixels& surface, const TRect<float>& rect, const Color& color);

// One-pixel lines (Bresenham), both ends included.
void LineNormal(const SurfacePixels& surface, double x1, double y1, double x2, double y2, const Color& color);
void LineAdditive(const SurfacePixels& surface, double x1, double y1, double x2, double y2,
                  const Color& color);
// Anti-aliased line, two pixels per step. (The additive smooth line draws
// nothing, so it has no routine.)
void SmoothLineNormal(const SurfacePixels& surface, double x1, double y1, double x2, double y2,
                      const Color& color);

// Spans blended by 8-bit coverage; the coverage of pixel (x, y) is byte
// (y - coverageY) x rowLength + (x - coverageX) of a rowLength x
// coverageHeight block (pixels outside it are skipped).
void FillSpansWithCoverage(const SurfacePixels& surface, const ImageSpan* spans, int count,
                           const Color& color, const std::uint8_t* coverage, int coverageX, int coverageY,
                           int rowLength, int coverageHeight);

// The five ways of the normal copy, in the order they are tried.
enum class CopyPath
{
    StraightPalette, // volatile palette source, white: straight palette colours blended
    StraightBits,    // volatile source without palette, white: straight ARGB bits blended
    NativeBlend,     // partial alpha or a tint: native pixels through the alpha runs
    SurfaceBlit,     // both have surfaces: the caller's surface-to-surface blit
    PlainCopy,       // opaque (or keyed) native pixels copied
};

// Chooses the path of a normal copy. sourceHasSurface: the source keeps its
// pixels on a surface of its own (then it is never drawn straight);
// surfaceBlitAllowed: such a surface-to-surface blit may be used (the
// destination is in video memory or the source is not). Analyses the source.
CopyPath SelectCopyNormalPath(MemoryImage& source, const Color& color, bool sourceHasSurface,
                              bool surfaceBlitAllowed);

// The normal copy of the source rectangle (truncated) to (x, y) by a path
// of SelectCopyNormalPath; SurfaceBlit draws nothing here (the caller blits).
void CopyNormal(const SurfacePixels& surface, MemoryImage& source, int x, int y,
                const TRect<float>& sourceRect, const Color& color, CopyPath path);
// Saturating add of the native pixels, black runs skipped.
void CopyAdditive(const SurfacePixels& surface, MemoryImage& source, int x, int y,
                  const TRect<float>& sourceRect, const Color& color);
// Mirrored copies: source column sx + i lands on x + w - 1 - i. The normal
// one is always the native blend.
void CopyFlippedNormal(const SurfacePixels& surface, MemoryImage& source, int x, int y,
                       const TRect<float>& sourceRect, const Color& color);
void CopyFlippedAdditive(const SurfacePixels& surface, MemoryImage& source, int x, int y,
                         const TRect<float>& sourceRect, const Color& color);

// Rotation with 16.16 bilinear sampling inside the box of
// MemoryImage::GetRotatedBounds of the source's ARGB bits or palette
// (draw mode 0 normal, anything else additive). Clipped to clip and the surface.
void CopyTurned(const SurfacePixels& surface, MemoryImage& source, float x, float y,
                const TRect<float>& sourceRect, const TRect<float>& clip, const Color& color, int drawMode,
                double angle, float cx, float cy);

// The mirrored stretch set-up: the part cut off at the destination's right
// edge comes off the source's left.
bool DrawFlippedStretchSetup(const TRect<float>& destRect, const TRect<float>& clip,
                             const TRect<float>& sourceRect, TRect<double>& clippedDest,
                             TRect<double>& clippedSource);

// Nearest-sample stretch of native pixels from a clipped source rectangle
// (doubles) onto the clipped destination rectangle (truncated); mirrored
// starts at the rectangle's right end and moves left.
void StretchNearest(const SurfacePixels& surface, MemoryImage& source, const TRect<double>& destRect,
                    const TRect<double>& sourceRect, const Color& color, int drawMode, bool mirrored);
// CopyScaled's fast stretch and CopyScaledFlipped on the surface: set-up and
// nearest-sample stretch.
void CopyScaledFast(const SurfacePixels& surface, MemoryImage& source, const TRect<float>& destRect,
                    const TRect<float>& clip, const TRect<float>& sourceRect, const Color& color,
                    int drawMode);
void CopyScaledFlipped(const SurfacePixels& surface, MemoryImage& source, const TRect<float>& destRect,
                       const TRect<float>& clip, const TRect<float>& sourceRect, const Color& color,
                       int drawMode);

// The rasterizer's format code for the surface: 0x888 at 32 bits, 0x565 and
// 0x555 for those masks, else the bilinear flag's value (the default block).
std::int32_t RasterFormat(const SurfacePixels& surface, bool bilinear);

// The source rectangle drawn through the matrix, centred on (x, y), by the
// triangle rasterizer straight into the surface.
void CopyWithMatrix(const SurfacePixels& surface, MemoryImage& source, float x, float y,
                    const PloxMatrix3& matrix, const TRect<float>& sourceRect, const Color& color,
                    int drawMode, const TRect<float>& clip, bool bilinear);
// Textured triangles (three vertices each) moved by the offsets; a null
// source draws untextured.
void CopyTexturedTriangles(const SurfacePixels& surface, MemoryImage* source,
                           const TexturedTriangle* triangles, int count, const TRect<float>& clip,
                           const Color& color, int drawMode, float offsetX, float offsetY, bool bilinear);

} // namespace SurfaceBlitters

} // namespace Plox
