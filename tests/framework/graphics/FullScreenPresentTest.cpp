// Full screen copies only what changed to the window (straight from the draw buffer when the frame
// is shown unscaled, scaled into the primary first when scaled): after any run of frames, pointer
// moves and presents that name their change (or none), the window must show exactly what copying
// the whole frame every time would show.
#include "DisplayTestFixture.h"

#include "framework/graphics/DisplayAppState.h"
#include "framework/graphics/ImageAnimRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace
{

using Plox::Color;
using Plox::TRect;

struct FullScreenCase
{
    const char* name;
    Platform::PixelLayout layout;
    int frameWidth;
    int frameHeight;
    int desktopWidth;
    int desktopHeight;
};

void PrintTo(const FullScreenCase& c, std::ostream* out)
{
    *out << c.name;
}

class FullScreenPresentTest : public ::testing::TestWithParam<FullScreenCase>
{
protected:
    void SetUp() override
    {
        const FullScreenCase& c = GetParam();
        Platform::SetHeadlessDesktopSize(c.desktopWidth, c.desktopHeight);
        Platform::WindowConfig config;
        config.title = "full screen present test";
        config.mode = Platform::WindowMode::FullScreenDesktop;
        ASSERT_TRUE(window.Create(config)) << window.LastError();
        app.mWidth = c.frameWidth;
        app.mHeight = c.frameHeight;
        app.mPixelLayout = c.layout;
        app.mImageHost = &host;
        display = std::make_unique<Plox::DDInterface>(&app);
        host.SetDisplay(display.get());
        ASSERT_EQ(display->Init(&window, false), 0) << display->msErrorText;
        display->GetDisplay2D().SetKeepPresentedFrame(true);
        std::vector<std::uint32_t> pixels(32 * 32, 0xFFFF00FFu);
        pixels[0] = 0xFFFFFF00u;
        cursor = std::make_unique<Plox::DDImage>(display.get());
        cursor->SetBits(pixels.data(), 32, 32, true);
    }

    void TearDown() override
    {
        cursor.reset();
        host.SetDisplay(nullptr);
        display.reset();
        Platform::SetHeadlessDesktopSize(0, 0);
    }

    // Outside the pointer's area the window must show the whole frame copied into the output
    // rectangle, black around it: whether the frame went there straight from the draw buffer
    // (unscaled) or through the primary (scaled, where the primary must show the same).
    void ExpectShownAsAWholeCopy(int step, int cursorX, int cursorY)
    {
        const Platform::Surface& primary = *display->mpPrimarySurface;
        Platform::Surface whole(primary.Width(), primary.Height(), primary.Format());
        whole.Fill(0);
        const TRect<int>& out = display->mOutputRect;
        ASSERT_EQ(whole.Blit(Platform::Rect{out.mX, out.mY, out.mWidth, out.mHeight}, *display->mpRenderSurface,
                             Platform::Rect{0, 0, app.mWidth, app.mHeight}),
                  Platform::SurfaceResult::Ok);
        const Platform::Rect pointer{cursorX - 32, cursorY - 32, 64, 64};
        const Platform::PresentedFrame& shown = display->GetDisplay2D().LastPresentedFrame();
        ASSERT_EQ(shown.width, primary.Width());
        ASSERT_EQ(shown.height, primary.Height());
        const Platform::PixelFormat& format = primary.Format();
        const std::size_t bytes = std::size_t(format.BytesPerPixel());
        const bool flipped = out.mWidth != app.mWidth || out.mHeight != app.mHeight;
        int wrongOnWindow = 0;
        int wrongInPrimary = 0;
        for (int y = 0; y < primary.Height(); ++y)
        {
            const std::uint8_t* inWhole = whole.Row(y);
            const std::uint8_t* inPrimary = primary.Row(y);
            const std::uint32_t* onWindow = shown.pixels.data() + std::size_t(y) * std::size_t(shown.width);
            const bool pointerRow = y >= pointer.y && y < pointer.Bottom();
            for (int x = 0; x < primary.Width(); ++x)
            {
                if (pointerRow && x >= pointer.x && x < pointer.Right())
                {
                    continue;
                }
                std::uint32_t value = 0;
                std::memcpy(&value, inWhole + std::size_t(x) * bytes, bytes);
                wrongOnWindow += onWindow[x] != (format.ToXrgb8888(value) & 0xFFFFFFu);
                wrongInPrimary += flipped && std::memcmp(inPrimary + std::size_t(x) * bytes,
                                                         inWhole + std::size_t(x) * bytes, bytes) != 0;
            }
        }
        EXPECT_EQ(wrongOnWindow, 0) << "step " << step << ": pixels the window shows apart from the frame";
        EXPECT_EQ(wrongInPrimary, 0) << "step " << step << ": pixels the primary holds apart from the frame";
    }

    Platform::Window window;
    Plox::DisplayAppState app;
    Plox::DisplayImageHost host;
    std::unique_ptr<Plox::DDInterface> display;
    std::unique_ptr<Plox::DDImage> cursor;
};

TEST_P(FullScreenPresentTest, FramesPresentedByTheirChangeShowWhatWholeCopiesShow)
{
    ASSERT_TRUE(display->SetCursorImage(cursor.get()));
    std::mt19937 random(7);
    const auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    int cursorX = 100;
    int cursorY = 100;
    display->SetCursorPos(cursorX, cursorY);
    Plox::DDImage* screen = display->GetScreenImage();
    screen->FillRect(TRect<float>(0, 0, float(app.mWidth), float(app.mHeight)), Color(20, 40, 60),
                     Plox::kDrawModeNormal);
    ASSERT_TRUE(display->PresentFrame()) << display->msErrorText;
    for (int step = 0; step < 40; ++step)
    {
        // Painted parts (sometimes none: only the pointer moved; sometimes several, overlapping
        // or apart, as a glow's rim), named to the present or not.
        std::vector<TRect<int>> changed(1);
        const int kind = uniform(0, 9);
        if (kind != 0)
        {
            changed.resize(kind >= 7 ? std::size_t(uniform(2, 4)) : 1u);
            for (TRect<int>& part : changed)
            {
                part = TRect<int>(uniform(-20, app.mWidth - 10), uniform(-20, app.mHeight - 10), uniform(1, 120),
                                  uniform(1, 90))
                           .Intersection(TRect<int>(0, 0, app.mWidth, app.mHeight));
                screen->FillRect(TRect<float>(float(part.mX), float(part.mY), float(part.mWidth), float(part.mHeight)),
                                 Color(uniform(0, 255), uniform(0, 255), uniform(0, 255)), Plox::kDrawModeNormal);
            }
        }
        // The pointer moved between frames, up to three times, near or far.
        for (int moves = uniform(0, 3); moves > 0; --moves)
        {
            cursorX = uniform(0, 4) == 0 ? uniform(0, display->mpPrimarySurface->Width()) : cursorX + uniform(-20, 20);
            cursorY = uniform(0, 4) == 0 ? uniform(0, display->mpPrimarySurface->Height()) : cursorY + uniform(-20, 20);
            display->SetCursorPos(cursorX, cursorY);
        }
        const bool named = uniform(0, 7) != 0;
        ASSERT_TRUE(display->PresentFrame(named ? changed.data() : nullptr, changed.size())) << display->msErrorText;
        ExpectShownAsAWholeCopy(step, cursorX, cursorY);
        if (HasFailure())
        {
            return;
        }
    }
}

TEST_P(FullScreenPresentTest, ASmallChangeIsAllThatIsCopiedToTheWindow)
{
    Plox::DDImage* screen = display->GetScreenImage();
    const TRect<int> changed(200, 150, 20, 10);
    for (int step = 0; step < 4; ++step)
    {
        screen->FillRect(TRect<float>(200, 150, 20, 10), Color(step * 50, 0, 0), Plox::kDrawModeNormal);
        const std::uint64_t before = display->GetDisplay2D().PresentedPixelCount();
        ASSERT_TRUE(display->PresentFrame(&changed)) << display->msErrorText;
        const std::uint64_t copied = display->GetDisplay2D().PresentedPixelCount() - before;
        // The first present knows neither buffer; from the second on the window gets the change.
        if (step >= 1)
        {
            EXPECT_LE(copied, 4u * 20u * 10u + 64u * 64u) << "step " << step;
        }
        ExpectShownAsAWholeCopy(step, -1000, -1000);
    }
}

TEST_P(FullScreenPresentTest, AFramePaintedWholeSendsOnlyWhatDiffers)
{
    Plox::DDImage* screen = display->GetScreenImage();
    const TRect<int> whole(0, 0, app.mWidth, app.mHeight);
    for (int step = 0; step < 5; ++step)
    {
        // Painted whole at every step; only a small box changes, and at step 3 nothing does.
        screen->FillRect(TRect<float>(0, 0, float(app.mWidth), float(app.mHeight)), Color(20, 40, 60),
                         Plox::kDrawModeNormal);
        screen->FillRect(TRect<float>(200, 150, 20, 10), Color(step == 3 ? 100 : step * 50, 0, 0),
                         Plox::kDrawModeNormal);
        const std::uint64_t before = display->GetDisplay2D().PresentedPixelCount();
        ASSERT_TRUE(display->PresentFrame(&whole)) << display->msErrorText;
        const std::uint64_t copied = display->GetDisplay2D().PresentedPixelCount() - before;
        // The first present knows neither buffer; from the third on (both flipped buffers known)
        // the window gets the box's band and tile: at most two tiles of 64 x 16, scaled up.
        if (step >= 2)
        {
            EXPECT_LE(copied, 4u * 2u * 64u * 16u + 64u * 64u) << "step " << step;
        }
        ExpectShownAsAWholeCopy(step, -1000, -1000);
    }
}

// The loop puts the cursor where the mouse is at every pass; scaled full screen draws it straight
// onto the shown buffer between frames, and one put again where it is drawn, with the same cel, is
// left as it is. After each present the window shows the cel of the moment at the pointer's place
// and the frame everywhere else: when the cursor stayed, when its cel turned and when it moved.
TEST_P(FullScreenPresentTest, ACursorPutAgainShowsTheCelOfTheMomentWhereItIs)
{
    if (display->mOutputRect.mWidth == app.mWidth && display->mOutputRect.mHeight == app.mHeight)
    {
        GTEST_SKIP() << "unscaled, the draw buffer is shown and each present draws the cursor into it";
    }
    // Two cels of 32 x 32, the first yellow, the second cyan, one after the other at each update.
    std::vector<std::uint32_t> pixels(64 * 32);
    for (std::size_t i = 0; i < pixels.size(); ++i)
    {
        pixels[i] = i % 64 < 32 ? 0xFFFFFF00u : 0xFF00FFFFu;
    }
    Plox::DDImage animated(display.get());
    animated.SetBits(pixels.data(), 64, 32, true);
    animated.mNumCols = 2;
    auto record = std::make_unique<Plox::ImageAnimRecord>();
    record->mType = Plox::ImageAnimRecord::kLoop;
    record->Compute(2, 0, 0, 0);
    animated.SetAnimRecord(std::move(record));
    ASSERT_EQ(animated.GetAnimCel(0), 0);
    ASSERT_EQ(animated.GetAnimCel(1), 1);
    ASSERT_TRUE(display->SetCursorImage(&animated));

    struct Case
    {
        const char* what;
        int dx;
        bool celTurns;
    };
    const Case cases[] = {
        {"left where it is", 0, false},
        {"its cel turned", 0, true},
        {"moved", 40, false},
        {"left at its new place", 0, false},
        {"its cel turned back", 0, true},
    };
    int x = 300;
    const int y = 200;
    display->SetCursorPos(x, y);
    Plox::DDImage* screen = display->GetScreenImage();
    screen->FillRect(TRect<float>(0, 0, float(app.mWidth), float(app.mHeight)), Color(20, 40, 60),
                     Plox::kDrawModeNormal);
    ASSERT_TRUE(display->PresentFrame()) << display->msErrorText;
    const TRect<int> nothing;
    // Both flipped buffers known.
    ASSERT_TRUE(display->PresentFrame(&nothing)) << display->msErrorText;
    int update = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.celTurns)
        {
            app.mUpdateCount.store(++update);
        }
        x += c.dx;
        // The cel under the pointer's place: yellow for the first, cyan for the second; on the
        // shown buffer as soon as the cursor is put there, and in the window after the present.
        const auto expectCel = [&](std::uint32_t pixel, const char* where)
        {
            EXPECT_EQ((pixel & 0xFF0000u) >= 0xF00000u, update % 2 == 0) << where << " " << std::hex << pixel;
            EXPECT_EQ((pixel & 0xFFu) >= 0xF0u, update % 2 == 1) << where << " " << std::hex << pixel;
        };
        display->SetCursorPos(x, y);
        const Platform::Surface& primary = *display->mpPrimarySurface;
        std::uint32_t value = 0;
        std::memcpy(&value, primary.Row(y) + std::size_t(x) * std::size_t(primary.Format().BytesPerPixel()),
                    std::size_t(primary.Format().BytesPerPixel()));
        expectCel(primary.Format().ToXrgb8888(value), "shown buffer");
        ASSERT_TRUE(display->PresentFrame(&nothing)) << display->msErrorText;
        expectCel(display->GetDisplay2D().LastPresentedFrame().At(x, y), "window");
        ExpectShownAsAWholeCopy(update, x, y);
    }
}

