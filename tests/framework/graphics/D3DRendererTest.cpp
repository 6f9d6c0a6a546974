/*
 * Tests the 3-D drawing path from the bottom up: cutting images into texture pieces, texel
 * formats, vertex clipping, the renderer itself, the self-test and the display that chooses
 * between 2-D and 3-D. The renderer tests draw on SDL's software renderer; two of them repeat each
 * drawing step on a memory image and compare the pixels within a tolerance. Texture limits and
 * formats are process-wide globals, so both fixtures reset them before and after each test.
 * Self-test results go to a registry file in a temporary directory, which lets a second tester or
 * display reuse what the first one stored.
 */
#include "framework/graphics/D3DImageTexture.h"
#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/D3DTester.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/DisplayAppState.h"
#include "framework/graphics/DisplayImageHost.h"
#include "framework/graphics/MemoryImage.h"

#include "platform/Registry.h"
#include "platform/Window.h"

#include "tests/framework/graphics/DrawTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

#include <vector>

namespace
{

using namespace Plox;

// An image size with its flags and the layout expected for it. After columns and rows come width
// and height pairs: the regular piece, the right column, the bottom row and the corner where those
// two meet.
struct Layout
{
    int width, height, flags;
    int columns, rows, pw, ph, rw, rh, bw, bh, cw, ch;
};

class TextureLimits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetRendererState();
        // The expected layouts hold only for these limits. Changing the largest size or the aspect
        // limit of 8 changes piece sizes.
        gTexMinWidth = gTexMinHeight = 1;
        gTexMaxWidth = gTexMaxHeight = 1024;
        gTexMaxAspect = 8;
        gTextureFormatSet = TexFormat_ARGB8888 | TexFormat_ARGB4444 | TexFormat_RGB565;
    }
    void TearDown() override { ResetRendererState(); }
};

TEST_F(TextureLimits, PieceLayoutsMatchTheTables)
{
    // Leftover strips get a smaller texture, but not one thinner than the aspect limit allows. For
    // 129 x 50, one column of pixels remains, and a texture 64 high needs a width of at least 64 /
    // 8 = 8. For 400 x 300, three columns of 128 leave 16 pixels, widened to 256 / 8 = 32, and one
    // row of 256 leaves 44, rounded up to 64. With ImageTex_Pieces64 the leftovers keep the full
    // 64 x 64.
    const Layout cases[] = {
        {100, 100, 0, 1, 1, 128, 128, 128, 128, 128, 128, 128, 128},
        {129, 50, 0, 2, 1, 128, 64, 8, 64, 128, 64, 8, 64},
        {400, 300, 0, 4, 2, 128, 256, 32, 256, 128, 64, 32, 64},
        {800, 600, 0, 4, 10, 256, 64, 32, 64, 256, 32, 32, 32},
        {400, 300, ImageTex_WholePowerOfTwo, 1, 1, 512, 512, 512, 512, 512, 512, 512, 512},
        {300, 130, ImageTex_Pieces64, 5, 3, 64, 64, 64, 64, 64, 64, 64, 64},
    };
    for (const Layout& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " flags " << c.flags);
        // Laying out needs only the sizes, the flags and the global limits, so neither a device
        // nor an image is given.
        ImageTextureSet set(nullptr, nullptr);
        set.LayOutPieces(c.width, c.height, c.flags);
        // Columns and rows must match before going on, because the piece indexes below are
        // computed from the expected counts.
        ASSERT_EQ(set.mColumns, c.columns);
        ASSERT_EQ(set.mRows, c.rows);
        EXPECT_EQ(set.mPieceWidth, c.pw);
        EXPECT_EQ(set.mPieceHeight, c.ph);
        // Pieces are stored row by row, so the last row starts at (rows - 1) * columns.
        const TexturePiece& regular = set.PieceByIndex(0);
        const TexturePiece& right = set.PieceByIndex(c.columns - 1);
        const TexturePiece& bottom = set.PieceByIndex((c.rows - 1) * c.columns);
        const TexturePiece& corner = set.PieceByIndex(c.rows * c.columns - 1);
        if (c.columns > 1 && c.rows > 1)
        {
            EXPECT_EQ(regular.mTexWidth, c.pw);
            EXPECT_EQ(regular.mTexHeight, c.ph);
            EXPECT_EQ(right.mTexWidth, c.rw);
            EXPECT_EQ(right.mTexHeight, c.rh);
            EXPECT_EQ(bottom.mTexWidth, c.bw);
            EXPECT_EQ(bottom.mTexHeight, c.bh);
        }
        // With a single row, piece 0 also belongs to the bottom row, so it is held against the
        // bottom size.
        if (c.columns > 1 && c.rows == 1)
        {
            EXPECT_EQ(regular.mTexWidth, c.bw);
            EXPECT_EQ(regular.mTexHeight, c.bh);
        }
        EXPECT_EQ(corner.mTexWidth, c.cw);
        EXPECT_EQ(corner.mTexHeight, c.ch);
    }
}

