/*
 * Draws small filled images through Graphics and checks which of those draws a picture log writes
 * down. A log is tied to one image and listens from its construction to the end of its scope, so
 * where each log is declared among the draws is what is being tested. Moving a declaration or a
 * closing brace changes the expected counts.
 */
#include "DrawTestSupport.h"

#include "framework/graphics/DrawnPictureLog.h"
#include "framework/graphics/DrawnTextLog.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/support/BlockFont.h"

#include <gtest/gtest.h>

namespace DrawnPictureLogTest
{

using Plox::DrawnPictureLog;
using Plox::DrawnTextLog;
using Plox::Graphics;
using Plox::TRect;

// Named pictures drawn onto the screen land in the screen's logs, nested or not, and only there;
// a picture without a name is not written down. The picture and text logs are kinds of their
// own: one living does not switch the other on, and neither hears what the other writes down.
TEST(DrawnPictureLogTest, EachLogKeepsTheNamedPicturesOfItsOwnImageAndKindAlone)
{
    Plox::MemoryImage screen;
    Plox::MemoryImage other;
    Plox::MemoryImage picture;
    Plox::MemoryImage nameless;
    PloxTest::MakeFilled(screen, 40, 20, 0);
    PloxTest::MakeFilled(other, 40, 20, 0);
    PloxTest::MakeFilled(picture, 6, 4, 0xFFFFFFFFu);
    PloxTest::MakeFilled(nameless, 6, 4, 0xFFFFFFFFu);
    // Apart from this name, the picture matches `nameless` in size and pixels, so the name alone
    // decides which of the two is logged.
    picture.mName = "images\\PICTURE.png";
    PloxTest::BlockFont font;
    Graphics onScreen(&screen);
    Graphics onOther(&other);
    onScreen.SetFont(&font);

    const DrawnPictureLog outer(&screen);
    EXPECT_TRUE(DrawnPictureLog::IsActive());
    EXPECT_FALSE(DrawnTextLog::IsActive()) << "a picture log does not switch the text log on";
    onScreen.PaintImage(&picture, 3, 5);
    {
        const DrawnPictureLog inner(&screen);
        const DrawnPictureLog elsewhere(&other);
        const DrawnTextLog texts(&screen);
        onScreen.PaintImage(&nameless, 0, 0);
        onScreen.DrawString(L"ab", 0, 10);
        onOther.PaintImage(&picture, 10, 0);
        onScreen.PaintImage(&picture, 20, 8);
        // The check is fatal because the next line reads element 0. Of the three pictures drawn in
        // this scope, one had no name and one went to the other image.
        ASSERT_EQ(inner.GetPictures().size(), 1u);
        EXPECT_EQ(inner.GetPictures()[0].destination, TRect<float>(20, 8, 6, 4));
        ASSERT_EQ(elsewhere.GetPictures().size(), 1u);
        EXPECT_EQ(elsewhere.GetPictures()[0].destination, TRect<float>(10, 0, 6, 4));
        ASSERT_EQ(texts.GetTexts().size(), 1u);
        EXPECT_EQ(texts.GetTexts()[0].text, L"ab");
    }
    EXPECT_TRUE(DrawnPictureLog::IsActive());
    EXPECT_FALSE(DrawnTextLog::IsActive());
    // The draw at (3, 5) came before the inner log existed, and the one at (20, 8) was heard by
    // both logs on the screen.
    ASSERT_EQ(outer.GetPictures().size(), 2u);
    EXPECT_EQ(outer.GetPictures()[0].name, "images\\PICTURE.png");
    EXPECT_EQ(outer.GetPictures()[0].source, TRect<float>(0, 0, 6, 4));
    EXPECT_EQ(outer.GetPictures()[0].destination, TRect<float>(3, 5, 6, 4));
    EXPECT_EQ(outer.GetPictures()[1].destination, TRect<float>(20, 8, 6, 4));
}

TEST(DrawnPictureLogTest, NothingIsWrittenDownOnceTheLastLogHasEnded)
{
    Plox::MemoryImage screen;
    Plox::MemoryImage picture;
    PloxTest::MakeFilled(screen, 20, 20, 0);
    PloxTest::MakeFilled(picture, 4, 4, 0xFFFFFFFFu);
    picture.mName = "images\\PICTURE.png";
    {
        const DrawnPictureLog log(&screen);
    }
    EXPECT_FALSE(DrawnPictureLog::IsActive());
    Graphics g(&screen);
    g.PaintImage(&picture, 0, 0);
    // This log starts after the draw on the same image, so an empty list shows that earlier draws
    // are not handed on.
    const DrawnPictureLog later(&screen);
    EXPECT_TRUE(later.GetPictures().empty());
}

} // namespace DrawnPictureLogTest
