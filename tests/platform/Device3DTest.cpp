/*
 * Draws small shapes into a 32 by 32 target and reads the pixels back, to pin down clearing,
 * clipping, texturing, filtering, blending, the primitives and direct pixel access. The fixture
 * opens a device for each test, and its helpers make textures, draw strips and read pixels.
 * Results are compared exactly where the device must copy colours, and within a tolerance where
 * renderers may round differently. Viewport, blend, filter and texture stay set from one draw to
 * the next, so the order of calls within a test matters. A table of cases runs one blending scene
 * with several factor pairs.
 */
#include "platform/Device3D.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

using Platform::BlendFactor;
using Platform::Device3D;
using Platform::Primitive;
using Platform::Rect3D;
using Platform::Texture3D;
using Platform::TextureFilter;
using Platform::TextureFormat;
using Platform::Vertex3D;

namespace
{

constexpr int kSize = 32;

// The shift picks the channel: 0 is blue, 8 green, 16 red and 24 alpha. Channel(0xFF8040C0, 16)
// gives 0x80, which is 128.
int Channel(std::uint32_t argb, int shift)
{
    return static_cast<int>((argb >> shift) & 0xFF);
}

// True when every channel of the two colours is within `tolerance`.
bool Near(std::uint32_t actual, std::uint32_t expected, int tolerance, bool withAlpha = false)
{
    // Stopping at 24 leaves out alpha, the topmost channel; 32 takes it in.
    for (int shift = 0; shift < (withAlpha ? 32 : 24); shift += 8)
    {
        if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > tolerance)
        {
            return false;
        }
    }
    return true;
}

// A screen-aligned quad over pixels [x, x + w) x [y, y + h) as a strip in the
// device's order: top-left, bottom-left, top-right, bottom-right. Pixel centres
// are on whole numbers, so the edges lie half a pixel out.
std::vector<Vertex3D> Quad(float x, float y, float w, float h, std::uint32_t color, float u0 = 0,
                           float v0 = 0, float u1 = 1, float v1 = 1)
{
    // With x = 2 and w = 4 the edges are at 1.5 and 5.5, so the centres 2 to 5 are covered and
    // none lies on an edge. Edges on whole numbers would leave the border pixels to the renderer's
    // rule for ties.
    const float l = x - 0.5f, t = y - 0.5f;
    return {{l, t, color, u0, v0},
            {l, t + h, color, u0, v1},
            {l + w, t, color, u1, v0},
            {l + w, t + h, color, u1, v1}};
}

// Every test gets a new fixture object and so a new device in its opening state: a black target,
// the viewport over all of it, and alpha blending switched on. Tests that need colours stored as
// given, alpha included, switch blending off first.
class Device3DTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test's body, so the tests need not check
    // that the device is open.
    void SetUp() override { ASSERT_TRUE(device.Open(kSize, kSize, TestOptions())) << device.LastError(); }

    // The software renderer, unless PLOX_TEST_ACCELERATED asks for the machine's
    // own (run under a real display or Xvfb with SDL_VIDEODRIVER=x11).
    static Device3D::Options TestOptions()
    {
        Device3D::Options options;
        // The variable only has to exist; its value is not looked at.
        options.software = std::getenv("PLOX_TEST_ACCELERATED") == nullptr;
        return options;
    }

    // Returns the target row by row, with pixel (x, y) at index y * kSize + x. The pitch is in
    // bytes, hence kSize * 4. EXPECT is used because the ASSERT macros return without a value and
    // don't compile in a function that returns one.
    std::vector<std::uint32_t> ReadAll()
    {
        std::vector<std::uint32_t> pixels(kSize * kSize);
        EXPECT_TRUE(device.ReadTarget(Rect3D{0, 0, kSize, kSize}, pixels.data(), kSize * 4))
            << device.LastError();
        return pixels;
    }

    // Each call is a read of its own from the device. After a failed read the result is the
    // initial 0 unless the device wrote something, and the failure is already recorded.
    std::uint32_t Pixel(int x, int y)
    {
        std::uint32_t pixel = 0;
        EXPECT_TRUE(device.ReadTarget(Rect3D{x, y, 1, 1}, &pixel, 4)) << device.LastError();
        return pixel;
    }

    // argb must hold w * h texels without gaps between the rows, since the pitch passed on is w *
    // 4 bytes. The result is null when the device makes no texture, so a caller that dereferences
    // it should check it first.
    std::shared_ptr<Texture3D> MakeTexture(int w, int h, const std::vector<std::uint32_t>& argb)
    {
        auto texture = device.CreateTexture(w, h, TextureFormat::ARGB8888);
        EXPECT_TRUE(texture) << device.LastError();
        if (texture)
        {
            EXPECT_TRUE(texture->Update(argb.data(), w * 4));
        }
        return texture;
    }

    // Hands back the device's answer unchecked, because one test expects the draw to be refused.
    bool DrawStrip(const std::vector<Vertex3D>& v)
    {
        return device.Draw(Primitive::TriangleStrip, v.data(), static_cast<int>(v.size()));
    }

    // Textures held in local variables of a test are released before this member is destroyed.
    Device3D device;
};