// A cursor left where it is shows in the window as drawn: a present whose change lies away from
// it copies that change alone (the cursor's area is not sent again), one whose change lies under
// it shows the new frame around the cursor and the cursor over it.
TEST_P(FullScreenPresentTest, AStillCursorIsSentOnlyWhenTheFrameUnderItChanges)
{
    ASSERT_TRUE(display->SetCursorImage(cursor.get()));
    const int x = 300;
    const int y = 200;
    display->SetCursorPos(x, y);
    int frameX = x;
    int frameY = y;
    display->WindowToDraw(frameX, frameY);
    Plox::DDImage* screen = display->GetScreenImage();
    screen->FillRect(TRect<float>(0, 0, float(app.mWidth), float(app.mHeight)), Color(20, 40, 60),
                     Plox::kDrawModeNormal);
    ASSERT_TRUE(display->PresentFrame()) << display->msErrorText;
    const TRect<int> nothing;
    ASSERT_TRUE(display->PresentFrame(&nothing)) << display->msErrorText;

    struct Case
    {
        const char* what;
        TRect<int> change; // painted green, in frame pixels; empty: nothing painted
        bool underCursor;  // the change covers the cursor's area
        std::uint64_t mostCopied;
        // Another picture was shown in the window before the present, which then cannot rely
        // on what the window held and copies the whole frame (with the cursor over it).
        bool windowRepainted = false;
    };
    const std::uint64_t everything = std::uint64_t(GetParam().desktopWidth) * std::uint64_t(GetParam().desktopHeight) * 2u;
    const Case cases[] = {
        {"a change away from the cursor", TRect<int>(10, 10, 20, 10), false, 4u * 20u * 10u},
        {"nothing changed", TRect<int>(), false, 0u},
        {"a change under the cursor", TRect<int>(frameX - 40, frameY - 40, 80, 80), true,
         4u * 80u * 80u + 64u * 64u},
        {"a change away again", TRect<int>(10, 10, 20, 10), false, 4u * 20u * 10u},
        {"another picture in the window meanwhile", TRect<int>(10, 10, 20, 10), false, everything, true},
        {"a change away after it", TRect<int>(10, 10, 20, 10), false, 4u * 20u * 10u},
    };
    Platform::Surface other(64, 64, display->mpRenderSurface->Format());
    other.Fill(0);
    const auto isCursor = [](std::uint32_t pixel)
    { return (pixel & 0xFF0000u) >= 0xF00000u && (pixel & 0xFF00u) < 0x1000u && (pixel & 0xFFu) >= 0xF0u; };
    const auto isGreen = [](std::uint32_t pixel)
    { return (pixel & 0xFF0000u) < 0x100000u && (pixel & 0xFF00u) >= 0xF000u && (pixel & 0xFFu) < 0x10u; };
    bool underChanged = false;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.change.mWidth > 0)
        {
            screen->FillRect(TRect<float>(float(c.change.mX), float(c.change.mY), float(c.change.mWidth),
                                          float(c.change.mHeight)),
                             Color(0, 255, 0), Plox::kDrawModeNormal);
            underChanged = underChanged || c.underCursor;
        }
        if (c.windowRepainted)
        {
            const Platform::Rect all{0, 0, 64, 64};
            ASSERT_TRUE(display->GetDisplay2D().Present(window, other, all, all));
        }
        display->SetCursorPos(x, y);
        const std::uint64_t before = display->GetDisplay2D().PresentedPixelCount();
        ASSERT_TRUE(display->PresentFrame(&c.change)) << display->msErrorText;
        EXPECT_LE(display->GetDisplay2D().PresentedPixelCount() - before, c.mostCopied);
        const Platform::PresentedFrame& shown = display->GetDisplay2D().LastPresentedFrame();
        EXPECT_TRUE(isCursor(shown.At(x, y))) << std::hex << shown.At(x, y);
        // Inside the cursor's area, beside the cel: the frame.
        EXPECT_EQ(isGreen(shown.At(x + 24, y)), underChanged) << std::hex << shown.At(x + 24, y);
        ExpectShownAsAWholeCopy(0, x, y);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FullScreenPresentTest,
    ::testing::Values(FullScreenCase{"Unscaled", Platform::PixelLayout::Xrgb8888, 1024, 768, 1024, 768},
                      FullScreenCase{"ScaledUp", Platform::PixelLayout::Xrgb8888, 640, 480, 1024, 768},
                      FullScreenCase{"Pillarboxed", Platform::PixelLayout::Xrgb8888, 1024, 768, 1280, 800},
                      FullScreenCase{"SixteenBits", Platform::PixelLayout::Rgb565, 800, 600, 1024, 768}),
    [](const ::testing::TestParamInfo<FullScreenCase>& instance) { return std::string(instance.param.name); });

} // namespace
