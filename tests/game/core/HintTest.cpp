/*
 * Checks the basic text hint: its fade timeline, the measuring and rendering of its text, and
 * where it is drawn. The fixture resets the shared state and clock, then installs a glyph font of
 * fixed character width, so sizes can be worked out by hand. Tests set the clock directly and read
 * alpha or visibility, or draw into a recording or memory image. The last test fills the shared
 * hint slots and checks that the core reset returns them to their defaults.
 */
#include "HintTestSupport.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/scene/GameClock.h"
#include "game/core/GameCoreState.h"
#include "game/core/GamesBase.h"
#include "game/core/Highlighting.h"
#include "game/core/Hint.h"
#include "game/core/MessageLayout.h"

#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

namespace
{
class HintFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetGameCoreState();
        Plox::GameClock::Instance().Reset();
        // Must follow the reset, which clears the hint font; without a font SetText has no effect.
        SetHintFont(&font);
    }
    void TearDown() override
    {
        ResetGameCoreState();
        Plox::GameClock::Instance().Reset();
    }
    static void At(int ms) { Plox::GameClock::Instance().SetSeconds(float(ms) * 0.001f); }
    // Gives -1 once the hint is gone, which keeps that apart from a hint that still counts as
    // showing at alpha 0.
    static int AlphaAt(Hint& hint, int ms)
    {
        At(ms);
        return hint.IsShowing() ? hint.GetAlpha() : -1;
    }

    HintTest::GlyphFont font;
};

