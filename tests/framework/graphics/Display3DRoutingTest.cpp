#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/DisplayAppState.h"
#include "framework/graphics/DisplayImageHost.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

#include "platform/Registry.h"
#include "platform/Window.h"

#include "tests/framework/graphics/DrawTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Plox;

// A display image that records which copy a context chose and draws nothing.
class RouteRecordingImage : public DDImage
{
public:
    using DDImage::DDImage;

    void CopyAtFloat(Image*, float, float, const TRect<float>&, const TRect<float>&, const Color&,
                     int) override
    {
        routes.push_back("float");
    }
    void Blit(Image*, int, int, const TRect<float>&, const Color&, int) override { routes.push_back("blit"); }
    void CopyWithMatrix(Image*, float, float, const PloxMatrix3&, const TRect<float>&, const Color&, int,
                        const TRect<float>&, bool) override
    {
        routes.push_back("matrix");
    }

    std::vector<std::string> routes;
};

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// A display started as the application starts it when the settings store
// holds "Is3D": the stored switch turns the 3-D path on and asks for the
// hardware test, which runs on SDL's software renderer here.
class Display3DRoutingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetRendererState();
        ASSERT_TRUE(registry.WriteInt32("SOFTWARE\\Plox\\Routing", "Is3D", 1));
        Platform::WindowConfig config;
        config.clientWidth = kWidth;
        config.clientHeight = kHeight;
        ASSERT_TRUE(window.Create(config)) << window.LastError();
        app.mWidth = kWidth;
        app.mHeight = kHeight;
        app.mRegistry = &registry;
        app.mRegistryKey = "Plox\\Routing";
        app.mImageHost = &host;
        display = std::make_unique<DDInterface>(&app);
        host.SetDisplay(display.get());
        std::uint32_t is3D = 0;
        if (registry.ReadInt32("SOFTWARE\\Plox\\Routing", "Is3D", is3D))
        {
            display->mb3DActive = is3D != 0;
            app.mTest3DRequested = true;
        }
        ASSERT_EQ(display->Init(&window, true), 0) << display->msErrorText;
        ASSERT_TRUE(display->mb3DActive) << display->msErrorText;
        ASSERT_TRUE(display->GetScreenImage()->IsD3DTarget());
        display->SetKeepPresentedFrame3D(true);
        reference.SetBits(nullptr, kWidth, kHeight, false);
        std::fill(reference.GetBits(), reference.GetBits() + kWidth * kHeight, 0xFF000000u);
    }

    void TearDown() override
    {
        host.SetDisplay(nullptr);
        display.reset();
        ResetRendererState();
    }

    // A 40 x 30 smooth picture with a transparent corner.
    std::unique_ptr<DDImage> MakeSource()
    {
        auto image = std::make_unique<DDImage>(display.get());
        image->SetBits(PloxTest::SmoothPicture().data(), 40, 30, true);
        return image;
    }

    // The same frame through two drawing contexts: fills, a tinted fill, an
    // image, a turned image, an additive image and a line.
    static void DrawFrame(Graphics& g, Image* source)
    {
        g.SetColor(Color(30, 60, 90));
        g.FillRect(0, 0, kWidth, kHeight);
        g.SetColor(Color(200, 40, 40, 160));
        g.FillRect(20, 20, 100, 60);
        g.PaintImage(source, 140, 30);
        g.PaintImageTurned(source, 40, 120, 0.4);
        g.SetDrawMode(kDrawModeAdditive);
        g.PaintImage(source, 200, 150);
        g.PaintImage(source, 210, 160);
        g.SetDrawMode(kDrawModeNormal);
        g.SetColor(Color(255, 255, 0));
        g.DrawLine(10, 225, 300, 225);
    }

    std::vector<std::uint32_t> ReadDevice()
    {
        std::vector<std::uint32_t> pixels(kWidth * kHeight);
        EXPECT_TRUE(display->GetDevice3D().ReadTarget(Platform::Rect3D{0, 0, kWidth, kHeight}, pixels.data(),
                                                      kWidth * 4));
        return pixels;
    }

    static double Mismatch(const std::vector<std::uint32_t>& drawn, const std::uint32_t* expected,
                           int tolerance)
    {
        return PloxTest::MismatchShare(drawn, expected, tolerance);
    }

    PloxTest::TempDir dir;
    Platform::Registry registry{dir.File("registry.dat")};
    Platform::Window window;
    DisplayAppState app;
    DisplayImageHost host;
    std::unique_ptr<DDInterface> display;
    MemoryImage reference;
};