TEST_F(TextureLimits, PieceSizeTableAndPieceLookup)
{
    // The table is not monotonic: 300 gives 256, 400 gives 128 and 500 gives 512. Rounding to a
    // power of two cannot replace it. An entry may also be smaller than the size, as 129 gives
    // 128, and the rest then goes into another piece.
    const int table[][2] = {{0, 1},     {1, 1},     {50, 64},   {65, 128},  {100, 128},
                            {129, 128}, {200, 256}, {300, 256}, {800, 256}, {400, 128},
                            {700, 128}, {500, 512}, {640, 512}, {768, 512}, {1000, 1024}};
    for (const auto& entry : table)
    {
        EXPECT_EQ(PieceSizeTableEntry(entry[0]), entry[1]) << entry[0];
    }
    // The 400 x 300 image drawn whole: the right column's strips end at
    // u = 0.5, the bottom band's at v = 0.6875.
    ImageTextureSet set(nullptr, nullptr);
    set.LayOutPieces(400, 300, 0);
    // 384 = 3 * 128 is the left edge of the last column. Its 16 pixels fill half of a 32-wide
    // texture, hence u = 16 / 32.
    const PieceSpan<int> right = set.PieceAt(384, 0, 16, 300);
    EXPECT_EQ(right.mWidth, 16);
    EXPECT_FLOAT_EQ(right.mU1, 0.5f);
    // The span stops at the bottom of the image: 300 - 256 = 44 rows in a texture 64 high, and 44
    // / 64 = 0.6875.
    const PieceSpan<int> bottom = set.PieceAt(0, 256, 400, 44);
    EXPECT_EQ(bottom.mHeight, 44);
    EXPECT_FLOAT_EQ(bottom.mV1, 0.6875f);
}

TEST_F(TextureLimits, FormatChoiceAndTexelConversions)
{
    EXPECT_EQ(ImageTextureSet::ChooseFormat(false, false, 0), TexFormat_RGB565);
    EXPECT_EQ(ImageTextureSet::ChooseFormat(false, false, ImageTex_No565), TexFormat_ARGB8888);
    EXPECT_EQ(ImageTextureSet::ChooseFormat(true, false, ImageTex_Prefer4444), TexFormat_ARGB4444);
    // Leaves a single format to choose from, so the choice has to fall on it. TearDown puts the
    // global set back.
    gTextureFormatSet = TexFormat_ARGB4444;
    EXPECT_EQ(ImageTextureSet::ChooseFormat(false, true, 0), TexFormat_ARGB4444);
    // Each 4-bit channel moves to the high half of its byte and the low half stays 0, so 8, 4, 2,
    // 1 become 80, 40, 20, 10.
    EXPECT_EQ(TexelToArgb(0x8421, TexFormat_ARGB4444), 0x80402010u);
    // The same shift for 5, 6 and 5 bits: 31 becomes 0xF8 and 63 becomes 0xFC, so full white does
    // not come back as 255. Alpha is filled in as 0xFF.
    EXPECT_EQ(TexelToArgb(0xFFFF, TexFormat_RGB565), 0xFFF8FCF8u);
}

