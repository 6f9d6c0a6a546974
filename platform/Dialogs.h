#pragma once

#include "platform/MessageBoxTypes.h"

#include <functional>
#include <string>

namespace Platform
{

class Window;

// Shows a modal message box (UTF-8 texts) over the window, or alone when the
// window is null or closed (the video system is started for the box), and
// waits for the answer. Enter picks the first button, Escape the cancelling
// one (Cancel, No; OK for a lone OK). Runs on the main thread. No box (the
// failed result) where nobody could see one: without a display, and on the
// memory-only video drivers of headless runs.
//
// The box is shown by a process of its own (MessageBoxProcess.h), which ends with the program,
// a kill included. A termination request (TerminationSignals.h) that comes while it waits ends
// the box and returns the failed result at once (the request stays for the main loop to take);
// one that came before shows no box. So does that process ended or stopped before it answered:
// the failed result, and the box goes. Where no such process can be started, no box is shown:
// the failed result at once, and a line on standard error that says why, with the caption and
// the text. `whileShown` runs every few hundredths of a second while the box is up: the program
// keeps its window drawn there.
int ShowMessageBox(const std::string& caption, const std::string& text, MessageBoxButtons buttons,
                   MessageBoxIcon icon, const Window* owner, const std::function<void()>& whileShown = {});

// Takes the message boxes in place of the desktop: a test's stand-in records
// them and answers (a MessageBoxResult).
class MessageBoxPresenter
{
public:
    virtual ~MessageBoxPresenter() = default;
    virtual int Show(const MessageBoxRequest& request) = 0;
};

// Every message box goes to `presenter` until it is set back to null (the
// desktop). The caller keeps the presenter alive meanwhile.
void SetMessageBoxPresenter(MessageBoxPresenter* presenter);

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
