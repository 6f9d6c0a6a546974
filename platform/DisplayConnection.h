#pragma once

#include <string>

namespace Platform
{

// Keeps the program's connection to the display open for as long as it lives.
//
// An X server whose last client leaves resets itself, and refuses the connections
// made while it does. A program that closed its only connection between two uses
// (reading the desktop, then opening the window; the old window, then the new one
// of another screen mode) would meet a display that refuses its next window. The
// application holds one of these from its start to its end. Main thread only.
class DisplayConnection
{
public:
    DisplayConnection() = default;
    ~DisplayConnection() { Close(); }
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // Connects (a display that refuses is tried again a few times, with short
    // waits). False, with what failed in `error` when given, without a display.
    bool Open(std::string* error = nullptr);
    void Close();
    bool IsOpen() const { return mOpen; }

private:
    bool mOpen = false;
};

} // namespace Platform
