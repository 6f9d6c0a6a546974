#include "DrawTestSupport.h"

#include "framework/graphics/DrawnTextLog.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/support/BlockFont.h"

#include <gtest/gtest.h>

namespace DrawnTextLogTest
{

using Plox::DrawnText;
using Plox::DrawnTextLog;
using Plox::Graphics;
using Plox::TRect;

TEST(DrawnTextLogTest, TextDrawnOntoTheLoggedImageIsWrittenDownWhereItLandsWithinTheClip)
{
    Plox::MemoryImage screen;
    PloxTest::MakeFilled(screen, 40, 20, 0);
    PloxTest::BlockFont font;
    Graphics g(&screen);
    g.SetFont(&font);
    g.DrawString(L"before", 0, 10);
    EXPECT_FALSE(DrawnTextLog::IsActive());

    const DrawnTextLog log(&screen);
    EXPECT_TRUE(DrawnTextLog::IsActive());
    // The font's line: 9 pixels a letter, 14 high with the baseline 10 below its top.
    g.Translate(4, 2);
    g.DrawString(L"ab", 1, 10);
    // Cut by the clip: the line from x 5 would end at 23, the clip at 14.
    g.SetClipArea(0, 0, 10, 20);
    g.DrawString(L"cd", 1, 10);
    // Nothing to read: blanks only, a pen that draws nothing, a line wholly outside the clip.
    g.DrawString(L"  ", 1, 10);
    g.SetColor(Plox::Color(255, 255, 255, 0));
    g.DrawString(L"ef", 1, 10);
    g.SetColor(Plox::Color::White);
    g.DrawString(L"gh", 20, 10);

    ASSERT_EQ(log.GetTexts().size(), 2u);
    EXPECT_EQ(log.GetTexts()[0].text, L"ab");
    EXPECT_EQ(log.GetTexts()[0].box, TRect<int>(5, 2, 18, 14));
    EXPECT_EQ(log.GetTexts()[1].text, L"cd");
    EXPECT_EQ(log.GetTexts()[1].box, TRect<int>(5, 2, 9, 14));
}

TEST(DrawnTextLogTest, NestedLogsEachKeepWhatLandsOnTheirOwnImage)
{
    Plox::MemoryImage screen;
    Plox::MemoryImage picture;
    PloxTest::MakeFilled(screen, 40, 20, 0);
    PloxTest::MakeFilled(picture, 20, 14, 0);
    PloxTest::BlockFont font;
    Graphics onScreen(&screen);
    Graphics onPicture(&picture);
    onScreen.SetFont(&font);
    onPicture.SetFont(&font);

    const DrawnTextLog outer(&screen);
    {
        const DrawnTextLog inner(&picture);
        onPicture.DrawString(L"in", 0, 10);
        onScreen.DrawString(L"out", 0, 10);
        ASSERT_EQ(inner.GetTexts().size(), 1u);
        EXPECT_EQ(inner.GetTexts()[0].text, L"in");
    }
    EXPECT_TRUE(DrawnTextLog::IsActive());
    // A picture of text drawn later is reported by its drawer, in the context's coordinates.
    onScreen.Translate(10, 0);
    onScreen.NoteDrawnText(L"note", TRect<int>(0, 5, 8, 4));
    ASSERT_EQ(outer.GetTexts().size(), 2u);
    EXPECT_EQ(outer.GetTexts()[0].text, L"out");
    EXPECT_EQ(outer.GetTexts()[1].box, TRect<int>(10, 5, 8, 4));
}

TEST(DrawnTextLogTest, TheInkedBoxOfAPictureTakesInEveryPixelWithAlpha)
{
    Plox::MemoryImage picture;
    PloxTest::MakeFilled(picture, 10, 6, 0x00FFFFFFu);
    EXPECT_EQ(DrawnTextLog::InkedBox(picture).mWidth, 0);
    picture.GetBits()[1 * 10 + 2] = 0x01000000u;
    picture.GetBits()[4 * 10 + 7] = 0xFF000000u;
    EXPECT_EQ(DrawnTextLog::InkedBox(picture), TRect<int>(2, 1, 6, 4));
}

} // namespace DrawnTextLogTest
