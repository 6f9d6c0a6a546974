#include "game/core/ProfileFiles.h"

#include "framework/base/Log.h"
#include "framework/base/UserDataDir.h"
#include "framework/base/Utf8Decode.h"
#include "framework/base/Utf8Encode.h"
#include "game/core/NewTrophyQueue.h"
#include "game/core/NotebookInfo.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileArchives.h"
#include "game/core/ProfileHost.h"
#include "platform/AtomicFile.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace
{
// A profile holds some kilobytes; anything far larger is not one of ours.
constexpr std::uintmax_t kMaxProfileFileSize = 16u << 20;

// The whole file, or nothing when it is missing, unreadable or too large.
std::optional<std::string> ReadProfileFile(const std::string& path)
{
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(path, code);
    if (code || size > kMaxProfileFileSize)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (static_cast<std::size_t>(in.gcount()) != bytes.size())
        return std::nullopt;
    return bytes;
}

// Strict UTF-8 decoding of the wide-strings file; false at the first malformed sequence.
bool DecodeWideFile(const std::string& bytes, std::wstring& text)
{
    const auto* cursor = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto* end = cursor + bytes.size();
    if (bytes.size() >= 3 && cursor[0] == 0xEF && cursor[1] == 0xBB && cursor[2] == 0xBF)
        cursor += 3;
    text.clear();
    text.reserve(bytes.size());
    while (cursor < end)
    {
        wchar_t c = 0;
        if (Plox::DecodeUTF8Char(cursor, static_cast<std::size_t>(end - cursor), c) == 0)
            return false;
        text.push_back(c);
    }
    return true;
}

bool ReadProfile(const std::string& bytes, PlayerProfile& profile)
{
    std::istringstream in(bytes);
    Plox::XmlIArchive archive(in);
    archive >> boost::serialization::make_nvp("profile", profile);
    archive.ReadEnd();
    return true;
}

void ReadWideStrings(const std::wstring& text, std::wstring& name,
                     std::map<std::string, std::wstring>& strings)
{
    std::wistringstream in(text);
    Plox::XmlWIArchive archive(in);
    archive >> boost::serialization::make_nvp("name", name);
    archive >> boost::serialization::make_nvp("wide_strings", strings);
    archive.ReadEnd();
}

void ReloadNotebook()
{
    if (ProfileHost* host = GetProfileHost())
        if (const auto notebook = host->GetNotebookInfo())
            notebook->LoadFromProfile();
}

bool HaveUserDataDir()
{
    if (!GetUserDataDir().empty())
        return true;
    WriteLog("Brak folderu danych użytkownika - pliki profilu pominięte");
    return false;
}
} // namespace

bool ReadProfilePlayerName(const std::string& name, std::wstring& playerName)
{
    if (GetUserDataDir().empty())
        return false;
    const std::optional<std::string> bytes = ReadProfileFile(WideStringsFilePath(name));
    if (!bytes)
        return false;
    try
    {
        std::wstring text;
        if (!DecodeWideFile(*bytes, text))
            return false;
        std::map<std::string, std::wstring> strings;
        ReadWideStrings(text, playerName, strings);
        return true;
    }
    catch (...)
    {
        return false;
    }
}

std::string ProfileFilePath(const std::string& name)
{
    return GetUserDataDir() + name + ".xml";
}

std::string WideStringsFilePath(const std::string& name)
{
    return GetUserDataDir() + name + "_wide_strings.xml";
}

std::string LocationStateFilePath(const std::string& name)
{
    return GetUserDataDir() + name + ".locsave";
}