TEST_F(Device3DTest, OpensBlackOnTheSoftwareRenderer)
{
    EXPECT_EQ(device.TargetWidth(), kSize);
    EXPECT_EQ(device.TargetHeight(), kSize);
    // ASSERT stops at the first wrong pixel, where EXPECT could report all 1024.
    for (std::uint32_t pixel : ReadAll())
    {
        ASSERT_EQ(pixel, 0xFF000000u);
    }
    const auto adapter = device.Adapter();
    // The exact names are known only for the software renderer; an accelerated one just has to
    // describe itself.
    if (TestOptions().software)
    {
        EXPECT_EQ(adapter.rendererName, "software");
        EXPECT_FALSE(adapter.accelerated);
        EXPECT_EQ(adapter.description, "SDL software renderer");
    }
    EXPECT_FALSE(adapter.description.empty());
    // Asking twice must give the same identifier.
    const auto again = device.Adapter();
    EXPECT_TRUE(std::equal(std::begin(adapter.identifier), std::end(adapter.identifier), again.identifier));
    const auto caps = device.Caps();
    EXPECT_GE(caps.maxTextureWidth, 1024);
    EXPECT_EQ(caps.minTextureWidth, 1);
    EXPECT_EQ(caps.maxTextureAspect, 0);
}

TEST_F(Device3DTest, ClearFillsOnlyTheViewport)
{
    ASSERT_TRUE(device.Clear(0xFF336699u));
    // Covers the columns 4 to 11 and the rows 6 to 10, as `inside` works out below.
    device.SetViewport(Rect3D{4, 6, 8, 5});
    EXPECT_EQ(device.Viewport(), (Rect3D{4, 6, 8, 5}));
    ASSERT_TRUE(device.Clear(0x80FF0000u)); // blending does not apply to a clear
    const auto pixels = ReadAll();
    for (int y = 0; y < kSize; ++y)
    {
        for (int x = 0; x < kSize; ++x)
        {
            const bool inside = x >= 4 && x < 12 && y >= 6 && y < 11;
            ASSERT_EQ(pixels[y * kSize + x], inside ? 0x80FF0000u : 0xFF336699u) << x << "," << y;
        }
    }
    // A viewport reaching out of the target is cut to it.
    device.SetViewport(Rect3D{-5, 20, 100, 100});
    // The left edge moves from -5 to 0 and the right one from 95 to 32; from row 20 down, 12 rows
    // are left.
    EXPECT_EQ(device.Viewport(), (Rect3D{0, 20, kSize, kSize - 20}));
}

