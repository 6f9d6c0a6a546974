#pragma once

#include <boost/function.hpp>

#include <optional>

class MenuHost;
class TGameBaseWidget;

// Dips the screen to black and runs the action when the fade has ended, from the screen's own
// command queue (so it dies with the screen).
void FadeOutThen(TGameBaseWidget& screen, const boost::function<void()>& action);

// Dips the screen to black, then leaves it: the menu host pops it and selects the cursor saved
// when the screen set itself up, if it saved one. Nothing happens at the end without a menu host.
// The saved cursor is read when the fade ends, so a set-up that runs during the fade still gives
// its cursor back; it is a member of the screen, which outlives the screen's commands.
void FadeOutThenLeave(TGameBaseWidget& screen, MenuHost* menuHost, const std::optional<int>& savedCursor);
