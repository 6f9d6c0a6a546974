#include "framework/widgets/EditWidget.h"
#include "framework/widgets/EditListener.h"
#include "platform/VirtualKeys.h"
#include "tests/framework/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace WidgetTest;
namespace VK = Platform::VirtualKey;

namespace
{

class RecordingEditListener : public Plox::EditListener
{
public:
    void OnEditConfirmed(int id, const std::wstring& text) override { confirmed.push_back({id, text}); }
    bool OnEditFilterKey(int /*id*/, int virtualKey) override
    {
        offeredKeys.push_back(virtualKey);
        return !keyFilter || keyFilter(virtualKey);
    }
    bool OnEditFilterChar(int /*id*/, wchar_t ch) override { return !charFilter || charFilter(ch); }
    bool OnEditFilterText(int /*id*/, const std::wstring& text) override
    {
        return !textFilter || textFilter(text);
    }

    std::vector<std::pair<int, std::wstring>> confirmed;
    std::vector<int> offeredKeys;
    std::function<bool(int)> keyFilter;
    std::function<bool(wchar_t)> charFilter;
    std::function<bool(const std::wstring&)> textFilter;
};

class EditWidgetTest : public ::testing::Test, public ManagerFixture
{
protected:
    EditWidgetTest() : font(&drawLog, 9, 12, 5), edit(6543, &listener)
    {
        edit.SetEditFont(&font, nullptr);
        Add(edit, 100, 100, 200, 30);
        manager.SetFocus(&edit);
    }
    void Type(const std::wstring& text)
    {
        for (const wchar_t ch : text)
        {
            manager.DispatchChar(ch);
        }
    }
    void Key(int key)
    {
        manager.DispatchKeyDown(key);
        manager.DispatchKeyUp(key);
    }
    // A key with a modifier (Shift or Control) held.
    void With(int modifier, int key)
    {
        manager.DispatchKeyDown(modifier);
        Key(key);
        manager.DispatchKeyUp(modifier);
    }
    // Control and a letter: the key and then its control character, as the
    // window delivers them.
    void Control(char letter)
    {
        manager.DispatchKeyDown(VK::Control);
        manager.DispatchKeyDown(letter);
        manager.DispatchChar(wchar_t(letter - 'A' + 1));
        manager.DispatchKeyUp(letter);
        manager.DispatchKeyUp(VK::Control);
    }
    void SetText(const std::wstring& text, int caret)
    {
        edit.SetEditText(text, true);
        Key(VK::Home);
        for (int i = 0; i < caret; ++i)
        {
            Key(VK::Right);
        }
    }

    PloxTest::RecordingFont font;
    RecordingEditListener listener;
    Plox::EditWidget edit;
};

} // namespace

TEST_F(EditWidgetTest, UndoTakesBackATypedRunAndRedoesIt)
{
    Type(L"abc");
    EXPECT_EQ(edit.GetEditText(), L"abc");
    Control('Z');
    EXPECT_EQ(edit.GetEditText(), L"");
    EXPECT_EQ(edit.GetCaret(), 0);
    Control('Z');
    EXPECT_EQ(edit.GetEditText(), L"abc");
    EXPECT_EQ(edit.GetCaret(), 3);

    // A run of Backspaces is one step too; moving away starts a new one.
    Key(VK::Back);
    Key(VK::Back);
    Key(VK::Home);
    Type(L"x");
    EXPECT_EQ(edit.GetEditText(), L"xa");
    Control('Z');
    EXPECT_EQ(edit.GetEditText(), L"a");
}

