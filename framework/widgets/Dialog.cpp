/*
 * Lays out, paints and drags a message panel whose buttons are separate widgets of the same
 * manager, so attaching, detaching, restacking and moving the panel are each repeated for the
 * buttons. HeightForWidth derives a height from the texts that a caller can hand to Resize; Resize
 * places the buttons and Paint the texts from the same margins. A button's release arrives in
 * OnButtonPress, which stores the id in mResult, and that ends the loop in RunUntilAnswered.
 */
#include "framework/widgets/Dialog.h"

#include "framework/base/SaturatingCast.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/SysFont.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/DialogListener.h"
#include "framework/widgets/WidgetHostAccess.h"

#include <algorithm>

namespace Plox
{

namespace
{

// Clamps without the precondition of std::clamp: a range turned inside out
// (a dialog larger than its manager) gives its lower end.
int ClampTo(int value, int low, int high)
{
    // Taking the minimum first lets low win: ClampTo(50, -8, -20) gives min(50, -20) = -20, then
    // max(-8, -20) = -8.
    return std::max(low, std::min(value, high));
}

} // namespace

Dialog::Dialog(Image* componentImage, Image* buttonImage, int dialogId, bool modal,
               const std::wstring& header, const std::wstring& lines, const std::wstring& footer,
               int buttonMode)
    : mComponentImage(componentImage), mHeader(header), mFooter(footer), mLines(lines),
      mButtonMode(buttonMode), mDialogId(dialogId), mModal(modal)
{
    mHasTransparencies = true;
    mSeeThrough = true;
    mDrawPriority = 1;
    if (buttonImage != nullptr)
    {
        mButtonHeight = buttonImage->GetHeight();
    }
    const wchar_t* yesLabel = nullptr;
    const wchar_t* noLabel = nullptr;
    if (buttonMode == kButtonsYesNo)
    {
        yesLabel = L"YES";
        noLabel = L"NO";
    }
    else if (buttonMode == kButtonsOkCancel)
    {
        yesLabel = L"OK";
        noLabel = L"CANCEL";
    }
    if (buttonMode == kButtonsYesNo || buttonMode == kButtonsOkCancel || buttonMode == kButtonsFooter)
    {
        mYesButton = std::make_unique<DialogButton>(buttonImage, kYesButtonId, this);
        // In footer mode yesLabel is still null here, so the footer text becomes the label; the
        // other two modes have set a literal.
        mYesButton->mLabel = yesLabel != nullptr ? std::wstring(yesLabel) : mFooter;
    }
    if (noLabel != nullptr)
    {
        mNoButton = std::make_unique<DialogButton>(buttonImage, kNoButtonId, this);
        mNoButton->mLabel = noLabel;
    }
    // Labels drawn on the plain grey buttons are black. This holds for this
    // dialog only; other dialogs keep their own colours.
    const int label = buttonImage != nullptr ? 255 : 0;
    const int colors[7][3] = {{255, 255, 255},       {255, 255, 0}, {255, 255, 255}, {label, label, label},
                              {label, label, label}, {80, 80, 80},  {255, 255, 255}};
    SetColorTable(&colors[0][0], 7);
}

Dialog::~Dialog()
{
    // The buttons may still sit in the manager beside the dialog.
    for (DialogButton* button : {mYesButton.get(), mNoButton.get()})
    {
        if (button != nullptr && button->GetParent() != nullptr)
        {
            // This has to happen before the unique_ptr members free the buttons, or the parent
            // would be left holding a pointer to a deleted widget.
            button->GetParent()->DetachChild(button);
        }
    }
}

void Dialog::SetButtonsFont(const Font* font)
{
    for (DialogButton* button : {mYesButton.get(), mNoButton.get()})
    {
        if (button != nullptr)
        {
            button->SetFont(font);
        }
    }
}

// Null leaves the member empty, and the next EnsureFonts call puts the default font in its place.
// The same font also draws the footer.
void Dialog::SetTitleFont(const Font* font)
{
    mHeaderFont.reset(font != nullptr ? font->Duplicate() : nullptr);
}

void Dialog::SetBodyFont(const Font* font)
{
    mLinesFont.reset(font != nullptr ? font->Duplicate() : nullptr);
}

// HeightForWidth and Paint call this before they use either font. Without a host the default font
// is built on a null font host, and it stays in use even if the dialog is attached later.
void Dialog::EnsureFonts()
{
    WidgetHost* host = HostOf(*this);
    FontHost* fontHost = host != nullptr ? host->GetFontHost() : nullptr;
    if (!mHeaderFont)
    {
        mHeaderFont = std::make_unique<SysFont>(fontHost, "Arial Unicode MS", 14, 0, false, false, false);
    }
    if (!mLinesFont)
    {
        mLinesFont = std::make_unique<SysFont>(fontHost, "Arial Unicode MS", 12, 0, false, false, false);
    }
}

// Adds up margins, header, body, footer and button row, with a gap before a part only when text
// stands above it. With default margins, no text and one 24-pixel button the result is 48 + 24 + 8
// = 80.
int Dialog::HeightForWidth(int width)
{
    EnsureFonts();
    int h = mContentTop + mContentBottom + mBackgroundTop + mBackgroundBottom;
    bool counted = false;
    if (!mHeader.empty())
    {
        h += mHeaderFont->GetHeight() - mHeaderFont->GetTopPadding();
        counted = true;
    }
    if (!mLines.empty())
    {
        if (counted)
        {
            h += mSpaceAfterHeader;
        }
        Graphics measure;
        measure.SetFont(mLinesFont.get());
        // The wrap width must equal the one Paint passes to DrawTextInRect, or the text could
        // break into more lines than were counted here. At width 300 with default margins it is
        // 300 - 48 - 4 = 248.
        h += MeasureWrappedText(&measure,
                                width - mContentLeft - mContentRight - mBackgroundLeft - mBackgroundRight - 4,
                                mLines, mLinesFont->GetLineSpacing() + mExtraLineSpacing);
        counted = true;
    }
    if (!mFooter.empty() && mButtonMode != kButtonsFooter)
    {
        h += (counted ? 8 : 0) + mHeaderFont->GetLineSpacing();
        counted = true;
    }
    if (mYesButton)
    {
        h += (counted ? 8 : 0) + mButtonHeight + 8;
    }
    return h;
}

void Dialog::Resize(int x, int y, int w, int h)
{
    SetBounds(float(x), float(y), w, h);
    if (!mYesButton)
    {
        return;
    }
    // The buttons are placed in the manager's coordinates, hence the added y: y = 100 and h = 200
    // with the defaults give 200 + 100 - 24 - 24 = 252.
    const int buttonY = h + y - mContentBottom - mBackgroundBottom - mButtonHeight;
    if (!mNoButton)
    {
        mYesButton->Resize(x + mContentLeft + mBackgroundLeft, buttonY,
                           w - mContentRight - mBackgroundRight - mBackgroundLeft - mContentLeft,
                           mButtonHeight);
        return;
    }
    // Half of what the margins and the gap leave. With the defaults w = 301 gives (301 - 56) / 2 =
    // 122, and the odd pixel stays free on the right.
    const int bw = (w - 2 * mButtonSideMargin - mContentRight - mBackgroundRight - mButtonSpacing -
                    mBackgroundLeft - mContentLeft) /
                   2;
    const int yesX = x + mBackgroundLeft + mContentLeft + mButtonSideMargin;
    mYesButton->Resize(yesX, buttonY, bw, mButtonHeight);
    mNoButton->Resize(yesX + bw + mButtonSpacing, buttonY, bw, mButtonHeight);
}

bool Dialog::IsModal() const
{
    return mModal;
}

// A step can detach the dialog, so mManager is read again on each pass. The dialog must outlive
// the loop, which reads its members after every step. mResult is not reset here: a dialog already
// answered returns its earlier result at once.
int Dialog::RunUntilAnswered()
{
    while (mResult == kNoResult && mManager != nullptr)
    {
        WidgetHost* host = mManager->GetHost();
        bool updated = false;
        if (host == nullptr || !host->StepApp(updated))
        {
            break;
        }
    }
    return mResult;
}

void Dialog::AddedToManager(WidgetManager* manager)
{
    Widget::AddedToManager(manager);
    for (DialogButton* button : {mYesButton.get(), mNoButton.get()})
    {
        if (button != nullptr)
        {
            manager->InsertChild(button);
        }
    }
}

void Dialog::RemovedFromManager(WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
    for (DialogButton* button : {mYesButton.get(), mNoButton.get()})
    {
        if (button != nullptr)
        {
            manager->DetachChild(button);
        }
    }
}

void Dialog::OnZOrderChanged()
{
    if (mManager == nullptr)
    {
        return;
    }
    // The no button first, so the yes button ends directly above the dialog.
    for (DialogButton* button : {mNoButton.get(), mYesButton.get()})
    {
        // Skips a button that is not in this manager, such as one not yet inserted or already
        // detached.
        if (button != nullptr && button->GetParent() == mManager)
        {
            mManager->PlaceInFrontOf(button, this);
        }
    }
}

void Dialog::SetColorAt(int index, const Color& color)
{
    Widget::SetColorAt(index, color);
    if (index == kColorButtonLabel || index == kColorButtonLabelHilite)
    {
        // Dialog colours 3 and 4 become colours 0 and 1 of the buttons, their label and hovered
        // label.
        const int buttonIndex = index == kColorButtonLabel ? 0 : 1;
        for (DialogButton* button : {mYesButton.get(), mNoButton.get()})
        {
            if (button != nullptr)
            {
                button->SetColorAt(buttonIndex, color);
            }
        }
    }
}

void Dialog::Paint(Graphics* g)
{
    EnsureFonts();
    const int w = mWidth;
    const int h = mHeight;
    if (mComponentImage != nullptr)
    {
        g->PaintImageBoxed(TRect<float>(float(mBackgroundLeft), float(mBackgroundTop),
                                        float(w - mBackgroundLeft - mBackgroundRight),
                                        float(h - mBackgroundBottom - mBackgroundTop)),
                           mComponentImage);
    }
    else
    {
        static constexpr Color kDefaultFace{80, 80, 80};
        static constexpr Color kDefaultOutline{255, 255, 255};
        g->SetColor(GetColorAt(kColorPanelOutline, kDefaultOutline));
        g->DrawRect(12, 12, w - 25, h - 25);
        g->SetColor(GetColorAt(kColorPanelFace, kDefaultFace));
        g->FillRect(13, 13, w - 26, h - 26);
        // The two half-transparent strips form a shadow 12 pixels right of and below the panel.
        // The right one ends at h - 12, where the bottom one begins, so the corner is not darkened
        // twice.
        g->SetColor(Color(0, 0, 0, 128));
        g->FillRect(w - 12, 24, 12, h - 36);
        g->FillRect(24, h - 12, w - 24, 12);
    }

    // From here y runs down the panel: the header's baseline, the top of the body text, then the
    // footer's baseline.
    int y = mContentTop + mBackgroundTop;
    if (!mHeader.empty())
    {
        y += mHeaderFont->GetAscent() - mHeaderFont->GetTopPadding();
        g->SetFont(mHeaderFont.get());
        g->SetColor(GetColorOrBlack(kColorHeader));
        DrawCenteredText(g, y, mHeader);
        y += mHeaderFont->GetHeight() - mHeaderFont->GetAscent() + mSpaceAfterHeader;
    }
    g->SetFont(mLinesFont.get());
    g->SetColor(GetColorOrBlack(kColorLines));
    y += DrawTextInRect(g,
                        TRect<int>(mContentLeft + mBackgroundLeft + 2, y,
                                   w - mContentRight - mBackgroundLeft - mContentLeft - mBackgroundRight - 4,
                                   0),
                        mLines, mLinesFont->GetLineSpacing() + mExtraLineSpacing, mLinesJustification);
    if (!mFooter.empty() && mButtonMode != kButtonsFooter)
    {
        y += mHeaderFont->GetLineSpacing() + 8;
        g->SetFont(mHeaderFont.get());
        g->SetColor(GetColorOrBlack(kColorFooter));
        DrawCenteredText(g, y, mFooter);
    }
}

void Dialog::OnMouseDownButton(int x, int y, int /*button*/, int clicks)
{
    // The grab point is kept in the dialog's own coordinates, which OnMouseDrag relies on.
    if (clicks == 1)
    {
        SelectHostCursor(*this, WidgetHost::kCursorDrag);
        mDragging = true;
        mDragPoint = TPoint<int>(x, y);
    }
}

void Dialog::OnMouseUpButton(int /*x*/, int /*y*/, int /*button*/, int /*clicks*/)
{
    if (mDragging)
    {
        SelectHostCursor(*this, WidgetHost::kCursorArrow);
        mDragging = false;
    }
}

void Dialog::OnMouseDrag(int x, int y)
{
    if (!mDragging)
    {
        return;
    }
    const int managerWidth = mManager != nullptr ? mManager->mWidth : 0;
    const int managerHeight = mManager != nullptr ? mManager->mHeight : 0;
    // mX + x is the mouse in the manager's coordinates; taking off the grab point gives the new
    // left edge. With mX = 100, x = 60 and a grab at 50 that is 110. The limits let the dialog
    // hang over each side by 8 pixels.
    const int newX =
        ClampTo(TruncateToInt(mX + float(x) - float(mDragPoint.mX)), -8, managerWidth - mWidth + 8);
    const int newY =
        ClampTo(TruncateToInt(mY + float(y) - float(mDragPoint.mY)), -8, managerHeight - mHeight + 8);
    // Needs the old mX, so it comes before MoveTo. An unclamped move gives the same grab point
    // again (160 - 110 = 50); when the dialog is stopped at a limit, the point follows the mouse
    // instead, kept 8 pixels inside the dialog.
    mDragPoint.mX = ClampTo(TruncateToInt(mX + float(x)) - newX, 8, mWidth - 9);
    mDragPoint.mY = ClampTo(TruncateToInt(mY + float(y)) - newY, 8, mHeight - 9);
    // The buttons are the manager's widgets, not children: they move along.
    const float dx = float(newX) - mX;
    // Both distances must be taken before MoveTo changes the position. They include the clamping,
    // so the buttons shift exactly as far as the dialog.
    const float dy = float(newY) - mY;
    MoveTo(float(newX), float(newY));
    for (DialogButton* button : {mYesButton.get(), mNoButton.get()})
    {
        if (button != nullptr)
        {
            button->MoveTo(button->mX + dx, button->mY + dy);
        }
    }
}

// A press only informs the listener; mResult stays as it is, so the dialog is not yet answered.
void Dialog::ForwardDown(int id)
{
    if ((id == kYesButtonId || id == kNoButtonId) && mDialogListener != nullptr)
    {
        mDialogListener->OnDialogButtonDown(mDialogId, id);
    }
}

void Dialog::OnButtonDownId(int id)
{
    ForwardDown(id);
}

void Dialog::OnButtonPress(int id, int /*button*/)
{
    if (id != kYesButtonId && id != kNoButtonId)
    {
        return;
    }
    // Stored before the listener is called, so GetResult is already right inside the callback, and
    // the dialog is answered even without a listener.
    mResult = id;
    if (mDialogListener != nullptr)
    {
        mDialogListener->OnDialogButtonUp(mDialogId, id);
    }
}

// Holding a button neither sets the result nor reaches the dialog listener.
void Dialog::OnButtonHeld(int /*id*/) {}

} // namespace Plox
