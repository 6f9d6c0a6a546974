#pragma once

#include "framework/graphics/TPoint.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"

#include <memory>
#include <string>

namespace Plox
{

class DialogButton;
class DialogListener;
class Font;
class Image;

// The toolkit's in-game dialog box: a framed panel with a header, a wrapped
// body text, a footer and up to two buttons (YES/NO, OK/CANCEL, or one button
// labelled with the footer). It can be dragged with the mouse and reports its
// buttons to a dialog listener; its result is the id of the button released.
//
// While attached, the buttons are top-level widgets of the manager just in
// front of the dialog. The dialog owns its buttons and fonts.
class Dialog : public Widget, public ButtonListener
{
public:
    static constexpr int kYesButtonId = 1000;
    static constexpr int kNoButtonId = 1001;
    static constexpr int kNoResult = 2147483647;

    enum ButtonMode : int
    {
        kButtonsNone = 0,
        kButtonsYesNo = 1,
        kButtonsOkCancel = 2,
        kButtonsFooter = 3, // one button labelled with the footer text
    };
    enum ColorIndex : int
    {
        kColorHeader = 0,
        kColorLines = 1,
        kColorFooter = 2,
        kColorButtonLabel = 3,
        kColorButtonLabelHilite = 4,
        kColorPanelFace = 5,
        kColorPanelOutline = 6,
    };

    // Without a button image the button labels are black and the buttons 24
    // pixels high.
    Dialog(Image* componentImage, Image* buttonImage, int dialogId, bool modal, const std::wstring& header,
           const std::wstring& lines, const std::wstring& footer, int buttonMode);
    ~Dialog() override;

    virtual void SetButtonsFont(const Font* font);
    virtual void SetTitleFont(const Font* font);
    virtual void SetBodyFont(const Font* font);
    // The height the dialog needs at the width.
    virtual int HeightForWidth(int width);
    // Bounds, then the buttons along the bottom.
    virtual void Resize(int x, int y, int w, int h);
    virtual bool IsModal() const;
    // Steps the application until a button is released, the dialog leaves the
    // manager or the application stops; returns the result (kNoResult when no
    // button was released).
    virtual int RunUntilAnswered();

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void OnZOrderChanged() override;
    void SetColorAt(int index, const Color& color) override;
    void Paint(Graphics* g) override;
    void OnMouseDownButton(int x, int y, int button, int clicks) override;
    void OnMouseUpButton(int x, int y, int button, int clicks) override;
    void OnMouseDrag(int x, int y) override;

    void OnButtonDownId(int id) override;
    void OnButtonPress(int id, int button) override;
    void OnButtonHeld(int id) override;

    void SetDialogListener(DialogListener* listener) { mDialogListener = listener; }
    int GetResult() const { return mResult; }
    int GetDialogId() const { return mDialogId; }
    bool IsDragging() const { return mDragging; }
    DialogButton* GetYesButton() const { return mYesButton.get(); }
    DialogButton* GetNoButton() const { return mNoButton.get(); }

    int mLinesJustification = 0;
    int mExtraLineSpacing = 0;
    int mButtonHeight = 24;
    int mBackgroundLeft = 0;
    int mBackgroundTop = 0;
    int mBackgroundRight = 0;
    int mBackgroundBottom = 0;
    int mContentLeft = 24;
    int mContentTop = 24;
    int mContentRight = 24;
    int mContentBottom = 24;
    int mSpaceAfterHeader = 10;
    int mButtonSpacing = 8;
    int mButtonSideMargin = 0;

private:
    void EnsureFonts();
    void ForwardDown(int id);

    DialogListener* mDialogListener = nullptr;
    Image* mComponentImage;
    std::unique_ptr<DialogButton> mYesButton;
    std::unique_ptr<DialogButton> mNoButton;
    std::wstring mHeader;
    std::wstring mFooter;
    std::wstring mLines;
    int mButtonMode;
    std::unique_ptr<Font> mHeaderFont;
    std::unique_ptr<Font> mLinesFont;
    bool mDragging = false;
    TPoint<int> mDragPoint;
    int mDialogId;
    bool mModal;
    int mResult = kNoResult;
};

} // namespace Plox
