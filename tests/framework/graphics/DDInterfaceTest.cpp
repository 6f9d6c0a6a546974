#include "DisplayTestFixture.h"

#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/DisplayResult.h"
#include "framework/graphics/SharedImageHandle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <new>
#include <thread>

namespace
{

using Plox::Color;
using Plox::DDImage;
using Plox::TRect;
using PloxTest::DisplayFixture;

constexpr std::uint32_t kMagenta = 0xFF00FF;
constexpr std::uint32_t kYellow = 0xFFFF00;

// A 32 x 32 cursor: the left half opaque magenta with a yellow top-left
// pixel, the right half transparent.
std::vector<std::uint32_t> CursorPixels()
{
    std::vector<std::uint32_t> pixels(32 * 32);
    for (int y = 0; y < 32; ++y)
    {
        for (int x = 0; x < 32; ++x)
        {
            pixels[std::size_t(y * 32 + x)] = x < 16 ? 0xFF000000u | kMagenta : 0x00000000u;
        }
    }
    pixels[0] = 0xFF000000u | kYellow;
    return pixels;
}

class DisplayBackEndTest : public DisplayFixture
{
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        if (HasFatalFailure())
        {
            return;
        }
        cursor = MakeImage(32, 32, CursorPixels());
        blue = FillShown(0x0000FF);
        green = FillShown(0x00FF00);
    }

    // How an opaque fill of an RGB colour (channels 0 or 255) is shown: a
    // 32-bit surface fill stores each channel times 255 / 256, a 16-bit one
    // the full field.
    std::uint32_t FillShown(std::uint32_t rgb) const
    {
        if (GetParam() != Platform::PixelLayout::Xrgb8888)
        {
            return rgb;
        }
        std::uint32_t shown = 0;
        for (const int shift : {0, 8, 16})
        {
            shown |= ((((rgb >> shift) & 0xFF) * 255) >> 8) << shift;
        }
        return shown;
    }

    // The fill as the draw buffer holds it.
    std::uint32_t FillPacked(std::uint32_t rgb) const
    {
        const std::uint32_t shown = FillShown(rgb);
        return Platform::PixelFormat::ForLayout(GetParam())
            .Pack((shown >> 16) & 0xFF, (shown >> 8) & 0xFF, shown & 0xFF);
    }

    void TearDown() override
    {
        cursor.reset();
        DisplayFixture::TearDown();
    }

    // Draws the test frame: blue with a green rectangle at (10, 10, 50, 40).
    void DrawFrame()
    {
        DDImage* screen = display->GetScreenImage();
        screen->FillRect(TRect<float>(0, 0, 1024, 768), Color(0, 0, 255), Plox::kDrawModeNormal);
        screen->FillRect(TRect<float>(10, 10, 50, 40), Color(0, 255, 0), Plox::kDrawModeNormal);
    }

    std::uint32_t Shown(int x, int y) { return display->GetDisplay2D().LastPresentedFrame().At(x, y); }

    // The cursor drawn with its centre at (cx, cy) as the presented frame shows it.
    void ExpectCursorAt(int cx, int cy)
    {
        const int left = cx - 16;
        const int top = cy - 16;
        EXPECT_EQ(Shown(left, top), kYellow) << cx << "," << cy;
        EXPECT_EQ(Shown(left + 5, top + 20), kMagenta) << cx << "," << cy;
        EXPECT_EQ(Shown(left + 15, top + 31), kMagenta) << cx << "," << cy;
    }

    std::unique_ptr<DDImage> cursor;
    std::uint32_t blue = 0;
    std::uint32_t green = 0;
};

