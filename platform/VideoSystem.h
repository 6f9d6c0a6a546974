#pragma once

// Platform-internal: starting and stopping the toolkit's video system, for the
// window, display and dialog modules of this folder. Nothing outside platform/
// includes this.

#include <string>

namespace Platform
{

// Starts the video system (one more reference) on a display that shows windows: the
// display DISPLAY or WAYLAND_DISPLAY names, or the driver SDL_VIDEODRIVER asks for.
// A display that refuses the connection is tried again a few times with short waits
// (an X server refuses connections for a moment while it resets itself, which it
// does when its last client leaves). False, with what failed in `error` (the
// toolkit's own words), when no try worked; nothing stays started then.
bool StartVideoSystem(std::string& error);

// Gives back a reference StartVideoSystem took; the last one stops the video system.
void StopVideoSystem();

// True when the video system runs on a driver that draws only into memory (SDL's
// dummy and offscreen drivers): nobody sees a window or a message box there.
bool VideoSystemIsMemoryOnly();

} // namespace Platform
