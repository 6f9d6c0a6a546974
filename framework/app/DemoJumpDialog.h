#pragma once

#include "framework/widgets/Dialog.h"
#include "framework/widgets/DialogListener.h"
#include "framework/widgets/EditListener.h"

#include <functional>
#include <memory>
#include <string>

namespace Plox
{

class EditWidget;

// The playback's "Jump To Time" dialog: one edit field (id 100) for a time
// measured back from the end of the demo, with OK and CANCEL. OK, or Enter in
// the field, hands the text to the confirm callback; either way the close
// callback runs once the dialog is done.
class DemoJumpDialog : public Dialog, public DialogListener, public EditListener
{
public:
    static constexpr int kEditId = 100;

    DemoJumpDialog(int dialogId, const std::wstring& initialText,
                   std::function<void(const std::wstring&)> onConfirm, std::function<void()> onClose);
    ~DemoJumpDialog() override;

    void Resize(int x, int y, int w, int h) override;
    EditWidget& GetEdit() { return *mEdit; }

private:
    void OnDialogButtonUp(int dialogId, int buttonId) override;
    void OnEditConfirmed(int id, const std::wstring& text) override;
    void Finish(bool confirmed);

    std::unique_ptr<EditWidget> mEdit;
    std::function<void(const std::wstring&)> mOnConfirm;
    std::function<void()> mOnClose;
    bool mFinished = false;
};

} // namespace Plox
