/*
 * Draws colour-coded strings into a recording target and compares the pieces, positions, colours
 * and returned sizes with values worked out by hand. A fixed-width font makes each character 10
 * pixels wide, so widths and line breaks follow from counting characters. Escapes split a string
 * into separately drawn pieces and change the target's pen; the single-line calls leave the pen
 * changed, while the wrapped one restores it. The recorded strings pile up across calls, so the
 * tests clear them wherever a later check needs a fresh list.
 */
#include "framework/graphics/ColourCodedText.h"

#include "RecordingTextTarget.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

using Plox::Color;
using PloxTest::RecordingTextTarget;

// Every character 10 pixels wide unless listed; ascent 8, height 12, top padding 2.
class FixedFont : public Plox::Font
{
public:
    FixedFont()
    {
        mAscent = 8;
        mHeight = 12;
        mAscentPadding = 2;
    }
    int StringWidth(const std::wstring& text) override
    {
        int width = 0;
        for (wchar_t ch : text)
        {
            width += CharWidth(ch);
        }
        return width;
    }
    int CharWidth(wchar_t ch) override
    {
        const auto found = widths.find(ch);
        return found != widths.end() ? found->second : 10;
    }
    // Returns a new heap object through a raw pointer, so whoever receives it has to delete it.
    Font* Duplicate() const override { return new FixedFont(*this); }

    // Exceptions to the 10-pixel width. It stays empty in these tests, so every character measures
    // 10.
    std::map<wchar_t, int> widths;
};

class ColourCodedTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The target keeps a pointer to the fixture's font, so the font must live as long as the
        // target is used.
        target.font = &font;
        // An alpha of 200 instead of 255 shows whether an escape keeps the pen's alpha while
        // replacing red, green and blue.
        target.pen = Color(10, 20, 30, 200);
    }
    std::vector<std::wstring> DrawnTexts() const
    {
        std::vector<std::wstring> texts;
        for (const auto& draw : target.strings)
        {
            texts.push_back(draw.text);
        }
        return texts;
    }

    FixedFont font;
    RecordingTextTarget target;
};

TEST_F(ColourCodedTextTest, EscapesSplitTheTextAndSetThePen)
{
    struct Case
    {
        const wchar_t* text;
        std::vector<std::wstring> pieces;
        std::vector<Color> colours;
        int width;
    };
    const Color pen(10, 20, 30, 200);
    // An escape takes eight characters: a caret, six colour characters and a closing one that need
    // not be a caret, as the bar in "^ff8000|x" shows. Six characters that are not valid hex, as
    // in GG0000 or oddclr, give black. A doubled caret draws one caret, and an unfinished escape
    // such as "^12" swallows the rest of the text. Widths count drawn characters only, so
    // "AB^FF0000^CD" is 40.
    const std::vector<Case> cases = {
        {L"a^^b", {L"a^b"}, {pen}, 30},
        {L"AB^FF0000^CD", {L"AB", L"CD"}, {pen, Color(255, 0, 0, 200)}, 40},
        {L"X^00FF00^Y^oldclr^Z",
         {L"X", L"Y", L"Z"},
         {pen, Color(0, 255, 0, 200), Color(10, 20, 30, 200)},
         30},
        {L"^GG0000^x", {L"x"}, {Color(0, 0, 0, 200)}, 10},
        {L"^ff8000|x", {L"x"}, {Color(255, 128, 0, 200)}, 10},
        {L"q^oddclr^r", {L"q", L"r"}, {pen, Color(0, 0, 0, 200)}, 20},
        {L"abc^12", {L"abc"}, {pen}, 30},
        {L"", {}, {}, 0},
    };
    for (const Case& c : cases)
    {
        // A fresh target drops the strings and pen left by the previous case; font and pen must
        // then be set again.
        target = RecordingTextTarget();
        target.font = &font;
        target.pen = pen;
        const int width = Plox::DrawColourCodedString(target, c.text, 5, 50, -1);
        EXPECT_EQ(width, c.width) << testing::PrintToString(std::wstring(c.text));
        // Fatal on a mismatch, because the loop below indexes the recorded strings by the expected
        // number of pieces.
        ASSERT_EQ(DrawnTexts(), c.pieces) << testing::PrintToString(std::wstring(c.text));
        int x = 5;
        for (std::size_t i = 0; i < c.pieces.size(); ++i)
        {
            EXPECT_EQ(target.strings[i].color, c.colours[i]) << i;
            EXPECT_EQ(target.strings[i].x, x);
            EXPECT_EQ(target.strings[i].y, 50);
            // Each piece starts where the previous one ended. For "AB^FF0000^CD" the second x is 5
            // + 20 = 25.
            x += font.StringWidth(c.pieces[i]);
        }
        // Measuring gives the same width and neither draws nor changes the pen.
        target.strings.clear();
        target.pen = pen;
        EXPECT_EQ(Plox::PaintColourCodedText(target, c.text, 0, 0, 0, -1, false, 0, -1, -1), c.width);
        EXPECT_TRUE(target.strings.empty());
        EXPECT_EQ(target.pen, pen);
    }
}

