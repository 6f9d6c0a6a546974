/*
 * Collects the kernel description from uname and the current driver names from SDL, leaving a
 * field empty when its source gives nothing.
 */
#include "platform/MachineInfo.h"

#include <SDL.h>
#include <sys/utsname.h>

namespace Platform
{

MachineInfo GetMachineInfo()
{
    MachineInfo info;
    utsname name{};
    if (uname(&name) == 0)
    {
        info.kernel =
            std::string(name.sysname) + " " + name.release + " " + name.version + " " + name.machine;
    }
    // Null, when no driver is initialised, must not be assigned to a std::string.
    if (const char* video = SDL_GetCurrentVideoDriver(); video != nullptr)
        info.videoDriver = video;
    if (const char* audio = SDL_GetCurrentAudioDriver(); audio != nullptr)
        info.audioDriver = audio;
    return info;
}

} // namespace Platform
