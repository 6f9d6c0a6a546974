// The camp standing still, as a new player first meets it (the opening cutscene played to its end,
// the tutorial asking for the small chest): the location paints itself whole at every update, but
// only the pixels that differ from the frame last presented go to the window (the tutorial's
// bobbing arrow, the turning compass), and after every present the window shows the frame the
// game drew.
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "game/locations/A/TLocationA.h"

#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace CampAtRestPresent
{

class CampAtRestPresentTest : public Story::StoryPlayer
{
protected:
    void SetUp() override
    {
        StoryPlayer::SetUp();
        // Every frame the loop draws is painted and presented, as in the program.
        if (app)
            app->framesPerPaint = 1;
    }

    bool CampShown() const
    {
        auto* camp = dynamic_cast<TLocationA*>(app->GetTopScreen());
        return camp != nullptr && camp->GetCampScene().mScene->IsLoaded() && camp->IsSceneReady();
    }

    // Pixels the window shows apart from the draw buffer, the pointer's box left out (the sample
    // data's pointer is a picture of its name, 128 pixels wide, held at its middle).
    static constexpr int kPointerReach = 96;
    int PixelsApartFromTheFrame()
    {
        Plox::DDInterface& display = *app->GetDDInterface();
        const Platform::Surface& frame = *display.mpRenderSurface;
        const Platform::PresentedFrame& shown = display.GetDisplay2D().LastPresentedFrame();
        const Plox::TRect<int>& out = display.mOutputRect;
        EXPECT_EQ(out.mWidth, frame.Width());
        EXPECT_EQ(out.mHeight, frame.Height());
        const std::size_t bytes = std::size_t(frame.Format().BytesPerPixel());
        int apart = 0;
        for (int y = 0; y < frame.Height() && y + out.mY < shown.height; ++y)
        {
            for (int x = 0; x < frame.Width() && x + out.mX < shown.width; ++x)
            {
                if (std::abs(x - display.miCursorDrawnX) <= kPointerReach &&
                    std::abs(y - display.miCursorDrawnY) <= kPointerReach)
                {
                    continue;
                }
                std::uint32_t value = 0;
                std::memcpy(&value, frame.Row(y) + std::size_t(x) * bytes, bytes);
                apart += shown.At(x + out.mX, y + out.mY) != (frame.Format().ToXrgb8888(value) & 0xFFFFFFu);
            }
        }
        return apart;
    }
};

// The camp paints itself whole at every update, but only where its draws differ from the last
// update's are they made again: after each update of the opening of the camp and of the
// tutorial standing still, the frame is what the whole paint of that update makes (the update's
// draws made again whole over it change no pixel), and most updates draw a small share of it.
TEST_F(CampAtRestPresentTest, TheFrameDrawnWhereItChangedIsTheWholePaintAtEveryUpdate)
{
    StartToMenu();
    ASSERT_FALSE(HasFatalFailure());
    CreateFirstPlayer("Ann");
    ASSERT_FALSE(HasFatalFailure());
    ClickMenuButton("_root.Menu.button1");
    ASSERT_TRUE(PlayUntil([this] { return CampShown(); }, 40.0f)) << "the cutscene ends by itself";

    Plox::WidgetManager& widgets = *app->GetWidgetManager();
    auto* screen = dynamic_cast<Plox::DDImage*>(widgets.GetTargetImage());
    ASSERT_NE(screen, nullptr);
    const Platform::Surface& frame = *app->GetDDInterface()->mpRenderSurface;
    auto framePixels = [&frame]
    {
        std::vector<std::uint8_t> pixels;
        const std::size_t rowBytes = std::size_t(frame.Width()) * std::size_t(frame.Format().BytesPerPixel());
        for (int y = 0; y < frame.Height(); ++y)
        {
            pixels.insert(pixels.end(), frame.Row(y), frame.Row(y) + rowBytes);
        }
        return pixels;
    };
    int checked = 0;
    int small = 0;
    auto checkUpdates = [&](int updates)
    {
        for (int i = 0; i < updates; ++i)
        {
            PlayOneUpdate();
            if (!widgets.IsWrittenPaintHeld())
            {
                continue;
            }
            Plox::TRect<int> area;
            if (widgets.GetPaintedArea(area))
            {
                std::int64_t drawn = 0;
                for (const Plox::TRect<int>& part : widgets.GetPaintedParts())
                {
                    drawn += std::int64_t(part.mWidth) * part.mHeight;
                }
                small += drawn < std::int64_t(frame.Width()) * frame.Height() / 10;
            }
            const std::vector<std::uint8_t> drawn = framePixels();
            const bool locked = screen->LockPixels();
            Plox::ReplayDraws(widgets.GetWrittenPaint(), *screen);
            if (locked)
            {
                screen->UnlockPixels();
            }
            ASSERT_TRUE(drawn == framePixels()) << "update " << checked;
            ++checked;
        }
    };
    checkUpdates(300);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitForText(L"The camp. Something happened here.", 5.0f));
    ClickGameAt(512, 300);
    ASSERT_TRUE(WaitForText(L"Open the small chest.", 2.0f)) << testing::PrintToString(Shown());
    checkUpdates(300);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GE(checked, 500);
    EXPECT_GE(small, checked / 2) << small << " of " << checked << " updates drew under a tenth of the frame";
}

TEST_F(CampAtRestPresentTest, OnlyWhatMovesGoesToTheWindowAndTheWindowShowsEachFrame)
{
    StartToMenu();
    ASSERT_FALSE(HasFatalFailure());
    CreateFirstPlayer("Ann");
    ASSERT_FALSE(HasFatalFailure());
    ClickMenuButton("_root.Menu.button1");
    ASSERT_TRUE(PlayUntil([this] { return CampShown(); }, 40.0f)) << "the cutscene ends by itself";
    ASSERT_TRUE(WaitForText(L"The camp. Something happened here.", 5.0f));
    Play(1.0f);
    ClickGameAt(512, 300);
    ASSERT_TRUE(WaitForText(L"Open the small chest.", 2.0f)) << testing::PrintToString(Shown());
    Play(1.0f);

    Plox::DDInterface& display = *app->GetDDInterface();
    Platform::Display2D& window = display.GetDisplay2D();
    window.SetKeepPresentedFrame(true);
    // A whole present first: the window's copy holds every pixel from here on.
    ASSERT_TRUE(display.PresentFrame()) << display.msErrorText;
    const std::uint64_t presentsBefore = window.PresentCount();
    const std::uint64_t pixelsBefore = window.PresentedPixelCount();
    const int updates = 150;
    for (int i = 0; i < updates; ++i)
    {
        PlayOneUpdate();
        ASSERT_EQ(PixelsApartFromTheFrame(), 0) << "update " << i;
    }
    const std::uint64_t presents = window.PresentCount() - presentsBefore;
    const std::uint64_t pixels = window.PresentedPixelCount() - pixelsBefore;
    const std::uint64_t frame = std::uint64_t(display.mpRenderSurface->Width()) * display.mpRenderSurface->Height();
    // What moves (the arrow, the compass) reaches the window, but the frames between its whole-pixel
    // steps are painted as they were and sent not at all; what is sent is a small share of the
    // frame (the keep-alive's one whole frame aside).
    EXPECT_GE(presents, 2u);
    EXPECT_LT(pixels, frame + std::uint64_t(updates) * frame / 50)
        << presents << " presents, " << pixels / std::max<std::uint64_t>(presents, 1) << " pixels a present";
}

} // namespace CampAtRestPresent
