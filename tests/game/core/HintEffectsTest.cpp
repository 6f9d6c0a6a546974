/*
 * Checks the timed hint effects: a highlight that darkens the window around spots, a hole hint and
 * a pointing arrow. The base fixture resets the shared game state and clock before and after a
 * test and registers a small spot image. Tests set the clock to a chosen millisecond, then ask an
 * effect for its alpha or let it draw. Drawing goes either into a memory image whose pixels are
 * read back, or into a recording image whose log keeps the draws in order. The arrow tests extend
 * the same fixture with images found by name.
 */
#include "HintTestSupport.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/scene/GameClock.h"
#include "framework/scene/TTransform.h"
#include "game/core/GameCoreState.h"
#include "game/core/Highlighting.h"
#include "game/core/Hint.h"
#include "game/core/HoleHint.h"
#include "game/core/PointingHint.h"

#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
class HintEffectsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetGameCoreState();
        Plox::GameClock::Instance().Reset();
        // A 64 x 64 spot: clear (blue 0) inside a radius of 24, white outside.
        std::vector<std::uint32_t> pixels(64 * 64, 0xFFFFFFFFu);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if ((x - 32) * (x - 32) + (y - 32) * (y - 32) < 24 * 24)
                    pixels[std::size_t(y * 64 + x)] = 0xFF000000u;
        spot.SetBits(pixels.data(), 64, 64, false);
        SetHighlightSpotImage(&spot);
    }
    void TearDown() override
    {
        // The reset also clears the global slot holding the address of spot, a member that dies
        // with the fixture. Left in place, the address would dangle in the next test.
        ResetGameCoreState();
        Plox::GameClock::Instance().Reset();
    }
    // Sets an absolute time, so calls do not add up: At(500) after At(0) means 0.5 s.
    static void At(int ms) { Plox::GameClock::Instance().SetSeconds(float(ms) * 0.001f); }

    Plox::MemoryImage spot;
};

TEST_F(HintEffectsFixture, HighlightAlphaFollowsItsTimeline)
{
    At(10000);
    Highlighting highlight;
    highlight.Start(3600.0f, 170, 0.2f);
    struct Case
    {
        int ms;
        int alpha;
    };
    // The fade-in takes 200 ms and the alpha is cut to a whole number: 170 x 100 / 200 = 85, and
    // 170 x 199 / 200 = 169.15 gives 169.
    const Case rising[] = {{10000, 0}, {10100, 85}, {10199, 169}, {10200, 170}, {20000, 170}};
    for (const Case& c : rising)
    {
        At(c.ms);
        EXPECT_EQ(highlight.ComputeAlpha(), c.alpha) << "at " << c.ms;
    }
    highlight.BeginFadeOut();
    // The fade-out loses one level per full 10 ms from the request at 20000, a pace not tied to
    // the fade-in time. After 9 ms nothing is lost; after 1000 ms 100 levels are, so 170 - 100 =
    // 70.
    const Case falling[] = {{20000, 170}, {20009, 170}, {20010, 169}, {21000, 70}, {21690, 1}};
    for (const Case& c : falling)
    {
        At(c.ms);
        EXPECT_EQ(highlight.ComputeAlpha(), c.alpha) << "at " << c.ms;
        EXPECT_FALSE(highlight.IsFinished());
    }
    // 170 levels at 10 ms each take 1700 ms, so 21700 is the first moment with nothing left.
    At(21700);
    highlight.ComputeAlpha();
    EXPECT_TRUE(highlight.IsFinished());
    // A second fade-out request changes nothing any more.
    highlight.BeginFadeOut();
    EXPECT_TRUE(highlight.IsFinished());
}

TEST_F(HintEffectsFixture, HoldTimeEndsTheHighlightByItself)
{
    At(0);
    Highlighting highlight;
    // With no fade-in the 1 s hold runs until 1000, then 100 levels at 10 ms each take another
    // second: 50 are left at 1500 and none at 2000.
    highlight.Start(1.0f, 100, 0.0f);
    At(1000);
    EXPECT_EQ(highlight.ComputeAlpha(), 100);
    At(1500);
    EXPECT_EQ(highlight.ComputeAlpha(), 50);
    At(2000);
    highlight.ComputeAlpha();
    EXPECT_TRUE(highlight.IsFinished());
}

