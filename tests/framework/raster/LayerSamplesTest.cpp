/*
 * Draws the same textured quad over equal backgrounds, once with the layer cache off and once with
 * it on, and requires the two frames to hold the same words. LayerDrawsFromSamples is a running
 * total, so tests read it before and after their draws to tell a reuse from a new sampling. A
 * picture is told apart by its serial and pixelsVersion, which the tests set by hand. The cache
 * and its switch are shared state: a CacheChoice opens each test with no kept layers, and the
 * switch is flipped right before the draws it is meant for.
 */
#include "framework/raster/LayerSamples.h"
#include "framework/base/LcgRandom.h"
#include "framework/raster/RasterizeTriangleList.h"
#include "tests/framework/raster/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

// A layer drawn again where it was is drawn from its kept samples: every pixel as a draw that
// samples afresh makes it, in every vector form, whatever the tint, and a layer whose picture
// or placement changed is sampled again.
namespace
{

using namespace Plox;
using PloxTest::Next32;

// An even width: a row of 16-bit pixels takes 280 bytes, which is 70 whole words.
constexpr int kWidth = 140;
constexpr int kHeight = 120;

// Turns the cache on or off for a test and leaves it on, and empty, when the test ends.
class CacheChoice
{
public:
    // Only empties the cache; the switch stays as it was and tests set it themselves. Serials
    // repeat between tests, so without this a layer kept by one test could answer for another
    // test's picture.
    CacheChoice() { ForgetLayers(); }
    // Runs too when a failed ASSERT leaves the test early, so the next test still starts with the
    // cache on.
    ~CacheChoice()
    {
        SetLayerCacheEnabled(true);
        ForgetLayers();
    }
    // A copy would run the destructor a second time and empty the cache in the middle of a test.
    CacheChoice(const CacheChoice&) = delete;
    CacheChoice& operator=(const CacheChoice&) = delete;
};

// A see-through picture: a faint rim round a clear middle, a few texels of any alpha anywhere.
std::vector<std::uint32_t> LayerTexels(LcgRandom& random, int width, int height)
{
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // The rim is six texels wide on each side. An 88x88 picture keeps a clear middle of
            // 76x76, while a 17x9 one is rim all over, since y < 6 and y >= 3 together take in
            // every row.
            const bool rim = x < 6 || y < 6 || x >= width - 6 || y >= height - 6;
            // About one texel in eight gets a random alpha from 0 to 255, so there are drawn
            // texels in the clear middle and odd levels in the rim.
            const std::uint32_t alpha = random.Next() % 8 == 0 ? random.Next() % 256 : (rim ? 0x60u : 0u);
            texels[static_cast<std::size_t>(y * width + x)] = (alpha << 24) | (Next32(random) & 0xFFFFFFu);
        }
    return texels;
}

// The frame's bytes: 32-bit words, or 16-bit pixels two to a word, one row after the other.
struct Frame
{
    // Sized at one word per pixel whatever the format. A 16-bit frame fills only the first 8400 of
    // the 16800 words, but tests compare them all, so a write past the picture by just one of the
    // two draws also shows.
    std::vector<std::uint32_t> words;
    std::int32_t format;

    // Takes its noise from the generator and moves it on, so two frames built in turn differ.
    // Frames that must start equal are copied from one another.
    Frame(LcgRandom& random, std::int32_t formatIn) : words(kWidth * kHeight), format(formatIn)
    {
        for (std::uint32_t& word : words)
            word = Next32(random);
    }

    // The result points into words, so it holds only while this frame lives and the vector is not
    // resized. A row is 560 bytes at four bytes a pixel and 280 at two.
    RasterDestination Destination()
    {
        const std::int32_t bytes = RasterFormatPixelBytes(format);
        return {words.data(), static_cast<std::uint32_t>(kWidth * bytes), kWidth, kHeight, format, bytes};
    }
};

struct Placement
{
    float degrees;
    float scale;
    float x;
    float y;
};

