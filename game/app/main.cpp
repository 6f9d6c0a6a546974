// The game program: makes the application, starts it up, runs the main loop and returns.
#include "framework/app/CrashReporter.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/GameApp.h"
#include "game/app/GameStart.h"
#include "game/core/CurrentHintTarget.h"

#include "platform/CommandLine.h"
#include "platform/TerminationSignals.h"

#include <string>
#include <vector>

namespace
{
// SIGTERM, SIGINT and SIGHUP are taken from before the program's own static objects are made
// (registries of saved names, resource tables): a session that ends while the program is still
// starting then gets the orderly end too, instead of the default one that leaves no log line.
// Only the loading of the shared libraries comes earlier.
__attribute__((constructor(101))) void TakeTerminationSignalsEarly()
{
    Platform::InstallTerminationSignals();
}
} // namespace

int main(int argc, char** argv)
{
    // The command-line tail as one text, the way the options parser reads it.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    // A fatal signal leaves "crash.txt" (and the demo being recorded) in the user data folder.
    Plox::InstallCrashFilter();
    // SIGTERM, SIGINT and SIGHUP save and end the game through its main loop (installed above,
    // before the static objects; installing again does nothing).
    Platform::InstallTerminationSignals();
    auto* app = new GameApp();
    if (StartGame(*app, Platform::JoinCommandLine(arguments)))
        app->Run();
    const int code = app->GetExitCode();
    delete app;
    CurrentHintTarget().Clear();
    Plox::RestoreExceptionFilter();
    return code;
}