TEST_F(EditWidgetTest, CaretMovesByWordsAndSelectsWithShift)
{
    SetText(L"abc def", 0);
    With(VK::Control, VK::Right);
    EXPECT_EQ(edit.GetCaret(), 4);
    Key(VK::End);
    With(VK::Control, VK::Left);
    EXPECT_EQ(edit.GetCaret(), 4);

    SetText(L"abc def", 3);
    With(VK::Shift, VK::Left);
    EXPECT_EQ(edit.GetAnchor(), 3);
    EXPECT_EQ(edit.GetCaret(), 2);
    With(VK::Shift, VK::Right);
    EXPECT_EQ(edit.GetAnchor(), -1); // back where it started: no selection

    struct Case
    {
        int key;
        int caret;
    };
    // A selection from 5 back to 2: Left goes to its left end, Right to its right end.
    for (const Case& c : {Case{VK::Left, 2}, Case{VK::Right, 5}})
    {
        SetText(L"abc def", 5);
        for (int i = 0; i < 3; ++i)
        {
            With(VK::Shift, VK::Left);
        }
        ASSERT_EQ(edit.GetAnchor(), 5);
        Key(c.key);
        EXPECT_EQ(edit.GetCaret(), c.caret) << c.key;
        EXPECT_EQ(edit.GetAnchor(), -1) << c.key;
    }

    // Typing over a selection replaces it.
    With(VK::Shift, VK::Home);
    Type(L"Z");
    EXPECT_EQ(edit.GetEditText(), L"Zef");
    EXPECT_EQ(edit.GetCaret(), 1);
    // Backspace at 0 changes nothing.
    Key(VK::Home);
    Key(VK::Back);
    EXPECT_EQ(edit.GetEditText(), L"Zef");
    EXPECT_EQ(edit.GetCaret(), 0);
    Key(VK::Delete);
    EXPECT_EQ(edit.GetEditText(), L"ef");
}

TEST_F(EditWidgetTest, PasteTakesTheFirstLineWithinTheLimits)
{
    host.clipboard = "first\r\nsecond";
    Control('V');
    EXPECT_EQ(edit.GetEditText(), L"first");
    EXPECT_EQ(edit.GetCaret(), 5);

    // At most 10 characters: the first 10 of the result, wherever the caret was.
    edit.SetMaxLength(10);
    SetText(L"abcdefgh", 2);
    host.clipboard = "XYZ";
    Control('V');
    EXPECT_EQ(edit.GetEditText(), L"abXYZcdefg");
    Type(L"q");
    EXPECT_EQ(edit.GetEditText(), L"abXYZqcdef");

    // An empty clipboard leaves the text alone; refused characters are left out.
    host.clipboard.clear();
    Control('V');
    EXPECT_EQ(edit.GetEditText(), L"abXYZqcdef");
    listener.charFilter = [](wchar_t ch) { return ch != L'-'; };
    SetText(L"", 0);
    host.clipboard = "1-2-3";
    Control('V');
    EXPECT_EQ(edit.GetEditText(), L"123");
}

TEST_F(EditWidgetTest, NonAsciiRoundTripsThroughTheClipboardAsUtf8)
{
    Type(L"\u0105\u20AC");
    EXPECT_EQ(edit.GetEditText(), L"\u0105\u20AC");
    With(VK::Shift, VK::Home);
    Control('C');
    EXPECT_EQ(host.clipboard, "\xC4\x85\xE2\x82\xAC");
    EXPECT_EQ(edit.GetAnchor(), 2); // copying keeps the selection
    Key(VK::End);
    Control('V');
    EXPECT_EQ(edit.GetEditText(), L"\u0105\u20AC\u0105\u20AC");

    // Cut takes the selection out.
    With(VK::Shift, VK::Left);
    Control('X');
    EXPECT_EQ(edit.GetEditText(), L"\u0105\u20AC\u0105");
    EXPECT_EQ(host.clipboard, "\xE2\x82\xAC");

    // A character beyond 16 bits comes as a surrogate pair and is one
    // character of the text, as it is when pasted; a lone half is dropped.
    SetText(L"", 0);
    manager.DispatchChar(wchar_t(0xDE00));
    manager.DispatchChar(wchar_t(0xD83D));
    manager.DispatchChar(wchar_t(0xDE00));
    EXPECT_EQ(edit.GetEditText(), std::wstring(1, wchar_t(0x1F600)));
    With(VK::Shift, VK::Home);
    Control('X');
    EXPECT_EQ(host.clipboard, "\xF0\x9F\x98\x80");
    Control('V');
    Control('V');
    EXPECT_EQ(edit.GetEditText(), std::wstring(2, wchar_t(0x1F600)));
}

TEST_F(EditWidgetTest, PasswordFieldShowsAndCopiesOnlyMaskCharacters)
{
    edit.mMaskChar = L'*';
    Type(L"secret");
    With(VK::Shift, VK::Left);
    With(VK::Shift, VK::Left);
    Control('C');
    EXPECT_EQ(host.clipboard, "**");
    EXPECT_EQ(edit.GetEditText(), L"secret");

    drawLog.clear();
    Plox::Graphics g(&target);
    edit.Paint(&g);
    int texts = 0;
    for (const PloxTest::DrawRecord& r : drawLog)
    {
        if (r.op == "Text")
        {
            ++texts;
            EXPECT_EQ(r.text, L"******");
        }
    }
    EXPECT_EQ(texts, 2); // the text and its selected copy
}

