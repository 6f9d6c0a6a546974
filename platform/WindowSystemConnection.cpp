#include "platform/WindowSystemConnection.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <climits>

namespace Platform
{

bool WindowSystemConnection::Attach(SDL_Window* window)
{
    Detach();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    {
        return false;
    }
    mDisplay = info.info.x11.display;
    return mDisplay != nullptr;
}

void WindowSystemConnection::Detach()
{
    mDisplay = nullptr;
    mNothingWaited = false;
}

bool WindowSystemConnection::EventsWaiting()
{
    if (mDisplay == nullptr)
    {
        return false;
    }
    // Flushes, then takes what the client library holds and what one read of the connection
    // brings into its queue.
    const bool waiting = XEventsQueued(mDisplay, QueuedAfterFlush) > 0;
    mNothingWaited = !waiting;
    mNothingWaitedAt = XNextRequest(mDisplay);
    return waiting;
}

void WindowSystemConnection::Wait(std::uint32_t milliseconds)
{
    if (mDisplay == nullptr)
    {
        return;
    }
    // Events in the client library's queues do not show on the connection. Without a request
    // since the last look found nothing, no answer was awaited since: whatever was read meanwhile
    // went into the client library's own queue, whose length alone tells (and nothing is left to
    // send). Otherwise a full look.
    const bool lookedSince = mNothingWaited && XNextRequest(mDisplay) == mNothingWaitedAt;
    if (lookedSince ? XEventsQueued(mDisplay, QueuedAlready) > 0 : EventsWaiting())
    {
        return;
    }
    pollfd connection{};
    connection.fd = ConnectionNumber(mDisplay);
    connection.events = POLLIN;
    // Interrupted by a signal it returns early, which is what the caller wants.
    poll(&connection, 1, static_cast<int>(std::min<std::uint32_t>(milliseconds, INT_MAX)));
}

} // namespace Platform