TEST_F(Device3DTest, ViewportClipsTrianglesWithoutMovingThem)
{
    device.SetBlendEnabled(false);
    // The quad covers the pixels 0 to 5 each way, so only 4 and 5 are left inside the viewport. If
    // the viewport also moved the origin, the quad would fill 4 to 9 instead.
    device.SetViewport(Rect3D{4, 4, 8, 8});
    ASSERT_TRUE(DrawStrip(Quad(0, 0, 6, 6, 0xFFFFFFFFu)));
    const auto pixels = ReadAll();
    for (int y = 0; y < kSize; ++y)
    {
        for (int x = 0; x < kSize; ++x)
        {
            const bool drawn = x >= 4 && x < 6 && y >= 4 && y < 6;
            ASSERT_EQ(pixels[y * kSize + x], drawn ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
        }
    }
}

TEST_F(Device3DTest, PointFilteredQuadCopiesTexelsExactly)
{
    std::vector<std::uint32_t> texels(4 * 3);
    for (std::size_t i = 0; i < texels.size(); ++i)
    {
        // Every texel gets its own grey, so a swapped or shifted one shows up. The largest step,
        // 11 * 0x15 = 0xE7, still fits its channel. Alpha is full, so the blending that is still
        // on leaves the colours exact.
        texels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x151515u);
    }
    auto texture = MakeTexture(4, 3, texels);
    ASSERT_TRUE(texture);
    device.SetTexture(texture);
    device.SetFilter(TextureFilter::Point);
    // Unscaled at (2, 3), then twice the size at (10, 10), then mirrored.
    ASSERT_TRUE(DrawStrip(Quad(2, 3, 4, 3, 0xFFFFFFFFu)));
    ASSERT_TRUE(DrawStrip(Quad(10, 10, 8, 6, 0xFFFFFFFFu)));
    // u runs from 1 down to 0, so texel column 0 lands in pixel column 23 and column 3 in column
    // 20.
    ASSERT_TRUE(DrawStrip(Quad(20, 2, 4, 3, 0xFFFFFFFFu, 1, 0, 0, 1)));
    const auto pixels = ReadAll();
    for (int y = 0; y < 3; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            const std::uint32_t texel = texels[y * 4 + x];
            EXPECT_EQ(pixels[(3 + y) * kSize + 2 + x], texel) << x << "," << y;
            EXPECT_EQ(pixels[(2 + y) * kSize + 20 + 3 - x], texel) << "mirrored " << x << "," << y;
            // k walks the 2 by 2 block that one texel fills at double size: k / 2 is the row in it
            // and k % 2 the column.
            for (int k = 0; k < 4; ++k)
            {
                EXPECT_EQ(pixels[(10 + 2 * y + k / 2) * kSize + 10 + 2 * x + k % 2], texel) << "scaled";
            }
        }
    }
    // The first quad fills columns 2 to 5 from row 3 on; the pixel right of it and the one above
    // it must still be black.
    EXPECT_EQ(pixels[3 * kSize + 6], 0xFF000000u);
    EXPECT_EQ(pixels[2 * kSize + 2], 0xFF000000u);
}

TEST_F(Device3DTest, PartOfATextureByItsCoordinates)
{
    std::vector<std::uint32_t> texels(8 * 8);
    for (int i = 0; i < 64; ++i)
    {
        // The column goes into red and the row into blue, so a wrong colour tells which texel was
        // taken: column 2 of row 4 is 0xFF200040.
        texels[i] = 0xFF000000u | static_cast<std::uint32_t>((i % 8) << 20 | (i / 8) << 4);
    }
    auto texture = MakeTexture(8, 8, texels);
    device.SetTexture(texture);
    // Texels (2..5, 4..6) at (1, 1): as a fan in the clipped order TL, BL, BR, TR.
    const auto q = Quad(1, 1, 3, 2, 0xFFFFFFFFu, 2 / 8.0f, 4 / 8.0f, 5 / 8.0f, 6 / 8.0f);
    // Quad gives TL, BL, TR, BR for a strip. A fan needs the corners in order around the edge, so
    // the last two are swapped.
    const Vertex3D fan[4] = {q[0], q[1], q[3], q[2]};
    ASSERT_TRUE(device.Draw(Primitive::TriangleFan, fan, 4));
    for (int y = 0; y < 2; ++y)
    {
        for (int x = 0; x < 3; ++x)
        {
            // u from 2/8 to 5/8 over three pixels is one texel per pixel, so pixel (1, 1) shows
            // texel (2, 4).
            EXPECT_EQ(Pixel(1 + x, 1 + y), texels[(4 + y) * 8 + 2 + x]);
        }
    }
}

TEST_F(Device3DTest, LinearFilterInterpolatesBetweenTexels)
{
    auto texture = MakeTexture(2, 1, {0xFF000000u, 0xFFFFFFFFu});
    device.SetTexture(texture);
    device.SetFilter(TextureFilter::Linear);
    EXPECT_EQ(device.Filter(), TextureFilter::Linear);
    ASSERT_TRUE(DrawStrip(Quad(0, 0, 8, 1, 0xFFFFFFFFu)));
    // The filter is changed between two draws with the same texture; row 0 must still come out
    // filtered and row 2 not.
    device.SetFilter(TextureFilter::Point);
    ASSERT_TRUE(DrawStrip(Quad(0, 2, 8, 1, 0xFFFFFFFFu)));
    // Bilinear sampling at pixel centres: texel position (x + 0.5) / 4 - 0.5.
    const int linear[8] = {0, 0, 32, 96, 159, 223, 255, 255};
    for (int x = 0; x < 8; ++x)
    {
        // Multiplying by 0x010101 copies the value into all three colour channels: 96 (0x60)
        // becomes 0x606060. For x = 3 the texel position is 3.5 / 4 - 0.5 = 0.375, and 0.375 * 255
        // is about 96. Positions below 0 or above 1 take the edge texel.
        const std::uint32_t grey = 0xFF000000u | 0x010101u * static_cast<std::uint32_t>(linear[x]);
        EXPECT_TRUE(Near(Pixel(x, 0), grey, 20)) << x << ": " << std::hex << Pixel(x, 0);
        EXPECT_EQ(Pixel(x, 2), x < 4 ? 0xFF000000u : 0xFFFFFFFFu) << x;
    }
    // Strictly rising through the middle: really filtered, not point sampled.
    EXPECT_LT(Channel(Pixel(2, 0), 0), Channel(Pixel(3, 0), 0));
    EXPECT_LT(Channel(Pixel(3, 0), 0), Channel(Pixel(4, 0), 0));
    EXPECT_LT(Channel(Pixel(4, 0), 0), Channel(Pixel(5, 0), 0));
}

