/*
 * Checks what the screen paints for its hint layer: a plain message, a message with a background
 * image, a message box and a prompt. A test fills the shared message layout where it needs to,
 * shows a message, runs an update and then paints into a recording image. The recorded draws are
 * compared by order, image, rectangle and colour, which fixes both the stacking and the placement
 * in a 1024 x 768 window.
 */
#include "MessageTestSupport.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "game/core/Hint.h"
#include "game/core/MessageLayout.h"

#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

namespace
{
class HintLayerFixture : public HintTest::MessageFixture
{
protected:
    // Each call also checks that the layer leaves the graphics with opaque black and tinting off.
    // The result refers to the member log, so a later Paint replaces what an earlier reference
    // shows; copy it to compare two paints.
    const PloxTest::DrawLog& Paint()
    {
        log.clear();
        PloxTest::RecordingImage target(log, 1024, 768);
        Plox::Graphics g(&target);
        screen->PaintHintLayer(&g);
        EXPECT_EQ(g.GetColor(), Plox::Color(0, 0, 0, 255));
        EXPECT_FALSE(g.GetTintImages());
        return log;
    }

    PloxTest::DrawLog log;
};

TEST_F(HintLayerFixture, MessageSitsOnADarkBoxAboveTheBottom)
{
    screen->ShowMessage(L"Hello", 10, 0.0f);
    Update(100);
    const auto& drawn = Paint();
    ASSERT_GE(drawn.size(), 2u);
    // Line height 12, one line, 96 from the bottom, offset -580: the box starts at 70.
    EXPECT_EQ(drawn[0].op, "FillRect");
    // The 800 pixel box is centred: (1024 - 800) / 2 = 112.
    EXPECT_EQ(drawn[0].rect, Plox::TRect<float>(112.0f, 70.0f, 800.0f, 12.0f));
    EXPECT_EQ(drawn[0].color, Plox::Color(0, 0, 0, 96));
    // The text (wrapped to 450) is centred and drawn at bottom + offset y, less half its image.
    const int imageHeight = screen->GetMessageHint()->GetImage()->GetHeight();
    EXPECT_EQ(drawn[1].image, static_cast<Plox::Image*>(screen->GetMessageHint()->GetImage().get()));
    // Half the wrap width of 450 left of the centre, then 4 more because a hint's image starts 4
    // pixels left of its text: 512 - 225 - 4 = 283.
    EXPECT_EQ(drawn[1].rect.mX, float(512 - 225 - 4));
    EXPECT_EQ(drawn[1].rect.mY, float(int(80 - imageHeight * 0.5)));
    EXPECT_EQ(spawner->last->hudPaints, 1);
    EXPECT_EQ(factory->managers.back()->draws, 1);
}

TEST_F(HintLayerFixture, MessageBackgroundImageGivesTheRectangle)
{
    Plox::MemoryImage background;
    HintTest::FillImage(background, 600, 80, 0xFF102030u);
    MessageLayout().mBackground = &background;
    MessageLayout().mfFrameOffsetX = 10.0f;
    screen->ShowMessage(L"Hello", 10, 0.0f);
    const Plox::TRect<float> rect = screen->GetHintRect();
    // The image is centred on the message position and then shifted by the frame offset: x = 512 -
    // 300 + 10 = 222. The message line is at 768 - 96 - 12 = 660, so y = 660 - 40 - 580 = 40.
    EXPECT_EQ(rect, Plox::TRect<float>(512.0f - 300.0f + 10.0f, 660.0f - 40.0f - 580.0f, 600.0f, 80.0f));
    Update();
    const auto& drawn = Paint();
    ASSERT_GE(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].image, &background);
    EXPECT_EQ(drawn[0].rect.mX, rect.mX);
    EXPECT_EQ(drawn[0].rect.mY, rect.mY);
}

TEST_F(HintLayerFixture, MessageBoxDimsTheWindowBehindItsFrameAndPortrait)
{
    Plox::MemoryImage frame;
    HintTest::FillImage(frame, 300, 60, 0xFF808080u);
    Plox::MemoryImage portrait;
    HintTest::FillImage(portrait, 200, 400, 0xFF404040u);
    MessageLayout().mBoxFrame = &frame;
    MessageLayout().mPortrait = &portrait;
    screen->ShowMessageBox(L"Read this", 10, 0.0f, {});
    Update();
    const auto& drawn = Paint();
    // The order is the stacking: the dimming lies under the frame, then come the portrait and the
    // text.
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0].op, "FillRect");
    EXPECT_EQ(drawn[0].rect, Plox::TRect<float>(0.0f, 0.0f, 1024.0f, 768.0f));
    // 255 x 0.65 = 165.75, cut to 165.
    EXPECT_EQ(drawn[0].color.mAlpha, 165); // 255 x 0.65
    // The frame is at least 100 high, centred on the box position.
    EXPECT_EQ(drawn[1].image, &frame);
    // The 60 high frame image is stretched to 100 while its width stays 300, which puts its centre
    // at (650, 250).
    EXPECT_EQ(drawn[1].rect, Plox::TRect<float>(500.0f, 200.0f, 300.0f, 100.0f));
    EXPECT_EQ(drawn[2].image, &portrait);
    EXPECT_EQ(drawn[2].rect.mY, 313.0f);
    EXPECT_EQ(drawn[3].image, static_cast<Plox::Image*>(screen->GetMessageBoxHint()->GetImage().get()));

    // A prompt keeps the frame only.
    screen->ShowPromptMessage(L"Choose", {}, true, true);
    Update();
    const auto& prompt = Paint();
    // The portrait is still set in the layout, yet a prompt draws neither it nor the dimming fill.
    ASSERT_EQ(prompt.size(), 2u);
    EXPECT_EQ(prompt[0].image, &frame);
}
} // namespace
