#pragma once

#include "platform/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>

struct SDL_Window;

namespace Platform
{

// Shows a window's pixels through a shared-memory image of its own that the X server reads: the
// caller writes the frame straight into the image and sends the rectangles that changed, without
// waiting for the server's answer (the toolkit's own update waits for a round trip at every
// present, which costs a wake-up and a context switch each frame while nothing else needs the
// answer). Requests on the connection stay in order, so a later present can never overtake an
// earlier one. The image keeps what was written into it, so it can be sent again whole (the
// window lost its picture under another window).
//
// Available only where the window lives on an X server with the shared-memory extension and a
// 24-bit true-colour visual of 0x00RRGGBB pixels; elsewhere (another video driver, a remote
// server, a test's dummy driver) Prepare returns false and the caller keeps the toolkit's update.
// Main thread only, as every call on the window system.
class SharedMemoryPresent
{
public:
    SharedMemoryPresent();
    ~SharedMemoryPresent();
    SharedMemoryPresent(const SharedMemoryPresent&) = delete;
    SharedMemoryPresent& operator=(const SharedMemoryPresent&) = delete;

    // Makes the image for the client area of `window`, `width` x `height`, or keeps the one made
    // for the same window and size. False when this window cannot be shown this way (then there
    // is no image). A new image holds black and has a new Serial.
    bool Prepare(SDL_Window* window, int width, int height);

    // The image's pixels, 0x00RRGGBB rows Pitch() bytes apart, after a Prepare that returned true
    // (null otherwise); they stay until the next Prepare for another window or size, or Release.
    std::uint8_t* Pixels() const;
    int Pitch() const;
    // Tells images apart: each image made has a serial of its own (0: none).
    std::uint64_t Serial() const;

    // Sends `count` rectangles of the image (clipped to it) to the window it was made for, at the
    // same place; nothing without an image.
    void Send(const Rect* rects, std::size_t count);

    // Lets go of the shared image and the connection's resources (before the window system's
    // connection closes).
    void Release();

private:
    struct Native;
    std::unique_ptr<Native> mNative;
    std::uint64_t mLastSerial = 0;
};

} // namespace Platform
