// Shows one message box for the real-window test, which looks for it on the
// display. Usage: MessageBoxHelper <caption> <text>
// A click on OK ends the program with 0, a box that cannot be shown with 1;
// the test starts it under a time limit that ends it otherwise.
#include "platform/Dialogs.h"

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const int answer = Platform::ShowMessageBox(argv[1], argv[2], Platform::MessageBoxButtons::Ok,
                                                Platform::MessageBoxIcon::Information, nullptr);
    return answer == Platform::kMessageBoxOk ? 0 : 1;
}
