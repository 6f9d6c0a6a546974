#include "game/screens/NotebookLauncher.h"

#include "game/core/TMenuIntereface.h"
#include "game/screens/MenuHost.h"
#include "game/screens/NotebookScreen.h"

boost::shared_ptr<NotebookScreen> OpenNotebookFrom(GamesBase& owner, MenuHost* menuHost,
                                                   const Plox::ResourceGroupRef& group,
                                                   const boost::function<void()>& pauseTimer,
                                                   const boost::function<void()>& resumeTimer)
{
    if (pauseTimer)
        pauseTimer();
    owner.PlaySoundNamed("SND_COMMON_MENUCLICK", 0, 1.0, false, -1.0f, false);
    owner.CancelHeldItem();
    boost::shared_ptr<NotebookScreen> notebook(new NotebookScreen(owner.GetHost(), menuHost, group));
    notebook->mSelf = notebook;
    notebook->SetOnRemoved(resumeTimer);
    GamesBase* const screen = &owner;
    const float time = owner.FadeOut();
    const GamesBase::CommandPtr push = owner.AddCommand(
        [menuHost, notebook]
        {
            if (menuHost != nullptr)
                menuHost->PushScreenDeferred(notebook);
        },
        time);
    push->AddOnFinish([screen] { screen->StopAllSounds(false); });
    return notebook;
}

boost::shared_ptr<NotebookScreen> OpenNotebookFrom(GamesBase& owner, MenuHost* menuHost,
                                                   const Plox::ResourceGroupRef& group)
{
    const boost::weak_ptr<TMenuIntereface> hud = owner.GetHud();
    return OpenNotebookFrom(
        owner, menuHost, group,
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
