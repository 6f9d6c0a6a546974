#include "platform/VideoSystem.h"

#include "platform/ToolkitSubsystems.h"

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

namespace Platform
{
namespace
{

// Tries after the first, and the wait before each (doubling): about 1.5 s in all.
constexpr int kTries = 5;
constexpr Uint32 kFirstWaitMs = 100;

bool IsMemoryOnlyDriver(const char* driver)
{
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

std::string Environment(const char* name)
{
    const char* value = SDL_getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

enum class TryResult
{
    Started,
    Refused,   // worth another try
    NoDisplay, // nothing names a display: another try changes nothing
};

// One try with the drivers the environment names. `reason` says what failed.
TryResult TryStart(std::string& reason)
{
    const std::string requested = Environment("SDL_VIDEODRIVER");
    if (!requested.empty())
    {
        // The driver asked for by name (tests, CI, recordings ask for the memory-only ones).
        if (StartToolkitSubsystem(SDL_INIT_VIDEO) == 0)
        {
            return TryResult::Started;
        }
        reason = "SDL_VIDEODRIVER=" + requested + ": " + SDL_GetError();
        return TryResult::Refused;
    }
    // Each display the environment names, by its driver: the toolkit's own choice would fall
    // back to a driver that draws only into memory when the display refuses, and say nothing.
    struct Named
    {
        const char* driver;
        const char* variable;
    };
    std::vector<std::string> failures;
    for (const Named named : {Named{"x11", "DISPLAY"}, Named{"wayland", "WAYLAND_DISPLAY"}})
    {
        const std::string display = Environment(named.variable);
        if (display.empty())
        {
            continue;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, named.driver);
        const bool started = StartToolkitSubsystem(SDL_INIT_VIDEO) == 0;
        const std::string error = started ? std::string() : std::string(SDL_GetError());
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (started)
        {
            return TryResult::Started;
        }
        failures.push_back(std::string(named.variable) + "=" + display + ": " + error);
    }
    if (!failures.empty())
    {
        reason.clear();
        for (const std::string& failure : failures)
        {
            reason += (reason.empty() ? "" : "; ") + failure;
        }
        return TryResult::Refused;
    }
    // No display named: whatever the toolkit finds (a console driver), unless it would draw
    // only into memory.
    if (StartToolkitSubsystem(SDL_INIT_VIDEO) != 0)
    {
        reason = std::string("neither DISPLAY nor WAYLAND_DISPLAY is set, and ") + SDL_GetError();
        return TryResult::NoDisplay;
    }
    if (IsMemoryOnlyDriver(SDL_GetCurrentVideoDriver()))
    {
        StopToolkitSubsystem(SDL_INIT_VIDEO);
        reason = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return TryResult::NoDisplay;
    }
    return TryResult::Started;
}

} // namespace

bool StartVideoSystem(std::string& error)
{
    error.clear();
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        // Started already: one more reference on the same display.
        return StartToolkitSubsystem(SDL_INIT_VIDEO) == 0;
    }
    std::string reason;
    Uint32 wait = kFirstWaitMs;
    Uint32 waited = 0;
    int tries = 0;
    for (; tries < kTries; ++tries)
    {
        if (tries > 0)
        {
            SDL_Delay(wait);
            waited += wait;
            wait *= 2;
        }
        const TryResult result = TryStart(reason);
        if (result == TryResult::Started)
        {
            return true;
        }
        if (result == TryResult::NoDisplay)
        {
            ++tries;
            break;
        }
    }
    error = "No display to show the window on (" + reason;
    if (tries > 1)
    {
        error += "; tried " + std::to_string(tries) + " times in " + std::to_string(waited) + " ms";
    }
    error += ")";
    return false;
}

void StopVideoSystem()
{
    StopToolkitSubsystem(SDL_INIT_VIDEO);
}

bool VideoSystemIsMemoryOnly()
{
    return IsMemoryOnlyDriver(SDL_GetCurrentVideoDriver());
}

} // namespace Platform