TEST_F(EditWidgetTest, CaretAndSelectionBarsAreDrawnThroughTheirClip)
{
    auto paint = [this]
    {
        drawLog.clear();
        Plox::Graphics g(&target);
        edit.Paint(&g);
        std::vector<PloxTest::DrawRecord> records;
        for (const PloxTest::DrawRecord& r : drawLog)
        {
            if (r.op == "Text" || (r.op == "FillRect" && r.rect.mX > 0.0f))
            {
                records.push_back(r);
            }
        }
        return records;
    };
    Type(L"abc");
    // The caret: a 2-pixel bar after the third character, font-high and
    // centred; the text drawn again in the selected-text colour inside it.
    auto records = paint();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].color, Plox::Color(0, 0, 0));
    EXPECT_EQ(records[0].rect.mY, 9.0f + 9.0f); // baseline (30 - 12) / 2 + ascent
    EXPECT_EQ(records[1].rect, Plox::TRect<float>(19.0f, 9.0f, 2.0f, 12.0f));
    EXPECT_EQ(records[2].color, Plox::Color(255, 255, 255));

    // A selection from the caret (0) to the anchor (3).
    With(VK::Shift, VK::Home);
    records = paint();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].rect, Plox::TRect<float>(4.0f, 9.0f, 15.0f, 12.0f));

    // Without focus the bar is not filled and the text keeps its colour.
    manager.SetFocus(nullptr);
    records = paint();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].color, Plox::Color(0, 0, 0));
}

TEST_F(EditWidgetTest, ListenerFiltersKeysCharactersAndTexts)
{
    for (int key = 60; key <= 91; ++key)
    {
        edit.OnKeyPressed(key);
    }
    std::vector<int> expected = {60, 61, 62, 63, 64, 90, 91};
    EXPECT_EQ(listener.offeredKeys, expected);
    EXPECT_EQ(edit.GetEditText(), L"");

    Type(L"ab");
    listener.keyFilter = [](int key) { return key != VK::Back; };
    Key(VK::Back);
    EXPECT_EQ(edit.GetEditText(), L"ab");

    // A refused text is undone, and the undo state is left as it was.
    listener.textFilter = [](const std::wstring& text) { return text.find(L'!') == std::wstring::npos; };
    Type(L"!");
    EXPECT_EQ(edit.GetEditText(), L"ab");
    EXPECT_EQ(edit.GetCaret(), 2);
    Control('Z');
    EXPECT_EQ(edit.GetEditText(), L"");

    Type(L"ok");
    Key(VK::Return);
    ASSERT_EQ(listener.confirmed.size(), 1u);
    EXPECT_EQ(listener.confirmed[0], (std::pair<int, std::wstring>{6543, L"ok"}));
}

TEST_F(EditWidgetTest, WidthLimitDropsCharactersFromTheEnd)
{
    edit.mMaxWidth = 20; // four characters of 5 pixels
    Type(L"abcde");
    EXPECT_EQ(edit.GetEditText(), L"abcd");
    Key(VK::Home);
    Type(L"X");
    EXPECT_EQ(edit.GetEditText(), L"Xabc");

    // A width-limit font of its own measures instead of the widget's font.
    PloxTest::RecordingFont wide(nullptr, 9, 12, 10);
    edit.AddWidthLimitFont(&wide, 30);
    Key(VK::End);
    Type(L"y");
    EXPECT_EQ(edit.GetEditText(), L"Xab");
}

TEST_F(EditWidgetTest, CaretBlinksEvery41UpdatesWhileFocused)
{
    EXPECT_TRUE(edit.IsCaretShown());
    std::vector<int> flips;
    bool shown = edit.IsCaretShown();
    for (int update = 1; update <= 123; ++update)
    {
        manager.TickAllWidgets();
        if (edit.IsCaretShown() != shown)
        {
            flips.push_back(update);
            shown = edit.IsCaretShown();
        }
    }
    EXPECT_EQ(flips, (std::vector<int>{41, 82, 123}));
    Type(L"a"); // any caret move shows it at once
    EXPECT_TRUE(edit.IsCaretShown());

    manager.SetFocus(nullptr);
    EXPECT_FALSE(edit.IsCaretShown());
    for (int update = 0; update < 50; ++update)
    {
        manager.TickAllWidgets();
    }
    EXPECT_FALSE(edit.IsCaretShown());
}