TEST_F(Display3DRoutingTest, ScreenDrawsReachTheRendererAndMatchTheSoftwareResult)
{
    auto source = MakeSource();
    Graphics g(display->GetScreenImage());
    DrawFrame(g, source.get());
    EXPECT_TRUE(display->GetRenderer()->IsSceneOpen());
    EXPECT_GE(display->GetRenderer()->ImageCount(), 1u);
    Graphics r(&reference);
    DrawFrame(r, source.get());

    ASSERT_TRUE(display->PresentFrame()) << display->msErrorText;
    // Edges of the turned image and alpha rounding differ slightly.
    EXPECT_LT(Mismatch(display->LastPresentedFrame3D(), reference.GetBits(), 24), 0.01);
    EXPECT_LT(Mismatch(display->LastPresentedFrame3D(), reference.GetBits(), 3), 0.03);
    // The screen image's memory copy was not drawn into.
    EXPECT_EQ(display->GetScreenImage()->GetBits(), nullptr);
}

TEST_F(Display3DRoutingTest, CursorIsShownWhereTheMouseIsAndLeavesTheFrameClean)
{
    auto source = MakeSource();
    std::vector<std::uint32_t> arrow(16 * 16, 0xFFFF00FFu);
    arrow[0] = 0; // a transparent corner keeps the background
    DDImage cursor(display.get());
    cursor.SetBits(arrow.data(), 16, 16, true);
    ASSERT_TRUE(display->SetCursorImage(&cursor));

    Graphics g(display->GetScreenImage());
    DrawFrame(g, source.get());
    Graphics r(&reference);
    DrawFrame(r, source.get());
    // On the 3-D path a move between frames is only remembered.
    display->SetCursorPos(100, 100);
    ASSERT_TRUE(display->PresentFrame()) << display->msErrorText;

    // The draw buffer itself holds the frame without the cursor.
    EXPECT_LT(Mismatch(ReadDevice(), reference.GetBits(), 24), 0.01);
    // The frame shown has the 16 x 16 cel centred on the mouse.
    const std::vector<std::uint32_t>& shown = display->LastPresentedFrame3D();
    ASSERT_EQ(shown.size(), std::size_t(kWidth * kHeight));
    auto at = [&](int x, int y) { return shown[std::size_t(y * kWidth + x)] & 0xFFFFFFu; };
    auto expected = [&](int x, int y) { return reference.GetBits()[y * kWidth + x] & 0xFFFFFFu; };
    EXPECT_EQ(at(92, 93), 0xFF00FFu);
    EXPECT_EQ(at(107, 107), 0xFF00FFu);
    EXPECT_EQ(at(92, 92), expected(92, 92));
    EXPECT_EQ(at(108, 100), expected(108, 100));
    EXPECT_EQ(at(100, 91), expected(100, 91));

    // The next frame shows it at the new place only.
    display->SetCursorPos(250, 40);
    ASSERT_TRUE(display->PresentFrame()) << display->msErrorText;
    EXPECT_EQ(at(250, 40), 0xFF00FFu);
    EXPECT_EQ(at(100, 100), expected(100, 100));
}

// Text reaches the renderer as blocks of ARGB pixels: a block drawn again (the same text in the
// next frame) reuses the image the renderer kept with its texture; a block that differs in one
// pixel is a new image. The frame matches the same blocks drawn in software.
TEST_F(Display3DRoutingTest, TextBlocksDrawnAgainReuseTheImageTheRendererKept)
{
    std::vector<std::uint32_t> block(30 * 10);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = (std::uint32_t(i * 37 % 256) << 24) | 0xF0C020u;
    std::vector<std::uint32_t> other = block;
    other[42] ^= 0x00FF00FFu;
    D3DInterface& renderer = *display->GetRenderer();
    auto drawBlocks = [&](Graphics& g)
    {
        g.SetColor(Color(30, 60, 90));
        g.FillRect(0, 0, kWidth, kHeight);
        g.PaintArgbBitmap(block.data(), 30, 10, 50, 60);
    };

    Graphics g(display->GetScreenImage());
    drawBlocks(g);
    EXPECT_EQ(renderer.KeptBitmapCount(), 1u);
    const std::size_t images = renderer.ImageCount();
    g.PaintArgbBitmap(block.data(), 30, 10, 120, 60);
    EXPECT_EQ(renderer.KeptBitmapCount(), 1u);
    EXPECT_EQ(renderer.ImageCount(), images);
    g.PaintArgbBitmap(other.data(), 30, 10, 50, 100);
    EXPECT_EQ(renderer.KeptBitmapCount(), 2u);

    Graphics r(&reference);
    drawBlocks(r);
    r.PaintArgbBitmap(block.data(), 30, 10, 120, 60);
    r.PaintArgbBitmap(other.data(), 30, 10, 50, 100);
    ASSERT_TRUE(display->PresentFrame()) << display->msErrorText;
    EXPECT_LT(Mismatch(display->LastPresentedFrame3D(), reference.GetBits(), 3), 0.001);
    const std::vector<std::uint32_t>& shown = display->LastPresentedFrame3D();
    EXPECT_NE(shown[std::size_t(61 * kWidth + 62)], shown[std::size_t(101 * kWidth + 62)])
        << "the second block shows its own changed pixel";

    // A display started again starts with no kept images.
    ASSERT_EQ(display->Init(&window, true), 0) << display->msErrorText;
    ASSERT_NE(display->GetRenderer(), nullptr);
    EXPECT_EQ(display->GetRenderer()->KeptBitmapCount(), 0u);
}

