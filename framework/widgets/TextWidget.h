#pragma once

#include "framework/graphics/Color.h"
#include "framework/widgets/ScrollListener.h"
#include "framework/widgets/Widget.h"

#include <string>
#include <vector>

namespace Plox
{

class Font;
class ScrollbarWidget;

// A read-only multi-line text view. It keeps a bounded list of lines (the
// oldest are dropped when there are too many), word-wraps them to its width,
// draws inline colour escapes, scrolls with a scroll bar and lets the user
// select text with the mouse and read the selection back.
//
// Colour escape: the character 0x100 followed by three characters whose codes
// are the red, green and blue components. The four characters are not drawn
// and have no width; drawing goes on in that colour. Wrapping never splits an
// escape, and a continued line starts with the colour in force where the line
// before it ended.
//
// Set-up order: construct, SetFont and SetScrollbar (with this widget as the
// bar's scroll listener), Resize, then AppendLine as text arrives. The font
// and the scroll bar are not owned.
class TextWidget : public Widget, public ScrollListener
{
public:
    static constexpr wchar_t kColourEscape = 0x100;
    static constexpr int kDefaultMaxLines = 2048;

    // A place in the text: a column (a character index of a display line,
    // escape characters included) and a display line.
    struct TextPoint
    {
        int mColumn = 0;
        int mLine = 0;
        bool operator==(const TextPoint&) const = default;
    };

    TextWidget() = default;

    virtual std::vector<std::wstring> CopyLines() const;
    // Replaces the lines; the display lines are rebuilt by the next Resize.
    virtual void AssignLines(const std::vector<std::wstring>& lines);
    virtual void ClearLines();
    // Draws one display line at baseline y; with applyColours the colour
    // starts black and follows the escapes, else the context's colour is kept.
    virtual void DrawEscapedLine(Graphics* g, const std::wstring& text, int x, int y, bool applyColours);
    // Draws the line with the columns [from, to) shown selected.
    virtual void DrawLineSelected(Graphics* g, const std::wstring& text, int x, int y, int from, int to);
    // The column nearest to x (a character is taken once x passes its middle).
    virtual int ColumnAtX(const std::wstring& text, int x);
    // The width of the text without its escapes.
    virtual int EscapedTextWidth(const std::wstring& text);
    // Bounds; rewraps every line to the new width, keeping the first visible
    // line in view (or the bottom, with stick to bottom).
    virtual void Resize(int x, int y, int w, int h);
    // The colour of the text's last escape; opaque black when it has none.
    virtual Color LastEscapeColour(const std::wstring& text) const;
    // Wraps the text into display lines belonging to the logical line.
    virtual void AppendDisplayLines(int logicalIndex, const std::wstring& text);
    // Adds a line (an empty one is stored as " "), dropping the oldest lines
    // beyond the maximum; a view at the bottom stays at the bottom.
    virtual void AppendLine(const std::wstring& text);
    // True when the end of the selection lies before its anchor.
    virtual bool IsSelectionBackward() const;
    // The selected columns [from, to) of the display line; from >= to when
    // the line is outside the selection.
    virtual void SelectionColumns(int displayLine, int& from, int& to) const;
    // The point under (x, y) of the text area.
    virtual void PositionAt(int x, int y, TextPoint& point);
    // The selected characters without escapes, lines joined with "\r\n".
    virtual std::wstring GetSelectedText() const;

    void Paint(Graphics* g) override;
    // Does nothing, so Tab does not take the focus away.
    void OnKeyPressed(int virtualKey) override;
    void OnMouseDown(int x, int y, int clickCount) override;
    void OnMouseDrag(int x, int y) override;
    void OnScrollPosition(int id, double position) override;

    void SetFont(Font* font) { mFont = font; }
    Font* GetFont() const { return mFont; }
    void SetScrollbar(ScrollbarWidget* scrollbar) { mScrollbar = scrollbar; }
    ScrollbarWidget* GetScrollbar() const { return mScrollbar; }
    const std::vector<std::wstring>& GetLogicalLines() const { return mLogicalLines; }
    const std::vector<std::wstring>& GetDisplayLines() const { return mDisplayLines; }
    const std::vector<int>& GetLogicalIndex() const { return mLogicalIndex; }
    double GetScrollPosition() const { return mScrollPosition; }
    double GetPageSize() const { return mPageSize; }
    const TextPoint& GetSelectionAnchor() const { return mSelectionAnchor; }
    const TextPoint& GetSelectionEnd() const { return mSelectionEnd; }
    // Sets both selection points, kept within the lines.
    void SetSelection(const TextPoint& anchor, const TextPoint& end);

    // A resize keeps a view that was at the bottom at the bottom.
    bool mStickToBottom = true;
    // Logical lines kept. Going over drops the excess and 10 lines more (the
    // newest line always stays).
    int mMaxLines = kDefaultMaxLines;

private:
    void EmitDisplayLine(int logicalIndex, const std::wstring& line);
    void ClampPoint(TextPoint& point) const;
    int FontHeight() const;

    Font* mFont = nullptr;
    ScrollbarWidget* mScrollbar = nullptr;
    std::vector<std::wstring> mLogicalLines;
    std::vector<std::wstring> mDisplayLines;
    std::vector<int> mLogicalIndex;
    double mScrollPosition = 0.0;
    double mPageSize = 0.0;
    TextPoint mSelectionAnchor;
    TextPoint mSelectionEnd;
};

} // namespace Plox
