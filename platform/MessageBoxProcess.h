#pragma once

// Platform-internal: a message box shown by a process of its own, for the dialog module of this
// folder. Nothing outside platform/ includes this.
//
// The toolkit's box waits for the answer inside the call that shows it, in the process that
// asked: while it waits, the program answers no signal and draws nothing, and a program killed
// meanwhile leaves the box on the screen. Here the program starts itself again as a helper that
// only shows the box (a fresh process: nothing of the program's threads or its window system
// connection comes along), and waits for the answer without blocking:
// - a termination request (TerminationSignals.h) ends the box at once, and the caller goes on to
//   the program's usual end;
// - the helper and whatever it starts form a process group that ends with the program, also
//   when the program is killed (the helper is told of its parent's death by the kernel);
// - the program's own work for its window (drawing it again where the box uncovers it) runs
//   between the looks for the answer.

#include "platform/MessageBoxTypes.h"

#include <functional>

struct SDL_Window;

namespace Platform
{

// Shows the box with the toolkit from this process and waits for the answer (a
// MessageBoxResult; kMessageBoxFailed when it could not be shown). The helper's way, and the
// program's own where no helper can be started.
int ShowToolkitMessageBox(const MessageBoxRequest& request, SDL_Window* owner);

// What ShowMessageBoxApart did.
struct ApartBox
{
    bool started = false; // false: no helper could be started (the caller shows the box itself)
    int answer = kMessageBoxFailed;
};

// Shows the box from a helper process, over the window with the window system's id `ownerId`
// (0: alone), and waits for the answer: a MessageBoxResult, kMessageBoxFailed when the helper
// could not show it or a termination request ended it. `whileShown` runs every few hundredths of
// a second meanwhile.
ApartBox ShowMessageBoxApart(const MessageBoxRequest& request, unsigned long ownerId,
                             const std::function<void()>& whileShown);

} // namespace Platform
