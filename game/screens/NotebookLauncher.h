#pragma once

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

class GamesBase;
class MenuHost;
class NotebookScreen;

namespace Plox
{
class ResourceGroupRef;
}

// What the HUD's notebook button does: pauses the HUD's timer (pauseTimer), plays the click,
// drops the owner's held item, and once the owner has faded out pushes a new notebook whose
// removal resumes the timer (resumeTimer); the owner's sounds stop when the push is queued.
// Returns the notebook that will be pushed.
boost::shared_ptr<NotebookScreen> OpenNotebookFrom(GamesBase& owner, MenuHost* menuHost,
                                                   const Plox::ResourceGroupRef& group,
                                                   const boost::function<void()>& pauseTimer,
                                                   const boost::function<void()>& resumeTimer);

// The same for the HUD's own timer: the owner's HUD pauses now and resumes when the notebook is
// removed (nothing to pause without a HUD).
boost::shared_ptr<NotebookScreen> OpenNotebookFrom(GamesBase& owner, MenuHost* menuHost,
                                                   const Plox::ResourceGroupRef& group);
