#include "platform/WindowManagerPresence.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace Platform
{
namespace
{

// Set by the error handler while the check window is read (main thread only).
bool gCheckWindowGone = false;

int NoteCheckWindowGone(::Display* /*display*/, XErrorEvent* /*error*/)
{
    gCheckWindowGone = true;
    return 0;
}

// The window `window`'s check property names; 0 when it names none.
::Window NamedCheckWindow(::Display* display, ::Window window, Atom check)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    ::Window named = 0;
    if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &left,
                           &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data != nullptr)
    {
        named = static_cast<::Window>(reinterpret_cast<const unsigned long*>(data)[0]);
    }
    if (data != nullptr)
    {
        XFree(data);
    }
    return named;
}

} // namespace

bool WindowManagerRuns()
{
    // A connection of its own for two reads: the toolkit's connection is not reachable before its
    // first window, and the toolkit's stays open, so this one's end does not reset the server.
    ::Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        return true;
    }
    // Only if it exists: a display where no window manager ever announced itself has no such atom.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    bool runs = false;
    if (check != None)
    {
        const ::Window announced = NamedCheckWindow(display, DefaultRootWindow(display), check);
        if (announced != 0)
        {
            // The announced window may be gone with the window manager that made it: reading it
            // then is an error of the server's, which would end the program without a handler.
            XSync(display, False);
            gCheckWindowGone = false;
            const auto previous = XSetErrorHandler(NoteCheckWindowGone);
            const ::Window itself = NamedCheckWindow(display, announced, check);
            XSync(display, False);
            XSetErrorHandler(previous);
            runs = !gCheckWindowGone && itself == announced;
        }
    }
    XCloseDisplay(display);
    return runs;
}

} // namespace Platform
