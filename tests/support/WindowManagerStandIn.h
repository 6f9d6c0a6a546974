#pragma once

#include "support/VirtualDisplay.h"

namespace PloxTest
{

// A client of a virtual display that announces a window manager the way one that follows the
// desktop's common conventions does (the root window names a check window, which names itself)
// and does nothing else: it counts the full-screen requests sent to it and answers none. The
// announcement may also be one a window manager left behind (its check window gone, or naming
// nothing), or none at all. Taken back with the object.
class WindowManagerStandIn
{
public:
    enum class Announcement
    {
        Nothing,     // nothing announced: the client only listens
        Live,        // the check window is there and names itself
        WindowGone,  // the root names a window that no longer exists
        NamesNothing // the root names a window that does not name itself
    };

    WindowManagerStandIn(const VirtualDisplay& display, Announcement announcement);
    ~WindowManagerStandIn();
    WindowManagerStandIn(const WindowManagerStandIn&) = delete;
    WindowManagerStandIn& operator=(const WindowManagerStandIn&) = delete;

    // False when the display could not be reached.
    bool IsListening() const { return mConnection != nullptr; }
    // How many requests to put a window in the full-screen state reached the desktop's root window
    // since the last call (after a round trip to the server, so that all sent before are in).
    int TakeFullScreenRequests();

private:
    void* mConnection = nullptr;
};

} // namespace PloxTest
