#pragma once

#include "platform/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>

struct SDL_Window;

namespace Platform
{

// Sends rectangles of a window's pixels to the X server through a shared-memory image of its
// own, without waiting for the server's answer: the toolkit's own update waits for a round trip
// at every present, which costs a wake-up and a context switch each frame while nothing else
// needs the answer. Requests on the connection stay in order, so a later present can never
// overtake an earlier one.
//
// Available only where the window lives on an X server with the shared-memory extension and a
// 24-bit true-colour visual of 0x00RRGGBB pixels; elsewhere (another video driver, a remote
// server, a test's dummy driver) Put returns false and the caller keeps the toolkit's update.
// Main thread only, as every call on the window system.
class SharedMemoryPresent
{
public:
    SharedMemoryPresent();
    ~SharedMemoryPresent();
    SharedMemoryPresent(const SharedMemoryPresent&) = delete;
    SharedMemoryPresent& operator=(const SharedMemoryPresent&) = delete;

    // Copies `count` rectangles of `pixels` (0x00RRGGBB rows `pitch` bytes apart, the whole
    // client area of `window`, `width` x `height`) into the shared image and sends them. False
    // when this window cannot be shown this way (nothing is sent then).
    bool Put(SDL_Window* window, const std::uint8_t* pixels, int pitch, int width, int height,
             const Rect* rects, std::size_t count);

    // Whether the last Put could use the shared image (for tests).
    bool LastPutShared() const { return mLastPutShared; }

    // Lets go of the shared image and the connection's resources (before the window system's
    // connection closes).
    void Release();

private:
    struct Native;
    std::unique_ptr<Native> mNative;
    bool mLastPutShared = false;
};

} // namespace Platform
