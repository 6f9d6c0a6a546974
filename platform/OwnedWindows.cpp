#include "platform/OwnedWindows.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace Platform
{
namespace
{

// A window may go between the look at the tree and the calls on it: its errors are passed over
// while the owned windows are raised (main thread only).
int PassOverError(::Display* /*display*/, XErrorEvent* /*error*/)
{
    return 0;
}

bool IsShown(::Display* display, ::Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

} // namespace

bool RaiseWindowsOwnedBy(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    {
        return false;
    }
    ::Display* const display = info.info.x11.display;
    const ::Window owner = info.info.x11.window;
    XSync(display, False);
    int (*const previous)(::Display*, XErrorEvent*) = XSetErrorHandler(&PassOverError);
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    ::Window last = 0;
    // The root's children from the lowest to the highest: raised in that order, they keep theirs.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            ::Window transientFor = 0;
            if (children[i] != owner && XGetTransientForHint(display, children[i], &transientFor) != 0 &&
                transientFor == owner && IsShown(display, children[i]))
            {
                XRaiseWindow(display, children[i]);
                last = children[i];
            }
        }
    }
    if (children != nullptr)
    {
        XFree(children);
    }
    if (last != 0)
    {
        XSetInputFocus(display, last, RevertToParent, CurrentTime);
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    return last != 0;
}

} // namespace Platform