TEST_P(DisplayBackEndTest, InitMakesA1024x768ScreenImageInTheChosenLayout)
{
    DDImage* screen = display->GetScreenImage();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetWidth(), 1024);
    EXPECT_EQ(screen->GetHeight(), 768);
    EXPECT_TRUE(screen->IsSurfaceAttached());
    EXPECT_EQ(display->mOutputRect, TRect<int>(0, 0, 1024, 768));
    EXPECT_EQ(app.mPresentationRect, TRect<int>(0, 0, 1024, 768));
    const Platform::PixelFormat expected = Platform::PixelFormat::ForLayout(GetParam());
    EXPECT_EQ(display->miBitsPerPixel, expected.bitCount);
    EXPECT_EQ(display->miRedFieldMask, expected.redMask);
    EXPECT_EQ(display->miGreenFieldBits, expected.greenBits);
    EXPECT_EQ(display->mRedSaturation.size(), std::size_t(2 * (1 << expected.redBits) - 1));
    EXPECT_GE(display->miRefreshRate, 60);
    EXPECT_LE(display->miRefreshRate, 100);
    EXPECT_EQ(display->miFrameMs, 1000 / display->miRefreshRate);
    EXPECT_EQ(display->miInitGeneration, 1);

    // Init again builds everything anew.
    ASSERT_EQ(display->Init(&window, true), 0);
    EXPECT_EQ(display->miInitGeneration, 2);
    EXPECT_NE(display->GetScreenImage(), nullptr);
}

TEST_P(DisplayBackEndTest, PresentedFrameShowsTheDrawingAndTheCursorWhereTheMouseIs)
{
    ASSERT_TRUE(display->SetCursorImage(cursor.get()));
    display->SetCursorPos(100, 100);
    DrawFrame();
    ASSERT_TRUE(display->PresentFrame()) << display->msErrorText;

    EXPECT_EQ(Shown(500, 500), blue);
    EXPECT_EQ(Shown(10, 10), green);
    EXPECT_EQ(Shown(59, 49), green);
    EXPECT_EQ(Shown(60, 50), blue);
    // A 32 x 32 cel in a 64 x 64 area at (100, 100) has its top-left pixel at (84, 84).
    ExpectCursorAt(100, 100);
    EXPECT_EQ(Shown(83, 84), blue);
    // The transparent half shows the frame.
    EXPECT_EQ(Shown(84 + 20, 84 + 5), blue);
    EXPECT_EQ(Shown(84 + 31, 84 + 31), blue);

    // The draw buffer keeps no trace of the cursor after the present.
    EXPECT_EQ(display->mpRenderSurface->GetPixel(84, 84), FillPacked(0x0000FF));
    EXPECT_EQ(display->mpRenderSurface->GetPixel(100, 100), FillPacked(0x0000FF));
    EXPECT_EQ(display->mpRenderSurface->GetPixel(10, 10), FillPacked(0x00FF00));
}

TEST_P(DisplayBackEndTest, CursorMovedFromASecondThreadDuringPresentsLeavesNoTrace)
{
    // The cursor thread moves the cursor while the main thread draws and presents: every
    // step takes the display lock, so frames never keep a piece of the cursor and the
    // last move wins.
    ASSERT_TRUE(display->SetCursorImage(cursor.get()));
    display->SetCursorPos(100, 100);
    std::atomic<bool> stop{false};
    std::atomic<int> moves{0};
    std::thread mover(
        [&]
        {
            for (int i = 0; !stop.load() || i < 50; ++i)
            {
                const int x = 100 + (i * 37) % 600;
                const int y = 100 + (i * 23) % 400;
                if (i % 2 == 0)
                    display->CursorUpdate(x, y);
                else
                    display->SetCursorPos(x, y);
                moves.fetch_add(1);
                std::this_thread::yield();
            }
        });
    for (int frame = 0; frame < 20; ++frame)
    {
        DrawFrame();
        EXPECT_TRUE(display->PresentFrame());
    }
    stop = true;
    mover.join();
    EXPECT_GE(moves.load(), 50);

    display->SetCursorPos(300, 200);
    DrawFrame();
    ASSERT_TRUE(display->PresentFrame());
    ExpectCursorAt(300, 200);
    // Away from the cursor the screen shows the frame alone.
    for (int y = 0; y < 768; y += 7)
    {
        for (int x = 0; x < 1024; x += 5)
        {
            const bool underCursor = x >= 284 && x < 316 && y >= 184 && y < 216;
            const bool inGreen = x >= 10 && x < 60 && y >= 10 && y < 50;
            if (!underCursor)
            {
                ASSERT_EQ(Shown(x, y), inGreen ? green : blue) << x << "," << y;
            }
            ASSERT_EQ(display->mpRenderSurface->GetPixel(x, y), FillPacked(inGreen ? 0x00FF00 : 0x0000FF))
                << x << "," << y;
        }
    }
}