TEST_F(ColourCodedTextTest, OldColourArgumentAndEscapesOff)
{
    // The last argument is the colour that ^oldclr^ goes back to; with -1, as in the cases above,
    // it is the pen's colour at the start of the call.
    Plox::DrawColourCodedString(target, L"a^00FF00^b^oldclr^c", 0, 0, 0x7F0000FF);
    ASSERT_EQ(target.strings.size(), 3u);
    EXPECT_EQ(target.strings[2].color, Color(0, 0, 255, 200)); // only r, g, b of the old colour

    target.strings.clear();
    target.escapes = false;
    // With escapes off the carets are ordinary text, so all 8 characters are drawn and measured.
    EXPECT_EQ(Plox::DrawColourCodedString(target, L"^FF0000^", 0, 0, -1), 80);
    ASSERT_EQ(DrawnTexts(), std::vector<std::wstring>{L"^FF0000^"});
}

TEST_F(ColourCodedTextTest, JustificationAndRange)
{
    // 30 pixels of text in 45: centred moves x by 7, right by 15; other values draw left.
    const std::vector<std::pair<int, int>> cases = {{-1, 100}, {0, 107}, {1, 115}, {2, 100}};
    for (const auto& [justification, x] : cases)
    {
        target.strings.clear();
        // The spare width is 45 - 30 = 15, and half of it is cut to 7 for centring. The returned
        // width does not depend on the justification.
        EXPECT_EQ(Plox::PaintColourCodedText(target, L"abc", 100, 0, 45, justification, true, 0, -1, -1), 30);
        ASSERT_EQ(target.strings.size(), 1u);
        EXPECT_EQ(target.strings[0].x, x) << justification;
    }
    // A range inside the text, and one running past the end.
    target.strings.clear();
    EXPECT_EQ(Plox::PaintColourCodedText(target, L"abcdef", 0, 0, 0, -1, true, 1, 2, -1), 20);
    // Only "ef" is left from offset 4, so the length of 50 is cut to 2 characters and the width is
    // 20.
    EXPECT_EQ(Plox::PaintColourCodedText(target, L"abcdef", 0, 0, 0, -1, true, 4, 50, -1), 20);
    EXPECT_EQ(DrawnTexts(), (std::vector<std::wstring>{L"bc", L"ef"}));
    // The limited form cuts at the limit and refuses a range wholly past it.
    target.strings.clear();
    EXPECT_EQ(Plox::PaintColourCodedTextLimited(target, 0, 6, L"abcdef", 0, 0, 0, -1, true, -1, 4), 40);
    // Offset 4 is already at the limit of 4, so -1 comes back and nothing is drawn; the list below
    // holds only the string from the first call.
    EXPECT_EQ(Plox::PaintColourCodedTextLimited(target, 4, 2, L"abcdef", 0, 0, 0, -1, true, -1, 4), -1);
    EXPECT_EQ(DrawnTexts(), std::vector<std::wstring>{L"abcd"});
}

struct WrapCase
{
    // One wrapped paragraph: its text, the width to wrap in, the number of characters allowed (-1
    // for no limit), the strings drawn and the total height.
    const wchar_t* text;
    float width;
    int limit;
    std::vector<std::wstring> lines;
    int height;
};

