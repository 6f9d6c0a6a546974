#include "framework/widgets/TextWidget.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "tests/framework/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace WidgetTest;
using Plox::TextWidget;

namespace
{

std::wstring Escape(int r, int g, int b)
{
    return {TextWidget::kColourEscape, wchar_t(r), wchar_t(g), wchar_t(b)};
}

// The characters that are drawn, other than spaces, each with the colour in
// force where it stands (a line starts black).
std::vector<std::pair<wchar_t, int>> ColouredGlyphs(const std::wstring& text)
{
    std::vector<std::pair<wchar_t, int>> glyphs;
    int colour = 0;
    for (std::size_t j = 0; j < text.size();)
    {
        if (text[j] == TextWidget::kColourEscape)
        {
            colour = (int(text[j + 1]) << 16) | (int(text[j + 2]) << 8) | int(text[j + 3]);
            j += 4;
            continue;
        }
        if (text[j] != L' ')
        {
            glyphs.emplace_back(text[j], colour);
        }
        ++j;
    }
    return glyphs;
}

class TextWidgetTest : public ::testing::Test, public ManagerFixture
{
protected:
    TextWidgetTest() : font(&drawLog, 9, 12, 5), bar(1, &text)
    {
        text.SetFont(&font);
        text.SetScrollbar(&bar);
        text.Resize(0, 0, 408, 108); // 80 characters wide, 8 lines a page
    }

    PloxTest::RecordingFont font;
    TextWidget text;
    Plox::ScrollbarWidget bar;
};

} // namespace

TEST_F(TextWidgetTest, TooManyLinesDropTheOldestElevenAndKeepTheBottom)
{
    for (int i = 0; i < 2048; ++i)
    {
        text.AppendLine(L"line " + std::to_wstring(i));
    }
    ASSERT_EQ(text.GetLogicalLines().size(), 2048u);
    EXPECT_TRUE(bar.IsScrolledToEnd());
    text.AppendLine(L"");
    ASSERT_EQ(text.GetLogicalLines().size(), 2038u);
    ASSERT_EQ(text.GetDisplayLines().size(), 2038u);
    EXPECT_EQ(text.GetLogicalLines().front(), L"line 11");
    EXPECT_EQ(text.GetLogicalLines().back(), L" "); // an empty line is stored as a space
    EXPECT_EQ(text.GetLogicalIndex().front(), 0);
    EXPECT_EQ(text.GetLogicalIndex().back(), 2037);
    EXPECT_EQ(bar.GetTotalSize(), 2038.0);
    EXPECT_TRUE(bar.IsScrolledToEnd());
    EXPECT_EQ(text.GetScrollPosition(), 2038.0 - 8.0);
}

TEST_F(TextWidgetTest, TrimmingMovesSelectionAndScrollByTheDisplayLinesDropped)
{
    text.mMaxLines = 20;
    text.Resize(0, 0, 58, 108); // 10 characters a line: every line below wraps in two
    for (int i = 0; i < 20; ++i)
    {
        text.AppendLine(L"aaaaaaa" + std::to_wstring(i % 10) + L" bbbbbbbb");
    }
    ASSERT_EQ(text.GetDisplayLines().size(), 40u);
    text.SetSelection({2, 32}, {4, 33});
    bar.SetValue(30.0);
    EXPECT_EQ(text.GetSelectedText(), L"aaaaa6\r\nbbbb");

    text.AppendLine(L"new");
    // 21 lines over a maximum of 20: 11 logical lines (22 display lines) go.
    ASSERT_EQ(text.GetLogicalLines().size(), 10u);
    ASSERT_EQ(text.GetDisplayLines().size(), 19u);
    EXPECT_EQ(text.GetSelectionAnchor(), (TextWidget::TextPoint{2, 10}));
    EXPECT_EQ(text.GetSelectionEnd(), (TextWidget::TextPoint{4, 11}));
    EXPECT_EQ(text.GetSelectedText(), L"aaaaa6\r\nbbbb");
    EXPECT_EQ(bar.GetValue(), 8.0);
    EXPECT_EQ(text.GetScrollPosition(), 8.0);

    // A point on a dropped line goes to the start.
    text.SetSelection({1, 0}, {3, 4});
    for (int i = 0; i < 12; ++i)
    {
        text.AppendLine(L"x");
    }
    EXPECT_EQ(text.GetSelectionAnchor(), (TextWidget::TextPoint{}));
}

