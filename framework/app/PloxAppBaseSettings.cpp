// The application's settings: typed values below "SOFTWARE\\" + the
// application key in the settings store, and the fixed set the base keeps.
#include "framework/app/PloxAppBase.h"

#include "framework/base/StringHelpers.h"

#include "platform/Registry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Plox
{
namespace
{

// Stores and fetches typed application settings through a SettingsStore, either one handed in or
// one the application makes on first use. The typed methods turn text, integers, flags and raw
// bytes into a type tag plus bytes and pass them to WriteRegistryValue and ReadRegistryValue,
// while the Live methods resolve names to key paths and talk to the store. With an empty
// mRegistryKey the Live methods fail and nothing is loaded or saved. LoadSettings and SaveSettings
// share value names and encodings, so a change in one needs its match in the other.
constexpr std::uint32_t kTypeString = static_cast<std::uint32_t>(Platform::RegistryType::String);
constexpr std::uint32_t kTypeBinary = static_cast<std::uint32_t>(Platform::RegistryType::Binary);
constexpr std::uint32_t kTypeInt32 = static_cast<std::uint32_t>(Platform::RegistryType::Int32);

// A text value is read into a buffer of this many bytes, one kept for the end.
constexpr std::size_t kStringBufferSize = 1024;

// Volumes are kept in hundredths. Rounded, not cut: 0.29 x 100 is
// 28.999... in binary, and cutting it would lower the volume by one at every
// save.
int VolumeToSetting(double volume)
{
    return static_cast<int>(std::lround(volume * 100.0));
}

} // namespace

// Just the pointer is kept, so the store must outlive its use here. Null makes GetSettingsStore
// fall back to the application's own store.
void PloxAppBase::SetSettingsStore(SettingsStore* store)
{
    mSettings = store;
}

SettingsStore* PloxAppBase::GetSettingsStore()
{
    if (mSettings != nullptr)
    {
        return mSettings;
    }
    // Made once and then reused. When no path comes back, mOwnSettings stays null and the next
    // call tries again.
    if (mOwnSettings == nullptr && !mRegistryKey.empty())
    {
        std::string subfolder = mRegistryKey;
        // A key of several levels becomes nested folders: Maker\Game turns into Maker/Game.
        std::replace(subfolder.begin(), subfolder.end(), '\\', '/');
        const std::string path = Platform::Registry::DefaultFilePath(subfolder);
        if (!path.empty())
        {
            mOwnSettings = std::make_unique<RegistrySettingsStore>(path);
        }
    }
    return mOwnSettings.get();
}

// Splits the name at its last backslash, so a value can lie in a subkey: with the key Game,
// Slots\One\Score gives the path SOFTWARE\Game\Slots\One and the value Score. Both strings are
// filled even when the returned store is null, so callers must check the pointer.
SettingsStore* PloxAppBase::SettingsFor(const std::string& name, std::string& keyPath, std::string& valueName)
{
    SettingsStore* store = mRegistryKey.empty() ? nullptr : GetSettingsStore();
    keyPath = "SOFTWARE\\" + mRegistryKey;
    const std::size_t slash = name.rfind('\\');
    if (slash == std::string::npos)
    {
        valueName = name;
    }
    else
    {
        keyPath += "\\" + name.substr(0, slash);
        valueName = name.substr(slash + 1);
    }
    return store;
}

bool PloxAppBase::WriteRegistryValueLive(const std::string& name, std::uint32_t type, const void* data,
                                         std::size_t size)
{
    std::string path;
    std::string valueName;
    SettingsStore* store = SettingsFor(name, path, valueName);
    if (store == nullptr)
    {
        return false;
    }
    Platform::RegistryValue value;
    value.type = type;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // With size 0 the value is stored empty, and data may be null.
    if (size > 0)
    {
        value.data.assign(bytes, bytes + size);
    }
    // A value the store could not keep is a failed write.
    return store->WriteValue(path, valueName, value);
}

bool PloxAppBase::WriteRegistryString(const std::string& name, const std::string& text)
{
    // No terminating zero is stored. Text over 1023 bytes does not fit the buffer of
    // ReadRegistryString and cannot be read back through it.
    return WriteRegistryValue(name, kTypeString, text.data(), text.size());
}

bool PloxAppBase::WriteRegistryInt(const std::string& name, int value)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(value);
    // Lowest byte first, whatever the machine's own order: 258 becomes 2, 1, 0, 0. ReadRegistryInt
    // joins the bytes in the same order.
    const std::uint8_t bytes[4] = {std::uint8_t(bits), std::uint8_t(bits >> 8), std::uint8_t(bits >> 16),
                                   std::uint8_t(bits >> 24)};
    return WriteRegistryValue(name, kTypeInt32, bytes, sizeof bytes);
}

