/*
 * Asks for a time in a dialog with one text field and OK and Cancel buttons. Buttons and Enter in
 * the field both lead to Finish, which hands the text to mOnConfirm if confirmed and then calls
 * mOnClose in either case.
 */
#include "framework/app/DemoJumpDialog.h"

#include "framework/widgets/EditWidget.h"

#include <utility>

namespace Plox
{

namespace
{

constexpr int kEditHeight = 24;
// The longest time text kept.
constexpr int kMaxTextLength = 499;

} // namespace

DemoJumpDialog::DemoJumpDialog(int dialogId, const std::wstring& initialText,
                               std::function<void(const std::wstring&)> onConfirm,
                               std::function<void()> onClose)
    : Dialog(nullptr, nullptr, dialogId, true, L"Jump To Time", L"", L"", kButtonsOkCancel),
      mEdit(std::make_unique<EditWidget>(kEditId, this)), mOnConfirm(std::move(onConfirm)),
      mOnClose(std::move(onClose))
{
    SetDialogListener(this);
    mEdit->SetMaxLength(kMaxTextLength);
    mEdit->SetEditText(initialText.substr(0, kMaxTextLength), true);
    InsertChild(mEdit.get());
}

DemoJumpDialog::~DemoJumpDialog()
{
    // mEdit is destroyed before the Dialog base, so the field must leave the child list first or
    // the base would still hold a dangling pointer.
    DetachChild(mEdit.get());
}

void DemoJumpDialog::Resize(int x, int y, int w, int h)
{
    Dialog::Resize(x, y, w, h);
    mEdit->Resize(mContentLeft, mContentTop + 20, w - mContentLeft - mContentRight, kEditHeight);
}

void DemoJumpDialog::OnDialogButtonUp(int /*dialogId*/, int buttonId)
{
    Finish(buttonId == kYesButtonId);
}

void DemoJumpDialog::OnEditConfirmed(int /*id*/, const std::wstring& /*text*/)
{
    Finish(true);
}

void DemoJumpDialog::Finish(bool confirmed)
{
    // A button and Enter may both arrive before the owner takes the dialog away.
    if (mFinished)
    {
        return;
    }
    // Set before the callbacks run, so that one which leads back here returns at once.
    mFinished = true;
    if (confirmed && mOnConfirm)
    {
        mOnConfirm(mEdit->GetEditText());
    }
    if (mOnClose)
    {
        mOnClose();
    }
}

} // namespace Plox
