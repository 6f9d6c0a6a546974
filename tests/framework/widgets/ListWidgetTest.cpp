/*
 * Drives two linked list widgets as the columns of one table and checks line order, colours, sort
 * keys, mouse handling and painting. The fixture links the columns in both directions, so a row
 * added, removed or coloured through one must change in the other, while the texts stay separate.
 * A recording listener turns notifications into strings, and comparing them as one log checks
 * order and arguments together. Mouse tests go through the widget manager, so the lists have to be
 * added to it first; the paint test calls the list directly and reads the draw log.
 */
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/ListWidgetListener.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "tests/framework/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace WidgetTest;

namespace
{

// Both columns share one listener, so the list id is written into the events and the log shows how
// the two lists' notifications interleave.
class RecordingListListener : public Plox::ListWidgetListener
{
public:
    void OnListLineClicked(int listId, int lineIndex, int clickCount) override
    {
        events.push_back("Clicked " + std::to_string(listId) + " " + std::to_string(lineIndex) + " " +
                         std::to_string(clickCount));
    }
    void OnListClosed(int listId) override { events.push_back("Closed " + std::to_string(listId)); }
    void OnListHighlightChanged(int listId, int oldIndex, int newIndex) override
    {
        events.push_back("Hilite " + std::to_string(listId) + " " + std::to_string(oldIndex) + " " +
                         std::to_string(newIndex));
    }

    EventLog events;
};

class ListWidgetTest : public ::testing::Test, public ManagerFixture
{
protected:
    // The font has an ascent of 9, a height of 12 and a width of 5 per character; the expected
    // pixel values follow from these.
    ListWidgetTest() : font(&drawLog, 9, 12, 5), left(1, &font, &listener), right(2, &font, &listener)
    {
        // Both directions are needed: the tests change the table through the left list and through
        // the right one, and expect the other to follow.
        left.mNext = &right;
        right.mPrevious = &left;
    }
    static std::vector<std::wstring> Lines(const Plox::ListWidget& list)
    {
        std::vector<std::wstring> lines;
        for (int i = 0; i < list.GetLineCount(); ++i)
        {
            lines.push_back(list.GetLineText(i));
        }
        return lines;
    }

    PloxTest::RecordingFont font;
    RecordingListListener listener;
    Plox::ListWidget left;
    Plox::ListWidget right;
};

} // namespace

TEST_F(ListWidgetTest, SortedAddFindsTheFirstGreaterLine)
{
    struct Case
    {
        const wchar_t* text;
        int index;
        int found; // FindLineIndex finds the first equal line
    };
    // A sorted add goes in front of the first greater line, so an equal line stays ahead: adding
    // "b" to b, d gives index 1, while the search returns the older one at 0. "B" lands at 0,
    // which shows that the order is case-sensitive.
    for (const Case& c :
         {Case{L"c", 1, 1}, Case{L"e", 2, 2}, Case{L"a", 0, 0}, Case{L"b", 1, 0}, Case{L"B", 0, 0}})
    {
        Plox::ListWidget list(9, &font, nullptr);
        list.AddLine(L"b", false);
        list.AddLine(L"d", false);
        EXPECT_EQ(list.AddLine(c.text, true), c.index) << c.text;
        EXPECT_EQ(list.GetLineText(c.index), c.text);
        EXPECT_EQ(list.FindLineIndex(c.text), c.found);
    }
}

