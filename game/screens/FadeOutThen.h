#pragma once

#include <boost/function.hpp>

class TGameBaseWidget;

// Dips the screen to black and runs the action when the fade has ended, from the screen's own
// command queue (so it dies with the screen).
void FadeOutThen(TGameBaseWidget& screen, const boost::function<void()>& action);