TEST_F(HintEffectsFixture, SpotSizesAreHeldToTheirRange)
{
    Highlighting highlight;
    // Requested size and the size used, held between 32 and 1024. The scale is the used size over
    // the 64 pixel image, so 10 gives 32 / 64 = 0.5 and 5000 gives 1024 / 64 = 16.
    const std::map<int, float> sizes = {{10, 32.0f}, {32, 32.0f}, {256, 256.0f}, {5000, 1024.0f}};
    for (const auto& [size, used] : sizes)
    {
        const int index = highlight.AddSpot(100, 200, size);
        ASSERT_GE(index, 0);
        EXPECT_FLOAT_EQ(highlight.GetSpot(std::size_t(index))->GetScale().x, used / 64.0f) << size;
    }
    EXPECT_EQ(highlight.GetSpotCount(), sizes.size());
    // Start empties the spot list, so spots must be added after it.
    highlight.Start(1.0f, 192, 0.0f);
    EXPECT_EQ(highlight.GetSpotCount(), 0u);
    SetHighlightSpotImage(nullptr);
    EXPECT_EQ(highlight.AddSpot(1, 1, 100), -1);
}

TEST_F(HintEffectsFixture, HighlightWithoutSpotsDarkensEvenly)
{
    At(0);
    Highlighting highlight;
    highlight.Start(3600.0f, 128, 0.0f);
    Plox::MemoryImage frame;
    HintTest::FillImage(frame, 1024, 768, 0xFFFFFFFFu);
    Plox::Graphics g(&frame);
    highlight.Draw(&g, Plox::PloxMatrix3());
    const std::uint32_t first = HintTest::PixelOf(frame, 0, 0);
    EXPECT_NE(first, 0xFFFFFFFFu);
    for (const auto& [x, y] : {std::pair{512, 384}, std::pair{1023, 767}, std::pair{100, 700}})
        EXPECT_EQ(HintTest::PixelOf(frame, x, y), first);
    // Draw must hand the graphics back with opaque black and no tinting, or whatever paints next
    // would inherit the overlay's settings.
    EXPECT_EQ(g.GetColor(), Plox::Color(0, 0, 0, 255));
    EXPECT_FALSE(g.GetTintImages());
}

TEST_F(HintEffectsFixture, SpotLetsTheWindowThroughAroundItsPoint)
{
    At(0);
    Highlighting highlight;
    highlight.Start(3600.0f, 255, 0.0f);
    // At size 256 the image is scaled by 4, so its clear radius of 24 becomes 96 window pixels
    // around (400, 300).
    highlight.AddSpot(400, 300, 256);
    Plox::MemoryImage frame;
    HintTest::FillImage(frame, 1024, 768, 0xFFFFFFFFu);
    Plox::Graphics g(&frame);
    highlight.Draw(&g, Plox::PloxMatrix3());
    // The mask: opaque black far away, transparent at the spot's centre.
    Plox::MemoryImage& mask = *highlight.GetMask();
    EXPECT_EQ(HintTest::PixelOf(mask, 0, 0), 0xFF000000u);
    // Mask positions are window positions divided by 8: 400 / 8 = 50, and 300 / 8 = 37.5 is cut to
    // 37.
    EXPECT_EQ(HintTest::PixelOf(mask, 50, 37) >> 24, 0u);
    // The window stays white at the point and goes dark far from it.
    EXPECT_EQ(HintTest::PixelOf(frame, 400, 300), 0xFFFFFFFFu);
    EXPECT_EQ(HintTest::PixelOf(frame, 900, 700) & 0xFFFFFFu, 0u);
}

TEST_F(HintEffectsFixture, HighlightDrawsNothingWithoutItsImage)
{
    SetHighlightSpotImage(nullptr);
    Highlighting highlight;
    highlight.Start(3600.0f, 192, 0.0f);
    PloxTest::DrawLog log;
    PloxTest::RecordingImage target(log, 1024, 768);
    Plox::Graphics g(&target);
    highlight.Draw(&g, Plox::PloxMatrix3());
    // The spot image is needed even when no spot was added: without it the even darkening is left
    // out too.
    EXPECT_TRUE(log.empty());
}

