#pragma once

#include "framework/graphics/Color.h"
#include "framework/widgets/ScrollListener.h"
#include "framework/widgets/Widget.h"

#include <string>
#include <vector>

namespace Plox
{

class Font;
class ListWidgetListener;
class ScrollbarWidget;

// A list box of text lines: the line under the mouse is hilited, one line may
// be selected, each line has its own colour, text is left, centred or right
// aligned, and lines may be kept sorted. Lists linked side by side (previous
// and next) form columns of one table: they hilite, select, scroll, sort, add
// and remove lines together. The font, the scroll bar, the linked lists and
// the listener are not owned.
class ListWidget : public Widget, public ScrollListener
{
public:
    enum ColorIndex : int
    {
        kColorBackground = 0,
        kColorOutline = 1,
        kColorText = 2,
        kColorHiliteText = 3,
        kColorSelectBackground = 4,
        kColorSelectText = 5,
    };
    enum Justify : int
    {
        kJustifyLeft = 0,
        kJustifyCentred = 1,
        kJustifyRight = 2, // any other value
    };

    // The item height is the font's height, or (without a font) taken from
    // the font at each use.
    ListWidget(int id, Font* font, ListWidgetListener* listener);

    // The key of a line for sorting: its text padded in front with "0" to the
    // sort key width, joined with the next list's key.
    virtual std::wstring MakeSortKey(int index) const;
    // Reorders the lines of every list of the chain by their keys.
    virtual void Sort(bool ascending);
    virtual std::wstring GetLineText(int index) const;
    // Bounds, and the page that fits; the scroll bar hears of the page.
    virtual void Resize(int x, int y, int width, int height);
    // Adds the text to this list and "-" to the others of the chain at the
    // same index (sorted: before the first greater line); returns the index.
    virtual int AddLine(const std::wstring& text, bool sorted);
    virtual void ReplaceLineText(int index, const std::wstring& text);
    virtual int GetLineCount() const;
    // The first line equal to the text, or -1.
    virtual int FindLineIndex(const std::wstring& text) const;
    virtual void SetColor(const std::wstring& text, const Color& color);
    virtual void SetLineColor(int index, const Color& color);
    virtual void RemoveLine(int index);
    virtual void RemoveAllLines();
    virtual int GetFittingWidth() const;
    virtual int GetFittingHeight() const;
    virtual void SetSelectedLine(int index);
    // Stores the hilited line; a change is told to the listener with notify.
    void SetHighlightedLine(int index, bool notify);

    void RemovedFromManager(WidgetManager* manager) override;
    void Paint(Graphics* g) override;
    void OnZOrderChanged() override;
    void OnMouseLeave() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseDownButton(int x, int y, int button, int clicks) override;
    void OnMouseWheel(int delta) override;
    void OnScrollPosition(int id, double position) override;

    int GetId() const { return mId; }
    int GetHighlightedLine() const { return mHiliteIndex; }
    int GetSelectedLine() const { return mSelectIndex; }
    double GetPosition() const { return mPosition; }
    double GetPageSize() const { return mPageSize; }
    Color GetLineColor(int index) const;
    int GetItemHeight() const;

    ScrollbarWidget* mScrollbar = nullptr;
    int mJustify = kJustifyLeft;
    ListWidget* mPrevious = nullptr;
    ListWidget* mNext = nullptr;
    bool mNextKeyFirst = false;
    bool mDrawOutline = true;
    int mSortKeyWidth = 0;
    bool mDrawSelectWhenHilited = false;
    bool mHandCursorWhenHilited = true;

private:
    // Every list of the chain, from the first (following the previous links)
    // to the last; a list appears once even if the links form a loop.
    std::vector<ListWidget*> Chain();
    std::vector<const ListWidget*> Chain() const;
    // The next list, unless the links loop back to a list met before.
    ListWidget* NextInChain() const;
    bool ValidIndex(int index) const { return index >= 0 && index < int(mLines.size()); }

    int mId;
    Font* mFont;
    std::vector<std::wstring> mLines;
    std::vector<Color> mLineColors;
    double mPosition = 0.0;
    double mPageSize = 0.0;
    int mHiliteIndex = -1;
    int mSelectIndex = -1;
    ListWidgetListener* mListener;
    int mItemHeight;
};

} // namespace Plox
