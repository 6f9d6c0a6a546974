#pragma once

// Platform-internal: whether a window manager runs on the X display, for the window's full-screen
// request (Window.cpp). Nothing outside platform/ includes this.

namespace Platform
{

// True when a window manager that follows the desktop's common conventions (the ones the
// full-screen request is made in) runs on the X display DISPLAY names: the root window names its
// check window, and that window names itself. False where none runs (a bare X server, a virtual
// framebuffer) or where one ended and left its announcement behind; true when the display cannot
// be asked, so that the request is made as before.
bool WindowManagerRuns();

} // namespace Platform