TEST_F(HintEffectsFixture, HoleDarkensAroundItsHoleOnly)
{
    At(0);
    HoleHint hole;
    hole.Show(300, 200, 1.0f, 2.0f, 150, 0.0f);
    PloxTest::DrawLog log;
    PloxTest::RecordingImage target(log, 1024, 768);
    Plox::Graphics g(&target);
    hole.Draw(&g, Plox::PloxMatrix3());
    EXPECT_TRUE(log.empty()); // no hole image

    // The hole has an image slot of its own; the highlight image registered in SetUp does not
    // serve it.
    SetHoleHintImage(&spot);
    hole.Draw(&g, Plox::PloxMatrix3());
    ASSERT_EQ(log.size(), 5u);
    // The 64 x 64 image at scale 2 centred on (300, 200), then left, above, below and right.
    EXPECT_EQ(log[0].image, &spot);
    // The image covers 64 x 2 = 128 pixels, so its corner is at 300 - 64 = 236 and 200 - 64 = 136.
    // The side strips take the full height, while those above and below are only as wide as the
    // image. Nothing overlaps, since an overlap would be darkened twice.
    EXPECT_EQ(log[0].rect, Plox::TRect<float>(236.0f, 136.0f, 128.0f, 128.0f));
    EXPECT_EQ(log[1].rect, Plox::TRect<float>(0.0f, 0.0f, 236.0f, 768.0f));
    EXPECT_EQ(log[2].rect, Plox::TRect<float>(236.0f, 0.0f, 128.0f, 136.0f));
    EXPECT_EQ(log[3].rect, Plox::TRect<float>(236.0f, 264.0f, 128.0f, 504.0f));
    EXPECT_EQ(log[4].rect, Plox::TRect<float>(364.0f, 0.0f, 660.0f, 768.0f));
    EXPECT_EQ(log[1].color, Plox::Color(0, 0, 0, 150));
    // The 1000 ms hold plus 150 levels at the highlight's pace of 10 ms each come to 2500.
    At(2500);
    log.clear();
    hole.Draw(&g, Plox::PloxMatrix3());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(hole.IsFinished());
}

class ArrowFixture : public HintEffectsFixture
{
protected:
    void SetUp() override
    {
        HintEffectsFixture::SetUp();
        HintTest::FillImage(arrow, 20, 10, 0xFFFF0000u);
        HintTest::FillImage(frameImage, 60, 60, 0xFF00FF00u);
        HintTest::FillImage(mouse, 30, 40, 0xFF0000FFu);
        images = {
            {"IMAGE_ARROW", &arrow}, {"IMAGE_GUI_POINTING_FRAME", &frameImage}, {"IMAGE_GUI_MOUSE2", &mouse}};
    }
    PointingHint::ImageLookup Lookup()
    {
        // An unknown name yields null. The lambda keeps the fixture's address, so a hint using it
        // must not outlive the test.
        return [this](const std::string& name) -> Plox::Image*
        {
            const auto found = images.find(name);
            return found != images.end() ? found->second : nullptr;
        };
    }
    // Returns the images in drawing order. The log is a member and outlives the local target, so
    // tests can read positions and matrices from it until the next call clears it.
    std::vector<Plox::Image*> Drawn(PointingHint& arrowHint)
    {
        log.clear();
        PloxTest::RecordingImage target(log, 1024, 768);
        Plox::Graphics g(&target);
        arrowHint.Draw(&g);
        std::vector<Plox::Image*> drawn;
        for (const auto& record : log)
            drawn.push_back(record.image);
        return drawn;
    }

    Plox::MemoryImage arrow;
    Plox::MemoryImage frameImage;
    Plox::MemoryImage mouse;
    std::map<std::string, Plox::Image*> images;
    PloxTest::DrawLog log;
};