TEST_F(Display3DRoutingTest, OtherImagesAndTheCursorAreasStayOffTheRenderer)
{
    auto source = MakeSource();
    DDImage other(display.get());
    std::vector<std::uint32_t> black(64 * 64, 0xFF000000u);
    other.SetBits(black.data(), 64, 64, true);
    Graphics g(&other);
    g.PaintImage(source.get(), 4, 4);
    EXPECT_FALSE(other.IsD3DTarget());
    // Drawn in software into its memory pixels.
    ASSERT_NE(other.GetBits(), nullptr);
    EXPECT_EQ(other.GetBits()[20 * 64 + 20], source->GetBits()[16 * 40 + 16]);
    EXPECT_FALSE(display->GetRenderer()->IsSceneOpen());

    // A polygon on the screen image is the renderer's.
    const TPoint<float> triangle[3] = {{10, 10}, {60, 10}, {10, 60}};
    EXPECT_TRUE(display->GetScreenImage()->FillPolygon3D(triangle, 3, TRect<float>(0, 0, kWidth, kHeight),
                                                         Color(0, 255, 0), kDrawModeNormal, 5, 5, false));
    EXPECT_FALSE(other.FillPolygon3D(triangle, 3, TRect<float>(0, 0, 64, 64), Color(0, 255, 0),
                                     kDrawModeNormal, 0, 0, false));
    display->GetRenderer()->EndFrameScene();
    EXPECT_EQ(ReadDevice()[std::size_t(25 * kWidth + 25)] & 0xFFFFFFu, 0x00FF00u);
}

TEST_F(Display3DRoutingTest, OnlyTheDrawSurfaceOnThe3DPathIsA3DImage)
{
    auto source = MakeSource();
    MemoryImage memory;
    memory.SetBits(PloxTest::SmoothPicture().data(), 40, 30, true);
    EXPECT_TRUE(IsImage3D(display->GetScreenImage()));
    EXPECT_FALSE(IsImage3D(source.get()));
    EXPECT_FALSE(IsImage3D(&memory));
    EXPECT_FALSE(IsImage3D(nullptr));
    EXPECT_TRUE(Graphics(display->GetScreenImage()).mbOn3D);
    EXPECT_FALSE(Graphics(source.get()).mbOn3D);
    EXPECT_FALSE(Graphics(&memory).mbOn3D);
    EXPECT_FALSE(Graphics().mbOn3D);

    // A plain translation placed at a fraction of a pixel goes through the matrix on
    // the 3-D target, and through the ordinary copies everywhere else.
    DrawTransform moved;
    moved.Translate(3.0f, 2.0f);
    RouteRecordingImage screen(display.get());
    screen.AttachSurface(display->mpRenderSurface);
    ASSERT_TRUE(screen.IsD3DTarget());
    RouteRecordingImage offscreen(display.get());
    offscreen.SetBits(PloxTest::SmoothPicture().data(), 40, 30, true);
    ASSERT_FALSE(offscreen.IsD3DTarget());
    for (RouteRecordingImage* target : {&screen, &offscreen})
    {
        Graphics g(target);
        g.PaintImageWithTransformAtFloat(source.get(), moved, 10.5f, 5.25f);
        g.PaintImageWithTransform(source.get(), moved, 10.0f, 5.0f);
    }
    EXPECT_EQ(screen.routes, (std::vector<std::string>{"matrix", "blit"}));
    EXPECT_EQ(offscreen.routes, (std::vector<std::string>{"float", "blit"}));

    // Once the display leaves the 3-D path its draw surface is an ordinary image.
    display->mb3DActive = false;
    EXPECT_FALSE(IsImage3D(display->GetScreenImage()));
    display->mb3DActive = true;
}

} // namespace
