/*
 * Keeps text as logical lines and wraps them into the display lines that are painted, scrolled and
 * selected. AppendLine wraps one new line and Resize wraps them all again, both through
 * AppendDisplayLines. mLogicalIndex runs parallel to mDisplayLines and names the logical line
 * behind each entry, so the two must change together. Scroll positions and selection points count
 * display lines, and columns count characters including those of colour escapes, which take up no
 * width. Paint starts from mScrollPosition, which OnScrollPosition sets, while hit tests ask the
 * scroll bar itself.
 */
#include "framework/widgets/TextWidget.h"

#include "framework/base/SaturatingCast.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ScrollbarWidget.h"

#include <algorithm>

namespace Plox
{

namespace
{

// The marker character and one character each for red, green and blue.
constexpr std::size_t kEscapeLength = 4;

// The characters an escape at pos takes; a cut-off escape at the end of the
// text takes the rest.
std::size_t EscapeSpan(const std::wstring& text, std::size_t pos)
{
    return std::min(kEscapeLength, text.size() - pos);
}

// A component is the character's own code, not a digit; codes above 255 count as 255.
int Component(wchar_t ch)
{
    return std::min(int(ch), 255);
}

// The colour of the last complete escape; false when there is none.
bool FindLastEscapeColour(const std::wstring& text, Color& colour)
{
    bool found = false;
    // Scans from the front because a component may equal the marker character; only stepping over
    // whole escapes tells the two apart.
    for (std::size_t j = 0; j < text.size();)
    {
        if (text[j] != TextWidget::kColourEscape)
        {
            ++j;
            continue;
        }
        if (j + kEscapeLength <= text.size())
        {
            colour = Color(Component(text[j + 1]), Component(text[j + 2]), Component(text[j + 3]), 255);
            found = true;
        }
        j += EscapeSpan(text, j);
    }
    return found;
}

std::wstring MakeEscape(const Color& colour)
{
    return {TextWidget::kColourEscape, wchar_t(colour.mRed), wchar_t(colour.mGreen), wchar_t(colour.mBlue)};
}

// The first space at or after pos, stepping over escapes whole (a colour
// component of 32 is no space); the text's length when there is none.
std::size_t FindSpace(const std::wstring& text, std::size_t pos)
{
    while (pos < text.size())
    {
        if (text[pos] == TextWidget::kColourEscape)
        {
            pos += EscapeSpan(text, pos);
        }
        else if (text[pos] == L' ')
        {
            return pos;
        }
        else
        {
            ++pos;
        }
    }
    return text.size();
}

} // namespace

int TextWidget::FontHeight() const
{
    return mFont != nullptr ? mFont->GetHeight() : 0;
}

std::vector<std::wstring> TextWidget::CopyLines() const
{
    return mLogicalLines;
}

void TextWidget::AssignLines(const std::vector<std::wstring>& lines)
{
    // Only the logical lines are replaced. The display lines and their index stay as they were
    // until Resize rebuilds them.
    mLogicalLines = lines;
}

void TextWidget::ClearLines()
{
    mLogicalLines.clear();
    mDisplayLines.clear();
    mLogicalIndex.clear();
    mScrollPosition = 0.0;
    mSelectionAnchor = TextPoint();
    mSelectionEnd = TextPoint();
    if (mScrollbar != nullptr)
    {
        mScrollbar->SetTotalSize(0.0);
    }
    Invalidate();
}

int TextWidget::EscapedTextWidth(const std::wstring& text)
{
    if (mFont == nullptr)
    {
        return 0;
    }
    int width = 0;
    std::size_t runStart = 0;
    for (std::size_t j = 0; j <= text.size();)
    {
        // The end of the text closes a run just as an escape does, so the loop goes one step past
        // the last character to measure the final run.
        if (j == text.size() || text[j] == kColourEscape)
        {
            if (j > runStart)
            {
                width += mFont->StringWidth(text.substr(runStart, j - runStart));
            }
            if (j == text.size())
            {
                break;
            }
            j += EscapeSpan(text, j);
            runStart = j;
        }
        else
        {
            ++j;
        }
    }
    return width;
}

void TextWidget::DrawEscapedLine(Graphics* g, const std::wstring& text, int x, int y, bool applyColours)
{
    if (applyColours)
    {
        // Every coloured line starts in black, whatever the line before ended in; this is why
        // AppendDisplayLines repeats the colour at the start of a continued line. Without
        // applyColours the caller's colour holds throughout.
        g->SetColor(Color::Black);
    }
    std::wstring run;
    int offset = 0;
    for (std::size_t j = 0; j < text.size();)
    {
        if (text[j] != kColourEscape)
        {
            run.push_back(text[j]);
            ++j;
            continue;
        }
        if (!run.empty())
        {
            g->DrawString(run, x + offset, y);
            offset += g->StringWidth(run);
            run.clear();
        }
        if (applyColours && j + kEscapeLength <= text.size())
        {
            g->SetColor(Color(Component(text[j + 1]), Component(text[j + 2]), Component(text[j + 3]), 255));
        }
        j += EscapeSpan(text, j);
    }
    if (!run.empty())
    {
        g->DrawString(run, x + offset, y);
    }
}

void TextWidget::DrawLineSelected(Graphics* g, const std::wstring& text, int x, int y, int from, int to)
{
    // The whole line is drawn normally first. The selected stretch is then filled and the whole
    // line drawn again in white, clipped to that stretch, so the letters keep their exact places
    // at its edges.
    DrawEscapedLine(g, text, x, y, true);
    if (from >= to)
    {
        return;
    }
    const std::size_t length = text.size();
    const int e = EscapedTextWidth(text.substr(0, std::min(std::size_t(std::max(from, 0)), length)));
    const int f = EscapedTextWidth(text.substr(0, std::min(std::size_t(std::max(to, 0)), length)));
    const int ascent = mFont != nullptr ? mFont->GetAscent() : 0;
    const int height = FontHeight();
    Graphics selected(*g);
    selected.IntersectClipArea(x + e, y - ascent, f - e, height);
    g->SetColor(Color(0, 0, 128));
    g->FillRect(x + e, y - ascent, f - e, height);
    selected.SetColor(Color::White);
    DrawEscapedLine(&selected, text, x, y, false);
}

int TextWidget::ColumnAtX(const std::wstring& text, int x)
{
    int result = 0;
    int before = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const int after = EscapedTextWidth(text.substr(0, i + 1));
        // The column changes at the middle of a character. With characters 10 wide, x = 14 gives
        // column 1 and x = 15 gives column 2. Escape characters add no width, so a point at or
        // right of an escape lands behind it, and a negative x gives column 0.
        if (x >= (before + after) / 2)
        {
            result = int(i) + 1;
        }
        before = after;
    }
    return result;
}

