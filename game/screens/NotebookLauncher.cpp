/*
 * Creates a notebook for the owner's host and hands it to OpenScreenOverOwner, which does the
 * opening. The two overloads differ in whether the caller supplies the timer callbacks.
 */
#include "game/screens/NotebookLauncher.h"

#include "game/screens/HudScreenLauncher.h"
#include "game/screens/NotebookScreen.h"

boost::shared_ptr<NotebookScreen> OpenNotebookFrom(GamesBase& owner, MenuHost* menuHost,
                                                   const Plox::ResourceGroupRef& group,
                                                   const boost::function<void()>& pauseTimer,
                                                   const boost::function<void()>& resumeTimer)
{
    boost::shared_ptr<NotebookScreen> notebook(new NotebookScreen(owner.GetHost(), menuHost, group));
    // mSelf is set here because the constructor has no shared_ptr to itself yet. It is done before
    // the hand-over, so the launcher receives a notebook that is complete.
    notebook->mSelf = notebook;
    OpenScreenOverOwner(owner, menuHost, notebook, pauseTimer, resumeTimer);
    return notebook;
}

boost::shared_ptr<NotebookScreen> OpenNotebookFrom(GamesBase& owner, MenuHost* menuHost,
                                                   const Plox::ResourceGroupRef& group)
{
    boost::shared_ptr<NotebookScreen> notebook(new NotebookScreen(owner.GetHost(), menuHost, group));
    notebook->mSelf = notebook;
    OpenScreenOverOwner(owner, menuHost, notebook);
    return notebook;
}