bool PloxAppBase::WriteRegistryBool(const std::string& name, bool value)
{
    return WriteRegistryInt(name, value ? 1 : 0);
}

bool PloxAppBase::WriteRegistryData(const std::string& name, const void* data, std::size_t length)
{
    return WriteRegistryValue(name, kTypeBinary, data, length);
}

// On entry size is the room in data, on return the length read. On failure type, data and size
// stay as they were.
bool PloxAppBase::ReadRegistryValueLive(const std::string& name, std::uint32_t& type, void* data,
                                        std::size_t& size)
{
    std::string path;
    std::string valueName;
    SettingsStore* store = SettingsFor(name, path, valueName);
    if (store == nullptr)
    {
        return false;
    }
    Platform::RegistryValue value;
    // A value larger than the caller's room fails as a whole; it is not cut to fit.
    if (!store->ReadValue(path, valueName, value) || value.data.size() > size)
    {
        return false;
    }
    if (!value.data.empty())
    {
        std::memcpy(data, value.data.data(), value.data.size());
    }
    size = value.data.size();
    type = value.type;
    return true;
}

bool PloxAppBase::ReadRegistryString(const std::string& name, std::string& out)
{
    char buffer[kStringBufferSize];
    std::size_t size = kStringBufferSize - 1;
    std::uint32_t type = 0;
    if (!ReadRegistryValue(name, type, buffer, size) || type != kTypeString)
    {
        return false;
    }
    buffer[size] = '\0';
    // Copying ends at the first zero byte, so text with a zero inside comes back shortened.
    out = buffer;
    return true;
}

bool PloxAppBase::ReadRegistryInt(const std::string& name, int& out)
{
    std::uint8_t bytes[4] = {};
    std::size_t size = sizeof bytes;
    std::uint32_t type = 0;
    // The size must be checked as well: a value of two bytes fits the buffer and would otherwise
    // pass with zeros in its upper half.
    if (!ReadRegistryValue(name, type, bytes, size) || type != kTypeInt32 || size != 4)
    {
        return false;
    }
    out = static_cast<int>(std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
                           std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24);
    return true;
}

bool PloxAppBase::ReadRegistryBool(const std::string& name, bool& out)
{
    int value = 0;
    if (!ReadRegistryInt(name, value))
    {
        return false;
    }
    // Any number but 0 counts as true. A missing value leaves out alone, which lets LoadSettings
    // keep its defaults.
    out = value != 0;
    return true;
}

bool PloxAppBase::ReadRegistryData(const std::string& name, void* data, std::size_t& size)
{
    std::uint32_t type = 0;
    // Works on a copy, so the caller's size changes on success alone. The bytes in data may
    // already be overwritten when the type proves wrong.
    std::size_t read = size;
    if (!ReadRegistryValue(name, type, data, read) || type != kTypeBinary)
    {
        return false;
    }
    size = read;
    return true;
}

