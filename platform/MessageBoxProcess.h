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
// - a helper that has ended without an answer (killed, crashed) or is stopped can no longer
//   answer: its group ends (the toolkit may draw the box from a process of its own, which would
//   stay) and the caller goes on as for a box that could not be shown;
// - the program's own work for its window (drawing it again where the box uncovers it) runs
//   between the looks for the answer.
// The program never shows the toolkit's box itself: where no helper can be started, no box is
// shown.

#include "platform/MessageBoxTypes.h"

#include <functional>
#include <string>

namespace Platform
{

// What ShowMessageBoxApart did.
struct ApartBox
{
    bool started = false;      // false: no helper could be started, and no box was shown
    std::string whyNotStarted; // then: why, in words
    int answer = kMessageBoxFailed;
};

// Shows the box from a helper process, over the window with the window system's id `ownerId`
// (0: alone), and waits for the answer: a MessageBoxResult, kMessageBoxFailed when the helper
// could not show it, ended or stopped without answering, or a termination request ended it.
// `whileShown` runs every few hundredths of a second meanwhile.
ApartBox ShowMessageBoxApart(const MessageBoxRequest& request, unsigned long ownerId,
                             const std::function<void()>& whileShown);

// Tests only: helpers are started from the file `program` instead of the program's own executable
// (null: the program's own again), to see what happens where no helper can be started.
void StartMessageBoxHelpersFromForTests(const char* program);

} // namespace Platform
