#include "framework/app/DemoJumpDialog.h"
#include "framework/app/DemoMarkerListDialog.h"
#include "framework/app/InputRecord.h"
#include "framework/app/PloxAppBase.h"
#include "framework/base/StringHelpers.h"
#include "framework/base/Utf8Encode.h"
#include "framework/graphics/SysFont.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

#include "platform/RegistryData.h"

#include <algorithm>
#include <string>

namespace Plox
{

namespace
{

constexpr int kJumpDialogId = 9100;
constexpr int kMarkerDialogId = 9101;
constexpr std::size_t kJumpTimeReadLimit = 1000;
constexpr char kJumpTimeValue[] = "DemoJumpTime";

} // namespace

void PloxAppBase::ShowJumpToTimeDialog()
{
    if (mDemoDialog != nullptr || mWidgetManager == nullptr)
    {
        return;
    }
    // The last time entered, read straight from the settings: no demo record.
    std::wstring initial;
    std::string stored(kJumpTimeReadLimit, '\0');
    std::size_t size = stored.size();
    std::uint32_t type = 0;
    if (ReadRegistryValueLive(kJumpTimeValue, type, stored.data(), size) &&
        type == std::uint32_t(Platform::RegistryType::String))
    {
        stored.resize(size);
        stored.erase(std::find(stored.begin(), stored.end(), '\0'), stored.end());
        initial = NarrowToWide(stored);
    }
    auto confirm = [this](const std::wstring& text)
    {
        const std::string narrow = EncodeUTF8(text);
        // Kept with its terminating NUL, as string settings always were.
        WriteRegistryValueLive(kJumpTimeValue, std::uint32_t(Platform::RegistryType::String), narrow.c_str(),
                               narrow.size() + 1);
        mDemoJumpTarget = DemoJumpTargetFor(narrow);
    };
    auto dialog =
        std::make_shared<DemoJumpDialog>(kJumpDialogId, initial, confirm, [this] { CloseDemoDialog(); });
    EditWidget* edit = &dialog->GetEdit();
    OpenDemoDialog(dialog, 300, 150, edit);
}

void PloxAppBase::ShowMarkerListDialog()
{
    if (mDemoDialog != nullptr || mWidgetManager == nullptr)
    {
        return;
    }
    if (mDemoDialogFont == nullptr)
    {
        mDemoDialogFont = std::make_shared<SysFont>(GetFontHost(), "Tahoma", 8, 0, false, false, false);
    }
    // A marker picked is taken only while it is still ahead of the replay.
    auto pick = [this](int updateCount)
    {
        if (updateCount <= mUpdateCount)
        {
            return false;
        }
        mDemoJumpTarget = updateCount;
        return true;
    };
    auto dialog = std::make_shared<DemoMarkerListDialog>(
        kMarkerDialogId, mDemoDialogFont.get(), DemoMarkersAhead(), pick, [this] { CloseDemoDialog(); });
    ListWidget* list = &dialog->GetList();
    OpenDemoDialog(dialog, 300, 300, list);
}

void PloxAppBase::OpenDemoDialog(std::shared_ptr<Dialog> dialog, int width, int height, Widget* focus)
{
    width = std::min(width, std::max(mWidth, 1));
    height = std::min(height, std::max(mHeight, 1));
    dialog->Resize((mWidth - width) / 2, (mHeight - height) / 2, width, height);
    // The replayed game may hold the mouse for one widget of its own (a tutorial pointing at a
    // button lets nothing else be hit); the playback's dialog and its buttons, which stand over
    // the game, answer the player's mouse all the same, or the held replay could never go on.
    for (Widget* widget : {static_cast<Widget*>(dialog.get()), static_cast<Widget*>(dialog->GetYesButton()),
                           static_cast<Widget*>(dialog->GetNoButton())})
    {
        if (widget != nullptr)
        {
            widget->SetHitWhileBlocked(true);
        }
    }
    mDemoDialog = std::move(dialog);
    mWidgetManager->InsertChild(mDemoDialog.get());
    mWidgetManager->PushModalLevel(mDemoDialog.get());
    mWidgetManager->SetFocus(focus);
}

void PloxAppBase::CloseDemoDialog()
{
    if (mDemoDialog == nullptr)
    {
        return;
    }
    std::shared_ptr<Dialog> dialog = std::move(mDemoDialog);
    mDemoDialog = nullptr;
    if (mWidgetManager != nullptr)
    {
        // The dialog's own field or list has the keyboard, and goes with it: let it go first, so
        // that the modal level gives the keyboard back to what had it before (the replayed game's
        // field, whose replayed keys would else reach nothing).
        for (const WidgetContainer* at = mWidgetManager->GetFocusWidget(); at != nullptr; at = at->GetParent())
        {
            if (at == dialog.get())
            {
                mWidgetManager->SetFocus(nullptr);
                break;
            }
        }
        mWidgetManager->PopModalLevel(dialog.get());
        mWidgetManager->DetachChild(dialog.get());
    }
    // This runs inside the dialog's own callback: it goes after the step.
    ScheduleDelete([dialog]() mutable { dialog.reset(); });
}

void PloxAppBase::DispatchDemoDialogInput(const InputRecord& record)
{
    switch (record.message)
    {
    case InputMessage::KeyDown:
    case InputMessage::KeyUp:
    case InputMessage::Char:
        DispatchKeyRecord(record);
        break;
    default:
        if (InputMessage::IsMouseMessage(record.message) && !mHiddenForExit)
        {
            // A screen of the replayed game that moves the pointer itself has the mouse
            // ignored; the dialog is the player's and hears it.
            const bool ignored = mMouseIgnored;
            mMouseIgnored = false;
            DispatchMouseRecord(record);
            mMouseIgnored = ignored;
        }
        break;
    }
}

} // namespace Plox
