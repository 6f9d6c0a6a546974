/*
 * Keeps an atomic in-use flag and finds the module that holds a code address; the lookup does not
 * consult the flag, so it needs no earlier LoadImageHelp call.
 */
#include "framework/base/ImageHelp.h"

#include "platform/CrashHandler.h"

#include <atomic>
#include <cstring>

namespace
{

std::atomic<bool> gImageHelpLoaded{false};

} // namespace

bool LoadImageHelp()
{
    gImageHelpLoaded = true;
    return true;
}

void UnloadImageHelp()
{
    gImageHelpLoaded = false;
}

bool IsImageHelpLoaded()
{
    return gImageHelpLoaded;
}

bool GetLogicalAddress(const void* address, char* moduleName, std::size_t nameSize, std::uint32_t& section,
                       std::uintptr_t& offset)
{
    if (moduleName == nullptr || nameSize == 0)
        return false;
    Platform::ModuleAddress where;
    if (!Platform::LocateCodeAddress(address, where))
        return false;
    // One byte is kept for the terminator: with nameSize 8, a 7-byte path is copied whole and a
    // longer one is cut to 7.
    const std::size_t length = where.modulePath.size() < nameSize ? where.modulePath.size() : nameSize - 1;
    std::memcpy(moduleName, where.modulePath.data(), length);
    moduleName[length] = '\0';
    section = where.inExecutableCode ? 1 : 2;
    offset = where.offset;
    return true;
}