// The caret's blink paints again only the part of the line the bar covers in either state, as an
// area every widget over it paints clipped to; the edit itself is not painted whole.
TEST_F(EditWidgetTest, TheCaretsBlinkPaintsOnlyTheBarsArea)
{
    struct Case
    {
        const char* name;
        std::function<void()> reach;
        Plox::TRect<int> area;
    };
    // Letters 5 pixels wide, 12 high: the line from y 109, text from x 104 in the edit at 100.
    const std::vector<Case> cases = {
        {"the caret after two letters", [&] { Type(L"ab"); }, Plox::TRect<int>(113, 108, 4, 14)},
        {"two letters selected back to the start", [&] { With(VK::Shift, VK::Home); },
         Plox::TRect<int>(103, 108, 12, 14)},
    };
    for (const Case& c : cases)
    {
        c.reach();
        manager.PaintDirtyWidgets();
        for (int update = 0; update < 41; ++update)
            manager.TickAllWidgets();
        EXPECT_FALSE(edit.IsDirty()) << c.name;
        ASSERT_TRUE(manager.PaintDirtyWidgets()) << c.name << ": the blink was not painted";
        Plox::TRect<int> painted;
        EXPECT_TRUE(manager.GetPaintedArea(painted)) << c.name << ": the edit was painted whole";
        EXPECT_EQ(painted, c.area) << c.name;
    }
}

TEST_F(EditWidgetTest, MousePlacesTheCaretAndDoubleClickSelectsWords)
{
    SetText(L"abc def", 0);
    // Midpoints at 2, 7, 12, ... pixels of text (halves truncated), plus 5.
    EXPECT_EQ(edit.CharIndexAtX(6, 0), 0);
    EXPECT_EQ(edit.CharIndexAtX(7, 0), 1);
    manager.DispatchMouseDown(100 + 13, 110, 1);
    manager.DispatchMouseUp(100 + 13, 110, 1);
    EXPECT_EQ(edit.GetCaret(), 2);
    EXPECT_EQ(edit.GetAnchor(), -1);
    EXPECT_EQ(host.cursor, Plox::WidgetHost::kCursorIBeam);

    // Dragging selects.
    manager.DispatchMouseDown(100 + 8, 110, 1);
    manager.DispatchMouseDrag(100 + 28, 110);
    manager.DispatchMouseUp(100 + 28, 110, 1);
    EXPECT_EQ(edit.GetAnchor(), 1);
    EXPECT_EQ(edit.GetCaret(), 5);

    // A double-click on the space selects both words and the space.
    manager.DispatchMouseDown(100 + 19, 110, 1);
    manager.DispatchMouseUp(100 + 19, 110, 1);
    EXPECT_EQ(edit.GetCaret(), 3);
    manager.DispatchMouseDown(100 + 19, 110, 2);
    manager.DispatchMouseUp(100 + 19, 110, 1);
    EXPECT_EQ(edit.GetAnchor(), 0);
    EXPECT_EQ(edit.GetCaret(), 7);
}

TEST_F(EditWidgetTest, ScrollingStopsWhenOneCharacterIsWiderThanTheBox)
{
    PloxTest::RecordingFont huge(nullptr, 9, 12, 50);
    edit.SetEditFont(&huge, nullptr);
    edit.Resize(100, 100, 20, 30);
    Type(L"abc");
    EXPECT_EQ(edit.GetFirstShown(), 2);
    EXPECT_EQ(edit.GetCaret(), 3);

    // Scrolled text: a click left of the first shown character's midpoint
    // still gives caret 0, and the view scrolls back to it.
    edit.SetEditFont(&font, nullptr);
    edit.Resize(100, 100, 28, 30); // 20 pixels for text: 4 characters
    SetText(L"abcdefghij", 10);
    EXPECT_GT(edit.GetFirstShown(), 0);
    manager.DispatchMouseDown(100 + 1, 110, 1);
    manager.DispatchMouseUp(100 + 1, 110, 1);
    EXPECT_EQ(edit.GetCaret(), 0);
    EXPECT_EQ(edit.GetFirstShown(), 0);
}
