// Shows one message box, as the program shows its boxes, for the tests that look for it on a
// display. Usage: MessageBoxHelper <caption> <text> [<file>]
// With a file, the process that shows the box is started from that file instead of this
// program's own (a file that cannot run stands for a system where no such process can start).
// SIGTERM, SIGINT and SIGHUP are taken as the program takes them (a flag its main loop reads).
// A click on OK ends the program with 0, a box that a termination request ended with 3, a box
// that cannot be shown with 1; the tests end it otherwise.
#include "platform/Dialogs.h"
#include "platform/MessageBoxProcess.h"
#include "platform/TerminationSignals.h"

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4)
        return 2;
    if (argc == 4)
        Platform::StartMessageBoxHelpersFromForTests(argv[3]);
    Platform::InstallTerminationSignals();
    const int answer = Platform::ShowMessageBox(argv[1], argv[2], Platform::MessageBoxButtons::Ok,
                                                Platform::MessageBoxIcon::Information, nullptr);
    if (answer == Platform::kMessageBoxOk)
        return 0;
    return Platform::TerminationRequested() ? 3 : 1;
}
