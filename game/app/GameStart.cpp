#include "game/app/GameStart.h"

#include "game/app/GameApp.h"
#include "game/screens/OverlayScreenFactory.h"

bool StartGame(GameApp& app, const std::string& commandLineTail)
{
    // Game screens show their hint, message and scene overlays through the real overlay screens.
    OverlayScreenFactory::Install();
    app.SetCommandLineTail(commandLineTail);
    // A start-up that failed has shown its message and set a non-zero exit code; the main loop
    // does not run, so nothing of the failed run is saved.
    return app.StartUp() && !app.IsShutdown();
}
