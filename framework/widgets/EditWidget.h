#pragma once

#include "framework/widgets/Widget.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Plox
{

class EditListener;
class Font;

// A one-line text entry box: a blinking caret, a selection made with the
// mouse or with Shift and the arrow keys, word-wise movement with Control,
// word selection by double-click, clipboard copy, cut and paste (through the
// widget host), one level of undo that also redoes, an optional mask
// character for passwords, limits on the number of characters and on the
// text's pixel width, horizontal scrolling that keeps the caret in view, and
// a listener that may veto keys, characters and whole texts and receives the
// text on Enter. The listener is required.
//
// Keys arrive as virtual-key codes (OnKeyPressed); characters as UTF-16 units
// (OnCharTyped; a surrogate pair makes one character), with Control+C, V, X
// and Z as the characters 3, 22, 24 and 26.
// Letter keys (65 to 89) act only through their characters.
class EditWidget : public Widget
{
public:
    enum ColorIndex : int
    {
        kColorBackground = 0,
        kColorOutline = 1,
        kColorText = 2,
        kColorSelection = 3, // the selection and caret bar
        kColorSelectedText = 4,
    };
    // Control characters the box acts on.
    static constexpr wchar_t kCharCopy = 3;
    static constexpr wchar_t kCharPaste = 22;
    static constexpr wchar_t kCharCut = 24;
    static constexpr wchar_t kCharUndo = 26;

    EditWidget(int id, EditListener* listener);
    ~EditWidget() override;

    // The editing core: a key press passes (key, 0), a typed character
    // (0, character).
    virtual void HandleEditKey(int virtualKey, wchar_t ch);
    // Selects the word (or the run of spaces and the words beside it) at the caret.
    virtual void SelectWordAtCaret();
    // Keeps a duplicate of the font; the width-limit list becomes the second
    // font alone (with the maximum width as its limit) or empty.
    virtual void SetEditFont(const Font* font, const Font* widthLimitFont);
    // Replaces the text and selects all of it.
    virtual void SetEditText(const std::wstring& text, bool fromStart);
    virtual std::wstring GetEditText() const;
    virtual bool IsWordChar(wchar_t ch) const;
    // The caret index for a local x.
    virtual int CharIndexAtX(int x, int y);
    virtual void Resize(int x, int y, int w, int h);
    // Scrolls the text horizontally until the caret is in view.
    virtual void ScrollToCaret(bool largeSteps);

    void Invalidate() override;
    void Tick() override;
    void Paint(Graphics* g) override;
    bool AcceptsFocus() const override;
    void OnFocusGained() override;
    void OnFocusLost() override;
    void OnCharTyped(wchar_t ch) override;
    void OnKeyPressed(int virtualKey) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMouseDownButton(int x, int y, int button, int clicks) override;
    void OnMouseUpButton(int x, int y, int button, int clicks) override;
    void OnMouseDrag(int x, int y) override;

    void SetMaxLength(int maxLength) { mMaxLength = maxLength; }
    // Appends a duplicate of the font with its width limit (0 or less: the
    // maximum width).
    void AddWidthLimitFont(const Font* font, int maxWidth);
    void ClearWidthLimitFonts();
    // The text, or as many mask characters.
    const std::wstring& GetShownText();
    // Removes characters from the end until the text fits the width limits.
    void TrimToWidthLimits();

    int GetId() const { return mId; }
    int GetCaret() const { return mCaret; }
    int GetAnchor() const { return mAnchor; }
    int GetFirstShown() const { return mFirstShown; }
    bool IsCaretShown() const { return mCaretShown; }
    bool HasSelection() const { return mAnchor != -1 && mAnchor != mCaret; }
    Font* GetFont() const { return mFont.get(); }

    bool mSelectionWithoutFocus = false;
    bool mDrawsBackground = true;
    bool mDrawsOutline = true;
    int mBlinkDelay = 40;
    // 0 or less: no limit.
    int mMaxWidth = -1;
    // 0: the text is shown as it is.
    wchar_t mMaskChar = 0;

private:
    // The widget's font, made the default one ("Arial Unicode MS", 10) when
    // none was set.
    Font* EnsureFont();
    int ShownWidth(int count);
    // Asks for the part of the text line the caret's blink changes to be painted again.
    void InvalidateCaret();
    // The selection as [start, end) within the text.
    std::pair<int, int> SelectionRange() const;
    void EraseSelection();
    void Copy();
    void Paste();
    void Undo();
    void TypeChar(wchar_t ch);
    void MoveLeft(bool shift, bool control);
    void MoveRight(bool shift, bool control);
    // The start both deleting keys share: true when it did all there is to
    // do (an empty text, or a selection it removed).
    bool DeleteSelectionFirst();
    void Backspace();
    void DeleteAtCaret();

    int mId;
    std::wstring mText;
    std::wstring mMaskedText;
    std::unique_ptr<Font> mFont;
    std::vector<std::pair<std::unique_ptr<Font>, int>> mWidthLimitFonts;
    EditListener* mListener;
    bool mCaretShown = false;
    bool mDoubleClicked = false;
    int mCaret = 0;
    int mAnchor = -1;
    int mBlinkCount = 0;
    int mFirstShown = 0;
    int mMaxLength = -1;
    std::wstring mUndoText;
    int mUndoCaret = 0;
    int mUndoAnchor = 0;
    int mLastEditIndex = 0;
    // Set within HandleEditKey by the operations.
    bool mModified = false;
    bool mClearSelection = false;
    // The first half of a surrogate pair being typed.
    wchar_t mHighSurrogate = 0;
};

} // namespace Plox
