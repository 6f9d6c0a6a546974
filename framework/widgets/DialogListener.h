#pragma once

namespace Plox
{

// What a dialog reports about its buttons (ids 1000 and 1001).
class DialogListener
{
public:
    virtual ~DialogListener() = default;

    // The button went down.
    virtual void OnDialogButtonDown(int /*dialogId*/, int /*buttonId*/) {}
    // The button was released over itself; the dialog's result is set first.
    virtual void OnDialogButtonUp(int /*dialogId*/, int /*buttonId*/) {}
};

} // namespace Plox
