#include "game/minigames/common/MinigameLaunch.h"

#include "game/core/GamesBase.h"
#include "game/core/ScreenHost.h"
#include "game/minigames/common/MinigameBase.h"

TCommandManager::CommandPtr LaunchMinigame(GamesBase& location, const boost::shared_ptr<GamesBase>& minigame)
{
    if (!minigame)
        return {};
    // The minigame knows its launcher: a quit that delivers a posted win saves it again.
    if (auto* game = dynamic_cast<MinigameBase*>(minigame.get()))
        game->SetLauncher(location.mSelf);
    const float fade = location.FadeOut();
    ScreenHost* const host = location.GetHost();
    // A screen command: unloading the location during the fade cancels the push. Not saved: a
    // minigame is no part of a location's saved state, so a resume starts in the location (the
    // push covers the location, which saves while this command still runs).
    return location.AddScreenCommand(
        [host, minigame]
        {
            if (host != nullptr)
                host->PushScreen(minigame);
        },
        0.0f, fade, false);
}
