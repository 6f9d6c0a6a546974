#include "platform/ToolkitSubsystems.h"

#include <SDL.h>

#include <mutex>

namespace Platform
{
namespace
{

// Constant-initialised and never destroyed in effect: the sound system's end may still take it
// while the program's static objects go.
std::mutex gSubsystemLock;

} // namespace

int StartToolkitSubsystem(std::uint32_t flags)
{
    const std::lock_guard lock(gSubsystemLock);
    return SDL_InitSubSystem(flags);
}

void StopToolkitSubsystem(std::uint32_t flags)
{
    const std::lock_guard lock(gSubsystemLock);
    SDL_QuitSubSystem(flags);
}

} // namespace Platform
