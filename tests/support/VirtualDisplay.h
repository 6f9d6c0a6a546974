#pragma once

#include "support/TempDir.h"

#include <string>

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

private:
    TempDir mFiles;
    std::string mName;
    long mPid = 0;
};

} // namespace PloxTest