// One blending scene. The target is cleared to background, the source colour is texel times
// vertex, channel by channel, and expected is the result after the two factors. The colours are
// ARGB, and the name is used both in messages and in the test's own name.
struct BlendCase
{
    const char* name;
    BlendFactor source;
    BlendFactor dest;
    std::uint32_t background;
    std::uint32_t texel;
    std::uint32_t vertex;
    std::uint32_t expected;
};

class Device3DBlendTest : public Device3DTest, public ::testing::WithParamInterface<BlendCase>
{
};

// Draws the same source colour in three ways over the cleared background; all of them must reach
// the expected colour, so the result can't depend on which path the device takes for a shape.
TEST_P(Device3DBlendTest, TexturedAndUntexturedQuadsBlend)
{
    const BlendCase& c = GetParam();
    ASSERT_TRUE(device.SetBlend(c.source, c.dest));
    ASSERT_TRUE(device.Clear(c.background));
    // Textured (through the exact rectangle copy), untextured with the texel
    // times the vertex colour, and textured through triangles (a list).
    auto texture = MakeTexture(1, 1, {c.texel});
    device.SetTexture(texture);
    ASSERT_TRUE(DrawStrip(Quad(0, 0, 4, 4, c.vertex)));
    const auto q = Quad(8, 0, 4, 4, c.vertex);
    // The strip's two triangles written out one by one: TL, BL, TR and then TR, BL, BR.
    const Vertex3D list[6] = {q[0], q[1], q[2], q[2], q[1], q[3]};
    ASSERT_TRUE(device.Draw(Primitive::TriangleList, list, 6));
    // Without a texture the vertex colour alone is the source, so the product has to be worked out
    // here.
    device.SetTexture(nullptr);
    std::uint32_t modulated = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        // Adding 127 before dividing by 255 rounds to the nearest value. A full channel leaves the
        // other one as it was: (255 * 128 + 127) / 255 is 128.
        modulated |=
            static_cast<std::uint32_t>((Channel(c.texel, shift) * Channel(c.vertex, shift) + 127) / 255)
            << shift;
    }
    ASSERT_TRUE(DrawStrip(Quad(16, 0, 4, 4, modulated)));
    // One pixel inside each quad; they start at columns 0, 8 and 16 and are four wide.
    for (int x : {1, 9, 17})
    {
        EXPECT_TRUE(Near(Pixel(x, 1), c.expected, 3))
            << c.name << " at " << x << ": " << std::hex << Pixel(x, 1);
    }
    // Column 5 is in the gap between the first two quads, so nothing may have spilled there.
    EXPECT_EQ(Pixel(5, 1), c.background);
}

// GoogleTest takes only letters, digits and underscores in a parameter's name, so "alpha by
// vertex" becomes "alpha_by_vertex". Names in the table must still differ after this change.
std::string BlendCaseName(const ::testing::TestParamInfo<BlendCase>& param)
{
    std::string name = param.param.name;
    for (char& ch : name)
    {
        // std::isalnum is undefined for negative values, which a plain char can hold; hence the
        // cast.
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    }
    return name;
}

