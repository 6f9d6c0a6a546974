/*
 * Shows a scrolling list of lines, where lists linked through mPrevious and mNext act as the
 * columns of one table. Adding, removing, colouring, selecting and sorting lines walk the whole
 * chain so that rows stay matched, while each list keeps its own texts. The scrollbar is told the
 * number of lines and the page length and answers through OnScrollPosition, whose position both
 * Paint and OnMouseMove use to convert between rows and pixels. Mouse movement sets the
 * highlighted row, and a click reports that row to the listener.
 */
#include "framework/widgets/ListWidget.h"

#include "framework/base/SaturatingCast.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ListWidgetListener.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/WidgetHostAccess.h"

#include <algorithm>
#include <numeric>

namespace Plox
{

namespace
{

// Goes back to the first list and then collects forwards. Both walks stop at a list already met,
// so links that form a ring still end, with each list taken once. A template, so that const and
// non-const callers share it.
template <class List> std::vector<List*> WalkChain(List* self)
{
    std::vector<List*> seen{self};
    auto known = [&seen](List* list) { return std::find(seen.begin(), seen.end(), list) != seen.end(); };
    List* first = self;
    while (first->mPrevious != nullptr && !known(first->mPrevious))
    {
        first = first->mPrevious;
        seen.push_back(first);
    }
    std::vector<List*> chain{first};
    for (List* list = first->mNext; list != nullptr; list = list->mNext)
    {
        if (std::find(chain.begin(), chain.end(), list) != chain.end())
        {
            break;
        }
        chain.push_back(list);
    }
    return chain;
}

} // namespace

// The font pointer itself is kept, not a duplicate, so the font has to live as long as the list
// uses it. A null font leaves the item height at -1, which GetItemHeight resolves later.
ListWidget::ListWidget(int id, Font* font, ListWidgetListener* listener)
    : mId(id), mFont(font), mListener(listener), mItemHeight(font != nullptr ? font->GetHeight() : -1)
{
    static constexpr int kDefaultColors[6][3] = {{255, 255, 255}, {255, 255, 255}, {0, 0, 0},
                                                 {0, 192, 0},     {0, 0, 128},     {255, 255, 255}};
    SetColorTable(&kDefaultColors[0][0], 6);
}

std::vector<ListWidget*> ListWidget::Chain()
{
    return WalkChain(this);
}

std::vector<const ListWidget*> ListWidget::Chain() const
{
    return WalkChain(this);
}

// Gives mNext only where the walked chain really continues with it. In a ring the last list gets
// null, which is what ends the recursion in MakeSortKey and OnScrollPosition.
ListWidget* ListWidget::NextInChain() const
{
    const std::vector<const ListWidget*> chain = Chain();
    const auto self = std::find(chain.begin(), chain.end(), this);
    return self != chain.end() && self + 1 != chain.end() && *(self + 1) == mNext ? mNext : nullptr;
}

int ListWidget::GetItemHeight() const
{
    if (mItemHeight >= 0)
    {
        return mItemHeight;
    }
    return mFont != nullptr ? mFont->GetHeight() : 0;
}

Color ListWidget::GetLineColor(int index) const
{
    return ValidIndex(index) ? mLineColors[std::size_t(index)] : Color::Black;
}

std::wstring ListWidget::GetLineText(int index) const
{
    return ValidIndex(index) ? mLines[std::size_t(index)] : std::wstring();
}

int ListWidget::GetLineCount() const
{
    return int(mLines.size());
}

int ListWidget::FindLineIndex(const std::wstring& text) const
{
    const auto it = std::find(mLines.begin(), mLines.end(), text);
    return it != mLines.end() ? int(it - mLines.begin()) : -1;
}

int ListWidget::AddLine(const std::wstring& text, bool sorted)
{
    int index = int(mLines.size());
    if (sorted)
    {
        const auto it = std::find_if(mLines.begin(), mLines.end(),
                                     [&text](const std::wstring& line) { return line.compare(text) > 0; });
        // The place before the first greater line, so equal lines keep the order they were added
        // in: "b" into {"a", "c"} gives 1. The lines must already be sorted for this to hold.
        index = int(it - mLines.begin());
    }
    const Color color = GetColorOrBlack(kColorText);
    for (ListWidget* list : Chain())
    {
        // The other columns get "-" in the same row, to be filled through ReplaceLineText with the
        // returned index. A shorter column gets it at its end.
        const std::size_t at = std::min(std::size_t(index), list->mLines.size());
        list->mLines.insert(list->mLines.begin() + std::ptrdiff_t(at), list == this ? text : L"-");
        list->mLineColors.insert(list->mLineColors.begin() + std::ptrdiff_t(at), color);
        list->Invalidate();
    }
    if (mScrollbar != nullptr)
    {
        mScrollbar->SetTotalSize(double(mLines.size()));
    }
    return index;
}

void ListWidget::ReplaceLineText(int index, const std::wstring& text)
{
    if (ValidIndex(index))
    {
        mLines[std::size_t(index)] = text;
    }
    Invalidate();
}

void ListWidget::SetLineColor(int index, const Color& color)
{
    if (!ValidIndex(index))
    {
        return;
    }
    for (ListWidget* list : Chain())
    {
        if (list->ValidIndex(index))
        {
            list->mLineColors[std::size_t(index)] = color;
            list->Invalidate();
        }
    }
}

void ListWidget::SetColor(const std::wstring& text, const Color& color)
{
    // Colours the first line with exactly this text; if there is none, the index is -1 and
    // SetLineColor does nothing.
    SetLineColor(FindLineIndex(text), color);
}

void ListWidget::RemoveLine(int index)
{
    // Lets the result of FindLineIndex be passed on unchecked.
    if (index == -1)
    {
        return;
    }
    for (ListWidget* list : Chain())
    {
        if (list->ValidIndex(index))
        {
            list->mLines.erase(list->mLines.begin() + index);
            list->mLineColors.erase(list->mLineColors.begin() + index);
            list->Invalidate();
        }
    }
    if (mScrollbar != nullptr)
    {
        mScrollbar->SetTotalSize(double(mLines.size()));
    }
}

void ListWidget::RemoveAllLines()
{
    for (ListWidget* list : Chain())
    {
        list->mLines.clear();
        list->mLineColors.clear();
        // Reset directly, so the listener hears nothing of the lost highlight.
        list->mHiliteIndex = -1;
        list->mSelectIndex = -1;
        list->Invalidate();
    }
    if (mScrollbar != nullptr)
    {
        mScrollbar->SetTotalSize(0.0);
    }
}

void ListWidget::SetSelectedLine(int index)
{
    for (ListWidget* list : Chain())
    {
        // Stored unchecked: Paint compares it with the rows it draws, so -1 selects none.
        list->mSelectIndex = index;
        list->Invalidate();
    }
}

// Changes this list alone and asks for no repaint; the mouse handlers do both for the chain. The
// index is stored before the listener is called, so the listener already finds the new one.
void ListWidget::SetHighlightedLine(int index, bool notify)
{
    const int old = mHiliteIndex;
    mHiliteIndex = index;
    if (old != index && notify && mListener != nullptr)
    {
        mListener->OnListHighlightChanged(mId, old, index);
    }
}

void ListWidget::Resize(int x, int y, int width, int height)
{
    SetBounds(float(x), float(y), width, height);
    const int itemHeight = GetItemHeight();
    // Counted in rows and possibly fractional: a height of 98 with rows of 20 gives 90 / 20 = 4.5.
    // A box without room for more than one row counts as one.
    mPageSize = itemHeight > 0 && itemHeight + 8 < height ? double(height - 8) / double(itemHeight) : 1.0;
    if (mScrollbar != nullptr)
    {
        mScrollbar->SetPageLength(mPageSize);
    }
}

int ListWidget::GetFittingWidth() const
{
    int widest = 0;
    if (mFont != nullptr)
    {
        for (const std::wstring& line : mLines)
        {
            widest = std::max(widest, mFont->StringWidth(line));
        }
    }
    return widest + 16;
}

int ListWidget::GetFittingHeight() const
{
    // The 8 is the 4 pixels above and below the rows that Paint keeps free, so Resize with this
    // height gets a page of all the lines.
    return GetItemHeight() * int(mLines.size()) + 8;
}

std::wstring ListWidget::MakeSortKey(int index) const
{
    std::wstring key = GetLineText(index);
    if (int(key.size()) < mSortKeyWidth)
    {
        // Zeros in front make numbers compare by value: with a width of 3, "7" and "12" become
        // "007" and "012", while unpadded "7" would sort after "12".
        key.insert(0, std::size_t(mSortKeyWidth) - key.size(), L'0');
    }
    if (const ListWidget* next = NextInChain())
    {
        // The columns after this one refine the order, or lead it when mNextKeyFirst is set;
        // columns before it have no say.
        const std::wstring nextKey = next->MakeSortKey(index);
        key = mNextKeyFirst ? nextKey + key : key + nextKey;
    }
    return key;
}

// Sorts row numbers by keys built once beforehand, then applies the same order to each column, so
// rows stay together. Only strictly misplaced neighbours are swapped, so rows with equal keys keep
// their order.
void ListWidget::Sort(bool ascending)
{
    const int count = int(mLines.size());
    std::vector<std::wstring> keys;
    keys.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
    {
        keys.push_back(MakeSortKey(i));
    }
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    for (int pass = 0; pass < count - 1; ++pass)
    {
        for (int i = 0; i < count - 1 - pass; ++i)
        {
            const std::wstring& a = keys[std::size_t(order[std::size_t(i)])];
            const std::wstring& b = keys[std::size_t(order[std::size_t(i) + 1])];
            const int c = a.compare(b);
            if (ascending ? c > 0 : c < 0)
            {
                std::swap(order[std::size_t(i)], order[std::size_t(i) + 1]);
            }
        }
    }
    for (ListWidget* list : Chain())
    {
        // The order holds row numbers of this list, which would not fit a column of another
        // length.
        if (int(list->mLines.size()) != count)
        {
            continue;
        }
        std::vector<std::wstring> lines;
        std::vector<Color> colors;
        for (int from : order)
        {
            lines.push_back(list->mLines[std::size_t(from)]);
            colors.push_back(list->mLineColors[std::size_t(from)]);
        }
        list->mLines = std::move(lines);
        list->mLineColors = std::move(colors);
        list->Invalidate();
    }
}

void ListWidget::RemovedFromManager(WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
    if (mListener != nullptr)
    {
        mListener->OnListClosed(mId);
    }
}

void ListWidget::OnZOrderChanged()
{
    if (mManager == nullptr)
    {
        return;
    }
    // The following list and the scrollbar are moved along only when this same manager holds them
    // directly.
    if (mNext != nullptr && mNext->GetParent() == mManager)
    {
        mManager->PlaceInFrontOf(mNext, this);
    }
    if (mScrollbar != nullptr && mScrollbar->GetParent() == mManager)
    {
        mManager->PlaceInFrontOf(mScrollbar, this);
    }
}

void ListWidget::Paint(Graphics* g)
{
    const int w = mWidth;
    const int h = mHeight;
    g->SetColor(GetColorOrBlack(kColorBackground));
    g->FillRect(0, 0, w, h);

    Graphics text(*g);
    text.IntersectClipArea(4, 4, w - 8, h - 8);
    text.SetFont(mFont);
    // A second clip as wide as the widget lets the selection bar reach both edges, while the text
    // stays 4 pixels inside.
    Graphics rows(*g);
    rows.IntersectClipArea(0, 4, w, h - 8);

    const int itemHeight = GetItemHeight();
    const int fontHeight = mFont != nullptr ? mFont->GetHeight() : 0;
    const int ascent = mFont != nullptr ? mFont->GetAscent() : 0;
    const int first = TruncateToInt(mPosition);
    // One row extra covers the fractions of position and page: from 2.5 with a page of 5.7 the
    // view ends at 8.2, so row 8 is needed, and 2 + 5 + 1 = 8.
    const int last = std::min(first + TruncateToInt(mPageSize) + 1, int(mLines.size()) - 1);
    for (int i = std::max(first, 0); i <= last; ++i)
    {
        const int y = TruncateToInt((double(i) - mPosition) * double(itemHeight)) + 4;
        const bool hilited = i == mHiliteIndex;
        const bool selected = i == mSelectIndex;
        if (selected || (hilited && mDrawSelectWhenHilited))
        {
            rows.SetColor(GetColorOrBlack(kColorSelectBackground));
            rows.FillRect(0, y, w, itemHeight);
        }
        Color color = mLineColors[std::size_t(i)];
        // The highlight colour wins over the selection's. With fewer than six colours a selected
        // line keeps its own.
        if (hilited)
        {
            color = GetColorOrBlack(kColorHiliteText);
        }
        else if (selected && mColors.size() >= 6)
        {
            color = GetColorOrBlack(kColorSelectText);
        }
        const std::wstring& line = mLines[std::size_t(i)];
        const int textWidth = mFont != nullptr ? mFont->StringWidth(line) : 0;
        int x = w - textWidth - 4;
        if (mJustify == kJustifyLeft)
        {
            x = 4;
        }
        else if (mJustify == kJustifyCentred)
        {
            x = (w - textWidth) / 2;
        }
        text.SetColor(color);
        text.DrawString(line, x, ascent + y + (itemHeight - fontHeight) / 2);
    }
    if (mDrawOutline)
    {
        g->SetColor(GetColorOrBlack(kColorOutline));
        g->DrawRect(0, 0, w - 1, h - 1);
    }
}

void ListWidget::OnMouseMove(int /*x*/, int y)
{
    const int itemHeight = GetItemHeight();
    int line = -1;
    if (itemHeight > 0)
    {
        // Truncated towards zero: a point just above the first row still hits it.
        line = TruncateToInt(double(y - 4) / double(itemHeight) + mPosition);
        if (line < 0 || line >= int(mLines.size()))
        {
            line = -1;
        }
    }
    if (line != mHiliteIndex)
    {
        for (ListWidget* list : Chain())
        {
            // Each column reports the change to its own listener under its own id.
            list->SetHighlightedLine(line, true);
            list->Invalidate();
        }
        SelectHostCursor(*this, mHiliteIndex != -1 && mHandCursorWhenHilited ? WidgetHost::kCursorHand
                                                                             : WidgetHost::kCursorArrow);
    }
}

void ListWidget::OnMouseLeave()
{
    for (ListWidget* list : Chain())
    {
        list->SetHighlightedLine(-1, true);
        list->Invalidate();
    }
    SelectHostCursor(*this, WidgetHost::kCursorArrow);
}

void ListWidget::OnMouseDownButton(int /*x*/, int /*y*/, int button, int clicks)
{
    if (mHiliteIndex != -1 && mListener != nullptr)
    {
        // Button and clicks travel in one number: button 2 is always 3, button 1 negative, so its
        // double click is -2. The row is the one highlighted by the last mouse movement, not
        // worked out from y.
        const int clickCount = button == 2 ? 3 : (button == 1 ? -clicks : clicks);
        mListener->OnListLineClicked(mId, mHiliteIndex, clickCount);
    }
}

void ListWidget::OnMouseWheel(int delta)
{
    if (mScrollbar == nullptr || delta == 0)
    {
        return;
    }
    // The scrollbar counts in lines, so each event moves five lines, whatever the size of delta.
    mScrollbar->SetValue(mScrollbar->GetValue() + (delta > 0 ? -5.0 : 5.0));
}

void ListWidget::OnScrollPosition(int id, double position)
{
    // Passed on only to the lists after this one, so for all columns to scroll together the call
    // has to reach the first list.
    if (ListWidget* next = NextInChain())
    {
        next->OnScrollPosition(id, position);
    }
    mPosition = position;
    Invalidate();
}

} // namespace Plox
