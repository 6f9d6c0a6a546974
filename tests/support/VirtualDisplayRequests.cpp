// Requests to the windows of the virtual display, as another program makes them, through a client
// connection of its own.
#include "support/VirtualDisplay.h"

#include "support/CloseRequest.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace PloxTest
{
namespace
{

// The child of the root window with this title (a window without a window manager around it is
// one); 0 when none has it.
::Window FindTopLevel(::Display* connection, const std::string& title)
{
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    // On failure no child list has been handed over, so there is nothing to free here.
    if (XQueryTree(connection, DefaultRootWindow(connection), &root, &parent, &children, &count) == 0)
    {
        return 0;
    }
    ::Window found = 0;
    // Stops at the first match. XQueryTree lists children from the bottom of the stack to the top,
    // so of two windows with the same title the lower one is found.
    for (unsigned i = 0; i < count && found == 0; ++i)
    {
        char* name = nullptr;
        if (XFetchName(connection, children[i], &name) != 0 && name != nullptr)
        {
            if (title == name)
            {
                found = children[i];
            }
            // Each fetched name is a buffer of its own and is freed whether or not it matched.
            XFree(name);
        }
    }
    if (children != nullptr)
    {
        XFree(children);
    }
    return found;
}

} // namespace

bool VirtualDisplay::AskToClose(const std::string& title) const
{
    if (!IsRunning())
    {
        return false;
    }
    ::Display* connection = XOpenDisplay(mName.c_str());
    if (connection == nullptr)
    {
        return false;
    }
    const ::Window window = FindTopLevel(connection, title);
    // The order matters: with no matching window the result is 0 and the request is never sent, so
    // the caller gets false.
    const bool sent = window != 0 && SendCloseRequest(connection, window);
    XCloseDisplay(connection);
    return sent;
}

std::vector<std::string> VirtualDisplay::WindowStates(const std::string& title) const
{
    std::vector<std::string> states;
    if (!IsRunning())
    {
        return states;
    }
    ::Display* connection = XOpenDisplay(mName.c_str());
    if (connection == nullptr)
    {
        return states;
    }
    const ::Window window = FindTopLevel(connection, title);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    // Reads at most 64 states; further ones would be left out. A window without the property still
    // yields Success, but with type None, so the type and format are checked before the data is
    // used.
    if (window != 0 &&
        XGetWindowProperty(connection, window, XInternAtom(connection, "_NET_WM_STATE", False), 0, 64, False,
                           XA_ATOM, &type, &format, &count, &left, &data) == Success &&
        type == XA_ATOM && format == 32 && data != nullptr)
    {
        // Xlib hands format 32 data over as an array of longs, even where a long has 64 bits. Atom
        // has that width; stepping through in 32-bit units would misread every entry after the
        // first.
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i)
        {
            if (char* name = XGetAtomName(connection, atoms[i]))
            {
                states.emplace_back(name);
                XFree(name);
            }
        }
    }
    // Stands outside the check above because a property turned down there, for its type for
    // instance, can still have come with a buffer.
    if (data != nullptr)
    {
        XFree(data);
    }
    XCloseDisplay(connection);
    return states;
}

} // namespace PloxTest