TEST_F(TextWidgetTest, WrappingAtEveryWidthKeepsEscapesWholeAndCarriesTheColour)
{
    // Colour components of 32 look like spaces to a plain scan.
    const std::wstring line = L"plain " + Escape(255, 32, 32) + L"red words " + Escape(32, 32, 32) + L"dark" +
                              Escape(0, 200, 0) + L"green and  more " + Escape(1, 2, 3) + L" end   ";
    const int fullWidth = text.EscapedTextWidth(line);
    EXPECT_EQ(fullWidth, 5 * 43);
    const auto expected = ColouredGlyphs(line);
    for (int wrap = 1; wrap <= fullWidth; ++wrap)
    {
        text.ClearLines();
        text.Resize(0, 0, wrap + 8, 108);
        text.AppendLine(line);
        std::vector<std::pair<wchar_t, int>> drawn;
        for (const std::wstring& display : text.GetDisplayLines())
        {
            // No line is an escape alone.
            EXPECT_FALSE(display.size() == 4 && display[0] == TextWidget::kColourEscape) << "width " << wrap;
            for (std::size_t j = 0; j < display.size(); ++j)
            {
                if (display[j] == TextWidget::kColourEscape)
                {
                    ASSERT_LE(j + 4, display.size()) << "split escape at width " << wrap;
                    j += 3;
                }
            }
            // Each display line is measured from black: a continued line
            // shows its colour only through the escape it starts with.
            const auto glyphs = ColouredGlyphs(display);
            drawn.insert(drawn.end(), glyphs.begin(), glyphs.end());
        }
        ASSERT_EQ(drawn, expected) << "width " << wrap;
    }
    // The whole line fits at its full width.
    EXPECT_EQ(text.GetDisplayLines().size(), 1u);
}

TEST_F(TextWidgetTest, LastEscapeColourFindsTheEscapeCharacter)
{
    EXPECT_EQ(text.LastEscapeColour(L"a" + Escape(1, 2, 3) + L"b" + Escape(4, 5, 6) + L"c"),
              Plox::Color(4, 5, 6, 255));
    EXPECT_EQ(text.LastEscapeColour(L"plain"), Plox::Color(0, 0, 0, 255));
    EXPECT_EQ(text.LastEscapeColour(std::wstring(L"x\xFFFF\x10\x20\x30")), Plox::Color(0, 0, 0, 255));
    // A cut-off escape at the end is no colour.
    EXPECT_EQ(text.LastEscapeColour(Escape(7, 8, 9) + std::wstring(1, TextWidget::kColourEscape) + L"\x01"),
              Plox::Color(7, 8, 9, 255));
    EXPECT_EQ(text.EscapedTextWidth(L"ab" + std::wstring(1, TextWidget::kColourEscape)), 10);
}