// The expected colours follow source * first factor + background * second factor. For "alpha", red
// is 255 * 128 / 255 = 128 and blue 255 * 127 / 255 = 127, within the tolerance of 0x7F. For
// "additive", 0x80 scaled by alpha 0x80 is 0x40, and 0x40 more from the background makes 0x80. In
// "additive saturates" 0xC0 + 0xC0 goes past 255 and must stop at 0xFF, not wrap round.
INSTANTIATE_TEST_SUITE_P(
    Modes, Device3DBlendTest,
    ::testing::Values(BlendCase{"alpha", BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, 0xFF0000FFu,
                                0x80FF0000u, 0xFFFFFFFFu, 0xFF7F007Fu},
                      BlendCase{"alpha by vertex", BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha,
                                0xFF0000FFu, 0xFFFF0000u, 0x80FFFFFFu, 0xFF7F007Fu},
                      BlendCase{"additive", BlendFactor::SrcAlpha, BlendFactor::One, 0xFF404040u, 0x80808080u,
                                0xFFFFFFFFu, 0xFF808080u},
                      BlendCase{"additive saturates", BlendFactor::SrcAlpha, BlendFactor::One, 0xFFC0C0C0u,
                                0xFFC0C0C0u, 0xFFFFFFFFu, 0xFFFFFFFFu},
                      BlendCase{"one one ignores alpha", BlendFactor::One, BlendFactor::One, 0xFF404040u,
                                0x80404040u, 0xFFFFFFFFu, 0xFF808080u},
                      BlendCase{"opaque", BlendFactor::One, BlendFactor::Zero, 0xFF404040u, 0xFF8040C0u,
                                0xFFFFFFFFu, 0xFF8040C0u},
                      BlendCase{"tinted", BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, 0xFF000000u,
                                0xFFFFFFFFu, 0xFF8040C0u, 0xFF8040C0u}),
    BlendCaseName);

TEST_F(Device3DTest, BlendingOffDrawsOpaque)
{
    ASSERT_TRUE(device.Clear(0xFF0000FFu));
    device.SetBlendEnabled(false);
    ASSERT_TRUE(DrawStrip(Quad(0, 0, 2, 2, 0x40FF0000u)));
    // The quad's own alpha of 0x40 is stored too, and none of the blue shows through.
    EXPECT_EQ(Pixel(0, 0), 0x40FF0000u);
}

TEST_F(Device3DTest, UnsupportedBlendPairKeepsTheOldOne)
{
    // A renderer with custom blending accepts the pair, so there would be no refusal to test.
    if (device.Caps().customBlending)
    {
        GTEST_SKIP() << "this renderer draws every pair";
    }
    EXPECT_FALSE(device.SetBlend(BlendFactor::Zero, BlendFactor::SrcAlpha));
    ASSERT_TRUE(device.Clear(0xFF0000FFu));
    ASSERT_TRUE(DrawStrip(Quad(0, 0, 2, 2, 0x80FF0000u)));
    // The red at half alpha mixes evenly with the blue, which shows that the opening alpha blend
    // is still in force.
    EXPECT_TRUE(Near(Pixel(0, 0), 0xFF7F007Fu, 3));
}

// Checks how each primitive groups its vertices: a fan joins every triangle to the first vertex, a
// strip reuses the last two, and a list takes three at a time. Blending is off, so a covered pixel
// has exactly the vertex colour.
TEST_F(Device3DTest, StripsFansAndListsCoverTheirTriangles)
{
    device.SetBlendEnabled(false);
    // A fan of a pentagon-like shape around (8, 8) and a strip of three
    // triangles along a band; the centre of each is drawn, outside is not.
    const Vertex3D fan[5] = {{8, 8, 0xFF00FF00u},
                             {2, 2, 0xFF00FF00u},
                             {14, 2, 0xFF00FF00u},
                             {14, 14, 0xFF00FF00u},
                             {2, 14, 0xFF00FF00u}};
    // Five vertices make three triangles: above, right of and below the centre (8, 8). The left
    // side stays open, which the check at (4, 8) relies on.
    ASSERT_TRUE(device.Draw(Primitive::TriangleFan, fan, 5));
    const Vertex3D strip[5] = {{17.5f, 1.5f, 0xFFFF0000u},
                               {17.5f, 3.5f, 0xFFFF0000u},
                               {20.5f, 1.5f, 0xFFFF0000u},
                               {20.5f, 3.5f, 0xFFFF0000u},
                               {23.5f, 1.5f, 0xFFFF0000u}};
    ASSERT_TRUE(device.Draw(Primitive::TriangleStrip, strip, 5));
    const Vertex3D tri[3] = {
        {1.5f, 20.5f, 0xFF0000FFu}, {11.5f, 20.5f, 0xFF0000FFu}, {1.5f, 30.5f, 0xFF0000FFu}};
    ASSERT_TRUE(device.Draw(Primitive::TriangleList, tri, 3));
    EXPECT_EQ(Pixel(8, 3), 0xFF00FF00u);
    EXPECT_EQ(Pixel(8, 12), 0xFF00FF00u);
    EXPECT_EQ(Pixel(4, 8), 0xFF000000u) << "a fan does not close back to its second vertex";
    EXPECT_EQ(Pixel(15, 8), 0xFF000000u);
    EXPECT_EQ(Pixel(18, 2), 0xFFFF0000u);
    EXPECT_EQ(Pixel(20, 3), 0xFFFF0000u);
    EXPECT_EQ(Pixel(22, 2), 0xFFFF0000u); // the third triangle: (20.5, 1.5) to (23.5, 1.5)
    EXPECT_EQ(Pixel(23, 3), 0xFF000000u);
    EXPECT_EQ(Pixel(3, 22), 0xFF0000FFu);
    // The slanted side runs along x + y = 32. Pixel (3, 22) lies inside it, while (10, 29) adds up
    // to 39 and lies beyond.
    EXPECT_EQ(Pixel(10, 29), 0xFF000000u);
    // Too few vertices draw nothing and succeed.
    EXPECT_TRUE(device.Draw(Primitive::TriangleList, tri, 2));
    EXPECT_TRUE(device.Draw(Primitive::TriangleFan, fan, 2));
}