// Fills the strip with the four corners of the whole picture, turned and scaled by one row-by-row
// 3x3 matrix. At 12.5 degrees and scale 1, c is about 0.976 and s about 0.216; at 0 degrees the
// matrix only scales.
void Quad(const Placement& placement, int width, int height, RasterVertex strip[4])
{
    const float turn = placement.degrees * 3.14159265f / 180.0f;
    const float c = placement.scale * std::cos(turn);
    const float s = placement.scale * std::sin(turn);
    const float matrix[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
    RasterMatrixQuad(0, 0, width, height, width, height, matrix, placement.x, placement.y, strip);
}

// The tints of one layer's frames: a level fading, then a colour, then none at all.
const RasterTint kTints[] = {{200, 255, 255, 255}, {150, 255, 255, 255}, {150, 255, 255, 255},
                             {255, 255, 255, 255}, {90, 255, 120, 40},   {7, 255, 255, 255},
                             {0, 255, 255, 255}};

// For every mix of form, size, placement, clip, format and smoothing, one layer is drawn with the
// seven tints in turn. The frames are not cleared between tints, so each draw blends over the
// earlier ones and a wrong pixel tends to carry on into later comparisons.
TEST(LayerSamples, LayersDrawnAgainFromTheirSamplesMatchFreshDrawsInEveryForm)
{
    const CacheChoice cache;
    const PloxTest::SimdChoice simd;
    LcgRandom random(23);
    const struct
    {
        int width, height;
    } sizes[] = {{88, 88}, {17, 9}, {40, 61}};
    // In order: on whole pixels, enlarged so that 88 texels cover 112 pixels, off the pixel grid,
    // turned, shrunk, and close to the left and bottom edges of the frame.
    const Placement placements[] = {{0, 1.0f, 70.0f, 60.0f},  {0, 112.0f / 88.0f, 70.0f, 60.0f},
                                    {0, 1.0f, 70.3f, 59.6f},  {12.5f, 1.0f, 66.0f, 61.0f},
                                    {0, 0.61f, 20.0f, 15.0f}, {0, 1.0f, 4.0f, 110.0f}};
    // The whole frame, a window inside it, and a band three rows high that runs from column -10 to
    // 390, past both sides of the frame.
    const RasterRect clips[] = {{0, 0, kWidth, kHeight}, {50, 40, 41, 37}, {-10, 58, 400, 3}};
    const std::int32_t formats[] = {kRasterFormatRgb888, kRasterFormatArgb8888, kRasterFormatRgb565,
                                    kRasterFormatRgb555};
    // Raised before each use, so every combination has a serial of its own. The texel buffers are
    // freed and made anew each time and may land at the same address, so the address could not
    // tell the pictures apart.
    std::uint64_t serial = 100;
    for (const PloxTest::SpanForm& form : PloxTest::FormsToCompare())
    {
        PloxTest::UseForm(form);
        for (const auto& size : sizes)
            for (const Placement& placement : placements)
                for (const RasterRect& clip : clips)
                    for (const std::int32_t format : formats)
                        for (const bool bilinear : {true, false})
                        {
                            std::vector<std::uint32_t> texels = LayerTexels(random, size.width, size.height);
                            RasterTextureImage texture{texels.data(), size.width, size.height, true, false};
                            texture.serial = ++serial;
                            RasterVertex strip[4];
                            Quad(placement, size.width, size.height, strip);
                            // Seeded from the serial, so the noise differs per combination without
                            // drawing on the generator that makes the texels.
                            LcgRandom backgrounds(static_cast<std::uint32_t>(serial));
                            const Frame background(backgrounds, format);
                            Frame fresh = background;
                            Frame kept = background;
                            const std::uint64_t before = LayerDrawsFromSamples();
                            for (const RasterTint& tint : kTints)
                            {
                                // The switch flips between every two draws, yet the count below
                                // expects six reuses. Turning the cache off must therefore leave
                                // the kept samples in place.
                                SetLayerCacheEnabled(false);
                                RasterizeTriangleList(strip, 4, &texture, tint, 0, clip, fresh.Destination(),
                                                      bilinear, false);
                                SetLayerCacheEnabled(true);
                                RasterizeTriangleList(strip, 4, &texture, tint, 0, clip, kept.Destination(),
                                                      bilinear, false);
                                ASSERT_EQ(fresh.words, kept.words)
                                    << form << " size " << size.width << "x" << size.height << " at "
                                    << placement.x << "," << placement.y << " turned " << placement.degrees
                                    << " scale " << placement.scale << " clip " << clip.x << "," << clip.y
                                    << " " << clip.width << "x" << clip.height << " format " << std::hex
                                    << format << std::dec << (bilinear ? " smoothed" : " nearest") << " tint "
                                    << tint.a << "," << tint.r << "," << tint.g << "," << tint.b;
                            }
                            // Every draw after the first came from the samples (where the layer
                            // reaches the clip at all).
                            const bool drawn = fresh.words != background.words;
                            // Seven tints give one sampling draw and six from samples, the last of
                            // them at level 0. Where nothing was drawn the count must stay at 0:
                            // the 17x9 picture at (20, 15) scaled by 0.61, for one, never reaches
                            // the clip that starts at (50, 40).
                            ASSERT_EQ(LayerDrawsFromSamples() - before, drawn ? std::size(kTints) - 1 : 0u)
                                << form << " size " << size.width << "x" << size.height << " at "
                                << placement.x << "," << placement.y << " clip " << clip.x << "," << clip.y
                                << " format " << std::hex << format << std::dec
                                << (bilinear ? " smoothed" : " nearest");
                        }
    }
}

// One layer drawn frame after frame while something about it changes: each change is drawn as a
// fresh draw draws it, and the draws between changes come from the samples.
TEST(LayerSamples, AChangedPictureOrPlacementIsSampledAgain)
{
    // The changes add up: none is undone before the next, so each one is judged against the state
    // the previous one left.
    const CacheChoice cache;
    LcgRandom random(5);
    constexpr int kSide = 40;
    std::vector<std::uint32_t> texels = LayerTexels(random, kSide, kSide);
    RasterTextureImage texture{texels.data(), kSide, kSide, true, false};
    texture.serial = 7;
    Placement placement{0, 1.0f, 60.0f, 50.0f};
    RasterRect clip{0, 0, kWidth, kHeight};
    const struct
    {
        const char* change;
        // A plain function pointer, so the lambdas capture nothing and get the state to change by
        // reference.
        void (*apply)(std::vector<std::uint32_t>& texels, RasterTextureImage& texture, Placement& placement,
                      RasterRect& clip);
    } changes[] = {
        {"pixels changed, version moved",
         [](std::vector<std::uint32_t>& t, RasterTextureImage& x, Placement&, RasterRect&)
         {
             // Flips colour bits and leaves alpha alone. Buffer, size and serial stay the same, so
             // the raised version is the only sign that kept samples are stale.
             for (std::uint32_t& texel : t)
                 texel ^= 0x00A5A5A5u;
             ++x.pixelsVersion;
         }},
        {"picture freed, another made where it lay",
         [](std::vector<std::uint32_t>& t, RasterTextureImage& x, Placement&, RasterRect&)
         {
             // Keeps alpha and inverts the colour: 0x60112233 becomes 0x60EEDDCC. The address and
             // size do not change, so the picture is known as another by its serial, with its
             // version starting again at 0.
             for (std::uint32_t& texel : t)
                 texel = (texel & 0xFF000000u) | (~texel & 0xFFFFFFu);
             x.serial = 8;
             x.pixelsVersion = 0;
         }},
        {"moved by a 65536th of a pixel", [](std::vector<std::uint32_t>&, RasterTextureImage&, Placement& p,
                                             RasterRect&) { p.x = std::nextafter(p.x, 100.0f); }},
        {"moved by a tenth of a pixel",
         [](std::vector<std::uint32_t>&, RasterTextureImage&, Placement& p, RasterRect&) { p.y += 0.1f; }},
        {"scaled a hair", [](std::vector<std::uint32_t>&, RasterTextureImage&, Placement& p, RasterRect&)
         { p.scale = 1.001f; }},
        {"clip cuts into it",
         [](std::vector<std::uint32_t>&, RasterTextureImage&, Placement&, RasterRect& c) {
             // Leaves columns 70 to 99, which cut through the picture, so fewer pixels are covered
             // than before and the layer counts as a new one.
             c = {70, 0, 30, kHeight};
         }},
        {"clip widened past it (the same pixels)",
         [](std::vector<std::uint32_t>&, RasterTextureImage&, Placement&, RasterRect& c) {
             // Puts back the clip in force before the cut. Picture and placement have not moved
             // since, so this is the same layer as in the frames drawn after the scaling, and a
             // reuse is expected at once.
             c = {0, 0, kWidth, kHeight};
         }},
    };
    LcgRandom backgrounds(9);
    Frame fresh(backgrounds, kRasterFormatRgb888);
    Frame kept = fresh;
    // Steps by 37 modulo 256 (40, 77, 114, and so on), so consecutive draws have different levels;
    // none of the 31 draws here lands on 0, which would hide a wrong sample.
    std::uint32_t level = 40;
    // Builds the strip on each call, so a changed placement takes effect. A failed ASSERT_EQ
    // leaves only this lambda, and the test goes on with the next draw.
    auto drawBoth = [&](const char* after)
    {
        RasterVertex strip[4];
        Quad(placement, kSide, kSide, strip);
        const RasterTint tint{static_cast<std::int32_t>(level), 255, 255, 255};
        level = (level + 37) % 256;
        SetLayerCacheEnabled(false);
        RasterizeTriangleList(strip, 4, &texture, tint, 0, clip, fresh.Destination(), true, false);
        SetLayerCacheEnabled(true);
        RasterizeTriangleList(strip, 4, &texture, tint, 0, clip, kept.Destination(), true, false);
        ASSERT_EQ(fresh.words, kept.words) << "after: " << after;
    };
    // Gets the unchanged layer sampled and kept first, so that the first change has something
    // stale to be mistaken for.
    for (int frame = 0; frame < 3; ++frame)
        drawBoth("nothing");
    for (const auto& change : changes)
    {
        change.apply(texels, texture, placement, clip);
        // Read after the change and before its first draw, so the difference covers that one draw
        // alone.
        const std::uint64_t before = LayerDrawsFromSamples();
        drawBoth(change.change);
        // A wider clip round the same pixels is the same layer; any other change is sampled anew
        // and the next draw comes from its samples.
        const bool same = std::strcmp(change.change, "clip widened past it (the same pixels)") == 0;
        EXPECT_EQ(LayerDrawsFromSamples() - before, same ? 1u : 0u) << change.change;
        // These draws are compared by their pixels only; their reuses are not counted.
        for (int frame = 0; frame < 3; ++frame)
            drawBoth(change.change);
    }
}

// A picture without an identity, a converter replaced in the table, a vertex-coloured strip and
// a strip of other than four corners are always sampled afresh.
TEST(LayerSamples, DrawsTheCacheCannotVouchForAreNeverKept)
{
    // The switch is not set here, so the test leans on the cache being on. With it off, the counts
    // below would stay still for any draw and prove nothing.
    const CacheChoice cache;
    LcgRandom random(3);
    std::vector<std::uint32_t> texels = LayerTexels(random, 20, 20);
    RasterTextureImage anonymous{texels.data(), 20, 20, true, false};
    RasterTextureImage known = anonymous;
    // With a serial this picture could be kept, so the draws of it below must be turned away for
    // their vertex colours or their corner count.
    known.serial = 11;
    RasterVertex strip[4];
    Quad({0, 1.0f, 30.0f, 30.0f}, 20, 20, strip);
    LcgRandom backgrounds(4);
    Frame frame(backgrounds, kRasterFormatRgb888);
    const RasterTint tint{128, 255, 255, 255};
    const std::uint64_t before = LayerDrawsFromSamples();
    for (int i = 0; i < 3; ++i)
    {
        RasterizeTriangleList(strip, 4, &anonymous, tint, 0, {0, 0, kWidth, kHeight}, frame.Destination(),
                              true, false);
        RasterizeTriangleList(strip, 4, &known, tint, 0, {0, 0, kWidth, kHeight}, frame.Destination(), true,
                              true);
        RasterizeTriangleList(strip, 3, &known, tint, 0, {0, 0, kWidth, kHeight}, frame.Destination(), true,
                              false);
    }
    EXPECT_EQ(LayerDrawsFromSamples(), before);

    // A converter of the table replaced: its draws go through it, kept samples or not.
    int calls = 0;
    // The converter is a lambda without captures, so it reaches the local count through this
    // static pointer, which has to be set before the first draw.
    static int* counted = nullptr;
    counted = &calls;
    const int entry = SetTriRasterizer(
        true, true, false, true, kRasterFormatRgb888, true,
        [](const FixedVertex*, const RasterTarget&, const RasterTexture&, const RasterTint&) { ++*counted; });
    // The same picture, now as a plain four-corner strip the cache could otherwise keep. A strip
    // of four corners is two triangles and the converter runs once for each, so three draws make
    // six calls.
    for (int i = 0; i < 3; ++i)
        RasterizeTriangleList(strip, 4, &known, tint, 0, {0, 0, kWidth, kHeight}, frame.Destination(), true,
                              false);
    TriRasterizerTable();
    EXPECT_EQ(calls, 6) << "entry " << entry;
    EXPECT_EQ(LayerDrawsFromSamples(), before);
}

// More layers than are kept, drawn in turn: each still comes out as a fresh draw makes it.
TEST(LayerSamples, MoreLayersThanAreKeptStillDrawTheirOwnPixels)
{
    const CacheChoice cache;
    LcgRandom random(31);
    // Five more than fit, so samples have to be dropped on every pass over the layers.
    constexpr int kLayers = kKeptLayers + 5;
    std::vector<std::vector<std::uint32_t>> texels;
    std::vector<RasterTextureImage> textures;
    // All pictures are made before a pointer to one is taken below. The textures hold bare
    // pointers into these buffers, so texels must outlive them unchanged.
    for (int i = 0; i < kLayers; ++i)
        texels.push_back(LayerTexels(random, 24, 24));
    for (int i = 0; i < kLayers; ++i)
    {
        textures.push_back({texels[static_cast<std::size_t>(i)].data(), 24, 24, true, false});
        textures.back().serial = 1000 + static_cast<std::uint64_t>(i);
    }
    LcgRandom backgrounds(8);
    Frame fresh(backgrounds, kRasterFormatArgb8888);
    Frame kept = fresh;
    // A layer comes round again only after every other one has been drawn. How many draws reuse
    // samples is left open here; only the pixels are checked.
    for (int frame = 0; frame < 4; ++frame)
        for (int i = 0; i < kLayers; ++i)
        {
            RasterVertex strip[4];
            // Seven layers to a row, by integer division: layer 9 would lie at (48, 44). The step
            // of 17 is less than the width of 24, so neighbours overlap and one layer's wrong
            // pixels can reach into the next blend.
            Quad({0, 1.0f, 14.0f + float(i % 7) * 17.0f, 14.0f + float(i / 7) * 30.0f}, 24, 24, strip);
            const RasterTint tint{(frame * 50 + i * 9) % 256, 255, 255, 255};
            SetLayerCacheEnabled(false);
            RasterizeTriangleList(strip, 4, &textures[static_cast<std::size_t>(i)], tint, 0,
                                  {0, 0, kWidth, kHeight}, fresh.Destination(), true, false);
            SetLayerCacheEnabled(true);
            RasterizeTriangleList(strip, 4, &textures[static_cast<std::size_t>(i)], tint, 0,
                                  {0, 0, kWidth, kHeight}, kept.Destination(), true, false);
            ASSERT_EQ(fresh.words, kept.words) << "frame " << frame << " layer " << i;
        }
}

// Threads that draw at once keep their own layers.
TEST(LayerSamples, ThreadsDrawingTheSameLayerAtOnceEachGetItsPixels)
{
    // The texture and strip are shared and only read, while each thread draws into a frame of its
    // own. Whatever the cache keeps is thus the one thing through which the threads could disturb
    // each other.
    const CacheChoice cache;
    LcgRandom random(12);
    std::vector<std::uint32_t> texels = LayerTexels(random, 50, 50);
    RasterTextureImage texture{texels.data(), 50, 50, true, false};
    texture.serial = 77;
    RasterVertex strip[4];
    Quad({0, 1.0f, 60.0f, 60.0f}, 50, 50, strip);
    LcgRandom backgrounds(2);
    const Frame start(backgrounds, kRasterFormatRgb888);
    auto drawFrames = [&](Frame& frame)
    {
        // Levels run from 0 to 247 in steps of 13, the same sequence for each caller, so every
        // frame must end up equal to the expected one.
        for (int i = 0; i < 20; ++i)
            RasterizeTriangleList(strip, 4, &texture, {(i * 13) % 256, 255, 255, 255}, 0,
                                  {0, 0, kWidth, kHeight}, frame.Destination(), true, false);
    };
    Frame expected = start;
    // The expected frame is finished on this thread first. The switch is set before the threads
    // start and not touched while they run.
    SetLayerCacheEnabled(false);
    drawFrames(expected);
    SetLayerCacheEnabled(true);
    // Made at full size up front: the threads hold references to the elements, which growing the
    // vector would break.
    std::vector<Frame> frames(4, start);
    std::vector<std::thread> threads;
    for (Frame& frame : frames)
        threads.emplace_back([&drawFrames, &frame] { drawFrames(frame); });
    // The frames may be read only once their threads have finished, and destroying a thread that
    // was not joined would end the program.
    for (std::thread& thread : threads)
        thread.join();
    for (const Frame& frame : frames)
        EXPECT_EQ(frame.words, expected.words);
}

} // namespace