Color TextWidget::LastEscapeColour(const std::wstring& text) const
{
    // Black stays when the text has no complete escape, matching the colour DrawEscapedLine starts
    // with.
    Color colour = Color::Black;
    FindLastEscapeColour(text, colour);
    return colour;
}

void TextWidget::EmitDisplayLine(int logicalIndex, const std::wstring& line)
{
    mDisplayLines.push_back(line);
    mLogicalIndex.push_back(logicalIndex);
}

void TextWidget::AppendDisplayLines(int logicalIndex, const std::wstring& text)
{
    // Leaves out the 4 pixel margin on both sides that Paint clips to.
    const int wrapWidth = mWidth - 8;
    if (EscapedTextWidth(text) <= wrapWidth)
    {
        EmitDisplayLine(logicalIndex, text);
        return;
    }
    std::wstring current;
    std::size_t p = 0;
    std::size_t i = 0;
    while (true)
    {
        // p is where the text not yet taken over begins, i the first character after its spaces
        // and e the end of the word. A word that fits is added from p, with its spaces; one that
        // starts a new line is taken from i, without them. At 10 pixels a character and a width of
        // 50, "aaa bbb" becomes "aaa" and "bbb".
        while (i < text.size() && text[i] == L' ')
        {
            ++i;
        }
        const std::size_t e = FindSpace(text, i);
        std::wstring candidate = current + text.substr(p, e - p);
        if (EscapedTextWidth(candidate) > wrapWidth)
        {
            EmitDisplayLine(logicalIndex, current);
            // The continued line starts in the colour the line before ended in
            // (nothing starts for trailing spaces alone).
            Color colour;
            const bool coloured = e > i && FindLastEscapeColour(current, colour);
            current = (coloured ? MakeEscape(colour) : std::wstring()) + text.substr(i, e - i);
        }
        else
        {
            current = std::move(candidate);
        }
        p = e;
        if (e >= text.size())
        {
            break;
        }
        i = p;
    }
    // After a break at trailing spaces nothing is left over, and no further line is added.
    if (!current.empty() || text.empty())
    {
        EmitDisplayLine(logicalIndex, current);
    }
}