TEST_F(Device3DTest, LineStripIncludesTheClosingPoint)
{
    device.SetBlendEnabled(false);
    // The renderer's line: to the end point and half a pixel on.
    const Vertex3D line[3] = {{0, 5, 0xFFFFFF00u}, {10, 5, 0xFFFFFF00u}, {10.5f, 5.5f, 0xFFFFFF00u}};
    // The short last piece makes sure that pixel (10, 5) is drawn, yet it must not reach column 11
    // or the rows next to the line.
    ASSERT_TRUE(device.Draw(Primitive::LineStrip, line, 3));
    for (int x = 0; x <= 10; ++x)
    {
        EXPECT_EQ(Pixel(x, 5), 0xFFFFFF00u) << x;
    }
    EXPECT_EQ(Pixel(11, 5), 0xFF000000u);
    EXPECT_EQ(Pixel(5, 4), 0xFF000000u);
    EXPECT_EQ(Pixel(5, 6), 0xFF000000u);
    const Vertex3D pair[2] = {{3, 10, 0xFF00FFFFu}, {3, 14, 0xFF00FFFFu}};
    ASSERT_TRUE(device.Draw(Primitive::LineList, pair, 2));
    // Only the middle of this line is checked, so the test says nothing about its end points.
    EXPECT_EQ(Pixel(3, 12), 0xFF00FFFFu);
}

// A turned quad is not a screen-aligned rectangle, so it has to be drawn as real triangles. All
// texels are alike: the test checks that the texture's colour is used and which pixels are
// covered, not which texel goes where.
TEST_F(Device3DTest, RotatedTexturedTrianglesUseTheTexture)
{
    auto texture = MakeTexture(4, 4, std::vector<std::uint32_t>(16, 0xFF20C040u));
    device.SetTexture(texture);
    // A diamond (the quad turned by 45 degrees) around (16, 16).
    const Vertex3D diamond[4] = {{16, 6, 0xFFFFFFFFu, 0, 0},
                                 {6, 16, 0xFFFFFFFFu, 0, 1},
                                 {26, 16, 0xFFFFFFFFu, 1, 0},
                                 {16, 26, 0xFFFFFFFFu, 1, 1}};
    ASSERT_TRUE(device.Draw(Primitive::TriangleStrip, diamond, 4));
    EXPECT_EQ(Pixel(16, 16), 0xFF20C040u);
    // A pixel is inside when its distances from 16 in x and in y add up to less than 10: (16, 8)
    // gives 8, while (8, 8) gives 16.
    EXPECT_EQ(Pixel(16, 8), 0xFF20C040u);
    EXPECT_EQ(Pixel(8, 8), 0xFF000000u);
    EXPECT_EQ(Pixel(24, 24), 0xFF000000u);
}

// The same colour twice: texel in the bits of the format itself, and argb as it should read back
// from the target.
struct FormatCase
{
    TextureFormat format;
    std::uint32_t texel;
    std::uint32_t argb;
};

