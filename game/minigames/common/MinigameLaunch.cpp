#include "game/minigames/common/MinigameLaunch.h"

#include "game/core/GamesBase.h"
#include "game/core/ScreenHost.h"

TCommandManager::CommandPtr LaunchMinigame(GamesBase& location, const boost::shared_ptr<GamesBase>& minigame)
{
    if (!minigame)
        return {};
    const float fade = location.FadeOut();
    const TCommandManager::CommandPtr command = location.AddCommand(TCommand::Action(), fade);
    ScreenHost* const host = location.GetHost();
    command->AddOnFinish(
        [host, minigame]
        {
            if (host != nullptr)
                host->PushScreen(minigame);
        });
    return command;
}