TEST_P(DisplayBackEndTest, CursorMovesBetweenFramesLeaveNoTrace)
{
    ASSERT_TRUE(display->SetCursorImage(cursor.get()));
    display->SetCursorPos(100, 100);
    DrawFrame();
    ASSERT_TRUE(display->PresentFrame());

    // A short move: the areas overlap. Only where the cursor was and is goes to the window again
    // (two 64 x 64 areas at most), not the frame.
    display->SetCursorPos(110, 104);
    const std::uint64_t copied = display->GetDisplay2D().PresentedPixelCount();
    ASSERT_TRUE(display->ShowPrimary()) << display->msErrorText;
    EXPECT_LE(display->GetDisplay2D().PresentedPixelCount() - copied, 2u * 64u * 64u);
    ExpectCursorAt(110, 104);
    EXPECT_EQ(Shown(84, 84), blue);
    EXPECT_EQ(Shown(90, 86), blue);

    // A long move: no overlap.
    display->SetCursorPos(400, 300);
    ASSERT_TRUE(display->ShowPrimary());
    ExpectCursorAt(400, 300);
    EXPECT_EQ(Shown(94, 88), blue);
    EXPECT_EQ(Shown(100, 95), blue);
    EXPECT_EQ(Shown(20, 20), green);

    // The next frame draws the cursor where it was moved to.
    DrawFrame();
    ASSERT_TRUE(display->PresentFrame());
    ExpectCursorAt(400, 300);
    EXPECT_EQ(Shown(94, 88), blue);
}

TEST_P(DisplayBackEndTest, CursorAtTheEdgeIsClipped)
{
    ASSERT_TRUE(display->SetCursorImage(cursor.get()));
    display->SetCursorPos(1020, 3);
    DrawFrame();
    ASSERT_TRUE(display->PresentFrame());
    EXPECT_EQ(Shown(1004, 0), kMagenta);
    EXPECT_EQ(Shown(1019, 10), kMagenta);
    EXPECT_EQ(Shown(1020, 10), blue);
    display->SetCursorPos(1000, 700);
    ASSERT_TRUE(display->ShowPrimary());
    EXPECT_EQ(Shown(1004, 0), blue);
    ExpectCursorAt(1000, 700);
}

// Only the cursor area (64 x 64 here) around the mouse is saved and put back after a present: a
// cursor picture wider than that is shown clipped to the area, and nothing of it stays in the frame.
TEST_P(DisplayBackEndTest, CursorWiderThanItsAreaIsClippedToItAndLeavesNoTrace)
{
    auto wide = MakeImage(100, 8, std::vector<std::uint32_t>(100 * 8, 0xFF000000u | kMagenta));
    ASSERT_TRUE(display->SetCursorImage(wide.get()));
    display->SetCursorPos(300, 200);
    DrawFrame();
    ASSERT_TRUE(display->PresentFrame());
    EXPECT_EQ(Shown(268, 200), kMagenta);
    EXPECT_EQ(Shown(331, 200), kMagenta);
    EXPECT_EQ(Shown(260, 200), blue);
    EXPECT_EQ(Shown(340, 200), blue);
    // The next frame without a cursor shows the drawing alone.
    ASSERT_TRUE(display->SetCursorImage(nullptr));
    ASSERT_TRUE(display->PresentFrame());
    for (int x = 240; x < 360; ++x)
    {
        ASSERT_EQ(Shown(x, 200), blue) << x;
    }
}

TEST_P(DisplayBackEndTest, WithoutACursorImageNothingIsDrawnOrSaved)
{
    display->SetCursorPos(100, 100);
    DrawFrame();
    ASSERT_TRUE(display->PresentFrame());
    EXPECT_FALSE(display->mbCursorAreaSaved);
    EXPECT_EQ(Shown(84, 84), blue);
    // Switching the cursor on shows it at the next show, and leaves the draw buffer clean.
    ASSERT_TRUE(display->SetCursorImage(cursor.get()));
    display->SetCursorPos(200, 200);
    ASSERT_TRUE(display->ShowPrimary());
    EXPECT_EQ(display->mpRenderSurface->GetPixel(184, 184), FillPacked(0x0000FF));
    ExpectCursorAt(200, 200);
}

