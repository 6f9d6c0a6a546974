#pragma once

// What a desktop sends a window to ask it to close (a window manager's close button): the
// WM_DELETE_WINDOW message of the window-manager protocols. For the test programs and helpers
// that speak for a desktop on an X display.

#include <X11/Xlib.h>

#include <cstring>

namespace PloxTest
{

// Sends the request to `window` and waits until the server has handled it (the message is on its
// way to the window's program). False when the server refused it.
inline bool SendCloseRequest(::Display* display, ::Window window)
{
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return sent != 0;
}

} // namespace PloxTest