TEST_F(Device3DTest, EveryTextureFormatLocksUploadsAndDraws)
{
    device.SetBlendEnabled(false);
    // In ARGB4444 each hex digit is one channel, and doubling it gives 8 bits: 0xF84C becomes FF,
    // 88, 44, CC. 0xFC00 in ARGB1555 is the alpha bit and all five red bits, and 0x07E0 in RGB565
    // is all six green bits.
    const FormatCase cases[] = {
        {TextureFormat::ARGB8888, 0xFF123456u, 0xFF123456u},
        {TextureFormat::ARGB4444, 0xF84Cu, 0xFF8844CCu},
        {TextureFormat::ARGB1555, 0xFC00u, 0xFFFF0000u},
        {TextureFormat::RGB565, 0x07E0u, 0xFF00FF00u},
    };
    int x = 0;
    for (const auto& c : cases)
    {
        auto texture = device.CreateTexture(3, 2, c.format);
        ASSERT_TRUE(texture) << device.LastError();
        // The rows are packed without padding.
        EXPECT_EQ(texture->Pitch(), 3 * Platform::BytesPerTexel(c.format));
        Texture3D::Lock lock;
        ASSERT_TRUE(texture->LockTexels(lock));
        // The loop below still writes through `lock`, so it relies on the refused call leaving
        // that as it was.
        EXPECT_FALSE(texture->LockTexels(lock)) << "locked twice";
        for (int y = 0; y < 2; ++y)
        {
            for (int i = 0; i < 3; ++i)
            {
                std::uint8_t* texel = lock.bits + y * lock.pitch + i * Platform::BytesPerTexel(c.format);
                for (int b = 0; b < Platform::BytesPerTexel(c.format); ++b)
                {
                    // Texels are written lowest byte first: 0xF84C is stored as 4C, then F8.
                    texel[b] = static_cast<std::uint8_t>(c.texel >> (8 * b));
                }
            }
        }
        ASSERT_TRUE(texture->Unlock());
        EXPECT_FALSE(texture->Unlock());
        device.SetTexture(texture);
        ASSERT_TRUE(DrawStrip(Quad(static_cast<float>(x), 0, 3, 2, 0xFFFFFFFFu)));
        // Channels narrower than 8 bits may be widened by shifting or by
        // repeating their top bits.
        EXPECT_TRUE(Near(Pixel(x + 2, 1), c.argb, 3, true)) << std::hex << Pixel(x + 2, 1);
        // A read-only lock sees the texels as written.
        ASSERT_TRUE(texture->LockTexels(lock, Texture3D::LockMode::ReadOnly));
        // This is the lowest byte of the texel at column 1 of row 1, so both the pitch and the
        // texel size must be right.
        EXPECT_EQ(lock.bits[lock.pitch + 1 * Platform::BytesPerTexel(c.format)], c.texel & 0xFF);
        ASSERT_TRUE(texture->Unlock());
        // The quads are three wide, which leaves an empty column between one format and the next.
        x += 4;
    }
}

TEST_F(Device3DTest, WrittenPixelsReadBack)
{
    std::vector<std::uint32_t> pixels(5 * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i)
    {
        // Half alpha shows that a write stores the pixels as given and does not blend them. The
        // largest step, 14 * 0x010203, still doesn't carry from one channel into the next.
        pixels[i] = 0x80000000u | static_cast<std::uint32_t>(i * 0x010203u);
    }
    ASSERT_TRUE(device.WriteTarget(Rect3D{7, 9, 5, 3}, pixels.data(), 5 * 4)) << device.LastError();
    // The buffer's rows are six pixels long for a rectangle of five, so the read must step by the
    // caller's pitch and not by the width.
    std::vector<std::uint32_t> back(6 * 3, 0);
    ASSERT_TRUE(device.ReadTarget(Rect3D{7, 9, 5, 3}, back.data(), 6 * 4));
    for (int y = 0; y < 3; ++y)
    {
        for (int x = 0; x < 5; ++x)
        {
            EXPECT_EQ(back[y * 6 + x], pixels[y * 5 + x]);
        }
    }
    EXPECT_EQ(Pixel(6, 9), 0xFF000000u);
    // Writes of other sizes after it (the pixels go through one texture kept between calls,
    // grown when a rectangle is larger) each land whole and alone.
    const struct
    {
        Rect3D rect;
        std::uint32_t argb;
    } writes[] = {{Rect3D{0, 0, 2, 2}, 0xFF112233u},
                  {Rect3D{10, 1, 8, 6}, 0xFF445566u},
                  {Rect3D{3, 3, 1, 1}, 0xFF778899u}};
    // The sizes go up and then down, so that a larger write and then a smaller one follow each
    // other. The rectangles must not overlap or touch on the right, because the pixel there is
    // expected to be black.
    for (const auto& write : writes)
    {
        const std::vector<std::uint32_t> fill(std::size_t(write.rect.width * write.rect.height), write.argb);
        ASSERT_TRUE(device.WriteTarget(write.rect, fill.data(), write.rect.width * 4)) << device.LastError();
        std::vector<std::uint32_t> read(fill.size(), 0);
        ASSERT_TRUE(device.ReadTarget(write.rect, read.data(), write.rect.width * 4));
        EXPECT_EQ(read, fill);
        EXPECT_EQ(Pixel(write.rect.x + write.rect.width, write.rect.y), 0xFF000000u);
    }
    // Rectangles outside the target and short pitches are refused.
    EXPECT_FALSE(device.ReadTarget(Rect3D{30, 30, 4, 4}, back.data(), 16));
    // Five pixels need 20 bytes a row, and 8 are too few. The rectangle above would reach to 34 in
    // a target of 32; unlike a viewport, it is not cut to fit.
    EXPECT_FALSE(device.ReadTarget(Rect3D{0, 0, 5, 1}, back.data(), 8));
    EXPECT_FALSE(device.WriteTarget(Rect3D{-1, 0, 5, 3}, pixels.data(), 20));
}

