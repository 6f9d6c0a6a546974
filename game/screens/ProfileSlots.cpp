/*
 * Maps slot numbers to profile base names and back, finds taken or free slots on disk, and keeps
 * the current profile's name in the settings. Both searches go upward from slot 1 and probe the
 * disk afresh on every call, so no list of slots can go stale. A stored name counts only if
 * ProfileSlotNumber recognises it.
 */
#include "game/screens/ProfileSlots.h"

#include "framework/base/UserDataDir.h"
#include "game/core/PlayerProfile.h"
#include "game/screens/MenuHost.h"

#include <cstdio>
#include <fstream>

namespace
{
constexpr const char* kCurrentProfileKey = "CurrentProfilePath";
// The settings value is a short file name; longer text is not one of ours.
constexpr std::size_t kMaxSettingLength = 1023;

bool IsPlainFileName(const std::string& name)
{
    // The name is appended to a folder path, so separators or dot names could lead elsewhere, and
    // an embedded null would cut the path short at the open.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}
} // namespace

std::string ProfileSlotName(int slot)
{
    char name[32];
    std::snprintf(name, sizeof(name), "Profile_%02d", slot);
    return name;
}

int ProfileSlotNumber(const std::string& baseName)
{
    // Comparing whole generated names instead of parsing digits rejects near misses: "Profile_1"
    // and "Profile_011" both give 0.
    for (int slot = 1; slot <= kProfileSlotCount; ++slot)
        if (baseName == ProfileSlotName(slot))
            return slot;
    return 0;
}

bool ProfileFileExists(const std::string& fileName)
{
    const std::string folder = GetUserDataDir();
    if (folder.empty() || !IsPlainFileName(fileName))
        return false;
    // No separator is added here, so the folder text has to end with one.
    std::ifstream in(folder + fileName, std::ios::binary);
    return static_cast<bool>(in);
}

bool FindFreeProfileSlot(std::string& baseName)
{
    for (int slot = 1; slot <= kProfileSlotCount; ++slot)
    {
        const std::string base = ProfileSlotName(slot);
        if (!ProfileFileExists(base + ".xml"))
        {
            // Written only on success: with slots 1 and 3 taken this gives "Profile_02"; with all
            // taken the caller's string stays unchanged.
            baseName = base;
            return true;
        }
    }
    return false;
}

bool FindProfileFile(std::string& baseName)
{
    for (int slot = 1; slot <= kProfileSlotCount; ++slot)
    {
        const std::string base = ProfileSlotName(slot);
        if (ProfileFileExists(base + ".xml"))
        {
            baseName = base;
            return true;
        }
    }
    return false;
}

std::string ReadCurrentProfilePath(MenuHost& host)
{
    std::string value;
    if (!host.ReadSettingText(kCurrentProfileKey, value) || value.size() > kMaxSettingLength)
        return {};
    return ProfileSlotNumber(value) != 0 ? value : std::string();
}

void StoreCurrentProfilePath(MenuHost& host)
{
    if (const auto profile = GetCurrentProfile())
        host.WriteSettingText(kCurrentProfileKey, profile->GetFileName());
}
