#pragma once

#include "support/TempDir.h"

#include <cstdint>
#include <string>
#include <vector>

namespace PloxTest
{

// A private X display for a test that needs a real window system: an X virtual framebuffer
// started on a free display number, with no other client, and ended with the object. Nothing
// runs where the framebuffer server is not installed (IsRunning says so).
class VirtualDisplay
{
public:
    VirtualDisplay(int width, int height);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool IsRunning() const { return !mName.empty(); }
    // The display's name as DISPLAY takes it (":N").
    const std::string& Name() const { return mName; }
    // Runs a shell command with DISPLAY naming this display; its exit status.
    int Run(const std::string& command) const;

    // What the X server shows on the whole screen, read through a connection of its own
    // (not what the program's renderer holds), as 0x00RRGGBB per pixel, row by row. Empty when
    // the screen cannot be read.
    struct Screen
    {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
        std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    };
    Screen ReadScreen() const;

    // Asks the top-level window titled `title` to close, as a desktop does (WM_DELETE_WINDOW),
    // through a connection of its own, and returns once the X server has handled the request
    // (the message is on its way to the window's program). False when no such window is there.
    bool AskToClose(const std::string& title) const;

    // The names of the window states (_NET_WM_STATE) the top-level window titled `title` carries,
    // read through a connection of its own; empty when it carries none or is not there.
    std::vector<std::string> WindowStates(const std::string& title) const;

private:
    TempDir mFiles;
    std::string mName;
    long mPid = 0;
};

} // namespace PloxTest