// A texture keeps its texels after the device closes and can still be read, but it can't be
// updated and is not taken over by the device when that opens again.
TEST_F(Device3DTest, TexturesOutliveTheDeviceButNoLongerDraw)
{
    auto texture = MakeTexture(2, 2, {1, 2, 3, 4});
    ASSERT_TRUE(texture->IsLive());
    device.SetTexture(texture);
    device.Close();
    EXPECT_FALSE(device.IsOpen());
    EXPECT_FALSE(texture->IsLive());
    Texture3D::Lock lock;
    ASSERT_TRUE(texture->LockTexels(lock, Texture3D::LockMode::ReadOnly));
    // Byte 4 is the lowest byte of the second texel, whose value is 2.
    EXPECT_EQ(lock.bits[4], 2);
    EXPECT_TRUE(texture->Unlock());
    EXPECT_FALSE(texture->Update(lock.bits, 8)) << "nowhere to send the texels";

    // Reopened, the old texture belongs to the closed device and is refused.
    ASSERT_TRUE(device.Open(kSize, kSize, TestOptions()));
    // Setting the texture reports nothing here; the refusal shows in the draw that follows.
    device.SetTexture(texture);
    EXPECT_FALSE(DrawStrip(Quad(0, 0, 2, 2, 0xFFFFFFFFu)));
    // The device is open at this point, so it is the width of 0 that is refused.
    EXPECT_FALSE(device.CreateTexture(0, 4, TextureFormat::RGB565));
}

// Uses no fixture, since that would open the device. Each call must report failure by its result.
TEST(Device3DClosedTest, CallsOnAClosedDeviceFail)
{
    Device3D device;
    EXPECT_FALSE(device.IsOpen());
    EXPECT_FALSE(device.Clear(0));
    std::uint32_t pixel = 0;
    EXPECT_FALSE(device.ReadTarget(Rect3D{0, 0, 1, 1}, &pixel, 4));
    EXPECT_FALSE(device.CreateTexture(4, 4, TextureFormat::ARGB8888));
    EXPECT_FALSE(device.Present(Rect3D{0, 0, 1, 1}, Rect3D{0, 0, 1, 1}));
    // A target without width can't be opened, and the reason must then be available from
    // LastError.
    EXPECT_FALSE(device.Open(0, 10));
    EXPECT_FALSE(device.LastError().empty());
}

TEST_F(Device3DTest, PresentLeavesTheBackBufferIntact)
{
    ASSERT_TRUE(device.Clear(0xFF102030u));
    ASSERT_TRUE(device.Present(Rect3D{0, 0, kSize, kSize}, Rect3D{0, 0, kSize, kSize})) << device.LastError();
    EXPECT_EQ(Pixel(3, 3), 0xFF102030u);
    // Drawing goes on after Present without setting anything up again, and must still land in the
    // same target.
    ASSERT_TRUE(DrawStrip(Quad(0, 0, 1, 1, 0xFFFFFFFFu)));
    EXPECT_EQ(Pixel(0, 0), 0xFFFFFFFFu);
}

} // namespace
