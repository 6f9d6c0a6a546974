#pragma once

#include "framework/raster/RasterTypes.h"

#include <cstdint>
#include <vector>

// A see-through layer drawn frame after frame where it was, only its tint changing (a HUD's
// glows fading in and out), samples the same texels at the same pixels every time. Its samples,
// taken once, are kept: the colour and alpha each covered pixel fetched before the tint, with
// the pixels they belong to. Drawing the layer again is then the tint and the blend of those
// samples alone, by the very store the spans use, so every pixel comes out as a full draw makes
// it. The cache is the drawing thread's own; a placement is recorded the second time it is
// drawn, so a picture that moves every frame costs no recording.
namespace Plox
{

// All that decides which pixels a textured draw writes and what it samples at each, its tint
// aside: the picture (its identity, the version of its pixels, where they lie, its size), the
// four corners of the strip, the box of pixels the draw may write within the part of the
// destination the corners reach, the smoothing, and the destination's layout.
struct LayerPlacement
{
    std::uint64_t imageSerial = 0;
    std::int64_t pixelsVersion = 0;
    const std::uint32_t* texels = nullptr;
    std::int32_t textureWidth = 0;
    std::int32_t textureHeight = 0;
    RasterVertex corners[4] = {};
    std::int32_t boxLeft = 0;
    std::int32_t boxTop = 0;
    std::int32_t boxRight = 0;
    std::int32_t boxBottom = 0;
    std::uint32_t pitch = 0;
    std::int32_t destinationWidth = 0;
    std::int32_t destinationHeight = 0;
    std::int32_t format = 0;
    bool bilinear = false;
};

// Corners compared bit for bit: a sub-pixel move is another placement.
bool SamePlacement(const LayerPlacement& a, const LayerPlacement& b);

// Pixels next to each other on one row that fetched a drawn sample (an alpha above 8): the
// first's byte offset from pixel (0, 0), and where their samples begin in the list.
struct SampledStretch
{
    std::uint64_t offset;
    std::uint32_t first;
    std::uint32_t count;
};

// A layer's samples: each the fetched colour (red 16-23, green 8-15, blue 0-7) with the
// fetched alpha in the top byte, in the order the draw stores them.
struct LayerSamples
{
    std::vector<SampledStretch> stretches;
    std::vector<std::uint32_t> samples;
};

// The most pixels a kept layer may cover, and how many layers are kept.
constexpr std::int64_t kLayerMostPixels = 160 * 160;
constexpr int kKeptLayers = 16;

// Whether draws may use the cache (on by default); off, every draw samples its texels.
void SetLayerCacheEnabled(bool on);
bool LayerCacheEnabled();

// What the cache holds for a placement: its samples (drawn again), a request to record them now
// (drawn once before), or nothing (the placement is noted for next time).
struct LayerLookup
{
    LayerSamples* samples = nullptr;
    bool record = false;
};
LayerLookup LookUpLayer(const LayerPlacement& placement);

// A kept layer, emptied, for the placement's samples (the least recently used one goes).
LayerSamples& StartLayer(const LayerPlacement& placement);

// Adds the samples of one triangle of the layer, walked as its scan converter walks it.
void RecordLayerTriangle(const FixedVertex* triangle, const RasterTarget& target,
                         const RasterTexture& texture, std::int32_t format, bool bilinear,
                         LayerSamples& samples);

// Tints and blends a layer's samples onto the destination at pixels, as the draw's scan
// converter stores each of them.
void DrawLayerSamples(const LayerSamples& samples, void* pixels, std::int32_t format, bool bilinear,
                      const RasterTint& tint);

// Empties this thread's cache.
void ForgetLayers();

// How many draws on this thread were drawn from kept samples.
std::uint64_t LayerDrawsFromSamples();

} // namespace Plox
