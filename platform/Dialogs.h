#pragma once

#include <string>

namespace Platform
{

class Window;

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

// Shows a modal message box (UTF-8 texts) over the window, or alone when the
// window is null or closed, and waits for the answer. Enter picks the first
// button, Escape the cancelling one (Cancel, No; OK for a lone OK). Runs on
// the main thread.
int ShowMessageBox(const std::string& caption, const std::string& text, MessageBoxButtons buttons,
                   MessageBoxIcon icon, const Window* owner);

// The desktop clipboard, as UTF-8 text. Needs the video system (an open
// window); false or empty without it.
bool SetClipboardText(const std::string& utf8);
std::string GetClipboardText();

// True for the web addresses the program hands to the desktop: http:// and
// https:// (scheme in any letter case) followed by a host, without control
// characters or blanks.
bool IsWebAddress(const std::string& url);

// Opens a web address in the desktop's browser. Only web addresses (above)
// are opened, as one argument to the desktop's opener, never through a shell.
// False when the address is refused or the desktop cannot open it.
bool OpenWebAddress(const std::string& url);

} // namespace Platform
