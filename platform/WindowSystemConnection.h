#pragma once

// Platform-internal: the window system's connection under the toolkit, watched directly where
// the toolkit's driver has one this layer knows (X11). Nothing outside platform/ includes this.

#include <cstdint>

struct SDL_Window;
struct _XDisplay;

namespace Platform
{

// Whether anything waits to be read from the window system, and a wait for it, each at the cost
// of one look at the connection: the toolkit's own full read flushes and reads the connection
// several times over, and its wait reads it in full twice more before it sleeps.
class WindowSystemConnection
{
public:
    // Watches the connection of `window`'s driver. False, and nothing watched, for a driver
    // without one this layer knows (the memory-only ones of headless runs, Wayland).
    bool Attach(SDL_Window* window);
    void Detach();
    bool IsAttached() const { return mDisplay != nullptr; }

    // Sends the requests still buffered and reads what the connection has, without waiting:
    // true when events wait for the toolkit (read now or before, by any call on the connection).
    bool EventsWaiting();
    // Waits until the connection has something to read or `milliseconds` have passed; returns at
    // once when events wait already. A signal to the process ends it early.
    void Wait(std::uint32_t milliseconds);

private:
    _XDisplay* mDisplay = nullptr;
    // The connection's next request number when EventsWaiting last found nothing (valid while
    // mNothingWaited): no request since then means no answer read since, and so nothing read
    // along with one into a queue the connection's readiness does not show.
    bool mNothingWaited = false;
    unsigned long mNothingWaitedAt = 0;
};

} // namespace Platform
