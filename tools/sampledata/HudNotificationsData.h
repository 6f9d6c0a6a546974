#pragma once

#include <string>

// The parts of the HUD layout "Menu.xml" that the timer, the compass, the trophy popup and the
// notebook icon switch by name: the eight compass segments, the glow behind the compass, the
// charged-hint text, the open and closing notebook icon and the places of the observation and
// hole particles. Pictures show their own resource names.
std::string HudNotificationClips();
// The layout's variables: the first-trophy tutorial text.
std::string HudNotificationVariables();