TEST_F(HintFixture, ShownHintFadesInStaysAndFadesOut)
{
    At(1000);
    Hint hint;
    hint.SetText(L"Look");
    hint.Show(5);
    // 5 s of full display plus a fade of 800 ms at both ends: 5000 + 2 x 800 = 6600.
    EXPECT_EQ(hint.GetTotalTime(), 6600);
    struct Case
    {
        int ms;
        int alpha; // -1: not showing
    };
    // Shown at 1000, the hint ends at 7600 and starts fading out at 6800. Halfway through a fade
    // 255 x 400 / 800 = 127.5 is cut to 127. At 7599 the alpha is already 0 while the hint still
    // counts as showing.
    const Case cases[] = {{1000, 0},   {1400, 127}, {1800, 255}, {4000, 255}, {6800, 255},
                          {7200, 127}, {7599, 0},   {7600, -1},  {9000, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(AlphaAt(hint, c.ms), c.alpha) << "at " << c.ms << " ms";
}

TEST_F(HintFixture, NoFadeShowsFullyForTheWholeTime)
{
    At(500);
    Hint hint;
    hint.SetFadeTime(0.0f);
    hint.Show(2);
    EXPECT_EQ(hint.GetTotalTime(), 2000);
    EXPECT_EQ(AlphaAt(hint, 500), 255);
    EXPECT_EQ(AlphaAt(hint, 2499), 255);
    // The end is exclusive: 500 + 2000 = 2500 is the first moment without the hint.
    EXPECT_EQ(AlphaAt(hint, 2500), -1);
}

TEST_F(HintFixture, HidingAndExpiring)
{
    At(20000);
    Hint hint;
    hint.Show(86400);
    // Without fade even a day-long hint ends at once.
    hint.Hide(false);
    EXPECT_FALSE(hint.IsShowing());

    hint.Show(86400);
    At(30000);
    // A fading Hide replaces the remaining day with an 800 ms fade-out from now, so the hint is
    // gone at 30800.
    hint.Hide(true);
    EXPECT_EQ(AlphaAt(hint, 30000), 255);
    EXPECT_EQ(AlphaAt(hint, 30400), 127);
    EXPECT_EQ(AlphaAt(hint, 30800), -1);

    // Restart brings back a hint that has already ended, and Expire then ends it without a fade.
    hint.Restart();
    EXPECT_TRUE(hint.IsShowing());
    hint.Expire();
    EXPECT_FALSE(hint.IsShowing());
}

TEST_F(HintFixture, UntimedHintNeverShownIsInvisible)
{
    At(5000);
    Hint hint;
    // IsShowing alone does not mean visible: before the first Show it is true while the alpha is
    // 0.
    EXPECT_TRUE(hint.IsShowing());
    EXPECT_EQ(hint.GetAlpha(), 0);
}

TEST_F(HintFixture, LinesAndSizesOfTheRenderedText)
{
    struct Case
    {
        std::wstring text;
        int lines;
        int width;
    };
    // Each character is 8 wide; a line's width includes its line break.
    const Case cases[] = {{L"two\\nwords", 2, 40},
                          {L"ends\n", 2, 40},
                          {L"", 1, 0},
                          {L"a\nlonger\nb", 3, 56},
                          {L"one line", 1, 64}};
    for (const Case& c : cases)
    {
        Hint hint;
        hint.SetText(c.text);
        EXPECT_EQ(hint.GetLines(), c.lines) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(hint.GetWidth(), c.width);
        ASSERT_TRUE(hint.GetImage());
        EXPECT_EQ(hint.GetImage()->GetWidth(), c.width + 10);
        // One line gives 12 + 6 + 10 = 28, two lines give 24 + 6 + 10 = 40.
        EXPECT_EQ(hint.GetImage()->GetHeight(), 12 * c.lines + 6 + 10);
    }
}

TEST_F(HintFixture, NothingChangesWithoutTheHintFont)
{
    SetHintFont(nullptr);
    Hint hint;
    hint.SetText(L"lost");
    EXPECT_FALSE(hint.GetImage());
    // SetText drops the new text altogether when there is no font, so the font has to be set
    // first.
    EXPECT_TRUE(hint.GetText().empty());
}

TEST_F(HintFixture, TheSystemFontOfHintsAlwaysExists)
{
    // Released first, so that the font found afterwards must come from the create call.
    ReleaseHintSystemFont();
    EXPECT_FALSE(HasHintSystemFont());
    EXPECT_TRUE(CreateHintSystemFont());
    EXPECT_TRUE(HasHintSystemFont());
}

TEST_F(HintFixture, WrappedTextTakesTheWrapWidth)
{
    Hint hint;
    hint.SetWrapWidth(40.0f);
    hint.SetText(L"aaa bbb ccc");
    EXPECT_EQ(hint.GetWidth(), 40);
    // The text would need 11 x 8 = 88 pixels and wraps at 40, yet GetLines counts only the breaks
    // written in the text. Take the height of wrapped text from the image.
    EXPECT_EQ(hint.GetLines(), 1);
    ASSERT_TRUE(hint.GetImage());
    EXPECT_GT(hint.GetImage()->GetHeight(), 12 + 10);
}

// Only the right and bottom edges move a hint: its text then ends 4 px inside them. The image is
// drawn 4 px left of x and centred on y, so near the left and top edges it runs past them.
TEST_F(HintFixture, DrawKeepsTheTextInsideOnTheRightAndAtTheBottomOnly)
{
    At(0);
    Hint hint;
    hint.SetText(L"abcd"); // 32 wide, one line of 12, image 42 x 28
    hint.SetFadeTime(0.0f);
    hint.Show(10);
    struct Case
    {
        const char* what;
        int x, y;
        float drawnX, drawnY;
    };
    // Inside, the image lands at 500 - 4 = 496 and 300 - 14 = 286. At the far edges x = 1014 is
    // pulled back to 988 and y = 760 to 752, so the image starts at 984 and 738.
    const Case cases[] = {
        {"inside", 500, 300, 496.0f, 286.0f},
        // x = 1024 - 32 - 4; y = 768 - 12 - 4, less half the image's height.
        {"at the right and bottom edges", 1024 - 10, 760, 1024.0f - 32 - 4 - 4, 768.0f - 12 - 4 - 14},
        {"at the left and top edges", 1, 2, -3.0f, -12.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PloxTest::DrawLog log;
        PloxTest::RecordingImage target(log, 1024, 768);
        Plox::Graphics g(&target);
        hint.Draw(&g, c.x, c.y);
        ASSERT_EQ(log.size(), 1u);
        // Where the image's corner lands: the part past the window's edge is cut off the blit.
        EXPECT_EQ(log[0].rect.mX - log[0].source.mX, c.drawnX);
        EXPECT_EQ(log[0].rect.mY - log[0].source.mY, c.drawnY);
        // Draw must pop every graphics state it pushes.
        EXPECT_EQ(g.GetSavedStateCount(), 0u);
    }
}

TEST_F(HintFixture, TextDrawnIntoAMemoryImageMatchesItsChecksum)
{
    At(0);
    Hint hint;
    hint.SetFadeTime(0.0f);
    hint.SetText(L"Find the key\\nunder the mat");
    hint.Show(10);
    Plox::MemoryImage frame;
    HintTest::FillImage(frame, 200, 80, 0xFF203040u);
    Plox::Graphics g(&frame);
    hint.Draw(&g, 20, 30);
    // The first checksum covers the hint's own image, the second the frame after drawing. If only
    // the second fails, look at placement or blending rather than text rendering. A change of
    // font, text, colour or position needs new values.
    EXPECT_EQ(HintTest::ChecksumOf(*hint.GetImage()), 0x349C4CD8u)
        << std::hex << HintTest::ChecksumOf(*hint.GetImage());
    EXPECT_EQ(HintTest::ChecksumOf(frame), 0x003B38F2u) << std::hex << HintTest::ChecksumOf(frame);
}
TEST_F(HintFixture, TheCoreResetPutsBackEveryHintSlot)
{
    Plox::MemoryImage image;
    SetHintFrameImage(&image);
    SetHintTextJustification(1);
    SetHintWindowSize(800, 600);
    SetHighlightSpotImage(&image);
    GamesBase::SetMessageLayout(1.0f, 2.0f, 3.0f);
    GamesBase::SetMessageLayoutOnce(4.0f, 5.0f);
    MessageLayout().mPortrait = &image;
    RevealNames().msObservableSound2 = "SND_COMMON_HINT";
    SetOverlayFactory(boost::shared_ptr<OverlayFactory>(new HintTest::FakeOverlayFactory));
    // The slots hold addresses of the local image, so the reset has to empty them before the test
    // returns.
    ResetGameCoreState();
    EXPECT_EQ(GetHintFont(), nullptr);
    EXPECT_EQ(GetHintFrameImage(), nullptr);
    EXPECT_EQ(GetHintTextJustification(), 0);
    EXPECT_EQ(GetHintWindowWidth(), 1024);
    EXPECT_EQ(GetHintWindowHeight(), 768);
    EXPECT_EQ(GetHighlightSpotImage(), nullptr);
    EXPECT_EQ(MessageLayout().mfOffsetY, 0.0f);
    EXPECT_FALSE(MessageLayout().mbRequested);
    EXPECT_EQ(MessageLayout().mPortrait, nullptr);
    EXPECT_TRUE(RevealNames().msObservableSound2.empty());
    // Defaults are not all blank: this sound name has a value after the reset, while the one set
    // above goes back to empty.
    EXPECT_EQ(RevealNames().msTraceSound, "SND_COMMON_HMMM_01");
    EXPECT_FALSE(GetOverlayFactory());
}
} // namespace