void TextWidget::AppendLine(const std::wstring& text)
{
    const std::wstring line = text.empty() ? std::wstring(L" ") : text;
    // Must be read before the lines and the total size change, since afterwards the old end is no
    // longer the end.
    const bool atBottom = mScrollbar == nullptr || mScrollbar->IsScrolledToEnd();
    mLogicalLines.push_back(line);

    const int count = int(mLogicalLines.size());
    // A limit of zero or less still keeps one line.
    const int maxLines = std::max(mMaxLines, 1);
    if (count > maxLines)
    {
        // The excess and ten more go, but never the line just added.
        const int d = std::min(count - maxLines + 10, count - 1);
        mLogicalLines.erase(mLogicalLines.begin(), mLogicalLines.begin() + d);
        // The index never decreases, so the first entry of at least d ends the part to drop.
        const auto kept =
            std::find_if(mLogicalIndex.begin(), mLogicalIndex.end(), [d](int index) { return index >= d; });
        // The selection and the scroll position count display lines, so they
        // move by the display lines dropped.
        const int dropped = int(kept - mLogicalIndex.begin());
        // The count was taken from kept beforehand because this erase invalidates the iterator.
        // The same number of entries leaves both lists.
        mLogicalIndex.erase(mLogicalIndex.begin(), kept);
        mDisplayLines.erase(mDisplayLines.begin(), mDisplayLines.begin() + dropped);
        for (int& index : mLogicalIndex)
        {
            index -= d;
        }
        for (TextPoint* point : {&mSelectionAnchor, &mSelectionEnd})
        {
            point->mLine -= dropped;
            if (point->mLine < 0)
            {
                *point = TextPoint();
            }
        }
        if (mScrollbar != nullptr)
        {
            // Lowering the value by the dropped lines keeps the same text at the top of the view.
            mScrollbar->SetValue(mScrollbar->GetValue() - double(dropped));
        }
    }

    AppendDisplayLines(int(mLogicalLines.size()) - 1, line);
    if (mScrollbar != nullptr)
    {
        // The bar has to know the new total before ScrollToEnd, or it would stop short of the line
        // just added.
        mScrollbar->SetTotalSize(double(mDisplayLines.size()));
        if (atBottom)
        {
            mScrollbar->ScrollToEnd();
        }
    }
    Invalidate();
}

void TextWidget::Resize(int x, int y, int w, int h)
{
    // Comes first because the wrapping below reads the new mWidth.
    SetBounds(float(x), float(y), w, h);
    const int fontHeight = FontHeight();
    double page = 1.0;
    if (fontHeight > 0 && fontHeight + 16 < h)
    {
        // A height of 128 with a font height of 12 gives (128 - 8) / 12 = 10 lines. Without a
        // font, or with too little height, the page stays at one line.
        page = double(h - 8) / double(fontHeight);
    }
    int top = 0;
    if (!mLogicalIndex.empty())
    {
        const int first = mScrollbar != nullptr ? TruncateToInt(mScrollbar->GetValue()) : 0;
        // Display line numbers lose their meaning when the width changes, so the logical line at
        // the top of the view is remembered instead. Its first display line after wrapping becomes
        // the new scroll value.
        top = mLogicalIndex[std::size_t(std::clamp(first, 0, int(mLogicalIndex.size()) - 1))];
    }
    mLogicalIndex.clear();
    mDisplayLines.clear();
    int firstOfTop = 0;
    for (std::size_t i = 0; i < mLogicalLines.size(); ++i)
    {
        if (int(i) == top)
        {
            firstOfTop = int(mDisplayLines.size());
        }
        AppendDisplayLines(int(i), mLogicalLines[i]);
    }
    // The points keep their line and column numbers and are just brought within the newly wrapped
    // lines.
    ClampPoint(mSelectionAnchor);
    ClampPoint(mSelectionEnd);
    mPageSize = page;
    if (mScrollbar == nullptr)
    {
        return;
    }
    // Read before the new total size and page length reach the bar, as both can change the answer.
    const bool atBottom = mScrollbar->IsScrolledToEnd();
    mScrollbar->SetTotalSize(double(mDisplayLines.size()));
    mScrollbar->SetPageLength(double(TruncateToInt(page)));
    mScrollbar->SetValue(double(firstOfTop));
    if (mStickToBottom && atBottom)
    {
        mScrollbar->ScrollToEnd();
    }
}

void TextWidget::ClampPoint(TextPoint& point) const
{
    if (mDisplayLines.empty())
    {
        point = TextPoint();
        return;
    }
    point.mLine = std::clamp(point.mLine, 0, int(mDisplayLines.size()) - 1);
    // The column may equal the line's length, which is the place behind its last character.
    point.mColumn = std::clamp(point.mColumn, 0, int(mDisplayLines[std::size_t(point.mLine)].size()));
}

void TextWidget::SetSelection(const TextPoint& anchor, const TextPoint& end)
{
    mSelectionAnchor = anchor;
    mSelectionEnd = end;
    ClampPoint(mSelectionAnchor);
    ClampPoint(mSelectionEnd);
    Invalidate();
}

bool TextWidget::IsSelectionBackward() const
{
    return mSelectionEnd.mLine < mSelectionAnchor.mLine || (mSelectionEnd.mLine == mSelectionAnchor.mLine &&
                                                            mSelectionEnd.mColumn < mSelectionAnchor.mColumn);
}

