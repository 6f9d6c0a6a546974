#pragma once

#include "framework/scene/TCommandManager.h"

#include <boost/shared_ptr.hpp>

class GamesBase;

// How a location opens a minigame (or any screen it keeps in a member): the location dips to
// black, and when its fade has ended the screen is pushed on the stack on top of it through the
// location's host; unloading the location during the fade cancels the push. The location stays below and is on top again when the minigame leaves. A
// location creates its minigame once, sets its callbacks and keeps it in a shared pointer; a
// later launch pushes the same object again, which keeps the state held in it.
//
// Returns the location's command that ends with the push (empty for a null minigame).
TCommandManager::CommandPtr LaunchMinigame(GamesBase& location, const boost::shared_ptr<GamesBase>& minigame);
