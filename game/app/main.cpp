// The game program: makes the application, starts it up, runs the main loop and returns.
#include "framework/widgets/WidgetManager.h"
#include "game/app/GameApp.h"
#include "game/core/CurrentHintTarget.h"

#include "platform/CommandLine.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // The command-line tail as one text, the way the options parser reads it.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    auto* app = new GameApp();
    app->SetCommandLineTail(Platform::JoinCommandLine(arguments));
    app->StartUp();
    if (!app->IsShutdown())
        app->Run();
    const int code = app->GetExitCode();
    delete app;
    CurrentHintTarget().Clear();
    return code;
}
