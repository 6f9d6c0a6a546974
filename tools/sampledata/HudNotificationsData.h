#pragma once

#include <string>

// Where the compass stands, its glows, segments and sparks round it: in the top left corner, where
// the help hint ("Stuck? The compass shows a hint.") points its arrow, at (50, 50). The arrow comes
// from below right and bobs with its tip between (47, 47) and (70, 70): the compass's middle lies
// below the arrow's line, so the tip lands on its upper right part and leaves most of it in sight.
// Its glow (88 pixels) stays inside the screen, its foot above the things a scene shows below it.
inline constexpr int kCompassX = 44;
inline constexpr int kCompassY = 72;

// The parts of the HUD layout "Menu.xml" that the timer, the compass, the trophy popup and the
// notebook icon switch by name: the eight compass segments, the glow behind the compass, the
// charged-hint text, the open and closing notebook icon and the places of the observation and
// hole particles. Pictures show their own resource names.
std::string HudNotificationClips();
// The layout's variables: the first-trophy tutorial text.
std::string HudNotificationVariables();
