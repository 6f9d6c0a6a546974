#include "framework/app/RaiseRequest.h"

#include "platform/FileClaim.h"
#include "platform/FileSystem.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string_view>

namespace RaiseRequest
{
namespace
{

// A request's files: waiting, taken by the running copy, answered by it.
constexpr std::string_view kWaiting = ".request";
constexpr std::string_view kTaken = ".taken";
constexpr std::string_view kAnswered = ".answered";

std::string FileOf(const std::string& userDataFolder, const std::string& request, std::string_view state)
{
    return FolderIn(userDataFolder) + request + std::string(state);
}

// A name no other start picks: 64 random bits, with the time mixed in where the random source
// is weak.
std::string NewRequestName()
{
    std::random_device source;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    std::uint64_t bits = (std::uint64_t(source()) << 32) ^ source() ^ std::uint64_t(now);
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(bits));
    return name;
}

} // namespace

std::string FolderIn(const std::string& userDataFolder)
{
    return userDataFolder + "BringToFront/";
}

std::string Leave(const std::string& userDataFolder)
{
    if (userDataFolder.empty())
        return {};
    Platform::CreateDirectory(FolderIn(userDataFolder), 0700);
    const std::string request = NewRequestName();
    return Platform::CreateNewEmptyFile(FileOf(userDataFolder, request, kWaiting)) ? request : std::string();
}

bool IsAnswered(const std::string& userDataFolder, const std::string& request)
{
    return !request.empty() && Platform::FileExists(FileOf(userDataFolder, request, kAnswered));
}

bool Withdraw(const std::string& userDataFolder, const std::string& request)
{
    return !request.empty() && Platform::DeleteFile(FileOf(userDataFolder, request, kWaiting));
}

void Forget(const std::string& userDataFolder, const std::string& request)
{
    if (request.empty())
        return;
    for (const std::string_view state : {kWaiting, kTaken, kAnswered})
        Platform::DeleteFile(FileOf(userDataFolder, request, state));
}

std::vector<std::string> TakeWaiting(const std::string& userDataFolder)
{
    std::vector<std::string> taken;
    std::vector<Platform::DirEntry> entries;
    if (userDataFolder.empty() ||
        !Platform::ListDirectory(FolderIn(userDataFolder), "*" + std::string(kWaiting), entries))
        return taken;
    const std::size_t suffix = kWaiting.size();
    for (const Platform::DirEntry& entry : entries)
    {
        if (entry.isDirectory || entry.isSymlink || entry.name.size() <= suffix)
            continue;
        const std::string request = entry.name.substr(0, entry.name.size() - suffix);
        // Moved in one step: a start that withdraws its request at this moment either finds it
        // gone (taken) or took it back before this move, which then fails.
        if (Platform::RenameFile(FileOf(userDataFolder, request, kWaiting), FileOf(userDataFolder, request, kTaken)))
            taken.push_back(request);
    }
    return taken;
}

void Answer(const std::string& userDataFolder, const std::string& request)
{
    Platform::RenameFile(FileOf(userDataFolder, request, kTaken), FileOf(userDataFolder, request, kAnswered));
}

void RemoveStale(const std::string& userDataFolder, long minimumAgeSeconds)
{
    std::vector<Platform::DirEntry> entries;
    if (userDataFolder.empty() || !Platform::ListDirectory(FolderIn(userDataFolder), "*", entries))
        return;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const Platform::FileTime nowFileTime = Platform::FileTimeFromUnix(
        std::chrono::duration_cast<std::chrono::seconds>(now).count(), 0);
    const Platform::FileTime minimumAge = Platform::FileTime(minimumAgeSeconds) * 10000000u;
    for (const Platform::DirEntry& entry : entries)
        if (!entry.isDirectory && entry.time + minimumAge <= nowFileTime)
            Platform::DeleteFile(FolderIn(userDataFolder) + entry.name);
}

} // namespace RaiseRequest