void TextWidget::SelectionColumns(int displayLine, int& from, int& to) const
{
    const bool backward = IsSelectionBackward();
    const TextPoint& earlier = backward ? mSelectionEnd : mSelectionAnchor;
    const TextPoint& later = backward ? mSelectionAnchor : mSelectionEnd;
    const int length = displayLine >= 0 && displayLine < int(mDisplayLines.size())
                           ? int(mDisplayLines[std::size_t(displayLine)].size())
                           : 0;
    auto columnOf = [displayLine, length](const TextPoint& point)
    {
        if (point.mLine < displayLine)
        {
            return 0;
        }
        return point.mLine == displayLine ? point.mColumn : length;
    };
    from = columnOf(earlier);
    to = columnOf(later);
}

void TextWidget::PositionAt(int x, int y, TextPoint& point)
{
    // Coordinates are relative to the text area, so anything above it means the start of the text.
    // Below the last line the point goes to that line's end, and with no lines it is left
    // unchanged.
    if (y < 0)
    {
        point = TextPoint();
        return;
    }
    const int fontHeight = FontHeight();
    const double scroll = mScrollbar != nullptr ? mScrollbar->GetValue() : 0.0;
    const int line = fontHeight > 0 ? TruncateToInt(double(y) / double(fontHeight) + scroll) : 0;
    if (line < int(mDisplayLines.size()))
    {
        point.mLine = line;
        point.mColumn = ColumnAtX(mDisplayLines[std::size_t(line)], x);
    }
    else if (!mDisplayLines.empty())
    {
        point.mLine = int(mDisplayLines.size()) - 1;
        point.mColumn = int(mDisplayLines.back().size());
    }
}

std::wstring TextWidget::GetSelectedText() const
{
    std::wstring result;
    if (mDisplayLines.empty())
    {
        return result;
    }
    const bool backward = IsSelectionBackward();
    const int last = int(mDisplayLines.size()) - 1;
    const int firstLine = std::clamp((backward ? mSelectionEnd : mSelectionAnchor).mLine, 0, last);
    const int lastLine = std::clamp((backward ? mSelectionAnchor : mSelectionEnd).mLine, 0, last);
    for (int k = firstLine; k <= lastLine; ++k)
    {
        if (k > firstLine)
        {
            // Joins display lines, so a wrapped logical line is copied with a break at each wrap.
            result += L"\r\n";
        }
        int from = 0;
        int to = 0;
        SelectionColumns(k, from, to);
        const std::wstring& line = mDisplayLines[std::size_t(k)];
        const std::size_t end = std::min(std::size_t(std::max(to, 0)), line.size());
        // Starts at 0 rather than at from, because a column may fall inside an escape and its
        // components would then be copied as text.
        for (std::size_t j = 0; j < end;)
        {
            if (line[j] == kColourEscape)
            {
                j += EscapeSpan(line, j);
                continue;
            }
            if (int(j) >= from)
            {
                result.push_back(line[j]);
            }
            ++j;
        }
    }
    return result;
}

void TextWidget::Paint(Graphics* g)
{
    g->SetColor(Color::White);
    g->FillRect(0, 0, mWidth, mHeight);
    if (mFont == nullptr)
    {
        return;
    }
    Graphics text(*g);
    text.IntersectClipArea(4, 4, mWidth - 8, mHeight - 8);
    text.SetColor(Color::Black);
    text.SetFont(mFont);
    const int first = std::max(TruncateToInt(mScrollPosition), 0);
    // One line beyond the page covers a partly visible last line, which the clip cuts off. With no
    // display lines last is -1 and the loop does not run.
    const int last = std::min(first + TruncateToInt(mPageSize) + 1, int(mDisplayLines.size()) - 1);
    const int ascent = mFont->GetAscent();
    const int height = mFont->GetHeight();
    for (int k = first; k <= last; ++k)
    {
        const int y = ascent + height * (k - first) + 4;
        int from = 0;
        int to = 0;
        SelectionColumns(k, from, to);
        DrawLineSelected(&text, mDisplayLines[std::size_t(k)], 4, y, from, to);
    }
}

void TextWidget::OnKeyPressed(int /*virtualKey*/) {}

void TextWidget::OnMouseDown(int x, int y, int clickCount)
{
    Widget::OnMouseDown(x, y, clickCount);
    PositionAt(x - 4, y - 4, mSelectionAnchor);
    // A press leaves an empty selection; OnMouseDrag then moves just the end, and dragging back
    // past the anchor makes it a backward one.
    mSelectionEnd = mSelectionAnchor;
    Invalidate();
}

void TextWidget::OnMouseDrag(int x, int y)
{
    PositionAt(x - 4, y - 4, mSelectionEnd);
    Invalidate();
}

void TextWidget::OnScrollPosition(int /*id*/, double position)
{
    mScrollPosition = position;
    Invalidate();
}

} // namespace Plox