TEST(D3DClipping, LerpAndPolygonClips)
{
    const Platform::Vertex3D a{0, 0, 0xFF00C800u, 0, 0};
    const Platform::Vertex3D b{10, 0, 0xFF006400u, 1, 0};
    // Cuts the edge where x (axis 0) is 5, halfway along. Green goes from 200 to 100, so the new
    // vertex has 150, which is 0x96, and u is interpolated the same way.
    const Platform::Vertex3D mid = LerpVertex(a, b, 0, 5.0f);
    EXPECT_EQ(mid.color, 0xFF009600u);
    EXPECT_FLOAT_EQ(mid.u, 0.5f);
    TLVertexList square{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    ClipToRect(square, TRect<float>(20, 20, 5, 5));
    EXPECT_TRUE(square.empty());
    TLVertexList half{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    // The two corners at x = 0 are replaced by new ones on the clip edge at x = 5, so the count
    // stays at 4.
    ClipToRect(half, TRect<float>(5, 0, 10, 10));
    ASSERT_EQ(half.size(), 4u);
    for (const auto& v : half)
    {
        EXPECT_GE(v.x, 5.0f);
    }
}

// --- the renderer on SDL's software renderer ---

class RendererTest : public ::testing::Test
{
protected:
    static constexpr int kSize = 96;

    void SetUp() override
    {
        ResetRendererState();
        Platform::Device3D::Options options;
        // Asks for SDL's software renderer, so that the tests need no graphics card.
        options.software = true;
        ASSERT_TRUE(device.Open(kSize, kSize, options)) << device.LastError();
        D3DRendererHost host;
        host.mDevice = &device;
        ASSERT_TRUE(renderer.Open(host));
        // No source pixels are given, so the bitmap is filled by hand below. It must start opaque
        // black like the render target, or undrawn areas would count as mismatches.
        reference.SetBits(nullptr, kSize, kSize, false);
        std::fill(reference.GetBits(), reference.GetBits() + kSize * kSize, 0xFF000000u);
    }
    void TearDown() override
    {
        // The renderer works on the device it was given by pointer, so it is shut down before the
        // device closes.
        renderer.Shutdown();
        device.Close();
        ResetRendererState();
    }

    // A 40 x 30 smooth picture with a transparent corner.
    void MakeSource(MemoryImage& image) { image.SetBits(PloxTest::SmoothPicture().data(), 40, 30, true); }

    std::vector<std::uint32_t> ReadTarget()
    {
        // The scene has to be ended before its pixels are read, so call this once, after all
        // drawing of a test.
        renderer.EndFrameScene();
        std::vector<std::uint32_t> pixels(kSize * kSize);
        EXPECT_TRUE(device.ReadTarget(Platform::Rect3D{0, 0, kSize, kSize}, pixels.data(), kSize * 4));
        return pixels;
    }

    // Share of pixels whose channels differ by more than `tolerance` from the
    // 2-D result.
    double Mismatch(const std::vector<std::uint32_t>& drawn, int tolerance)
    {
        return PloxTest::MismatchShare(drawn, reference.GetBits(), tolerance);
    }

    // Declared before the renderer so that it is destroyed after it.
    Platform::Device3D device;
    D3DInterface renderer;
    MemoryImage reference;
};

TEST_F(RendererTest, TintedAndAdditiveImagesMatchTheSoftwarePath)
{
    MemoryImage source;
    MakeSource(source);
    const Color tint(255, 128, 64, 200);
    // Both paths get the same steps in the same order, because tinting and adding blend with what
    // is already there. The grey-blue ground makes errors in the blending visible, which black
    // would partly hide.
    renderer.FillRect(TRect<float>(0, 0, kSize, kSize), Color(30, 60, 90), 0);
    reference.FillRect(TRect<float>(0, 0, kSize, kSize), Color(30, 60, 90), 0);
    renderer.DrawImage(&source, 5, 7, TRect<float>(0, 0, 40, 30), tint, 0, false);
    reference.Blit(&source, 5, 7, TRect<float>(0, 0, 40, 30), tint, 0);
    renderer.DrawImage(&source, 50, 50, TRect<float>(0, 0, 40, 30), Color::White, 1, false);
    reference.Blit(&source, 50, 50, TRect<float>(0, 0, 40, 30), Color::White, 1);
    // Alpha rounding of the two paths differs by a step on a few pixels.
    EXPECT_LT(Mismatch(ReadTarget(), 3), 0.01);
    // Two draws of one image register it once.
    EXPECT_EQ(renderer.ImageCount(), 1u);
}

TEST_F(RendererTest, RotatedImageMatchesTheSoftwarePath)
{
    MemoryImage source;
    MakeSource(source);
    const TRect<float> clip(0, 0, kSize, kSize);
    // Turns the picture about (20, 15), the middle of its 40 x 30 area. The argument order differs
    // from the call below: here the clip comes before the colour and the source area last.
    renderer.DrawImageRotated(&source, 20, 30, &clip, Color::White, 0, 0.4, 20, 15,
                              TRect<float>(0, 0, 40, 30));
    reference.CopyTurned(&source, 20, 30, TRect<float>(0, 0, 40, 30), clip, Color::White, 0, 0.4, 20, 15);
    // Edges and the sampling of the two paths differ slightly.
    EXPECT_LT(Mismatch(ReadTarget(), 24), 0.03);
}

TEST_F(RendererTest, LinesPolygonsAndBlendModes)
{
    renderer.DrawLine(2, 2, 12, 2, Color(255, 0, 0), 0);
    const TPoint<int> two[2] = {{0, 0}, {10, 10}};
    renderer.FillPolygon(two, 2, nullptr, Color::White, 0, 0, 0);
    const TPoint<int> triangle[3] = {{40, 40}, {60, 40}, {40, 60}};
    const TRect<float> farClip(80, 80, 5, 5);
    renderer.FillPolygon(triangle, 3, &farClip, Color::White, 0, 0, 0);
    // An opaque fill followed by an additive one on the same square: 100 + 100 = 200, which is
    // 0xC8.
    renderer.FillRect(TRect<float>(20, 20, 4, 4), Color(100, 100, 100), 0);
    renderer.FillRect(TRect<float>(20, 20, 4, 4), Color(100, 100, 100), 1);
    renderer.FillRect(TRect<float>(30, 20, 4, 4), Color(0, 0, 255), 0);
    // Half-transparent red over blue: red becomes 255 * 128 / 255 = 128 and blue keeps the
    // remaining 127. The check allows 2 either way for rounding.
    renderer.FillRect(TRect<float>(30, 20, 4, 4), Color(255, 0, 0, 128), 0);
    const std::vector<std::uint32_t> pixels = ReadTarget();
    // Masks off the top byte so that only red, green and blue are compared.
    auto at = [&](int x, int y) { return pixels[std::size_t(y * kSize + x)] & 0xFFFFFFu; };
    EXPECT_EQ(at(2, 2), 0xFF0000u);
    EXPECT_EQ(at(12, 2), 0xFF0000u); // the end pixel
    EXPECT_EQ(at(5, 5), 0u);         // two points draw nothing
    EXPECT_EQ(at(45, 45), 0u);       // wholly outside its clip
    EXPECT_EQ(at(21, 21), 0xC8C8C8u);
    const std::uint32_t blended = at(31, 21);
    EXPECT_NEAR(int(blended >> 16), 128, 2);
    EXPECT_NEAR(int(blended & 0xFF), 127, 2);
}

TEST_F(RendererTest, PixelsChangeReuploadsAndSizeChangeRebuilds)
{
    MemoryImage source;
    MakeSource(source);
    ASSERT_TRUE(renderer.EnsureTextures(&source));
    // A plain pointer into data the image owns. It stays usable through the rebuild, which reuses
    // the same set, but not after ForgetImage clears that data.
    auto* set = dynamic_cast<ImageTextureSet*>(source.mTextureData.get());
    ASSERT_NE(set, nullptr);
    // The first texture is watched, not held: a rebuild that gives it up lets it go.
    const std::weak_ptr<Platform::Texture3D> first = set->PieceByIndex(0).mTexture;
    source.GetBits()[0] = 0xFF112233u;
    // Writing through the pixel pointer is followed by this mark, which makes the next
    // EnsureTextures call upload again.
    source.MarkPixelsChanged();
    ASSERT_TRUE(renderer.EnsureTextures(&source));
    EXPECT_EQ(set->PieceByIndex(0).mTexture, first.lock()) << "a pixel change keeps the texture";
    std::vector<std::uint32_t> back(40 * 30);
    ASSERT_TRUE(set->ReadBack(back.data(), 40, 30));
    // The exact value returns only because these textures hold 8 bits per channel; the 32-bit
    // texel view below relies on that too.
    EXPECT_EQ(back[0], 0xFF112233u);
    // Padding: texel column 40 repeats column 39.
    const Platform::Texture3D& texture = *set->PieceByIndex(0).mTexture;
    const auto* texels = reinterpret_cast<const std::uint32_t*>(texture.Texels().data());
    // The picture is narrower than its texture, so its last column is repeated; filtering at the
    // right edge then does not mix in a foreign colour.
    EXPECT_EQ(texels[40], texels[39]);
    // The same kind of pixels (so the same texture format) on a larger picture.
    const int formatBefore = set->mFormat;
    std::vector<std::uint32_t> bigger(50 * 50);
    const std::vector<std::uint32_t> smooth = PloxTest::SmoothPicture();
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            bigger[std::size_t(y * 50 + x)] = smooth[std::size_t((y % 30) * 40 + x % 40)];
    source.SetBits(bigger.data(), 50, 50, true);
    ASSERT_TRUE(renderer.EnsureTextures(&source));
    // The rebuild: the old texture is released, the set is laid out for 50 x 50 and its
    // texture holds the new pixels in the texture's format.
    EXPECT_EQ(set->mFormat, formatBefore);
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(set->mBuiltWidth, 50);
    EXPECT_EQ(set->mBuiltHeight, 50);
    std::vector<std::uint32_t> rebuilt(50 * 50);
    ASSERT_TRUE(set->ReadBack(rebuilt.data(), 50, 50));
    // Sends the expected pixels through the same format conversion, so the comparison also holds
    // for a format that drops low bits.
    for (std::uint32_t& pixel : bigger)
        pixel = Plox::TexelToArgb(Plox::ArgbToTexel(pixel, set->mFormat), set->mFormat);
    EXPECT_EQ(rebuilt, bigger);
    // Column 40 is now a real pixel, taken from column 0 of the smooth picture, and no longer a
    // copy of column 39.
    EXPECT_NE(rebuilt[40], rebuilt[39]);
    renderer.ForgetImage(&source);
    EXPECT_EQ(source.mTextureData, nullptr);
    EXPECT_EQ(renderer.ImageCount(), 0u);
}

// --- the self-test and its stored outcome ---

TEST(D3DTesterTest, StoresTheOutcomeAndReusesOnlyAResultWithoutFailure)
{
    PloxTest::TempDir dir;
    Platform::Registry registry(dir.File("registry.dat"));
    D3DTester::Settings settings;
    settings.mRegistry = &registry;
    settings.mAppKey = "Plox\\Test\\";
    // Neither list file is created, so the outcome comes from the test alone.
    settings.mRefusedList = dir.File("none-b.dat");
    settings.mAcceptedList = dir.File("none.dat");

    D3DTester first;
    first.SetSettings(settings);
    first.SetVideoMemoryLimits(6, 14);
    first.TestAndReport(nullptr);
    EXPECT_EQ(first.GetFailure(), "");
    EXPECT_TRUE(first.IsNewResult());
    EXPECT_EQ(first.RenderTestRuns(), 1);
    const std::string key = "SOFTWARE\\Plox\\Test\\Test3D";
    // These start with values other than the expected ones, so a read that reports success without
    // filling them is caught.
    std::uint32_t version = 0;
    std::vector<std::uint8_t> guid;
    std::string failure = "x";
    EXPECT_TRUE(registry.ReadInt32(key, "Version", version));
    EXPECT_EQ(version, 2u);
    EXPECT_TRUE(registry.ReadBinary(key, "DisplayGUID", guid));
    EXPECT_EQ(guid.size(), 16u);
    EXPECT_TRUE(registry.ReadString(key, "FailureReason", failure));
    EXPECT_EQ(failure, "");

    // Written by hand between the two runs. If the second tester returns this text, it read the
    // stored result and did not test again.
    registry.WriteString(key, "Warning", "Low video memory.");
    D3DTester second;
    second.SetSettings(settings);
    second.SetVideoMemoryLimits(6, 14);
    second.TestAndReport(nullptr);
    EXPECT_EQ(second.RenderTestRuns(), 0);
    EXPECT_FALSE(second.IsNewResult());
    EXPECT_EQ(second.GetWarning(), "Low video memory.");

    // A stored failure is never trusted; changed limits make the result new.
    registry.WriteString(key, "FailureReason", "Alpha blend Not Supported");
    D3DTester third;
    third.SetSettings(settings);
    // The same limits as before, so the stored failure is the only reason for the new run.
    third.SetVideoMemoryLimits(6, 14);
    third.TestAndReport(nullptr);
    EXPECT_EQ(third.RenderTestRuns(), 1);
    EXPECT_EQ(third.GetFailure(), "");
    D3DTester fourth;
    fourth.SetSettings(settings);
    // Only the second limit changes, from 14 to 20, and that alone is enough to run the test
    // again.
    fourth.SetVideoMemoryLimits(6, 20);
    fourth.TestAndReport(nullptr);
    EXPECT_TRUE(fourth.IsNewResult());
    EXPECT_EQ(fourth.RenderTestRuns(), 1);
}

TEST(D3DTesterTest, CardRulesAndDriverLists)
{
    EXPECT_TRUE(D3DTester::IsTexturePresentCard("ACME RADEON 9000"));
    EXPECT_FALSE(D3DTester::IsTexturePresentCard("NVIDIA GeForce4 MX 440"));
    // Differs from the name above in what follows MX: a blank there means refusal, another letter
    // does not.
    EXPECT_TRUE(D3DTester::IsTexturePresentCard("NVIDIA GeForce4 MXR"));
    EXPECT_FALSE(D3DTester::IsTexturePresentCard("nvidia riva TNT2"));
    EXPECT_FALSE(D3DTester::IsTexturePresentCard("SDL software renderer"));

    PloxTest::TempDir dir;
    D3DTester::Settings settings;
    // Entries are trimmed and matched anywhere in the card name, ignoring case. Blank lines must
    // be skipped, since an empty entry would be found in every name.
    settings.mRefusedList = dir.Write("vhwb.dat", "  bad card \n\n");
    // Holds the refused card as well, to show that the refused list wins. A card in neither list
    // is not supported.
    settings.mAcceptedList = dir.Write("vhw.dat", "Bad Card\ngood\n");
    D3DTester tester;
    tester.SetSettings(settings);
    EXPECT_FALSE(tester.IsSupportedCard("A BAD CARD 2"));
    EXPECT_TRUE(tester.IsSupportedCard("very GOOD one"));
    EXPECT_FALSE(tester.IsSupportedCard("other"));
}

// --- the display back end on the 3-D path ---

// A 320 x 240 window and the application state of a 320 x 240 game keeping its settings under
// the key given.
bool OpenSmallWindow(Platform::Window& window)
{
    Platform::WindowConfig config;
    config.clientWidth = 320;
    config.clientHeight = 240;
    return window.Create(config);
}

void SetSmallDisplayApp(DisplayAppState& app, Platform::Registry& registry, const char* key)
{
    app.mWidth = 320;
    app.mHeight = 240;
    app.mRegistry = &registry;
    app.mRegistryKey = key;
}

TEST(Display3DTest, InitRunsTheTestOnceAndASecondStartReusesIt)
{
    PloxTest::TempDir dir;
    Platform::Registry registry(dir.File("registry.dat"));
    // The registry lives outside the loop while window, state and display are built anew, so the
    // second pass sees only what the first one stored.
    for (int start = 0; start < 2; ++start)
    {
        SCOPED_TRACE(start);
        Platform::Window window;
        ASSERT_TRUE(OpenSmallWindow(window)) << window.LastError();
        DisplayAppState app;
        SetSmallDisplayApp(app, registry, "Plox\\Display");
        app.mTest3DRequested = true; // "Is3D" was stored
        // Declared before the display and the image, so it outlives both. Display and host point
        // at each other, so the link is made in two steps, before Init.
        DisplayImageHost host;
        app.mImageHost = &host;
        DDInterface display(&app);
        host.SetDisplay(&display);
        // Set before Init, which runs or reuses the self-test and may turn it off again; the check
        // after Init shows it stayed on.
        display.mb3DActive = true;
        ASSERT_EQ(display.Init(&window, true), 0) << display.msErrorText;
        ASSERT_NE(display.GetTester(), nullptr);
        EXPECT_EQ(display.GetTester()->RenderTestRuns(), start == 0 ? 1 : 0);
        EXPECT_EQ(display.GetTester()->IsNewResult(), start == 0);
        EXPECT_TRUE(display.mb3DActive);
        MemoryImage image(&host);
        std::vector<std::uint32_t> pixels(16 * 16, 0xFF00FF00u);
        image.SetBits(pixels.data(), 16, 16, true);
        display.GetRenderer()->DrawImage(&image, 10, 10, TRect<float>(0, 0, 16, 16), Color::White, 0, false);
        EXPECT_TRUE(display.PresentFrame());
        std::uint32_t pixel = 0;
        // Pixel (12, 12) lies inside the 16 x 16 image drawn at (10, 10). It is read after
        // presenting, so the whole frame path has run.
        ASSERT_TRUE(display.GetDevice3D().ReadTarget(Platform::Rect3D{12, 12, 1, 1}, &pixel, 4));
        EXPECT_EQ(pixel & 0xFFFFFFu, 0x00FF00u);
        // Unlinks the display while it still exists, since the display is destroyed before the
        // host at the end of the scope.
        host.SetDisplay(nullptr);
    }
    std::uint32_t version = 0;
    EXPECT_TRUE(registry.ReadInt32("SOFTWARE\\Plox\\Display\\Test3D", "Version", version));
}

// The automatic choice (no "Is3D" stored) on a machine without a graphics card: the test
// runs and passes on SDL's software renderer, yet the display stays on the 2-D path.
TEST(Display3DTest, AutomaticChoiceKeepsThe2DPathOnTheSoftwareRenderer)
{
    PloxTest::TempDir dir;
    Platform::Registry registry(dir.File("registry.dat"));
    Platform::Window window;
    ASSERT_TRUE(OpenSmallWindow(window)) << window.LastError();
    DisplayAppState app;
    SetSmallDisplayApp(app, registry, "Plox\\Auto");
    // Set in place of mTest3DRequested, so the outcome of the test decides the path and not a
    // stored wish.
    app.mAuto3D = true;
    DisplayImageHost host;
    app.mImageHost = &host;
    DDInterface display(&app);
    host.SetDisplay(&display);
    ASSERT_EQ(display.Init(&window, true), 0) << display.msErrorText;
    ASSERT_NE(display.GetTester(), nullptr);
    EXPECT_EQ(display.GetTester()->GetFailure(), "");
    EXPECT_EQ(display.GetTester()->GetWarning(), "");
    // The test reports neither failure nor warning, so the missing acceleration is what separates
    // this case from one that would use 3-D.
    EXPECT_FALSE(display.GetTester()->IsAccelerated());
    EXPECT_FALSE(display.mb3DActive);
    host.SetDisplay(nullptr);
}

} // namespace