TEST_F(ArrowFixture, FrameAndMousePictureSitAtTheAnchor)
{
    At(1000);
    PointingHint hint(Lookup());
    EXPECT_TRUE(Drawn(hint).empty()); // not shown yet
    hint.Show(300.0f, 200.0f, 500.0f, 200.0f, 86400.0f, true);
    At(3000);
    const auto drawn = Drawn(hint);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0], &frameImage);
    // Both pictures are centred on the anchor (300, 200): the 60 x 60 frame starts 30 before it on
    // each axis, the 30 x 40 mouse picture 15 and 20 before it.
    EXPECT_EQ(log[0].rect.mX, 270.0f);
    EXPECT_EQ(log[0].rect.mY, 170.0f);
    EXPECT_EQ(drawn[1], &mouse);
    EXPECT_EQ(log[1].rect.mX, 285.0f);
    EXPECT_EQ(log[1].rect.mY, 180.0f);
    EXPECT_EQ(drawn[2], &arrow);

    hint.SetMousePicture(PointingHint::kNoMousePicture);
    // Choosing no mouse picture removes the frame as well, leaving only the arrow.
    EXPECT_EQ(Drawn(hint), std::vector<Plox::Image*>{&arrow});
}

TEST_F(ArrowFixture, ArrowPointsFromAnchorToTarget)
{
    struct Case
    {
        float anchorX, anchorY, targetX, targetY;
        float nx, ny; // the direction the arrow's origin lies along before the target
    };
    const Case cases[] = {
        {100.0f, 100.0f, 300.0f, 100.0f, 1.0f, 0.0f},
        {300.0f, 300.0f, 300.0f, 100.0f, 0.0f, -1.0f},
        // Anchor on the target: as if the target lay to the right.
        {250.0f, 250.0f, 250.0f, 250.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        At(0); // sin (0) = 0: the origin is 48 pixels before the target
        PointingHint hint(Lookup());
        hint.SetMousePicture(PointingHint::kNoMousePicture);
        hint.SetFadeTime(0.0f);
        hint.Show(c.anchorX, c.anchorY, c.targetX, c.targetY, 10.0f, true);
        const auto drawn = Drawn(hint);
        ASSERT_EQ(drawn.size(), 1u);
        const Plox::PloxVector2 origin = log[0].matrix.GetTranslation();
        // For the first case the origin is (300 - 48, 100) = (252, 100); for the second, pointing
        // up, it is (300, 100 + 48) = (300, 148).
        EXPECT_NEAR(origin.x, c.targetX - 48.0f * c.nx, 0.01f);
        EXPECT_NEAR(origin.y, c.targetY - 48.0f * c.ny, 0.01f);
        Plox::PloxMatrix3 turn;
        // atan2 gets x first, so the angle is measured from the y axis. The half turn is 3.14, not
        // pi: the gap of about 0.0016 is wider than the tolerance below, so a more exact constant
        // would fail. Reading both angles back from matrices makes whole turns irrelevant.
        Plox::PloxMatrix3::MakeRotation(turn, std::atan2(c.nx, c.ny) + 3.14f);
        EXPECT_NEAR(log[0].matrix.GetRotationAngle(), turn.GetRotationAngle(), 0.001f);
    }
}

TEST_F(ArrowFixture, ArrowBobsAlongItsDirection)
{
    At(0);
    PointingHint hint(Lookup());
    hint.SetMousePicture(PointingHint::kNoMousePicture);
    hint.Show(100.0f, 100.0f, 300.0f, 100.0f, 10.0f, false);
    At(500); // sin (3.14 x 0.5) is about 1: 32 pixels before the target
    Drawn(hint);
    ASSERT_EQ(log.size(), 1u);
    // The origin stays 48 - 16 x sin(3.14 x seconds) before the target, so by this formula the
    // distance swings between 32 and 64 pixels about every two seconds.
    EXPECT_NEAR(log[0].matrix.GetTranslation().x, 300.0f - 48.0f + 16.0f * std::sin(3.14f * 0.5f), 0.01f);
    hint.Hide();
    At(500 + 800);
    EXPECT_TRUE(Drawn(hint).empty());
}
} // namespace
