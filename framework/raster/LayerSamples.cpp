/*
 * Replays textured, see-through triangles from remembered texel samples instead of walking and
 * fetching again. LookUpLayer compares a placement with the thread's kept layers, then with those
 * noted once, and answers with samples, a request to record, or nothing. On a request, StartLayer
 * hands out an emptied layer and RecordLayerTriangle appends to it what each triangle fetched.
 * DrawLayerSamples then tints and blends those samples at their stored byte offsets. Cached state
 * is per thread, so lookup, recording and drawing belong on one thread; the on/off switch is
 * shared by all threads.
 */
#include "framework/raster/LayerSamples.h"

#include "framework/raster/ScanConverters.h"
#include "framework/raster/TriRasterizerTable.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>

namespace Plox
{
namespace
{

// The lookup, recording and drawing functions do not test this flag; a caller asks
// LayerCacheEnabled first. Relaxed order is enough because no other data is published through it.
std::atomic<bool> gEnabled{true};

// Placements drawn once, waiting for a second draw to be recorded: as many as a frame's
// see-through draws, so the layers of one frame find each other the next.
constexpr int kNotedPlacements = 32;

// A digest of what most often tells two placements apart (the picture, its corners, its box): a
// frame's many moving draws are told from the kept and noted ones by one compare each.
std::uint64_t Fingerprint(const LayerPlacement& placement)
{
    // Equal digests prove nothing by themselves: SamePlacement still decides. The digest must draw
    // only on what SamePlacement compares, or equal placements could miss each other.
    std::uint64_t hash = placement.imageSerial * 0x9E3779B97F4A7C15ull;
    auto mix = [&hash](std::uint32_t high, std::uint32_t low)
    {
        // A product carries differences upward only, so the shift on the next line folds the high
        // bits back down before the next word comes in.
        hash = (hash ^ ((std::uint64_t{high} << 32) | low)) * 0x100000001B3ull;
        hash ^= hash >> 29;
    };
    // The float's bit pattern, copied without an aliasing violation. 0.0 and -0.0 give different
    // words, in step with the memcmp of the corners in SamePlacement.
    auto bits = [](float value)
    {
        std::uint32_t word;
        std::memcpy(&word, &value, sizeof(word));
        return word;
    };
    mix(static_cast<std::uint32_t>(placement.pixelsVersion),
        static_cast<std::uint32_t>(static_cast<std::uint64_t>(placement.pixelsVersion) >> 32));
    for (const RasterVertex& corner : placement.corners)
    {
        mix(bits(corner.x), bits(corner.y));
        mix(bits(corner.u), bits(corner.v));
    }
    mix(static_cast<std::uint32_t>(placement.boxLeft), static_cast<std::uint32_t>(placement.boxTop));
    mix(static_cast<std::uint32_t>(placement.boxRight), static_cast<std::uint32_t>(placement.boxBottom));
    return hash;
}

struct KeptLayer
{
    // Written together with placement in StartLayer; if the two fell out of step, the layer would
    // never be found.
    std::uint64_t fingerprint = 0;
    LayerPlacement placement;
    LayerSamples samples;
    // The cache clock at the last hit or at creation; the smallest value is the one evicted.
    std::uint64_t lastUse = 0;
};

struct LayerCache
{
    std::vector<KeptLayer> layers;
    // A ring over three parallel arrays: one slot index addresses the placement, its digest and
    // its in-use flag.
    std::array<LayerPlacement, kNotedPlacements> noted{};
    std::array<std::uint64_t, kNotedPlacements> notedFingerprints{};
    std::array<bool, kNotedPlacements> notedUsed{};
    int nextNoted = 0;
    // Counts lookups, not time.
    std::uint64_t clock = 0;
    std::uint64_t drawsFromSamples = 0;
};

// Each drawing thread keeps its own layers: nothing is shared.
LayerCache& Cache()
{
    thread_local LayerCache cache;
    return cache;
}

// The walk's pixel operation that fetches as the textured converters fetch and keeps each drawn
// sample with its pixel, instead of storing it.
template <class PixelType, bool kBilinear> struct SampleRecorder
{
    using Pixel = PixelType;
    static constexpr bool kTexture = true;
    static constexpr bool kColour = false;

    RasterTexture texture;
    // Address of pixel (0, 0). Offsets are kept relative to it, so the samples can be drawn to a
    // buffer at another address, provided pitch and format are the same.
    const unsigned char* base;
    LayerSamples* out;

    void ScaleVertex(FixedVertex&) const {}

    void operator()(Pixel* pixel, const std::uint32_t* attr) const
    {
        std::uint32_t sample;
        if constexpr (kBilinear)
        {
            const BilinearSample fetched = FetchBilinear(texture, attr[kAttrU], attr[kAttrV]);
            sample = (fetched.alpha << 24) | fetched.colour;
        }
        else
        {
            sample = FetchNearest(texture, attr[kAttrU], attr[kAttrV]);
        }
        // A blended store leaves a pixel whose sample has an alpha of 8 or less.
        if ((sample >> 24) <= 8u)
        {
            return;
        }
        const auto offset = static_cast<std::uint64_t>(reinterpret_cast<const unsigned char*>(pixel) - base);
        auto& stretches = out->stretches;
        // The test looks at byte addresses alone. With 4-byte pixels, a stretch at offset 400 with
        // 3 pixels ends at 412, so a pixel at 412 extends it and one at 416 starts another. A
        // skipped faint pixel therefore splits a stretch.
        if (!stretches.empty() && stretches.back().offset + stretches.back().count * sizeof(Pixel) == offset)
        {
            ++stretches.back().count;
        }
        else
        {
            // The list's size is read before the sample is pushed below, so it is the index that
            // sample will get.
            stretches.push_back({offset, static_cast<std::uint32_t>(out->samples.size()), 1});
        }
        out->samples.push_back(sample);
    }
};

template <class Pixel>
void Record(const FixedVertex* triangle, const RasterTarget& target, const RasterTexture& texture,
            bool bilinear, LayerSamples& samples)
{
    const auto* base = static_cast<const unsigned char*>(target.pixels);
    if (bilinear)
    {
        WalkTriangle(triangle, target, SampleRecorder<Pixel, true>{texture, base, &samples});
    }
    else
    {
        WalkTriangle(triangle, target, SampleRecorder<Pixel, false>{texture, base, &samples});
    }
}

// One stretch of samples stored as the converter TexturedPixel<Dest, kBilinear, kModulation,
// blended> stores them: the vector forms as its spans do, the one-pixel form by its own store.
template <class Dest, bool kBilinear, Modulation kModulation>
void DrawStretches(const LayerSamples& layer, unsigned char* base, const RasterTint& tint)
{
    using Op = TexturedPixel<Dest, kBilinear, kModulation, true>;
    using Pixel = typename Op::Pixel;
    // The texture is null because nothing is fetched here; op serves only for its tint, Modulate
    // and Store.
    const Op op(RasterTexture{nullptr, 0, 0}, tint);
    const SpanTint spanTint{op.tint.a, op.tint.r, op.tint.g, op.tint.b};
    const SpanTint* tinted = kModulation == Modulation::Tint ? &spanTint : nullptr;
    const RasterSimd simd = ActiveRasterSimd();
    // The same numbering as the switch in DrawLayerSamples, handed to the AVX2 routine as a
    // run-time value.
    constexpr int kBlock = std::is_same_v<Dest, DestArgb32>  ? 0
                           : std::is_same_v<Dest, DestRgb32> ? 1
                           : std::is_same_v<Dest, Dest565>   ? 2
                                                             : 3;
    // The AVX-512 form also requires the active level to be AVX2, so choosing a lower level turns
    // off both.
    const bool sixteen = Op::kRgbSpan && simd == RasterSimd::kAvx2 && Avx512SpansActive();
    const std::uint32_t noAttributes[kAttrCount] = {};
    // The fetch of a smoothed sample gives the colour alone; its alpha rides in the top byte here.
    constexpr std::uint32_t kColourMask = kBilinear ? 0x00FFFFFFu : 0xFFFFFFFFu;
    for (const SampledStretch& stretch : layer.stretches)
    {
        auto* pixel = reinterpret_cast<Pixel*>(base + stretch.offset);
        const std::uint32_t* sample = layer.samples.data() + stretch.first;
        std::int64_t k = 0;
        const std::int64_t count = stretch.count;
        if constexpr (Op::kRgbSpan)
        {
            if (sixteen)
            {
                BlendedRgbSamplesAvx512(pixel, sample, count, kBilinear, tinted);
                continue;
            }
        }
        if (simd == RasterSimd::kAvx2)
        {
            BlendedSamplesAvx2(pixel, sample, count, kBlock, kBilinear, tinted);
            continue;
        }
        if constexpr (Op::kQuadSpan)
        {
            // k outlives this loop so that the one-pixel loop takes the rest: 10 samples make two
            // quads, then 2 single stores. At the scalar level the loop does not run and all go
            // singly.
            for (; simd != RasterSimd::kScalar && count - k >= 4; k += 4)
            {
                std::uint32_t colour[4];
                std::uint32_t alpha[4];
                std::uint32_t weight[4];
                for (int i = 0; i < 4; ++i)
                {
                    alpha[i] = sample[k + i] >> 24;
                    colour[i] = op.Modulate(sample[k + i] & kColourMask, alpha[i], noAttributes, weight[i]);
                }
                if constexpr (Op::kRgbSpan)
                {
                    StoreBlendedRgbQuad<kBilinear>(pixel + k, LanesOf(colour), LanesOf(weight),
                                                   LanesOf(alpha));
                }
                else
                {
                    StoreBlendedArgbQuad<kBilinear>(pixel + k, LanesOf(colour), LanesOf(weight),
                                                    LanesOf(alpha));
                }
            }
        }
        for (; k < count; ++k)
        {
            op.Store(pixel + k, sample[k] & kColourMask, sample[k] >> 24, noAttributes);
        }
    }
}

template <class Dest>
void DrawStretchesOf(const LayerSamples& layer, unsigned char* base, bool bilinear, bool tinted,
                     const RasterTint& tint)
{
    // Turns the run-time flags into template arguments, so the pixel loops need not test them. The
    // smoothing flag must be the one used in recording, since it decides how a sample's top byte
    // is treated.
    if (bilinear)
    {
        tinted ? DrawStretches<Dest, true, Modulation::Tint>(layer, base, tint)
               : DrawStretches<Dest, true, Modulation::None>(layer, base, tint);
    }
    else
    {
        tinted ? DrawStretches<Dest, false, Modulation::Tint>(layer, base, tint)
               : DrawStretches<Dest, false, Modulation::None>(layer, base, tint);
    }
}

} // namespace

bool SamePlacement(const LayerPlacement& a, const LayerPlacement& b)
{
    // A false mismatch costs only a new recording, while a false match would draw wrong pixels.
    // Pitch and format count because the stored offsets have row length and pixel size built in.
    // The texels are compared by address, so changed contents must show in pixelsVersion.
    return a.imageSerial == b.imageSerial && a.pixelsVersion == b.pixelsVersion && a.texels == b.texels &&
           a.textureWidth == b.textureWidth && a.textureHeight == b.textureHeight &&
           std::memcmp(a.corners, b.corners, sizeof(a.corners)) == 0 && a.boxLeft == b.boxLeft &&
           a.boxTop == b.boxTop && a.boxRight == b.boxRight && a.boxBottom == b.boxBottom &&
           a.pitch == b.pitch && a.destinationWidth == b.destinationWidth &&
           a.destinationHeight == b.destinationHeight && a.format == b.format && a.bilinear == b.bilinear;
}

void SetLayerCacheEnabled(bool on)
{
    gEnabled.store(on, std::memory_order_relaxed);
}

bool LayerCacheEnabled()
{
    return gEnabled.load(std::memory_order_relaxed);
}

// For a placement that stays put, the first call notes it, the second asks for a recording and the
// third returns samples, provided the caller recorded them. The returned pointer holds those
// samples until StartLayer reuses the layer or ForgetLayers destroys it.
LayerLookup LookUpLayer(const LayerPlacement& placement)
{
    LayerCache& cache = Cache();
    ++cache.clock;
    const std::uint64_t fingerprint = Fingerprint(placement);
    for (KeptLayer& layer : cache.layers)
    {
        if (layer.fingerprint == fingerprint && SamePlacement(layer.placement, placement))
        {
            layer.lastUse = cache.clock;
            return {&layer.samples, false};
        }
    }
    for (int i = 0; i < kNotedPlacements; ++i)
    {
        const auto slot = static_cast<std::size_t>(i);
        if (cache.notedUsed[slot] && cache.notedFingerprints[slot] == fingerprint &&
            SamePlacement(cache.noted[slot], placement))
        {
            // The note is used up by the request; if the caller does not record, the placement has
            // to be noted afresh.
            cache.notedUsed[slot] = false;
            return {nullptr, true};
        }
    }
    const auto next = static_cast<std::size_t>(cache.nextNoted);
    cache.noted[next] = placement;
    cache.notedFingerprints[next] = fingerprint;
    cache.notedUsed[next] = true;
    // Slots are overwritten in turn, even when others have been freed. If 33 new placements repeat
    // in the same order each frame, each note is overwritten just before its placement returns,
    // and none is ever recorded.
    cache.nextNoted = (cache.nextNoted + 1) % kNotedPlacements;
    return {};
}

// Meant to follow a LookUpLayer that asked for a recording: it does not check for an existing
// entry, and it stamps the layer with that lookup's clock. The layer can be found at once, so all
// its triangles must be recorded before the placement is looked up again.
LayerSamples& StartLayer(const LayerPlacement& placement)
{
    LayerCache& cache = Cache();
    KeptLayer* layer = nullptr;
    if (static_cast<int>(cache.layers.size()) < kKeptLayers)
    {
        // Never moved once made: a lookup's samples stay where they are.
        cache.layers.reserve(kKeptLayers);
        layer = &cache.layers.emplace_back();
    }
    else
    {
        // The evicted layer is refilled in place, so a samples pointer from an earlier lookup of
        // it now sees the new placement's data.
        layer =
            &*std::min_element(cache.layers.begin(), cache.layers.end(),
                               [](const KeptLayer& a, const KeptLayer& b) { return a.lastUse < b.lastUse; });
    }
    layer->fingerprint = Fingerprint(placement);
    layer->placement = placement;
    layer->lastUse = cache.clock;
    // clear() keeps the vectors' capacity, so a reused layer can often be filled without
    // allocating.
    layer->samples.stretches.clear();
    layer->samples.samples.clear();
    return layer->samples;
}

void RecordLayerTriangle(const FixedVertex* triangle, const RasterTarget& target,
                         const RasterTexture& texture, std::int32_t format, bool bilinear,
                         LayerSamples& samples)
{
    // Only the pixel size matters while recording; the channel layout comes in at drawing.
    // Triangles must be added in draw order, because samples are replayed in that order and
    // blending overlapping pixels depends on it.
    if (RasterFormatPixelBytes(format) == 2)
    {
        Record<std::uint16_t>(triangle, target, texture, bilinear, samples);
    }
    else
    {
        Record<std::uint32_t>(triangle, target, texture, bilinear, samples);
    }
}

// pixels is the address of pixel (0, 0), in a buffer with the pitch and format of the recorded
// placement; neither is checked here.
void DrawLayerSamples(const LayerSamples& samples, void* pixels, std::int32_t format, bool bilinear,
                      const RasterTint& tint)
{
    ++Cache().drawsFromSamples;
    auto* base = static_cast<unsigned char*>(pixels);
    // A tint of 255 in all four channels selects the form without modulation.
    const bool tinted = tint.a != 255 || tint.r != 255 || tint.g != 255 || tint.b != 255;
    switch (RasterFormatBlock(format))
    {
    case 1:
        DrawStretchesOf<DestRgb32>(samples, base, bilinear, tinted, tint);
        break;
    case 2:
        DrawStretchesOf<Dest565>(samples, base, bilinear, tinted, tint);
        break;
    case 3:
        DrawStretchesOf<Dest555>(samples, base, bilinear, tinted, tint);
        break;
    default:
        DrawStretchesOf<DestArgb32>(samples, base, bilinear, tinted, tint);
        break;
    }
}

// Destroys the kept layers, so pointers and references to their samples become invalid. The clock
// and the draw counter run on.
void ForgetLayers()
{
    LayerCache& cache = Cache();
    cache.layers.clear();
    cache.notedUsed.fill(false);
}

std::uint64_t LayerDrawsFromSamples()
{
    return Cache().drawsFromSamples;
}

} // namespace Plox