TEST_F(ListWidgetTest, LinkedListsChangeTogether)
{
    left.SetColorAt(Plox::ListWidget::kColorText, Plox::Color(1, 2, 3));
    // Adding a line to one column puts a "-" at the same index in the other, which keeps the rows
    // aligned. ReplaceLineText then changes its own column alone.
    left.AddLine(L"b", false);
    right.ReplaceLineText(0, L"x");
    EXPECT_EQ(right.AddLine(L"z", false), 1);
    EXPECT_EQ(left.AddLine(L"a", true), 0);
    EXPECT_EQ(Lines(left), (std::vector<std::wstring>{L"a", L"b", L"-"}));
    EXPECT_EQ(Lines(right), (std::vector<std::wstring>{L"-", L"x", L"z"}));
    EXPECT_EQ(right.GetLineColor(0), Plox::Color(1, 2, 3)); // the adding list's text colour
    EXPECT_EQ(right.GetLineColor(2), Plox::Color(0, 0, 0));

    // The text is looked up in the right column, where x is row 1, and that row is coloured in
    // both.
    right.SetColor(L"x", Plox::Color(9, 9, 9));
    EXPECT_EQ(left.GetLineColor(1), Plox::Color(9, 9, 9));
    left.SetLineColor(7, Plox::Color(5, 5, 5)); // outside: ignored

    left.SetSelectedLine(2);
    EXPECT_EQ(right.GetSelectedLine(), 2);
    // The row leaves both columns; -1 is outside the list and removes nothing.
    right.RemoveLine(0);
    right.RemoveLine(-1);
    EXPECT_EQ(Lines(left), (std::vector<std::wstring>{L"b", L"-"}));
    EXPECT_EQ(Lines(right), (std::vector<std::wstring>{L"x", L"z"}));
    left.RemoveAllLines();
    EXPECT_EQ(right.GetLineCount(), 0);
    EXPECT_EQ(right.GetSelectedLine(), -1);
}

TEST_F(ListWidgetTest, SortUsesPaddedKeysJoinedWithTheNextList)
{
    // Scores in the left column, names in the right one.
    left.mSortKeyWidth = 3;
    // The lines are added unsorted, and the returned index finds the matching right cell. The
    // colour's red part holds the name's length, so it later shows whether colours moved with
    // their rows.
    for (const auto& [score, name] : std::vector<std::pair<std::wstring, std::wstring>>{
             {L"9", L"bob"}, {L"10", L"amy"}, {L"9", L"al"}, {L"100", L"cy"}})
    {
        const int index = left.AddLine(score, false);
        right.ReplaceLineText(index, name);
        right.SetLineColor(index, Plox::Color(int(name.size()), 0, 0));
    }
    // Padding to three characters makes text order match number order: plain "10" would sort
    // before "9", but 010 comes after 009. The joined name decides between the two 9 rows, 009al
    // before 009bob.
    EXPECT_EQ(left.MakeSortKey(0), L"009bob");
    left.Sort(true);
    EXPECT_EQ(Lines(left), (std::vector<std::wstring>{L"9", L"9", L"10", L"100"}));
    EXPECT_EQ(Lines(right), (std::vector<std::wstring>{L"al", L"bob", L"amy", L"cy"}));
    EXPECT_EQ(right.GetLineColor(0), Plox::Color(2, 0, 0));

    left.mNextKeyFirst = true;
    EXPECT_EQ(left.MakeSortKey(0), L"al009");
    // With names first, the descending keys are cy100, bob009, amy010, al009.
    left.Sort(false);
    EXPECT_EQ(Lines(right), (std::vector<std::wstring>{L"cy", L"bob", L"amy", L"al"}));
    EXPECT_EQ(Lines(left), (std::vector<std::wstring>{L"100", L"9", L"10", L"9"}));

    // A chain that loops back on itself still ends.
    right.mNext = &left;
    EXPECT_EQ(left.MakeSortKey(0), L"cy100");
    left.Sort(true);
    EXPECT_EQ(right.GetLineText(0), L"al");
}