TEST_F(TextWidgetTest, SelectionStartsEmptyAndStaysWithinTheLines)
{
    EXPECT_EQ(text.GetSelectedText(), L"");
    text.AppendLine(L"first " + Escape(200, 0, 0) + L"red");
    text.AppendLine(L"second");
    EXPECT_EQ(text.GetSelectionAnchor(), (TextWidget::TextPoint{}));
    EXPECT_EQ(text.GetSelectedText(), L"");

    // A press above the text area gives (0, 0); a drag below the last line
    // reaches the end of the last line. Selected text leaves escapes out.
    text.OnMouseDown(300, 2, 1);
    text.OnMouseDrag(300, 400);
    EXPECT_EQ(text.GetSelectionEnd(), (TextWidget::TextPoint{6, 1}));
    EXPECT_EQ(text.GetSelectedText(), L"first red\r\nsecond");
    // Backwards, from inside the first line's escape-free part.
    text.OnMouseDown(4 + 5 * 2 + 3, 4 + 12 + 1, 1); // second line, column 3 ("sec|ond")
    text.OnMouseDrag(4 + 5 * 1 + 3, 4 + 1);         // first line, column 2
    EXPECT_TRUE(text.IsSelectionBackward());
    EXPECT_EQ(text.GetSelectedText(), L"rst red\r\nsec");

    // Points outside the lines are clamped; clearing starts over.
    text.SetSelection({99, 99}, {-5, -5});
    EXPECT_EQ(text.GetSelectionAnchor(), (TextWidget::TextPoint{6, 1}));
    EXPECT_EQ(text.GetSelectionEnd(), (TextWidget::TextPoint{0, 0}));
    text.ClearLines();
    EXPECT_EQ(text.GetSelectedText(), L"");
    EXPECT_EQ(text.GetSelectionAnchor(), (TextWidget::TextPoint{}));

    // Lines assigned and rewrapped narrower keep the points inside.
    text.AssignLines({L"one two three"});
    text.SetSelection({0, 0}, {0, 0});
    text.Resize(0, 0, 28, 108);
    EXPECT_EQ(text.GetDisplayLines(), (std::vector<std::wstring>{L"one", L"two", L"three"}));
    text.OnMouseDown(4, 4, 1);
    text.OnMouseDrag(400, 4 + 12 * 2 + 1);
    EXPECT_EQ(text.GetSelectedText(), L"one\r\ntwo\r\nthree");
}

TEST_F(TextWidgetTest, ResizeKeepsTheViewAtTheBottomOrAtItsFirstLine)
{
    for (int i = 0; i < 30; ++i)
    {
        text.AppendLine(L"word word word word"); // 19 characters
    }
    EXPECT_EQ(bar.GetValue(), 22.0);
    // Narrower: every line wraps in two; the view stays at the bottom.
    text.Resize(0, 0, 58, 108);
    EXPECT_EQ(text.GetDisplayLines().size(), 60u);
    EXPECT_EQ(bar.GetValue(), 52.0);

    // Away from the bottom, a resize keeps the first visible line's start.
    bar.SetValue(11.0); // the second half of logical line 5
    text.Resize(0, 0, 408, 108);
    EXPECT_EQ(bar.GetValue(), 5.0);
    text.mStickToBottom = false;
    bar.ScrollToEnd();
    text.Resize(0, 0, 58, 108);
    EXPECT_EQ(bar.GetValue(), 44.0); // the first display line of logical line 22
}

TEST_F(TextWidgetTest, PaintDrawsColoursAndTheSelection)
{
    text.AppendLine(L"ab" + Escape(10, 20, 30) + L"cd");
    text.SetSelection({1, 0}, {7, 0}); // "b", the escape and "c"
    Plox::Graphics g(&target);
    text.Paint(&g);
    std::vector<PloxTest::DrawRecord> texts;
    const PloxTest::DrawRecord* selection = nullptr;
    for (const PloxTest::DrawRecord& r : drawLog)
    {
        if (r.op == "Text")
        {
            texts.push_back(r);
        }
        if (r.op == "FillRect" && r.color == Plox::Color(0, 0, 128))
        {
            selection = &r;
        }
    }
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, L"ab");
    EXPECT_EQ(texts[0].color, Plox::Color(0, 0, 0));
    EXPECT_EQ(texts[1].text, L"cd");
    EXPECT_EQ(texts[1].rect.mX, 4.0f + 10.0f);
    EXPECT_EQ(texts[1].color, Plox::Color(10, 20, 30));
    EXPECT_EQ(texts[2].color, Plox::Color(255, 255, 255));
    EXPECT_EQ(texts[3].color, Plox::Color(255, 255, 255));
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->rect, Plox::TRect<float>(4.0f + 5.0f, 4.0f, 10.0f, 12.0f));
}
