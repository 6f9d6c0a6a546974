/*
 * Opens one screen on top of another through the owner's command queue, so the push waits out the
 * owner's fade. The shorter overload builds the two timer callbacks from the owner's HUD and hands
 * them to the full one.
 */
#include "game/screens/HudScreenLauncher.h"

#include "game/core/GamesBase.h"
#include "game/core/TMenuIntereface.h"
#include "game/screens/MenuHost.h"

void OpenScreenOverOwner(GamesBase& owner, MenuHost* menuHost, const boost::shared_ptr<GamesBase>& screen,
                         const boost::function<void()>& pauseTimer, const boost::function<void()>& resumeTimer)
{
    if (pauseTimer)
        pauseTimer();
    owner.PlaySoundNamed("SND_COMMON_MENUCLICK", 0, 1.0, false, -1.0f, false);
    owner.CancelHeldItem();
    screen->SetOnRemoved(resumeTimer);
    GamesBase* const under = &owner;
    const float time = owner.FadeOut();
    // Not saved: a resume starts in the screen below, without the screen it was opening (no
    // screen over a location is part of its saved state).
    const GamesBase::CommandPtr push = owner.AddCommand(
        [menuHost, screen]
        {
            if (menuHost != nullptr)
                menuHost->PushScreenDeferred(screen);
        },
        time, false);
    // Hung on the finish of the push, so the owner's sounds play on through the fade.
    push->AddOnFinish([under] { under->StopAllSounds(false); });
}

void OpenScreenOverOwner(GamesBase& owner, MenuHost* menuHost, const boost::shared_ptr<GamesBase>& screen)
{
    // Held weakly because the opened screen keeps the resume callback: it must not prolong the
    // HUD's life, and does nothing once the HUD is gone.
    const boost::weak_ptr<TMenuIntereface> hud = owner.GetHud();
    OpenScreenOverOwner(
        owner, menuHost, screen,
        [hud]
        {
            if (const auto live = hud.lock())
                live->PauseTimer();
        },
        [hud]
        {
            if (const auto live = hud.lock())
                live->ResumeTimer();
        });
}