// A cursor picture freed and another made at its address (a cursor set reloaded) is another
// cursor: the next show and the next frame draw the new picture where the mouse stays.
TEST_P(DisplayBackEndTest, ACursorPictureMadeWhereAFreedOneStoodIsDrawn)
{
    constexpr std::uint32_t kCyan = 0x00FFFF;
    alignas(DDImage) std::byte storage[sizeof(DDImage)];
    auto make = [&](std::uint32_t rgb)
    {
        auto* image = new (storage) DDImage(display.get());
        const std::vector<std::uint32_t> pixels(32 * 32, 0xFF000000u | rgb);
        image->SetBits(pixels.data(), 32, 32, true);
        return image;
    };
    struct Case
    {
        const char* how;
        bool presentFrame; // shown by the next frame, or by a show of the cursor alone
    };
    for (const Case& c : {Case{"a show of the cursor", false}, Case{"the next frame", true}})
    {
        SCOPED_TRACE(c.how);
        DDImage* old = make(kMagenta);
        ASSERT_TRUE(display->SetCursorImage(old));
        display->SetCursorPos(100, 100);
        DrawFrame();
        ASSERT_TRUE(display->PresentFrame());
        ASSERT_EQ(Shown(100, 100), kMagenta);

        old->~DDImage();
        DDImage* again = make(kCyan);
        ASSERT_EQ(again, old) << "made at the freed picture's address";
        EXPECT_TRUE(display->SetCursorImage(again)) << "another picture";
        display->SetCursorPos(100, 100);
        if (c.presentFrame)
        {
            DrawFrame();
            ASSERT_TRUE(display->PresentFrame());
        }
        else
        {
            ASSERT_TRUE(display->ShowPrimary());
        }
        EXPECT_EQ(Shown(100, 100), kCyan);
        EXPECT_EQ(Shown(84, 84), kCyan);
        EXPECT_EQ(Shown(115, 115), kCyan);

        ASSERT_TRUE(display->SetCursorImage(nullptr));
        again->~DDImage();
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, DisplayBackEndTest,
                         ::testing::Values(Platform::PixelLayout::Xrgb8888, Platform::PixelLayout::Rgb565,
                                           Platform::PixelLayout::Rgb555),
                         PloxTest::LayoutName);

class DisplayBackEnd32Test : public DisplayFixture
{
};

TEST_P(DisplayBackEnd32Test, SetCursorImageRefusesTheCurrentImageAndImagesTheManagerDoesNotOwn)
{
    auto mine = MakeImage(4, 4, std::vector<std::uint32_t>(16, 0xFFFFFFFF));
    auto foreign = MakeImage(4, 4, std::vector<std::uint32_t>(16, 0xFFFFFFFF));
    app.mOwnsImage = [&](const Plox::Image* image) { return image == mine.get(); };
    EXPECT_TRUE(display->SetCursorImage(mine.get()));
    EXPECT_FALSE(display->SetCursorImage(mine.get()));
    EXPECT_FALSE(display->SetCursorImage(foreign.get()));
    EXPECT_TRUE(display->SetCursorImage(nullptr));
    EXPECT_FALSE(display->SetCursorImage(nullptr));
}

TEST_P(DisplayBackEnd32Test, AnimatedCursorPicksTheCelOfTheUpdateCount)
{
    auto sheet = MakeImage(64, 64, std::vector<std::uint32_t>(64 * 64, 0xFFFFFFFF));
    sheet->mNumCols = 2;
    sheet->mNumRows = 2;
    auto record = std::make_unique<Plox::ImageAnimRecord>();
    record->mType = Plox::ImageAnimRecord::kLoop;
    record->mFrameDelay = 1;
    record->mFrameCount = 4;
    record->mTotalTime = 4;
    sheet->SetAnimRecord(std::move(record));
    ASSERT_TRUE(display->SetCursorImage(sheet.get()));
    app.mUpdateCount = 3;
    EXPECT_EQ(display->GetCursorSourceRect(), TRect<int>(32, 32, 32, 32));
    app.mUpdateCount = 1;
    EXPECT_EQ(display->GetCursorSourceRect(), TRect<int>(32, 0, 32, 32));
}

TEST_P(DisplayBackEnd32Test, ImagesRegisterWithTheDisplayAndSurviveIt)
{
    const std::size_t before = display->ImageCount();
    auto image = MakeImage(2, 2, std::vector<std::uint32_t>(4, 0xFF123456));
    EXPECT_EQ(display->ImageCount(), before + 1);
    ASSERT_TRUE(image->EnsureSurface());
    host.SetDisplay(nullptr);
    display.reset();
    EXPECT_EQ(image->GetDisplay(), nullptr);
    EXPECT_EQ(image->GetBits()[3], 0xFF123456u);
}

TEST_P(DisplayBackEnd32Test, SharedHandleGivesDisplayImagesOnly)
{
    Plox::SharedImageEntry entry;
    entry.mImage = std::make_unique<DDImage>(display.get());
    Plox::SharedImageHandle handle(&entry);
    EXPECT_EQ(static_cast<DDImage*>(handle), entry.mImage.get());
    Plox::MemoryImage plain;
    Plox::SharedImageHandle direct;
    direct = static_cast<Plox::Image*>(&plain);
    EXPECT_EQ(static_cast<DDImage*>(direct), nullptr);
    handle.Release();
}

TEST_P(DisplayBackEnd32Test, InitWithoutAWindowFailsWithTheCreateCode)
{
    EXPECT_EQ(display->Init(nullptr, true), Plox::kResultDDCreateFail);
    EXPECT_FALSE(display->msErrorText.empty());
    EXPECT_FALSE(display->PresentFrame());
    ASSERT_EQ(display->Init(&window, true), 0);
    EXPECT_TRUE(display->PresentFrame());
}

TEST_P(DisplayBackEnd32Test, ThreeDOpensTheRendererAndARendererErrorLeavesIt)
{
    display->mb3DActive = true;
    ASSERT_EQ(display->Init(&window, true), 0) << display->msErrorText;
    EXPECT_TRUE(display->GetRenderer()->IsOpen());
    Plox::gRendererErrorText = "DrawPrimitive (Tri) 1: failed";
    EXPECT_FALSE(display->PresentFrame());
    EXPECT_FALSE(display->mb3DActive);
    Plox::gRendererErrorText.clear();
    EXPECT_EQ(display->Init(&window, true), 0);
}

INSTANTIATE_TEST_SUITE_P(Xrgb, DisplayBackEnd32Test, ::testing::Values(Platform::PixelLayout::Xrgb8888),
                         PloxTest::LayoutName);

TEST(DisplayFullScreenTest, FullScreenPresentsTheDrawBufferOverTheWholeDesktop)
{
    Platform::DesktopInfo desktop;
    ASSERT_TRUE(Platform::QueryDesktop(desktop));
    Platform::Window window;
    Platform::WindowConfig config;
    config.title = "full screen test";
    config.mode = Platform::WindowMode::FullScreenDesktop;
    ASSERT_TRUE(window.Create(config)) << window.LastError();
    Plox::DisplayAppState app;
    app.mWidth = 640;
    app.mHeight = 480;
    Plox::DDInterface display(&app);
    ASSERT_EQ(display.Init(&window, false), 0) << display.msErrorText;
    EXPECT_EQ(display.mOutputRect, TRect<int>(0, 0, desktop.mode.width, desktop.mode.height));
    // The frame is drawn at its own size and scaled on the way to the screen: the draw buffer
    // and the screen image the widgets paint into are the frame's size, not the desktop's.
    EXPECT_EQ(display.mpRenderSurface->Width(), 640);
    EXPECT_EQ(display.mpRenderSurface->Height(), 480);
    EXPECT_EQ(display.GetScreenImage()->GetWidth(), 640);
    EXPECT_EQ(display.GetScreenImage()->GetHeight(), 480);
    display.GetDisplay2D().SetKeepPresentedFrame(true);
    display.GetScreenImage()->FillRect(TRect<float>(0, 0, 640, 480), Color(255, 0, 0), Plox::kDrawModeNormal);
    ASSERT_TRUE(display.PresentFrame()) << display.msErrorText;
    const Platform::PresentedFrame& frame = display.GetDisplay2D().LastPresentedFrame();
    // A 32-bit fill stores 255 as 254.
    EXPECT_EQ(frame.At(frame.width - 1, frame.height - 1), 0xFE0000u);
}

} // namespace
