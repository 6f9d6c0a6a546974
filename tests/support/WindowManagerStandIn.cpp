/*
 * Acts as a window manager's presence on a virtual display over one Xlib connection, opened in the
 * constructor and closed in the destructor. The constructor selects the root window's events and
 * writes the announcement as window properties; later calls drain the events that have queued up
 * on that connection and count the matching messages. The connection is held as an untyped
 * pointer, and while it is null counting gives 0 and destruction does nothing.
 */
#include "support/WindowManagerStandIn.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace PloxTest
{
namespace
{

void NameWindow(::Display* connection, ::Window on, Atom check, ::Window named)
{
    // Format 32 makes Xlib read a long from this address, so the value must be an unsigned long
    // and not a 32-bit integer.
    const unsigned long value = named;
    XChangeProperty(connection, on, check, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
}

} // namespace

WindowManagerStandIn::WindowManagerStandIn(const VirtualDisplay& display, Announcement announcement)
{
    if (!display.IsRunning())
    {
        return;
    }
    ::Display* connection = XOpenDisplay(display.Name().c_str());
    if (connection == nullptr)
    {
        return;
    }
    const ::Window root = DefaultRootWindow(connection);
    // Requests to the window manager are sent to the root window for the clients that watch its
    // children: this one only watches (one that redirected them would have to map every window).
    XSelectInput(connection, root, SubstructureNotifyMask);
    if (announcement != Announcement::Nothing)
    {
        const Atom check = XInternAtom(connection, "_NET_SUPPORTING_WM_CHECK", False);
        // A 1 by 1 window that is never mapped: it exists only to have an id and to carry the
        // property.
        const ::Window window = XCreateSimpleWindow(connection, root, -10, -10, 1, 1, 0, 0, 0);
        if (announcement == Announcement::Live)
        {
            NameWindow(connection, window, check, window);
        }
        NameWindow(connection, root, check, window);
        if (announcement == Announcement::WindowGone)
        {
            // Destroyed only after the root was given its id, so the root's property is left
            // naming a window that is gone.
            XDestroyWindow(connection, window);
        }
    }
    // Waits until the server has handled everything above, so a program started after the
    // constructor finds the announcement, and its requests are already being listened for.
    XSync(connection, False);
    mConnection = connection;
}

int WindowManagerStandIn::TakeFullScreenRequests()
{
    auto* connection = static_cast<::Display*>(mConnection);
    if (connection == nullptr)
    {
        return 0;
    }
    XSync(connection, False);
    const Atom state = XInternAtom(connection, "_NET_WM_STATE", False);
    const Atom fullScreen = XInternAtom(connection, "_NET_WM_STATE_FULLSCREEN", False);
    constexpr long kAdd = 1;
    int requests = 0;
    // Empties the whole queue. Other events, such as windows being mapped, are dropped without
    // being counted, and the next call starts from nothing.
    while (XPending(connection) > 0)
    {
        XEvent event;
        XNextEvent(connection, &event);
        // The first value is the action, and only adding counts, not removing (0) or toggling (2).
        // One message can name two states, so both places are looked at; it still counts once if
        // both name full screen.
        if (event.type == ClientMessage && event.xclient.message_type == state &&
            event.xclient.format == 32 && event.xclient.data.l[0] == kAdd &&
            (static_cast<Atom>(event.xclient.data.l[1]) == fullScreen ||
             static_cast<Atom>(event.xclient.data.l[2]) == fullScreen))
        {
            ++requests;
        }
    }
    return requests;
}

WindowManagerStandIn::~WindowManagerStandIn()
{
    auto* connection = static_cast<::Display*>(mConnection);
    if (connection == nullptr)
    {
        return;
    }
    // The property belongs to the root window, so closing the connection would not remove it as it
    // does the check window. Where nothing was announced, this has no effect.
    XDeleteProperty(connection, DefaultRootWindow(connection),
                    XInternAtom(connection, "_NET_SUPPORTING_WM_CHECK", False));
    XSync(connection, False);
    XCloseDisplay(connection);
}

} // namespace PloxTest
