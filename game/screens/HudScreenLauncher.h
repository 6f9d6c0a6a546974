#pragma once

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

class GamesBase;
class MenuHost;

// What a HUD button that opens a screen over its owner does (the notebook, the trophy room):
// pauses the HUD's timer (pauseTimer), plays the click, drops the owner's held item, and once the
// owner has faded out pushes the screen, whose removal resumes the timer (resumeTimer); the
// owner's sounds stop when the push is queued.
void OpenScreenOverOwner(GamesBase& owner, MenuHost* menuHost, const boost::shared_ptr<GamesBase>& screen,
                         const boost::function<void()>& pauseTimer, const boost::function<void()>& resumeTimer);

// The same with the owner's own HUD timer (nothing to pause without a HUD).
void OpenScreenOverOwner(GamesBase& owner, MenuHost* menuHost, const boost::shared_ptr<GamesBase>& screen);
