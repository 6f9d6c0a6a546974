#pragma once

#include "framework/app/DemoFile.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/DialogListener.h"
#include "framework/widgets/ListWidgetListener.h"

#include <functional>
#include <memory>
#include <vector>

namespace Plox
{

class Font;
class ListWidget;

// The playback's "Marker List" dialog: a list (id 100) of the markers still
// ahead, each line a marker's text. A double click on a line hands that
// marker's update count to the pick callback, which says whether it took
// it (a single click selects the line); a pick taken closes the dialog, as does the Close button. The close callback runs once the dialog is
// done.
class DemoMarkerListDialog : public Dialog, public DialogListener, public ListWidgetListener
{
public:
    static constexpr int kListId = 100;

    // The font is not owned; it outlives the dialog.
    DemoMarkerListDialog(int dialogId, Font* font, const std::vector<DemoMarker>& entries,
                         std::function<bool(int updateCount)> onPick, std::function<void()> onClose);
    ~DemoMarkerListDialog() override;

    void Resize(int x, int y, int w, int h) override;
    ListWidget& GetList() { return *mList; }

private:
    void OnDialogButtonUp(int dialogId, int buttonId) override;
    void OnListLineClicked(int listId, int lineIndex, int clickCount) override;
    void Finish();

    std::unique_ptr<ListWidget> mList;
    std::vector<DemoMarker> mEntries;
    std::function<bool(int)> mOnPick;
    std::function<void()> mOnClose;
    bool mFinished = false;
};

} // namespace Plox
