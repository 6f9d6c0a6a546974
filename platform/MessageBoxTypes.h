#pragma once

// What a message box is asked to show and what it answers, for the dialog module and the process
// that shows a box (MessageBoxProcess.h).

#include <string>

namespace Platform
{

// The buttons of a message box.
enum class MessageBoxButtons
{
    Ok,
    OkCancel,
    YesNo,
    RetryCancel,
};

enum class MessageBoxIcon
{
    None,
    Error,
    Warning,
    Information,
    Question,
};

// What a message box returns: the ids of the desktop's message boxes; 0 when
// the box could not be shown.
enum MessageBoxResult : int
{
    kMessageBoxFailed = 0,
    kMessageBoxOk = 1,
    kMessageBoxCancel = 2,
    kMessageBoxRetry = 4,
    kMessageBoxYes = 6,
    kMessageBoxNo = 7,
};

// A message box as it is asked for (Dialogs.h's ShowMessageBox).
struct MessageBoxRequest
{
    std::string caption;
    std::string text;
    MessageBoxButtons buttons = MessageBoxButtons::Ok;
    MessageBoxIcon icon = MessageBoxIcon::None;
    bool hasOwner = false; // shown over an open window (false: alone)
};

} // namespace Platform
