#include "game/minigames/common/MinigameLaunch.h"

#include "game/core/GamesBase.h"
#include "game/core/Hint.h"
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
    // The message of the click that opened the minigame ends as the minigame comes: it spoke of
    // the thing as it was before, and a covered message would wait and show on after the
    // minigame, when its words may no longer hold (a niche still "locked" after its riddle).
    GamesBase* const launcher = &location;
    // A screen command: unloading the location during the fade cancels the push. Not saved: a
    // minigame is no part of a location's saved state, so a resume starts in the location (the
    // push covers the location, which saves while this command still runs).
    return location.AddScreenCommand(
        [host, minigame, launcher]
        {
            if (const boost::shared_ptr<Hint>& message = launcher->GetMessageHint())
                message->Expire();
            if (host != nullptr)
                host->PushScreen(minigame);
        },
        0.0f, fade, false);
}
