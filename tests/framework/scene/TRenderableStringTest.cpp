#include "framework/scene/TRenderableString.h"

#include "framework/graphics/Graphics.h"
#include "framework/scene/TFader.h"
#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Plox;
using PloxTest::DrawLog;
using PloxTest::RecordingFont;
using PloxTest::RecordingImage;

namespace
{

class TRenderableStringTest : public ::testing::Test
{
protected:
    DrawLog log;
    DrawLog textLog;
    // Ascent 12, height 16, every character 10 pixels wide.
    RecordingFont font{&textLog, 12, 16, 10};
    RecordingImage screen{log, 1024, 768};
    Graphics g{&screen};
};

} // namespace

TEST_F(TRenderableStringTest, JustificationAndWidthSetTheOffsets)
{
    TRenderableString text(L"Hello", &font, true);
    EXPECT_EQ(text.GetWidth(), 1024);
    EXPECT_EQ(text.GetHeight(), 16);
    EXPECT_EQ(text.GetOffsetX(), 512);
    EXPECT_EQ(text.GetOffsetY(), 8);
    text.SetJustificationAndRebuild(TRenderableString::kRight, false);
    EXPECT_EQ(text.GetOffsetX(), -512);
    text.Draw(&g, PloxMatrix3());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].matrix.GetTranslation(), PloxVector2(-512.0f, 8.0f));
    // SetWidth puts the offset at half the width whatever the justification.
    text.SetWidth(800, false);
    EXPECT_EQ(text.GetOffsetX(), 400);
    text.SetJustification(TRenderableString::kCentred);
    EXPECT_EQ(text.GetOffsetX(), 0);
    text.SetJustification(7); // no change
    EXPECT_EQ(text.GetOffsetX(), 0);
    EXPECT_EQ(text.GetJustification(), TRenderableString::kRight);
}

TEST_F(TRenderableStringTest, AlignmentCodesSetTheVerticalOffset)
{
    TRenderableString text(L"x", &font, false);
    struct Case
    {
        int height;
        int code;
        int offset;
    };
    // Halves truncate toward zero.
    for (const Case& c : {Case{7, 0, 0}, Case{7, 1, -3}, Case{7, 2, 3}, Case{1, 1, 0}, Case{1, 2, 0}})
    {
        // The height of a pitched text is the font's.
        RecordingFont sized(nullptr, 5, c.height, 4);
        TRenderableString measured(L"x", &sized, false);
        measured.SetPitch(1, true);
        EXPECT_EQ(measured.GetHeight(), c.height);
        EXPECT_EQ(measured.ComputeAlignOffset(c.code), c.offset) << c.height << " " << c.code;
        EXPECT_EQ(measured.GetOffsetY(), c.offset);
    }
    // Any other code leaves an earlier offset.
    text.ComputeAlignOffset(2);
    const int offset = text.GetOffsetY();
    text.ComputeAlignOffset(3);
    EXPECT_EQ(text.GetOffsetY(), offset);
}

TEST_F(TRenderableStringTest, EscapedLineBreaksRenderOnTwoLines)
{
    TRenderableString text(L"A\\nB", &font, true);
    EXPECT_EQ(text.GetText(), L"A\nB");
    ASSERT_EQ(textLog.size(), 2u);
    EXPECT_EQ(textLog[0].text, L"A");
    EXPECT_EQ(textLog[1].text, L"B");
    EXPECT_GT(textLog[1].rect.mY, textLog[0].rect.mY);
    EXPECT_EQ(textLog[0].rect.mY, 12.0f); // first baseline at the ascent
    // Rendered in white, coloured when drawn.
    EXPECT_EQ(textLog[0].color, Color::White);
    EXPECT_EQ(text.GetHeight(), 32);
    ASSERT_TRUE(text.GetImage());
    EXPECT_EQ(text.GetImage()->GetHeight(), 32);
}

TEST_F(TRenderableStringTest, PitchedTextLaysOutFixedCells)
{
    TRenderableString text(L"abc", &font, false);
    text.SetJustificationAndRebuild(TRenderableString::kCentred, false);
    text.SetPitch(20, true);
    // 3 cells of 20 centred in 1024 start at 512 - 30 = 482; each 10-pixel
    // character is centred in its cell.
    ASSERT_EQ(textLog.size(), 3u);
    EXPECT_EQ(textLog[0].rect.mX, 482.0f + 10.0f - 5.0f);
    EXPECT_EQ(textLog[1].rect.mX, 502.0f + 5.0f);
    EXPECT_EQ(textLog[2].text, L"c");
}

TEST_F(TRenderableStringTest, DrawsInTheDrawingColourThroughItsFader)
{
    TRenderableString text(L"Hi", &font, true);
    text.SetOwnColor(Color(255, 0, 0, 255));
    text.SetColor(Color(255, 255, 255, 128));
    EXPECT_EQ(text.GetDrawingColor(), MultiplyColors(Color(255, 0, 0, 255), Color(255, 255, 255, 128)));
    text.Draw(&g, PloxMatrix3());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].color, text.GetDrawingColor());
    EXPECT_EQ(log[0].image, text.GetImage().get());

    // With a fader its alpha applies; a rebuild hands the fader the new image.
    const boost::shared_ptr<TFader> fader = text.GetFader();
    EXPECT_EQ(fader->GetImage(), text.GetImage().get());
    fader->SetAlpha(0.0f);
    text.Draw(&g, PloxMatrix3());
    EXPECT_EQ(log.size(), 1u);
    text.SetText(L"Longer");
    EXPECT_EQ(fader->GetImage(), text.GetImage().get());
    EXPECT_EQ(fader->GetWidth(), 1024);

    // A copy shares the image and has its own fader.
    std::unique_ptr<TRenderableString> copy(text.Clone());
    EXPECT_EQ(copy->GetImage(), text.GetImage());
    EXPECT_NE(copy->GetFader(), fader);

    // Empty text draws nothing; without a font nothing renders.
    TRenderableString empty(L"", &font, true);
    empty.Draw(&g, PloxMatrix3());
    EXPECT_EQ(log.size(), 1u);
    TRenderableString fontless(L"x", nullptr, false);
    EXPECT_FALSE(fontless.Rebuild());
    EXPECT_FALSE(fontless.GetImage());
    EXPECT_EQ(fontless.GetHeight(), 0);
}
