#include "framework/app/DemoMarkerListDialog.h"

#include "framework/base/StringHelpers.h"
#include "framework/widgets/ListWidget.h"

#include <algorithm>
#include <utility>

namespace Plox
{

namespace
{

// The list keeps this far from the dialog's content edges.
constexpr int kListMargin = 10;

} // namespace

DemoMarkerListDialog::DemoMarkerListDialog(int dialogId, Font* font, const std::vector<DemoMarker>& entries,
                                           std::function<bool(int)> onPick, std::function<void()> onClose)
    : Dialog(nullptr, nullptr, dialogId, true, L"Marker List", L"", L"Close", kButtonsFooter),
      mList(std::make_unique<ListWidget>(kListId, font, this)), mEntries(entries), mOnPick(std::move(onPick)),
      mOnClose(std::move(onClose))
{
    SetDialogListener(this);
    for (const DemoMarker& entry : mEntries)
    {
        mList->AddLine(NarrowToWide(entry.name), false);
    }
    InsertChild(mList.get());
}

DemoMarkerListDialog::~DemoMarkerListDialog()
{
    DetachChild(mList.get());
}

void DemoMarkerListDialog::Resize(int x, int y, int w, int h)
{
    Dialog::Resize(x, y, w, h);
    const int top = mContentTop + 20;
    const int bottom = mContentBottom + mButtonHeight + kListMargin;
    mList->Resize(kListMargin, top, std::max(w - 2 * kListMargin, 0), std::max(h - top - bottom, 0));
}

void DemoMarkerListDialog::OnDialogButtonUp(int /*dialogId*/, int /*buttonId*/)
{
    Finish();
}

void DemoMarkerListDialog::OnListLineClicked(int /*listId*/, int lineIndex, int clickCount)
{
    if (lineIndex < 0 || lineIndex >= int(mEntries.size()) || mFinished)
    {
        return;
    }
    // A click shows the line picked; a double click jumps there.
    mList->SetSelectedLine(lineIndex);
    if (clickCount != 2)
    {
        return;
    }
    // The owner decides whether the marker is still ahead; only a pick it
    // takes closes the dialog.
    if (mOnPick && mOnPick(mEntries[std::size_t(lineIndex)].updateCount))
    {
        Finish();
    }
}

void DemoMarkerListDialog::Finish()
{
    if (mFinished)
    {
        return;
    }
    mFinished = true;
    if (mOnClose)
    {
        mOnClose();
    }
}

} // namespace Plox