void PloxAppBase::DeleteRegistryValue(const std::wstring& name)
{
    std::string path;
    std::string valueName;
    SettingsStore* store = SettingsFor(WideToNarrow(name), path, valueName);
    if (store == nullptr)
    {
        return;
    }
    store->DeleteValue(path, valueName);
}

bool PloxAppBase::DeleteRegistryKeyLive(const std::wstring& name)
{
    SettingsStore* store = mRegistryKey.empty() ? nullptr : GetSettingsStore();
    if (store == nullptr)
    {
        return false;
    }
    // The whole name is a key below the application's own, so it is not split as SettingsFor does.
    return store->DeleteKey("SOFTWARE\\" + mRegistryKey + "\\" + WideToNarrow(name));
}

bool PloxAppBase::EnumRegistrySubkeysLive(const std::string& name, std::vector<std::string>& out)
{
    out.clear();
    SettingsStore* store = mRegistryKey.empty() ? nullptr : GetSettingsStore();
    if (store == nullptr)
    {
        return false;
    }
    const std::string path = "SOFTWARE\\" + mRegistryKey + "\\" + name;
    // Tells a missing key (false) from one that has no subkeys (true with an empty list).
    if (!store->KeyExists(path))
    {
        return false;
    }
    out = store->EnumerateSubkeys(path);
    return true;
}

void PloxAppBase::LoadSettings()
{
    // Set before the key is checked, so it holds even when there is nothing to load.
    mSettingsLoaded = true;
    if (mRegistryKey.empty())
    {
        return;
    }
    int value = 0;
    if (ReadRegistryInt("MusicVolume", value))
    {
        mMusicVolume = value / 100.0;
    }
    if (ReadRegistryInt("SfxVolume", value))
    {
        mSfxVolume = value / 100.0;
    }
    if (ReadRegistryInt("Muted", value))
    {
        // The saved 0 or 1 becomes the starting mute count, replacing the present one.
        mMuteCount = value;
    }
    if (ReadRegistryInt("ScreenMode", value))
    {
        mWindowed = value == 0;
    }
    ReadRegistryInt("PreferredX", mPreferredX);
    ReadRegistryInt("PreferredY", mPreferredY);
    if (ReadRegistryInt("CustomCursors", value))
    {
        SetCustomCursorsFlag(value != 0);
    }
    ReadRegistryBool("WaitForVSync", mWaitForVSync);
    if (ReadRegistryInt("InProgress", value))
    {
        // Must be read before the 1 is written below. SaveSettings puts 0 here, so a 1 found at
        // the start means the last run never got that far.
        mPreviousRunEndedCleanly = value == 0;
    }
    // A second copy leaves the running copy's settings as they are: the mark is the running
    // copy's.
    if (!mScreenSaverMode && !mAnotherCopyRuns)
    {
        WriteRegistryInt("InProgress", 1);
    }
}

void PloxAppBase::SaveSettings()
{
    // A second copy (also one that ends its work done) writes nothing over the settings of the
    // copy that runs: they are that copy's, in progress.
    if (mRegistryKey.empty() || mPlayingDemo || mAnotherCopyRuns)
    {
        return;
    }
    WriteRegistryInt("MusicVolume", VolumeToSetting(mMusicVolume));
    WriteRegistryInt("SfxVolume", VolumeToSetting(mSfxVolume));
    // Automatic mutes are left out: a count of 1 with 1 automatic saves 0, so a mute due to
    // inactivity does not last into the next run.
    WriteRegistryInt("Muted", mMuteCount - mAutoMuteCount > 0 ? 1 : 0);
    WriteRegistryInt("ScreenMode", mWindowed ? 0 : 1);
    WriteRegistryInt("PreferredX", mPreferredX);
    WriteRegistryInt("PreferredY", mPreferredY);
    WriteRegistryInt("CustomCursors", mCustomCursorsEnabled ? 1 : 0);
    WriteRegistryInt("InProgress", 0);
    WriteRegistryBool("WaitForVSync", mWaitForVSync);
}

} // namespace Plox
