/*
 * Holds one line of text with a caret, an anchor and a first shown index, and turns keys,
 * characters and mouse events into changes of these. OnKeyPressed and OnCharTyped both lead to
 * HandleEditKey, which runs one operation and then trims, clamps, scrolls, asks the listener and
 * records undo. The operations lean on that common end and may leave the caret out of range until
 * it runs. An anchor of -1 means no selection. Drawing and scrolling measure GetShownText, which
 * is as long as the text, so one index serves both.
 */
#include "framework/widgets/EditWidget.h"

#include "framework/base/StringHelpers.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/SysFont.h"
#include "framework/widgets/EditListener.h"
#include "framework/widgets/WidgetHostAccess.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/VirtualKeys.h"

#include <algorithm>
#include <cstdlib>

namespace Plox
{

namespace VK = Platform::VirtualKey;

namespace
{

// Letter keys 'A' to 'Y' act only through the characters they type.
constexpr int kFirstLetterKey = 65;
constexpr int kLastUnofferedKey = 89;

} // namespace

EditWidget::EditWidget(int id, EditListener* listener) : mId(id), mListener(listener)
{
    // One row per ColorIndex value, in the order of that enum.
    static constexpr int kDefaultColors[5][3] = {
        {255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}};
    SetColorTable(&kDefaultColors[0][0], 5);
}

EditWidget::~EditWidget()
{
    ClearWidthLimitFonts();
}

// Without a host the font is made with a null font host. Once made it is kept until SetEditFont
// replaces it; a null font given there brings the default back at the next call.
Font* EditWidget::EnsureFont()
{
    if (!mFont)
    {
        WidgetHost* host = HostOf(*this);
        mFont = std::make_unique<SysFont>(host != nullptr ? host->GetFontHost() : nullptr, "Arial Unicode MS",
                                          10, 0, false, false, false);
    }
    return mFont.get();
}

void EditWidget::SetEditFont(const Font* font, const Font* widthLimitFont)
{
    mFont.reset(font != nullptr ? font->Duplicate() : nullptr);
    ClearWidthLimitFonts();
    if (widthLimitFont != nullptr)
    {
        // The limit of -1 makes TrimToWidthLimits fall back on mMaxWidth, read at the time of
        // trimming.
        AddWidthLimitFont(widthLimitFont, -1);
    }
}

void EditWidget::AddWidthLimitFont(const Font* font, int maxWidth)
{
    if (font != nullptr)
    {
        mWidthLimitFonts.emplace_back(std::unique_ptr<Font>(font->Duplicate()), maxWidth);
    }
}

void EditWidget::ClearWidthLimitFonts()
{
    mWidthLimitFonts.clear();
}

void EditWidget::SetEditText(const std::wstring& text, bool fromStart)
{
    mText = text;
    // Caret at the end and anchor at 0 select the whole text; for an empty text both are 0, which
    // HasSelection counts as no selection.
    mCaret = int(mText.size());
    mAnchor = 0;
    if (fromStart)
    {
        mFirstShown = 0;
    }
    else
    {
        ScrollToCaret(true);
    }
    Invalidate();
}

std::wstring EditWidget::GetEditText() const
{
    return mText;
}

bool EditWidget::IsWordChar(wchar_t ch) const
{
    return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z') || (ch >= L'0' && ch <= L'9') ||
           (ch >= 0x154 && ch <= 0x2D9) || ch == L'_';
}

const std::wstring& EditWidget::GetShownText()
{
    if (mMaskChar == 0)
    {
        return mText;
    }
    // While the mask character stays the same, equal lengths mean equal mask strings, so the
    // cached one is reused.
    if (mMaskedText.size() != mText.size())
    {
        mMaskedText.assign(mText.size(), mMaskChar);
    }
    return mMaskedText;
}

// Pixel width of the first count shown characters. The count is clamped, so a caret of -1 measures
// as 0; without a font the width is 0 too.
int EditWidget::ShownWidth(int count)
{
    const std::wstring& shown = GetShownText();
    const std::size_t n = std::size_t(std::clamp(count, 0, int(shown.size())));
    return mFont ? mFont->StringWidth(shown.substr(0, n)) : 0;
}

// Call this only when there is an anchor: -1 is clamped to 0, so caret 5 without a selection would
// give {0, 5}, and erasing that range would remove text nobody selected.
std::pair<int, int> EditWidget::SelectionRange() const
{
    const int length = int(mText.size());
    const int a = std::clamp(mCaret, 0, length);
    const int b = std::clamp(mAnchor, 0, length);
    return {std::min(a, b), std::max(a, b)};
}

void EditWidget::EraseSelection()
{
    const auto [start, end] = SelectionRange();
    mText.erase(std::size_t(start), std::size_t(end - start));
    mCaret = start;
    mAnchor = -1;
    mModified = true;
}

void EditWidget::Copy()
{
    const auto [start, end] = SelectionRange();
    // Taken from the shown text, so a masked box puts mask characters on the clipboard, not the
    // text itself.
    const std::wstring selected = GetShownText().substr(std::size_t(start), std::size_t(end - start));
    if (WidgetHost* host = HostOf(*this))
    {
        host->CopyToClipboard(WideToNarrow(selected));
    }
}

void EditWidget::Paste()
{
    WidgetHost* host = HostOf(*this);
    const std::wstring clipboard = host != nullptr ? host->GetClipboardText() : std::wstring();
    if (clipboard.empty())
    {
        return;
    }
    Font* font = EnsureFont();
    std::wstring accepted;
    for (const wchar_t ch : clipboard)
    {
        // The box holds one line, so pasting ends at the first line break: "ab\ncd" pastes "ab".
        if (ch == L'\r' || ch == L'\n')
        {
            break;
        }
        // Characters the font gives no width are left out, as are those the listener refuses; the
        // rest are still pasted.
        if (font->CharWidth(ch) != 0 && (mListener == nullptr || mListener->OnEditFilterChar(mId, ch)))
        {
            accepted.push_back(ch);
        }
    }
    int at = std::clamp(mCaret, 0, int(mText.size()));
    if (mAnchor != -1)
    {
        const auto [start, end] = SelectionRange();
        mText.erase(std::size_t(start), std::size_t(end - start));
        at = start;
        mAnchor = -1;
    }
    mText.insert(std::size_t(at), accepted);
    mCaret = at + int(accepted.size());
    mModified = true;
}

// Swapping with the saved state makes a second undo a redo. mModified stays false, so
// HandleEditKey does not overwrite the state just put aside, and mClearSelection is cleared so
// that the restored anchor survives.
void EditWidget::Undo()
{
    mLastEditIndex = -1;
    std::swap(mText, mUndoText);
    std::swap(mCaret, mUndoCaret);
    std::swap(mAnchor, mUndoAnchor);
    mClearSelection = false;
}

void EditWidget::TypeChar(wchar_t ch)
{
    // Control characters such as 8 and 13 fail the first test, and so does the 0 that comes with a
    // key press, so neither inserts anything.
    const bool typed = ch > 31 && EnsureFont()->StringWidth(std::wstring(1, ch)) > 0 &&
                       (mListener == nullptr || mListener->OnEditFilterChar(mId, ch));
    if (!typed)
    {
        // Nothing was typed, so a key without a meaning here must not cost the user the selection.
        mClearSelection = false;
        return;
    }
    if (!HasSelection())
    {
        mCaret = std::clamp(mCaret, 0, int(mText.size()));
        mText.insert(std::size_t(mCaret), 1, ch);
        // Typing on from the last edit is one step of undo. A character put in at 3 sets
        // mLastEditIndex to 3 and the caret to 4; the next one finds 4 == 3 + 1 and leaves the
        // saved state from before the first.
        if (mCaret != mLastEditIndex + 1)
        {
            mModified = true;
        }
        mLastEditIndex = mCaret;
    }
    else
    {
        EraseSelection();
        mText.insert(std::size_t(mCaret), 1, ch);
    }
    ++mCaret;
    // With Shift held, HandleEditKey has set the anchor to the old caret; left there, it would
    // make each capital letter select itself.
    mAnchor = -1;
    ScrollToCaret(false);
}

// Control skips back over non-word characters and then over the word: in "ab cd" the caret goes
// from 5 to 3, then to 0. Without Control or Shift, a selection collapses to its left end. The
// caret may become -1, which HandleEditKey clamps.
void EditWidget::MoveLeft(bool shift, bool control)
{
    if (control)
    {
        if (mCaret > 0)
        {
            mCaret = std::min(mCaret, int(mText.size()));
            while (mCaret > 0 && !IsWordChar(mText[std::size_t(mCaret) - 1]))
            {
                --mCaret;
            }
            while (mCaret > 0 && IsWordChar(mText[std::size_t(mCaret) - 1]))
            {
                --mCaret;
            }
        }
        return;
    }
    mCaret = shift || mAnchor == -1 ? mCaret - 1 : std::min(mCaret, mAnchor);
}

// The Control loops look one character ahead and stop just before the next word; the last line
// adds the final step. In "ab cd" from 0 they reach 2, and the step gives 3, the start of "cd".
void EditWidget::MoveRight(bool shift, bool control)
{
    const int last = int(mText.size()) - 1;
    if (control && mCaret < last)
    {
        mCaret = std::max(mCaret, 0);
        while (mCaret < last && IsWordChar(mText[std::size_t(mCaret) + 1]))
        {
            ++mCaret;
        }
        while (mCaret < last && !IsWordChar(mText[std::size_t(mCaret) + 1]))
        {
            ++mCaret;
        }
    }
    mCaret = shift || mAnchor == -1 ? mCaret + 1 : std::max(mCaret, mAnchor);
}

bool EditWidget::DeleteSelectionFirst()
{
    if (mText.empty())
    {
        return true;
    }
    if (HasSelection())
    {
        EraseSelection();
        return true;
    }
    return false;
}

void EditWidget::Backspace()
{
    if (DeleteSelectionFirst())
    {
        return;
    }
    const int oldCaret = std::clamp(mCaret, 0, int(mText.size()));
    if (oldCaret > 0)
    {
        mText.erase(std::size_t(oldCaret) - 1, 1);
    }
    // At the start of the text this gives -1, which HandleEditKey clamps back to 0.
    mCaret = oldCaret - 1;
    mAnchor = -1;
    // A run of Backspaces is one step of undo.
    if (oldCaret != mLastEditIndex + 1)
    {
        mModified = true;
    }
    // One less than the new caret, so that the next Backspace passes the test above: at 5 the
    // caret becomes 4 and this 3, and 4 == 3 + 1. A character typed right afterwards joins the
    // same undo step.
    mLastEditIndex = oldCaret - 2;
}

void EditWidget::DeleteAtCaret()
{
    if (DeleteSelectionFirst())
    {
        return;
    }
    if (mCaret >= 0 && mCaret < int(mText.size()))
    {
        mText.erase(std::size_t(mCaret), 1);
    }
    // Delete leaves the caret in place, so a run of them is recognised by the same index, not by
    // the next one.
    if (mCaret != mLastEditIndex)
    {
        mModified = true;
    }
    mLastEditIndex = mCaret;
}

// Exactly one of the two arguments is meant to be non-zero. The operations only change text,
// caret, anchor and the two flags; the limits, the listener's veto and the undo record are applied
// here, after the switch.
void EditWidget::HandleEditKey(int virtualKey, wchar_t ch)
{
    // A modifier pressed alone must not clear the selection it is about to extend.
    if (virtualKey == VK::Shift || virtualKey == VK::Control || virtualKey == VK::Menu)
    {
        return;
    }
    const bool shift = IsManagerKeyDown(*this, VK::Shift);
    const bool control = IsManagerKeyDown(*this, VK::Control);
    // A default that operations may override: without Shift the selection is dropped at the end.
    mClearSelection = !shift;
    mModified = false;
    // Set before the caret moves, so that the selection starts where the caret stood.
    if (shift && mAnchor == -1)
    {
        mAnchor = mCaret;
    }
    const std::wstring oldText = mText;
    const int oldCaret = mCaret;
    const int oldAnchor = mAnchor;

    switch (ch)
    {
    case kCharCopy:
    case kCharCut:
        if (HasSelection())
        {
            Copy();
            if (ch == kCharCopy)
            {
                mClearSelection = false;
            }
            else
            {
                EraseSelection();
            }
        }
        break;
    case kCharPaste:
        Paste();
        break;
    case kCharUndo:
        Undo();
        break;
    default:
        switch (virtualKey)
        {
        case VK::Back:
            Backspace();
            break;
        case VK::Return:
            if (mListener != nullptr)
            {
                // The listener gets mText by reference, so a SetEditText made from inside the call
                // changes the string it is reading. The widget must outlive the call, as the steps
                // below still use it.
                mListener->OnEditConfirmed(mId, mText);
            }
            break;
        case VK::End:
            mCaret = int(mText.size());
            break;
        case VK::Home:
            mCaret = 0;
            break;
        case VK::Left:
            MoveLeft(shift, control);
            break;
        case VK::Right:
            MoveRight(shift, control);
            break;
        case VK::Delete:
            DeleteAtCaret();
            break;
        default:
            TypeChar(ch);
            break;
        }
        break;
    }

    // Cuts at the end of the text, not at the caret: with a limit of 5, an X typed at 2 into
    // "abcde" leaves "abXcd".
    if (mMaxLength != -1 && int(mText.size()) > mMaxLength)
    {
        mText.resize(std::size_t(std::max(mMaxLength, 0)));
    }
    TrimToWidthLimits();
    // Needed after the trimming, which may have shortened the text, and after moves that stepped
    // to -1 or past the end.
    mCaret = std::clamp(mCaret, 0, int(mText.size()));
    if (mCaret != oldCaret)
    {
        // A moved caret starts its blink afresh, so it stays visible while it travels.
        mBlinkCount = 0;
        mCaretShown = true;
    }
    ScrollToCaret(true);
    if (mClearSelection || mAnchor == mCaret)
    {
        mAnchor = -1;
    }
    // Asked after every key or character handled here, even a mere caret move, and with the text
    // already trimmed. A refusal puts back the caret and anchor as well.
    if (mListener != nullptr && !mListener->OnEditFilterText(mId, mText))
    {
        mText = oldText;
        mCaret = oldCaret;
        mAnchor = oldAnchor;
    }
    else if (mModified)
    {
        // Saved only when an operation marked the edit as a new step, so a run of typing keeps the
        // state from before its first character.
        mUndoText = oldText;
        mUndoCaret = oldCaret;
        mUndoAnchor = oldAnchor;
    }
    Invalidate();
}

// Each listed font trims in turn, so the text ends up within every limit in force; a font is
// skipped when both its own width and mMaxWidth are 0 or less. The caret is not adjusted, so the
// caller has to clamp it.
void EditWidget::TrimToWidthLimits()
{
    if (mWidthLimitFonts.empty())
    {
        if (mMaxWidth <= 0)
        {
            return;
        }
        Font* font = EnsureFont();
        while (!mText.empty() && font->StringWidth(mText) > mMaxWidth)
        {
            mText.pop_back();
        }
        return;
    }
    for (const auto& [font, width] : mWidthLimitFonts)
    {
        const int limit = width > 0 ? width : mMaxWidth;
        if (limit <= 0)
        {
            continue;
        }
        while (!mText.empty() && font->StringWidth(mText) > limit)
        {
            mText.pop_back();
        }
    }
}

// In "ab cd" with the caret at 1, the anchor goes to 0 and the caret to 2. At or past the end
// nothing changes, so callers reset the anchor first. The shown text decides what a word is, which
// keeps word boundaries behind a mask hidden.
void EditWidget::SelectWordAtCaret()
{
    const std::wstring& shown = GetShownText();
    const int length = int(shown.size());
    if (mCaret < 0 || mCaret >= length)
    {
        return;
    }
    mAnchor = mCaret;
    while (mAnchor > 0 && IsWordChar(shown[std::size_t(mAnchor) - 1]))
    {
        --mAnchor;
    }
    while (mCaret < length - 1 && IsWordChar(shown[std::size_t(mCaret) + 1]))
    {
        ++mCaret;
    }
    ++mCaret;
}

int EditWidget::CharIndexAtX(int x, int /*y*/)
{
    const std::wstring& shown = GetShownText();
    const int length = int(shown.size());
    const int first = std::clamp(mFirstShown, 0, length);
    Font* font = EnsureFont();
    int result = 0;
    for (int i = first; i < length; ++i)
    {
        const int w1 = font->StringWidth(shown.substr(std::size_t(first), std::size_t(i - first)));
        const int w2 = font->StringWidth(shown.substr(std::size_t(first), std::size_t(i + 1 - first)));
        // The caret goes after a character once x reaches its middle, plus 5 for the inset of the
        // text. With characters 10 wide and no scrolling, the thresholds are 10, 20, 30, so x = 12
        // gives 1.
        if (x >= (w1 + w2) / 2 + 5)
        {
            result = i + 1;
        }
    }
    return result;
}

void EditWidget::Resize(int x, int y, int w, int h)
{
    SetBounds(float(x), float(y), w, h);
    ScrollToCaret(false);
}

void EditWidget::ScrollToCaret(bool largeSteps)
{
    const int step = largeSteps ? 10 : 1;
    while (mCaret < mFirstShown && mFirstShown > 0)
    {
        mFirstShown = std::max(mFirstShown - step, 0);
        Invalidate();
    }
    // Scrolling back needs only indexes, but the part below measures text and has to wait for a
    // font.
    if (!mFont)
    {
        return;
    }
    const int last = int(GetShownText().size()) - 1;
    // The text area is the width less 4 pixels on each side. With 108 wide, 25 characters of 10
    // pixels and the caret at 25, single steps stop at first index 16 (250 - 160 = 90 < 100),
    // steps of ten at 20.
    while (mWidth >= 9 && ShownWidth(mCaret) - ShownWidth(mFirstShown) >= mWidth - 8)
    {
        // A character wider than the box cannot be brought into view: stop
        // at the last character.
        const int next = std::min(mFirstShown + step, last);
        if (next <= mFirstShown)
        {
            break;
        }
        mFirstShown = next;
        Invalidate();
    }
}

void EditWidget::Invalidate()
{
    // Only an opaque background covers the old pixels by itself.
    if (GetColorOrBlack(kColorBackground).mAlpha == 255)
    {
        Widget::Invalidate();
    }
    else
    {
        InvalidateFull();
    }
}

void EditWidget::InvalidateCaret()
{
    WidgetManager* manager = GetManager();
    if (manager == nullptr)
    {
        Invalidate();
        return;
    }
    // The bar Paint draws, shown (from the caret) or hidden (from two pixels right of it), to the
    // selection's other end or two pixels right of the caret: what lies between the outermost of
    // these changes; a pixel to spare on each side.
    const Font* font = EnsureFont();
    // EnsureFont above has to come first, as ShownWidth returns 0 while there is no font.
    const int firstX = ShownWidth(mFirstShown);
    const int caretX = ShownWidth(mCaret) - firstX;
    const int farX = HasSelection() ? ShownWidth(mAnchor) - firstX : caretX + 2;
    const int limit = std::max(mWidth - 8, 0);
    const int left = std::clamp(std::min(caretX, farX), 0, limit);
    const int right = std::clamp(std::max(caretX + 2, farX), 0, limit);
    if (right <= left)
    {
        return;
    }
    // Adds the text inset of 4 and the spare pixel: a lone caret at 50 has left 50 and right 52,
    // giving an area 4 wide from 53 around the bar at 54 and 55.
    const TPoint<int> at = GetScreenPos();
    manager->InvalidateArea(TRect<int>(at.mX + left + 4 - 1, at.mY + (mHeight - font->GetHeight()) / 2 - 1,
                                       right - left + 2, font->GetHeight() + 2));
}

void EditWidget::Tick()
{
    Widget::Tick();
    if (!mHasFocus)
    {
        return;
    }
    // With the default delay of 40 the caret flips on every 41st tick.
    if (++mBlinkCount > mBlinkDelay)
    {
        InvalidateCaret();
        mCaretShown = !mCaretShown;
        mBlinkCount = 0;
    }
}

void EditWidget::Paint(Graphics* g)
{
    Font* font = EnsureFont();
    const int w = mWidth;
    const int h = mHeight;
    g->SetColor(GetColorOrBlack(kColorBackground));
    if (mDrawsBackground)
    {
        g->FillRect(0, 0, w, h);
    }
    const std::wstring shown = GetShownText();
    const std::wstring visible = shown.substr(std::size_t(std::clamp(mFirstShown, 0, int(shown.size()))));
    const int baseline = (h - font->GetHeight()) / 2 + font->GetAscent();
    const bool highlighted = mHasFocus || mSelectionWithoutFocus;
    // The text is drawn twice: first in full, then clipped to the selection and caret bar in the
    // selected colours, so a character half under the bar changes colour exactly at its edge.
    for (int pass = 0; pass < 2; ++pass)
    {
        // Clip, font and colours are set on a copy, so the first pass does not narrow the second.
        Graphics context(*g);
        context.SetFont(font);
        Color textColor = GetColorOrBlack(kColorText);
        if (pass == 0)
        {
            context.IntersectClipArea(4, 0, w - 8, h);
        }
        else
        {
            const int firstX = ShownWidth(mFirstShown);
            const int cx = ShownWidth(mCaret) - firstX;
            int far = HasSelection() ? ShownWidth(mAnchor) - firstX : cx + 2;
            // The caret is a bar of two pixels: at 50 it spans 50 to 52 when shown, and when
            // hidden both ends are 52, so the clip is empty. With a selection only the caret's end
            // shifts.
            int near = mCaretShown ? cx : cx + 2;
            far = std::clamp(far, 0, std::max(w - 8, 0));
            near = std::clamp(near, 0, std::max(w - 8, 0));
            context.IntersectClipArea(std::min(near, far) + 4, (h - font->GetHeight()) / 2,
                                      std::abs(far - near), font->GetHeight());
            if (highlighted)
            {
                context.SetColor(GetColorOrBlack(kColorSelection));
                context.FillRect(0, 0, w, h);
                textColor = GetColorOrBlack(kColorSelectedText);
            }
        }
        context.SetColor(textColor);
        context.DrawString(visible, 4, baseline);
    }
    g->SetColor(GetColorOrBlack(kColorOutline));
    if (mDrawsOutline)
    {
        g->DrawRect(0, 0, w - 1, h - 1);
    }
}

bool EditWidget::AcceptsFocus() const
{
    return true;
}

void EditWidget::OnFocusGained()
{
    Widget::OnFocusGained();
    mCaretShown = true;
    mBlinkCount = 0;
    Invalidate();
}

void EditWidget::OnFocusLost()
{
    Widget::OnFocusLost();
    mCaretShown = false;
    Invalidate();
}

void EditWidget::OnCharTyped(wchar_t ch)
{
    // Characters arrive as UTF-16 units; a surrogate pair becomes the one
    // character it stands for, as pasted text has it. A unit left without its
    // partner is dropped.
    if constexpr (sizeof(wchar_t) >= 4)
    {
        if (ch >= 0xD800 && ch <= 0xDBFF)
        {
            // A second high half replaces the first, which is thereby dropped.
            mHighSurrogate = ch;
            return;
        }
        if (ch >= 0xDC00 && ch <= 0xDFFF)
        {
            const wchar_t high = mHighSurrogate;
            mHighSurrogate = 0;
            if (high == 0)
            {
                return;
            }
            // For example 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            ch = wchar_t(0x10000 + ((int(high) - 0xD800) << 10) + (int(ch) - 0xDC00));
        }
        // An ordinary character discards a half still waiting, so it cannot pair with a later one.
        mHighSurrogate = 0;
    }
    HandleEditKey(0, ch);
}

void EditWidget::OnKeyPressed(int virtualKey)
{
    const bool offered = virtualKey < kFirstLetterKey || virtualKey > kLastUnofferedKey;
    if (offered && (mListener == nullptr || mListener->OnEditFilterKey(mId, virtualKey)))
    {
        HandleEditKey(virtualKey, 0);
    }
    // The base class is told of the key even when the listener refused it.
    Widget::OnKeyPressed(virtualKey);
}

void EditWidget::OnMouseEnter()
{
    SelectHostCursor(*this, WidgetHost::kCursorIBeam);
}

void EditWidget::OnMouseLeave()
{
    SelectHostCursor(*this, WidgetHost::kCursorArrow);
}

void EditWidget::OnMouseDownButton(int x, int y, int button, int clicks)
{
    Widget::OnMouseDownButton(x, y, button, clicks);
    // SelectWordAtCaret may return without touching the anchor, so an old one has to go first.
    mAnchor = -1;
    mCaret = CharIndexAtX(x, y);
    if (clicks > 1)
    {
        mDoubleClicked = true;
        SelectWordAtCaret();
    }
    Invalidate();
    ScrollToCaret(false);
}

void EditWidget::OnMouseDrag(int x, int y)
{
    if (mAnchor == -1)
    {
        // The first drag event fixes the anchor at the caret the press left.
        mAnchor = mCaret;
    }
    mCaret = CharIndexAtX(x, y);
    Invalidate();
    ScrollToCaret(false);
}

void EditWidget::OnMouseUpButton(int x, int y, int /*button*/, int /*clicks*/)
{
    if (mAnchor == mCaret)
    {
        mAnchor = -1;
    }
    // The word is selected again from the release point, so whatever a drag did in between is
    // discarded.
    if (mDoubleClicked)
    {
        mAnchor = -1;
        mCaret = CharIndexAtX(x, y);
        mDoubleClicked = false;
        SelectWordAtCaret();
    }
    Invalidate();
}

} // namespace Plox