TEST_F(ListWidgetTest, MouseHilitesClicksAndScrollsTheChain)
{
    // The bar reports its position to left, which passes it on to right; right has no bar of its
    // own.
    Plox::ScrollbarWidget bar(3, &left);
    left.mScrollbar = &bar;
    Add(left, 100, 100, 60, 56);
    Add(right, 160, 100, 60, 56);
    left.Resize(100, 100, 60, 56); // (56 - 8) / 12 = 4 lines a page
    EXPECT_EQ(left.GetPageSize(), 4.0);
    // Eleven lines with a page of four leave 7 as the highest position, so the later wheel step to
    // 5 is not clamped.
    for (const wchar_t* text : {L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h", L"i", L"j", L"k"})
    {
        left.AddLine(text, false);
    }
    EXPECT_EQ(bar.GetTotalSize(), 11.0);

    // Two pixels above the first row: the row index truncates to 0.
    manager.DispatchMouseMotion(110, 102);
    EXPECT_EQ(left.GetHighlightedLine(), 0);
    EXPECT_EQ(right.GetHighlightedLine(), 0);
    EXPECT_EQ(host.cursor, Plox::WidgetHost::kCursorHand);
    manager.DispatchMouseMotion(110, 100 + 4 + 12 * 2 + 1);
    EXPECT_EQ(left.GetHighlightedLine(), 2);
    manager.DispatchMouseDown(110, 100 + 4 + 12 * 2 + 1, -2);
    manager.DispatchMouseUp(110, 100 + 4 + 12 * 2 + 1, -1);
    manager.DispatchMouseMotion(500, 500);
    EXPECT_EQ(right.GetHighlightedLine(), -1);
    EXPECT_EQ(host.cursor, Plox::WidgetHost::kCursorArrow);
    // A highlight change is reported for left and then for right, but the click just for the list
    // under the mouse, with its count of -2 unchanged. The release adds no event.
    EXPECT_EQ(listener.events, (EventLog{"Hilite 1 -1 0", "Hilite 2 -1 0", "Hilite 1 0 2", "Hilite 2 0 2",
                                         "Clicked 1 2 -2", "Hilite 1 2 -1", "Hilite 2 2 -1"}));

    // The wheel moves the bar by 5 lines; both columns follow it.
    left.OnMouseWheel(-1);
    EXPECT_EQ(left.GetPosition(), 5.0);
    EXPECT_EQ(right.GetPosition(), 5.0);
    left.OnMouseWheel(120);
    EXPECT_EQ(right.GetPosition(), 0.0);

    listener.events.clear();
    manager.DetachChild(&left);
    EXPECT_EQ(listener.events, (EventLog{"Closed 1"}));
}

// Rows past the last line are empty space: the mouse there hilites nothing, from the row right
// below the last line on.
TEST_F(ListWidgetTest, TheMouseBelowTheLastLineHilitesNothing)
{
    Add(left, 100, 100, 60, 56);
    left.Resize(100, 100, 60, 56); // four rows of 12 pixels
    left.AddLine(L"a", false);
    left.AddLine(L"b", false);
    struct Case
    {
        int row;
        int expected;
    };
    // Row 0 comes last, so the highlight has to return after rows 2 and 3 cleared it. Adding 6
    // puts the mouse in the middle of a row.
    for (const Case c : {Case{1, 1}, Case{2, -1}, Case{3, -1}, Case{0, 0}})
    {
        SCOPED_TRACE(c.row);
        manager.DispatchMouseMotion(110, 100 + 4 + 12 * c.row + 6);
        EXPECT_EQ(left.GetHighlightedLine(), c.expected);
    }
}

TEST_F(ListWidgetTest, PaintShowsSelectionHiliteAndJustification)
{
    left.mNext = nullptr;
    left.Resize(0, 0, 100, 56);
    left.AddLine(L"aa", false);
    left.AddLine(L"bbbb", false);
    left.AddLine(L"c", false);
    left.SetSelectedLine(1);
    left.SetHighlightedLine(2, false);
    left.mJustify = Plox::ListWidget::kJustifyRight;
    Plox::Graphics g(&target);
    left.Paint(&g);

    std::vector<PloxTest::DrawRecord> texts;
    std::vector<PloxTest::DrawRecord> fills;
    // Splitting the log keeps the draw order within both groups, so texts[i] belongs to line i and
    // fills starts with the background.
    for (const PloxTest::DrawRecord& r : drawLog)
    {
        (r.op == "Text" ? texts : fills).push_back(r);
    }
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].color, Plox::Color(0, 0, 0));
    EXPECT_EQ(texts[1].color, Plox::Color(255, 255, 255));
    EXPECT_EQ(texts[2].color, Plox::Color(0, 192, 0));
    // "bbbb" is 20 wide and 4 pixels stay free at the right edge, giving x 76. The baseline is the
    // ascent of 9, one row of 12 and the 4-pixel inset, giving 25.
    EXPECT_EQ(texts[1].rect.mX, 100.0f - 20.0f - 4.0f);
    EXPECT_EQ(texts[1].rect.mY, 9.0f + 12.0f + 4.0f);
    // Background, the selected row, and the outline last.
    ASSERT_GE(fills.size(), 3u);
    EXPECT_EQ(fills[1].color, Plox::Color(0, 0, 128));
    EXPECT_EQ(fills[1].rect.mY, 16.0f);
    EXPECT_EQ(fills.back().op, "DrawRect");
    EXPECT_EQ(left.GetFittingWidth(), 20 + 16);
    EXPECT_EQ(left.GetFittingHeight(), 3 * 12 + 8);
}