TEST_F(ColourCodedTextTest, WrapsAtBlanksLineFeedsAndInsideLongWords)
{
    // Line spacing 20; first baseline at y + ascent - top padding = 6; descent 4.
    const std::vector<WrapCase> cases = {
        {L"aaa bbb", 50.0f, -1, {L"aaa", L"bbb"}, 30},
        {L"aaa   bbb", 50.0f, -1, {L"aaa  ", L"bbb"}, 30},
        {L"abcdef", 35.0f, -1, {L"abc", L"def"}, 30},
        {L"ab", 5.0f, -1, {L"a", L"b"}, 30},
        {L"ab\ncd", 100.0f, -1, {L"ab", L"cd"}, 30},
        {L"ab\n", 100.0f, -1, {L"ab"}, 30},
        {L"ab", 100.0f, -1, {L"ab"}, 10},
        {L"abcdef ghi", 200.0f, 4, {L"abcd"}, 10},
        {L"abcdef", 35.0f, 2, {L"ab"}, 10},
        {L"a^FF0000^bcd efg", 40.0f, -1, {L"a", L"bcd", L"efg"}, 30},
        {L"a^^b cd", 30.0f, -1, {L"a^b", L"cd"}, 30},
    };
    for (const WrapCase& c : cases)
    {
        target.strings.clear();
        int widest = -5;
        const int height = Plox::PaintColourCodedTextWrapped(
            target, Plox::TRect<float>(0.0f, 0.0f, c.width, 0.0f), c.text, 20, -1, &widest, c.limit, nullptr);
        EXPECT_EQ(DrawnTexts(), c.lines) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(height, c.height) << testing::PrintToString(std::wstring(c.text));
        // At width 5 a line still holds one 10-pixel character, so the bound is 10 instead of the
        // width.
        EXPECT_LE(widest, static_cast<int>(c.width) < 10 ? 10 : static_cast<int>(c.width));
        EXPECT_EQ(target.pen, Color(10, 20, 30, 200)) << "the pen is restored";
    }
}

TEST_F(ColourCodedTextTest, WrappedLinesPlacementIndentAndMeasuring)
{
    // Goes in as the indent of the first line and comes back as the width of the last one, here 20
    // for "cc".
    int lastLine = 15;
    int widest = 0;
    // A line spacing of -1 falls back to the font height of 12, which gives baselines 106, 118 and
    // 130.
    const int height = Plox::PaintColourCodedTextWrapped(
        target, Plox::TRect<float>(3.0f, 100.0f, 50.0f, 0.0f), L"aa bbbb cc", -1, -1, &widest, -1, &lastLine);
    // The first line continues an earlier one 15 pixels in, so "aa b" overflows at "b".
    ASSERT_EQ(DrawnTexts(), (std::vector<std::wstring>{L"aa", L"bbbb", L"cc"}));
    EXPECT_EQ(target.strings[0].x, 18);
    EXPECT_EQ(target.strings[0].y, 106);
    EXPECT_EQ(target.strings[1].x, 3);
    EXPECT_EQ(target.strings[1].y, 118);
    EXPECT_EQ(target.strings[2].y, 130);
    EXPECT_EQ(lastLine, 20);
    EXPECT_EQ(widest, 40);
    // Descent 4, first baseline offset 6 and two more lines of 12. The rectangle's top of 100 is
    // not part of the height.
    EXPECT_EQ(height, 4 + 6 + 24);

    // Text ending in a line feed measures one line taller; PaintTextWrapped puts the
    // first baseline at y.
    EXPECT_EQ(Plox::MeasureWrappedTextHeight(&font, 100, L"ab\n", 20) -
                  Plox::MeasureWrappedTextHeight(&font, 100, L"ab", 20),
              20);
    EXPECT_EQ(Plox::MeasureWrappedTextHeight(nullptr, 100, L"ab", 20), 0);
    target.strings.clear();
    // Only the baselines move up to y itself; the returned height still counts the 6 pixels above
    // the first one.
    EXPECT_EQ(Plox::PaintTextWrapped(target, L"x y", 7, 40, 15, 20, -1), 4 + 6 + 20);
    ASSERT_EQ(target.strings.size(), 2u);
    EXPECT_EQ(target.strings[0].y, 40);
    EXPECT_EQ(target.strings[1].y, 60);
    int measuredWidest = 0;
    EXPECT_EQ(Plox::MeasureWrappedText(target, 15, L"x y", 20, &measuredWidest), 30);
    EXPECT_EQ(measuredWidest, 10);
}

TEST_F(ColourCodedTextTest, LinesOutsideTheClipAreSkippedButCounted)
{
    target.clip = Plox::TRect<float>(0.0f, 35.0f, 100.0f, 10.0f);
    // At width 25 each 20-pixel pair fits and the next blank does not, so the text makes five
    // lines.
    const int height = Plox::PaintColourCodedTextWrapped(target, Plox::TRect<float>(0.0f, 0.0f, 25.0f, 0.0f),
                                                         L"aa bb cc dd ee", 20, -1, nullptr, -1, nullptr);
    // Baselines 6, 26, 46, 66, 86: a broken line is drawn only from the clip top
    // (35) to below clip bottom plus line spacing (65); the last line always is.
    EXPECT_EQ(DrawnTexts(), (std::vector<std::wstring>{L"cc", L"ee"}));
    EXPECT_EQ(height, 4 + 86);
}

} // namespace
