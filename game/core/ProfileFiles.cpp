#include "game/core/ProfileFiles.h"

#include "framework/base/BackgroundWrites.h"
#include "framework/base/Log.h"
#include "framework/base/ProgressSaves.h"
#include "framework/base/UserDataDir.h"
#include "framework/base/Utf8Decode.h"
#include "framework/base/Utf8Encode.h"
#include "game/core/NewTrophyQueue.h"
#include "game/core/NotebookInfo.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileArchives.h"
#include "game/core/ProfileHost.h"
#include "game/core/ProfilePairJournal.h"
#include "game/core/RefusedSaves.h"
#include "game/core/SyncedSaves.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace
{
// A profile holds some kilobytes; anything far larger is not one of ours.
constexpr std::uintmax_t kMaxProfileFileSize = 16u << 20;
// The wide-strings file holds a name of a few letters and the notebook's notes.
constexpr std::uintmax_t kMaxWideStringsFileSize = 4u << 20;
// A location's state holds some ten kilobytes.
constexpr std::uintmax_t kMaxLocationStateSize = 64u << 20;
constexpr std::uintmax_t kMaxJournalSize =
    kMaxProfileFileSize + kMaxWideStringsFileSize + kMaxLocationStateSize + 64;

enum class FileRead
{
    Read,
    Missing,
    Refused
};

// The whole file into `bytes`; Missing when it does not exist, Refused with the reason when it
// cannot be read or is larger than `maxSize`.
FileRead ReadProfileFile(const std::string& path, std::uintmax_t maxSize, std::string& bytes,
                         std::string& reason)
{
    std::error_code code;
    if (!std::filesystem::exists(path, code))
        return FileRead::Missing;
    const std::uintmax_t size = std::filesystem::file_size(path, code);
    if (code)
    {
        reason = code.message();
        return FileRead::Refused;
    }
    if (size > maxSize)
    {
        reason = "size " + std::to_string(size) + " bytes above the limit of " + std::to_string(maxSize);
        return FileRead::Refused;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        reason = "cannot be opened";
        return FileRead::Refused;
    }
    bytes.assign(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (static_cast<std::size_t>(in.gcount()) != bytes.size())
    {
        reason = "cannot be read whole";
        return FileRead::Refused;
    }
    return FileRead::Read;
}

// A profile's file in the user data folder, without waiting for queued writes (the writer
// thread itself, and callers that have waited already).
std::string UserFile(const std::string& name, const char* suffix)
{
    return GetUserDataDir() + name + suffix;
}

std::string JournalFilePath(const std::string& name)
{
    return UserFile(name, ".pair");
}

// Where a save of the pair (and of the location state with it) goes, fixed when the save is made.
struct PairPaths
{
    explicit PairPaths(const std::string& name)
        : name(name), profile(UserFile(name, ".xml")), wide(UserFile(name, "_wide_strings.xml")),
          journal(JournalFilePath(name)), state(UserFile(name, ".locsave"))
    {
    }
    std::string name;
    std::string profile;
    std::string wide;
    std::string journal;
    std::string state;
};

// The journal's contents when a save was cut short between its renames; false when there is none
// or it is damaged (then the files are the last complete save).
bool ReadJournalAt(const std::string& path, ProfileSaveContents& contents, std::string& reason, FileRead& read)
{
    std::string bytes;
    read = ReadProfileFile(path, kMaxJournalSize, bytes, reason);
    return read == FileRead::Read && DecodeProfileSave(bytes, contents, reason) &&
           contents.profile.size() <= kMaxProfileFileSize && contents.wide.size() <= kMaxWideStringsFileSize &&
           (!contents.state || contents.state->size() <= kMaxLocationStateSize);
}

// A journal belongs to the profile whose files it replaces: the save that wrote it had the slot's
// profile file to replace, or renamed its own into place first. One alone in a slot (its profile
// file gone: deleted by hand, or a first save cut short before its first rename) belongs to no
// profile: the slot is free, and nothing of the journal is taken for the player given it.
bool JournalHasItsProfile(const PairPaths& paths)
{
    std::error_code code;
    return std::filesystem::exists(paths.profile, code) || code;
}

bool ReadJournal(const std::string& name, ProfileSaveContents& pair, bool logged)
{
    std::string reason;
    FileRead read = FileRead::Missing;
    const std::string path = JournalFilePath(name);
    if (!JournalHasItsProfile(PairPaths(name)))
    {
        std::error_code code;
        if (logged && std::filesystem::exists(path, code))
            WriteLog("Profil %s: pomijam dziennik %s bez pliku profilu", name.c_str(), path.c_str());
        return false;
    }
    if (ReadJournalAt(path, pair, reason, read))
    {
        if (logged)
            WriteLog("Profil %s: zapis przerwany między plikami - wczytuję parę z %s", name.c_str(),
                     path.c_str());
        return true;
    }
    if (read != FileRead::Missing && logged)
        WriteLog("Profil %s: pomijam uszkodzony dziennik %s (%s)", name.c_str(), path.c_str(),
                 reason.empty() ? "too large" : reason.c_str());
    return false;
}

// Both contents of a profile: from the journal of an interrupted save, else from the two files.
// False when either is missing or refused; refusals (and, with the profile file present, a
// missing wide-strings file) are logged when `logged`.
bool ReadPair(const std::string& name, ProfileSaveContents& pair, bool logged)
{
    if (ReadJournal(name, pair, logged))
        return true;
    std::string reason;
    const std::string profilePath = ProfileFilePath(name);
    const FileRead profile = ReadProfileFile(profilePath, kMaxProfileFileSize, pair.profile, reason);
    if (profile != FileRead::Read)
    {
        if (profile == FileRead::Refused && logged)
            WriteLog("Load failed - %s: %s", profilePath.c_str(), reason.c_str());
        return false;
    }
    const std::string widePath = WideStringsFilePath(name);
    const FileRead wide = ReadProfileFile(widePath, kMaxWideStringsFileSize, pair.wide, reason);
    if (wide != FileRead::Read && logged)
        WriteLog("Load failed - %s: %s", widePath.c_str(),
                 wide == FileRead::Missing ? "missing beside its profile file" : reason.c_str());
    return wide == FileRead::Read;
}

// A name longer than the name entry allows is cut to it.
void LimitPlayerName(std::wstring& playerName, const std::string& name, bool logged)
{
    if (playerName.size() <= kMaxPlayerNameLength)
        return;
    if (logged)
        WriteLog("Profil %s: imię gracza ma %zu znaków - skracam do %zu", name.c_str(), playerName.size(),
                 kMaxPlayerNameLength);
    playerName.resize(kMaxPlayerNameLength);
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

// Null entries of the trophy list (a damaged or forged file) are dropped: every user of the list
// expects a trophy in each entry.
void DropEmptyTrophies(PlayerProfile& profile, const std::string& name)
{
    const auto& trophies = profile.GetTrophies();
    const auto empty = std::count(trophies.begin(), trophies.end(), nullptr);
    if (empty == 0)
        return;
    WriteLog("Profil %s: pomijam %zu pustych trofeów", name.c_str(), static_cast<std::size_t>(empty));
    profile.RemoveTrophiesIf([](const Trophy&) { return false; });
}

void RetryRefusedSaves();

// Keeps a save that did not reach the disk, to be made again (RefusedSaves); the first one kept
// tells the saves' outcomes how to make them again and how to forget them.
void KeepRefused(const std::string& name, ProfileSaveContents contents, std::uint64_t made)
{
    if (name.empty())
        return;
    static const bool keeperGiven = []
    {
        ProgressSaves::SetKeeper(&RetryRefusedSaves, &RefusedSaves::ForgetAll);
        return true;
    }();
    (void)keeperGiven;
    RefusedSaves::Keep(name, std::move(contents), made);
}

// Replaces the files of one save as one: the journal first, then the files, then the journal goes.
// A failure after the journal was written keeps it only when the files could not all be put back
// as they were, so the next load reads a whole save either way. A save without a state of its own
// finishes the state of a save cut short (its journal's), which would otherwise be lost with the
// journal. What failed goes to `logLines`; nothing here waits for the write queue, so the writer
// thread runs it too.
bool ReplacePair(const PairPaths& paths, ProfileSaveContents contents, std::vector<std::string>& logLines,
                 std::uint64_t made = 0)
{
    if (made == 0)
        made = RefusedSaves::NumberSave();
    std::string error;
    // The player hears of a failure (the notice says why) and of the first save that works after
    // one; what failed is kept to be made again.
    const auto failed = [&]
    {
        ProgressSaves::NoteFailed(Platform::LastWriteFailure());
        logLines.emplace_back("Save failed");
        logLines.push_back(error);
        KeepRefused(paths.name, contents, made);
        return false;
    };
    const auto saved = [&]
    {
        RefusedSaves::Forget(paths.name, made);
        ProgressSaves::NoteSaved();
        return true;
    };
    std::error_code code;
    const bool journalLeft = std::filesystem::exists(paths.journal, code) || code;
    if (!contents.state && journalLeft && JournalHasItsProfile(paths))
    {
        ProfileSaveContents interrupted;
        std::string reason;
        FileRead read = FileRead::Missing;
        if (ReadJournalAt(paths.journal, interrupted, reason, read) && interrupted.state)
            contents.state = std::move(interrupted.state);
    }
    std::vector<Platform::FileContent> files{{paths.profile, contents.profile}, {paths.wide, contents.wide}};
    if (contents.state)
        files.push_back({paths.state, *contents.state});
    // A save that repeats the files on the disk needs no journal: none of them changes
    // (ReplaceFiles only syncs them, and files this process saved so already need not even the
    // syncs). A journal left by a save cut short is replaced the usual way.
    if (!journalLeft && Platform::FilesHoldContent(files))
        return SyncedSaves::Replace(files, &error) ? saved() : failed();
    std::vector<bool> heldBefore;
    for (const Platform::FileContent& file : files)
        heldBefore.push_back(Platform::FilesHoldContent({file}));
    const std::string journalBytes = EncodeProfileSave(contents);
    if (!Platform::WriteFileAtomically(paths.journal, journalBytes.data(), journalBytes.size(), &error))
        return failed();
    const bool replaced = Platform::ReplaceFiles(files, &error);
    if (replaced)
        SyncedSaves::Remember(files);
    else
    {
        SyncedSaves::Forget(files);
        failed();
    }
    // Mixed: a file that was to change holds its new content while the save failed.
    bool mixed = false;
    for (std::size_t i = 0; !replaced && i < files.size(); ++i)
        mixed = mixed || (!heldBefore[i] && Platform::FilesHoldContent({files[i]}));
    if (!mixed)
        Platform::DeleteFile(paths.journal);
    return replaced && saved();
}

void WriteLogLines(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        WriteLog("%s", line.c_str());
}

// The current profile's two file contents, after copying the application's settings into it;
// false (logged) when either cannot be made.
bool MakePairBytes(PlayerProfile& profile, std::string& profileBytes, std::string& wideBytes)
{
    if (ProfileHost* host = GetProfileHost())
    {
        profile.SetMusicVolume(host->GetMusicVolume());
        profile.SetSoundVolume(host->GetSfxVolume());
        profile.SetFullscreen(!host->IsWindowed());
        profile.SetCustomCursor(host->UsesCustomCursors());
    }

    std::ostringstream profileText;
    try
    {
        Plox::XmlOArchive archive(profileText);
        const PlayerProfile& body = profile;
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
        const std::wstring playerName = profile.GetPlayerName();
        const std::map<std::string, std::wstring>& strings = profile.WideStrings();
        archive << boost::serialization::make_nvp("name", playerName);
        archive << boost::serialization::make_nvp("wide_strings", strings);
    }
    catch (const std::exception& e)
    {
        WriteLog("Save failed - wide strings");
        WriteLog("%s", e.what());
        return false;
    }
    profileBytes = profileText.str();
    wideBytes = Plox::EncodeUTF8(wideText.str());
    return true;
}

bool HaveUserDataDir()
{
    if (!GetUserDataDir().empty())
        return true;
    WriteLog("Brak folderu danych użytkownika - pliki profilu pominięte");
    return false;
}

// A save of the profile `name` with no folder to go to (the folder of the saves away): kept, to be
// made once the folder is back.
void KeepForLater(PlayerProfile& profile, const std::string& name, std::optional<std::string> state)
{
    ProfileSaveContents contents;
    if (name.empty() || !MakePairBytes(profile, contents.profile, contents.wide))
        return;
    contents.state = std::move(state);
    KeepRefused(name, std::move(contents), RefusedSaves::NumberSave());
}

void RetryRefusedSaves()
{
    if (GetUserDataDir().empty())
        return;
    std::map<std::string, RefusedSaves::Refused> refused = RefusedSaves::All();
    for (auto& [name, save] : refused)
    {
        QueueBackgroundWrite(
            [paths = PairPaths(name), save = std::move(save)](std::vector<std::string>& logLines)
            {
                if (ReplacePair(paths, save.contents, logLines, save.made))
                    logLines.push_back("Saved now what could not be saved before: " + paths.name);
            });
    }
}
} // namespace

bool ReadProfilePlayerName(const std::string& name, std::wstring& playerName)
{
    FlushBackgroundWrites();
    if (GetUserDataDir().empty())
        return false;
    ProfileSaveContents pair;
    if (!ReadPair(name, pair, false))
        return false;
    try
    {
        std::wstring text;
        if (!DecodeWideFile(pair.wide, text))
            return false;
        std::map<std::string, std::wstring> strings;
        ReadWideStrings(text, playerName, strings);
        LimitPlayerName(playerName, name, false);
        return true;
    }
    catch (...)
    {
        return false;
    }
}

std::string ProfileFilePath(const std::string& name)
{
    FlushBackgroundWrites();
    return UserFile(name, ".xml");
}

std::string WideStringsFilePath(const std::string& name)
{
    FlushBackgroundWrites();
    return UserFile(name, "_wide_strings.xml");
}

std::string LocationStateFilePath(const std::string& name)
{
    FlushBackgroundWrites();
    return UserFile(name, ".locsave");
}

namespace
{
// Each setting of the profile goes to the application, or, where it is kept, the application's
// value to the profile (which a save then writes).
void ApplyProfileSettings(PlayerProfile& profile, ProfileHost& host, const KeptSettings& kept)
{
    if (kept.musicVolume)
        profile.SetMusicVolume(host.GetMusicVolume());
    else
        host.ApplyMusicVolume(profile.GetMusicVolume());
    if (kept.soundVolume)
        profile.SetSoundVolume(host.GetSfxVolume());
    else
        host.ApplySoundVolume(profile.GetSoundVolume());
    if (kept.customCursors)
        profile.SetCustomCursor(host.UsesCustomCursors());
    else
        host.SetCustomCursors(profile.IsCustomCursor());
    if (kept.screenMode)
        profile.SetFullscreen(!host.IsWindowed());
    else if (profile.IsFullscreen() == host.IsWindowed())
        host.SetWindowed(!profile.IsFullscreen());
}
} // namespace

bool LoadProfileFiles(const std::string& name, const KeptSettings& kept)
{
    FlushBackgroundWrites();
    if (!HaveUserDataDir())
        return false;
    const boost::shared_ptr<PlayerProfile> profile(new PlayerProfile);

    ProfileSaveContents pair;
    if (!ReadPair(name, pair, true))
        return false;
    try
    {
        ReadProfile(pair.profile, *profile);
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
    DropEmptyTrophies(*profile, name);

    std::wstring playerName;
    try
    {
        std::wstring text;
        if (!DecodeWideFile(pair.wide, text))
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
    LimitPlayerName(playerName, name, true);

    // Announcements still waiting belong to the profile being replaced.
    ClearNewTrophyQueue();
    ProfileHost* host = GetProfileHost();
    if (host != nullptr)
        host->ClearTrophyQueue();
    SetCurrentProfile(profile);
    profile->SetPlayerName(playerName);
    profile->SetFileName(name);
    ReloadNotebook();
    RefusedSaves::Forget(name);

    if (host != nullptr)
        ApplyProfileSettings(*profile, *host, kept);
    return true;
}

namespace
{
// Writes the current profile to its two files, with the location state when `state` is given, all
// replaced as one.
bool SaveCurrentProfile(const std::string& name, const std::string* state)
{
    FlushBackgroundWrites();
    const boost::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    if (!profile)
        return false;
    if (!HaveUserDataDir())
    {
        KeepForLater(*profile, name, state != nullptr ? std::optional<std::string>(*state) : std::nullopt);
        return false;
    }
    // What was refused before is saved first.
    RetryRefusedSaves();
    FlushBackgroundWrites();
    ProfileSaveContents contents;
    if (!MakePairBytes(*profile, contents.profile, contents.wide))
        return false;
    if (state != nullptr)
        contents.state = *state;
    std::vector<std::string> logLines;
    const bool saved = ReplacePair(PairPaths(name), std::move(contents), logLines);
    WriteLogLines(logLines);
    if (!saved)
        return false;
    profile->SetFileName(name);
    ReloadNotebook();
    return true;
}
} // namespace

bool SaveProfileFiles(const std::string& name)
{
    return SaveCurrentProfile(name, nullptr);
}

bool SaveProfileWithLocationState(const std::string& name, const std::string& state)
{
    return SaveCurrentProfile(name, &state);
}

bool ReadInterruptedLocationState(const std::string& name, std::string& state)
{
    FlushBackgroundWrites();
    if (GetUserDataDir().empty())
        return false;
    ProfileSaveContents contents;
    if (!ReadJournal(name, contents, false) || !contents.state)
        return false;
    state = std::move(*contents.state);
    return true;
}

std::string ProfileJournalFilePath(const std::string& name)
{
    FlushBackgroundWrites();
    return JournalFilePath(name);
}

bool SaveProfileIfActive()
{
    const boost::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    if (!profile || profile->GetFileName().empty())
        return false;
    return SaveProfileFiles(profile->GetFileName());
}

bool QueueProfileSaveIfActive()
{
    const boost::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    if (!profile || profile->GetFileName().empty())
        return false;
    if (!HaveUserDataDir())
    {
        KeepForLater(*profile, profile->GetFileName(), std::nullopt);
        return false;
    }
    RetryRefusedSaves();
    auto contents = std::make_shared<ProfileSaveContents>();
    if (!MakePairBytes(*profile, contents->profile, contents->wide))
        return false;
    QueueBackgroundWrite([paths = PairPaths(profile->GetFileName()), contents](std::vector<std::string>& logLines)
                      { ReplacePair(paths, *contents, logLines); });
    ReloadNotebook();
    return true;
}

bool QueueProfileSaveWithLocationState(const std::string& name, std::string state,
                                       const std::shared_ptr<std::atomic<int>>& outcome)
{
    const boost::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    if (!profile || name.empty())
        return false;
    if (!HaveUserDataDir())
    {
        KeepForLater(*profile, name, std::move(state));
        return false;
    }
    RetryRefusedSaves();
    auto contents = std::make_shared<ProfileSaveContents>();
    if (!MakePairBytes(*profile, contents->profile, contents->wide))
        return false;
    contents->state = std::move(state);
    QueueBackgroundWrite(
        [paths = PairPaths(name), contents, outcome](std::vector<std::string>& logLines)
        {
            bool saved = false;
            try
            {
                saved = ReplacePair(paths, std::move(*contents), logLines);
            }
            catch (...)
            {
                // A write that throws is a failed save too: the outcome is never left pending.
                if (outcome)
                    outcome->store(kQueuedSaveFailed);
                throw;
            }
            if (saved)
                logLines.emplace_back("Zapisano stan gry!");
            if (outcome)
                outcome->store(saved ? kQueuedSaveDone : kQueuedSaveFailed);
        });
    ReloadNotebook();
    return true;
}

bool DeleteProfileFiles(const std::string& name)
{
    FlushBackgroundWrites();
    // A save of it kept for later would bring it back.
    RefusedSaves::Forget(name);
    if (!HaveUserDataDir())
        return true;
    Platform::DeleteFile(JournalFilePath(name));
    Platform::DeleteFile(ProfileFilePath(name));
    Platform::DeleteFile(WideStringsFilePath(name));
    DeleteLocationStateFile(name);
    return true;
}

bool ProfileFilesPresent(const std::string& name)
{
    FlushBackgroundWrites();
    if (!HaveUserDataDir())
        return false;
    std::error_code code;
    for (const std::string& path : {ProfileFilePath(name), WideStringsFilePath(name), JournalFilePath(name)})
        if (std::filesystem::exists(path, code))
            return true;
    return false;
}

bool SetAsideFile(const std::string& path, std::string& keptAs)
{
    FlushBackgroundWrites();
    keptAs.clear();
    std::error_code code;
    if (!std::filesystem::exists(path, code))
        return false;
    // A free name beside it: an earlier set-aside copy is never overwritten. Any entry counts as
    // taken (a dangling link too); a name whose presence cannot be told ends the search, and the
    // file stays where it is.
    std::string target = path + ".unreadable";
    for (std::uint64_t n = 2;; ++n)
    {
        const std::filesystem::file_status status = std::filesystem::symlink_status(target, code);
        if (code && status.type() != std::filesystem::file_type::not_found)
        {
            WriteLog("Nie mogę odłożyć %s: nie wiem, czy %s jest wolne (%s)", path.c_str(), target.c_str(),
                     code.message().c_str());
            return false;
        }
        if (!std::filesystem::exists(status))
            break;
        target = path + ".unreadable" + std::to_string(n);
    }
    std::string error;
    if (!Platform::RenameFile(path, target, &error))
    {
        WriteLog("Nie mogę odłożyć %s (%s)", path.c_str(), error.c_str());
        return false;
    }
    keptAs = target;
    return true;
}

bool SetAsideProfileFiles(const std::string& name, std::string& keptAs)
{
    FlushBackgroundWrites();
    keptAs.clear();
    RefusedSaves::Forget(name);
    if (!HaveUserDataDir())
        return false;
    bool moved = true;
    for (const std::string& path : {ProfileFilePath(name), WideStringsFilePath(name), JournalFilePath(name),
                                    LocationStateFilePath(name)})
    {
        std::error_code code;
        if (!std::filesystem::exists(path, code))
            continue;
        std::string target;
        if (!SetAsideFile(path, target))
        {
            WriteLog("Profil %s: nie mogę odłożyć %s", name.c_str(), path.c_str());
            moved = false;
            continue;
        }
        WriteLog("Profil %s: nieczytelny plik odłożony jako %s", name.c_str(), target.c_str());
        if (path == ProfileFilePath(name))
            keptAs = target;
    }
    return moved;
}

void DeleteLocationStateFile(const std::string& name)
{
    FlushBackgroundWrites();
    RefusedSaves::ForgetState(name);
    if (!HaveUserDataDir())
        return;
    // The state of a save cut short goes too: the journal keeps only the profile pair.
    ProfileSaveContents interrupted;
    if (ReadJournal(name, interrupted, false) && interrupted.state)
    {
        interrupted.state.reset();
        const std::string journal = EncodeProfileSave(interrupted);
        std::string error;
        if (!Platform::WriteFileAtomically(JournalFilePath(name), journal.data(), journal.size(), &error))
            WriteLog("Profil %s: nie mogę usunąć stanu lokacji z dziennika (%s)", name.c_str(), error.c_str());
    }
    Platform::DeleteFile(LocationStateFilePath(name));
}

// The members of PlayerProfile that write its files live here, beside the files, so that the
// profile itself stays below them.

void PlayerProfile::SetCurrentLocation(const std::string& className)
{
    if (!IsStoryLocation(className))
        return;
    msCurLocation = className;
    // Saved on the writer thread: a location starts while its pictures load, and the save needs
    // no wait of its own. Everything that reads the files waits for it first.
    if (GetCurrentProfile().get() == this)
        QueueProfileSaveIfActive();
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