bool LoadProfileFiles(const std::string& name)
{
    if (!HaveUserDataDir())
        return false;
    const boost::shared_ptr<PlayerProfile> profile(new PlayerProfile);

    const std::optional<std::string> profileBytes = ReadProfileFile(ProfileFilePath(name));
    if (!profileBytes)
        return false;
    try
    {
        ReadProfile(*profileBytes, *profile);
    }
    catch (const std::exception& e)
    {
        WriteLog("Load failed");
        WriteLog("%s: %s", ProfileFilePath(name).c_str(), e.what());
        return false;
    }
    catch (...)
    {
        WriteLog("Load failed");
        return false;
    }

    const std::optional<std::string> wideBytes = ReadProfileFile(WideStringsFilePath(name));
    if (!wideBytes)
        return false;
    std::wstring playerName;
    try
    {
        std::wstring text;
        if (!DecodeWideFile(*wideBytes, text))
            throw std::runtime_error("not UTF-8 text");
        ReadWideStrings(text, playerName, profile->WideStrings());
    }
    catch (const std::exception& e)
    {
        WriteLog("Load failed - wide strings");
        WriteLog("%s: %s", WideStringsFilePath(name).c_str(), e.what());
        return false;
    }
    catch (...)
    {
        WriteLog("Load failed - wide strings");
        return false;
    }

    // Announcements still waiting belong to the profile being replaced.
    ClearNewTrophyQueue();
    ProfileHost* host = GetProfileHost();
    if (host != nullptr)
        host->ClearTrophyQueue();
    SetCurrentProfile(profile);
    profile->SetPlayerName(playerName);
    profile->SetFileName(name);
    ReloadNotebook();

    if (host != nullptr)
    {
        host->ApplyMusicVolume(profile->GetMusicVolume());
        host->ApplySoundVolume(profile->GetSoundVolume());
        host->SetCustomCursors(profile->IsCustomCursor());
        if (profile->IsFullscreen() == host->IsWindowed())
            host->SetWindowed(!profile->IsFullscreen());
    }
    return true;
}

bool SaveProfileFiles(const std::string& name)
{
    const boost::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    if (!profile)
        return false;
    if (!HaveUserDataDir())
        return false;
    if (ProfileHost* host = GetProfileHost())
    {
        profile->SetMusicVolume(host->GetMusicVolume());
        profile->SetSoundVolume(host->GetSfxVolume());
        profile->SetFullscreen(!host->IsWindowed());
        profile->SetCustomCursor(host->UsesCustomCursors());
    }

    std::ostringstream profileText;
    try
    {
        Plox::XmlOArchive archive(profileText);
        const PlayerProfile& body = *profile;
        archive << boost::serialization::make_nvp("profile", body);
    }
    catch (const std::exception& e)
    {
        WriteLog("Save failed");
        WriteLog("%s", e.what());
        return false;
    }

    std::wostringstream wideText;
    try
    {
        Plox::XmlWOArchive archive(wideText);
        const std::wstring playerName = profile->GetPlayerName();
        const std::map<std::string, std::wstring>& strings = profile->WideStrings();
        archive << boost::serialization::make_nvp("name", playerName);
        archive << boost::serialization::make_nvp("wide_strings", strings);
    }
    catch (const std::exception& e)
    {
        WriteLog("Save failed - wide strings");
        WriteLog("%s", e.what());
        return false;
    }

    const std::string profileBytes = profileText.str();
    const std::string wideBytes = Plox::EncodeUTF8(wideText.str());
    std::string error;
    if (!Platform::ReplaceFiles(
            {{ProfileFilePath(name), profileBytes}, {WideStringsFilePath(name), wideBytes}}, &error))
    {
        WriteLog("Save failed");
        WriteLog("%s", error.c_str());
        return false;
    }
    profile->SetFileName(name);
    ReloadNotebook();
    return true;
}

bool SaveProfileIfActive()
{
    const boost::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    if (!profile || profile->GetFileName().empty())
        return false;
    return SaveProfileFiles(profile->GetFileName());
}

bool DeleteProfileFiles(const std::string& name)
{
    if (!HaveUserDataDir())
        return true;
    std::error_code code;
    std::filesystem::remove(ProfileFilePath(name), code);
    std::filesystem::remove(WideStringsFilePath(name), code);
    DeleteLocationStateFile(name);
    return true;
}

void DeleteLocationStateFile(const std::string& name)
{
    if (!HaveUserDataDir())
        return;
    std::error_code code;
    std::filesystem::remove(LocationStateFilePath(name), code);
}

// The members of PlayerProfile that write its files live here, beside the files, so that the
// profile itself stays below them.

void PlayerProfile::SetCurrentLocation(const std::string& className)
{
    if (!IsStoryLocation(className))
        return;
    msCurLocation = className;
    if (GetCurrentProfile().get() == this)
        SaveProfileIfActive();
}

void PlayerProfile::ResetProgress()
{
    m_vars.clear();
    msCurLocation.clear();
    // The current profile is written over its files in one step, so the player's points and
    // trophies are on the disk at every moment; only the saved location state goes.
    if (GetCurrentProfile().get() == this && !mFileName.empty())
    {
        DeleteLocationStateFile(mFileName);
        SaveProfileIfActive();
    }
    else
    {
        DeleteProfileFiles(mFileName);
    }
}
