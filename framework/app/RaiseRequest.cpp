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

using Platform::Subfolder;

constexpr const char* kFolderName = "BringToFront";
// A request's files: waiting, taken by the running copy, answered by it.
constexpr std::string_view kWaiting = ".request";
constexpr std::string_view kTaken = ".taken";
constexpr std::string_view kAnswered = ".answered";
// A request's name before its state: 16 hexadecimal digits (NewRequestName).
constexpr std::size_t kNameDigits = 16;

constexpr Platform::FileTime kSecond = 10000000; // in file-time units of 100 ns
// No start waits for its answer this long.
constexpr long kStaleSeconds = 60;
// A folder's times this close to the moment its reading began may not show a change made in the
// same tick of the file system's clock: such a folder is read again until its times are older.
constexpr Platform::FileTime kClockSlack = kSecond;

Platform::FileTime Now()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now);
    return Platform::FileTimeFromUnix(
        seconds.count(), std::chrono::duration_cast<std::chrono::nanoseconds>(now - seconds).count());
}

// A name no other start picks: 64 random bits, with the time mixed in where the random source
// is weak.
std::string NewRequestName()
{
    std::random_device source;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    std::uint64_t bits = (std::uint64_t(source()) << 32) ^ source() ^ std::uint64_t(now);
    char name[kNameDigits + 1];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(bits));
    return name;
}

// The state of the request a name is of (its ending); empty when it is no request's name.
std::string_view StateOf(std::string_view name)
{
    for (const std::string_view state : {kWaiting, kTaken, kAnswered})
    {
        if (name.size() != kNameDigits + state.size() || name.substr(kNameDigits) != state)
            continue;
        for (std::size_t i = 0; i < kNameDigits; ++i)
        {
            const char c = name[i];
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
                return {};
        }
        return state;
    }
    return {};
}

bool IsRequestName(std::string_view name)
{
    return !StateOf(name).empty();
}

bool IsSameFolder(const Platform::FolderStamp& one, const Platform::FolderStamp& other)
{
    return one.device == other.device && one.inode == other.inode;
}

// The second start's way to the folder: it holds no folder, so the user data folder is opened by
// its path and the requests' folder by its name in it.
bool OpenForAStart(const std::string& userDataFolder, bool make, Subfolder& folder)
{
    return !userDataFolder.empty() && folder.Open(userDataFolder, kFolderName, make, Subfolder::Parent::Any);
}

bool OpenHeld(const std::string& userDataFolder, Subfolder& folder)
{
    return !userDataFolder.empty() &&
           folder.Open(userDataFolder, kFolderName, false, Subfolder::Parent::HeldOnly);
}

// One entry read in the requests' folder: what has a request's name but can never be one (any
// entry but a plain file, and a request older than `minimumAge`) is removed. True when it is a
// request that waits.
bool SortEntry(const Subfolder& folder, const Platform::DirEntry& entry, Platform::FileTime now,
               Platform::FileTime minimumAge)
{
    const std::string_view state = StateOf(entry.name);
    if (state.empty())
        return false;
    if (!entry.isRegular || entry.time + minimumAge <= now)
    {
        folder.Remove(entry.name);
        return false;
    }
    return state == kWaiting;
}

} // namespace

std::string FolderIn(const std::string& userDataFolder)
{
    return userDataFolder + kFolderName + "/";
}

std::string Leave(const std::string& userDataFolder)
{
    const std::string request = NewRequestName();
    return LeaveAs(userDataFolder, request) ? request : std::string();
}

bool LeaveAs(const std::string& userDataFolder, const std::string& request)
{
    const std::string waiting = request + std::string(kWaiting);
    Subfolder folder;
    return StateOf(waiting) == kWaiting && OpenForAStart(userDataFolder, true, folder) &&
           Platform::CreateNewEmptyFile(folder, waiting);
}

bool IsAnswered(const std::string& userDataFolder, const std::string& request)
{
    Subfolder folder;
    return !request.empty() && OpenForAStart(userDataFolder, false, folder) &&
           folder.Exists(request + std::string(kAnswered));
}

bool Withdraw(const std::string& userDataFolder, const std::string& request)
{
    Subfolder folder;
    return !request.empty() && OpenForAStart(userDataFolder, false, folder) &&
           folder.Remove(request + std::string(kWaiting));
}

void Forget(const std::string& userDataFolder, const std::string& request)
{
    Subfolder folder;
    if (request.empty() || !OpenForAStart(userDataFolder, false, folder))
        return;
    for (const std::string_view state : {kWaiting, kTaken, kAnswered})
        folder.Remove(request + std::string(state));
}

Watch::Watch(Notices notices) : mNotices(notices) {}

void Watch::StopLooking()
{
    mArrivals.Stop();
    mWatched.Close();
    mReading.Close();
    mStamp.reset();
    mSettled = false;
}

std::vector<std::string> Watch::TakeWaiting(const std::string& userDataFolder)
{
    std::vector<std::string> taken;
    const std::optional<Platform::FolderStamp> stamp =
        userDataFolder.empty() ? std::nullopt
                               : Subfolder::StampOf(userDataFolder, kFolderName, Subfolder::Parent::HeldOnly);
    if (!stamp)
    {
        // No folder to look at: one that comes is read whole.
        StopLooking();
        return taken;
    }
    if (mWatched.IsOpen())
    {
        const std::optional<Platform::FolderStamp> watched = mWatched.Stamp();
        if (!watched || !IsSameFolder(*watched, *stamp))
            StopLooking(); // another folder has the name now
    }
    if (mNotices == Notices::Used && !mArrivals.IsWatching() && OpenHeld(userDataFolder, mWatched))
    {
        // Watched from now on; what came before is read. Where the system tells nothing (its
        // watches all taken), the looks go on without its notices.
        if (mArrivals.Watch(mWatched))
        {
            BeginReading(userDataFolder);
        }
        else
        {
            mWatched.Close();
            mNotices = Notices::Unused;
        }
    }
    if (mArrivals.IsWatching())
    {
        std::vector<std::string> names;
        if (mArrivals.TakeArrivals(names) == Platform::FolderArrivals::Told::Missed)
            BeginReading(userDataFolder);
        for (const std::string& name : names)
        {
            // Only a waiting request's name is worth a status query.
            if (StateOf(name) != kWaiting)
                continue;
            if (const std::optional<Platform::DirEntry> entry = mWatched.Entry(name))
            {
                ++mEntriesRead;
                Take(mWatched, *entry, taken);
            }
        }
    }
    else if (!mReading.IsOpen() && !(mSettled && stamp == mStamp))
    {
        BeginReading(userDataFolder);
    }
    ReadOn(taken);
    return taken;
}

void Watch::BeginReading(const std::string& userDataFolder)
{
    // A reading under way starts over: what it read may be older than what was missed.
    if (!OpenHeld(userDataFolder, mReading))
        return;
    // The stamp of the folder read, which a later look's must equal for the look to read nothing.
    mStamp = mReading.Stamp();
    mReadingBegan = Now();
    mSettled = false;
}

void Watch::ReadOn(std::vector<std::string>& taken)
{
    if (!mReading.IsOpen())
        return;
    std::vector<Platform::DirEntry> entries;
    const Subfolder::Reading reading =
        mReading.ReadEntries(kEntriesPerLook, entries, &IsRequestName, kNamesPerLook);
    mEntriesRead += entries.size();
    for (const Platform::DirEntry& entry : entries)
        Take(mReading, entry, taken);
    if (reading == Subfolder::Reading::More)
        return;
    mReading.Close();
    mSettled = reading == Subfolder::Reading::Through && mStamp &&
               mStamp->modified + kClockSlack <= mReadingBegan &&
               mStamp->changed + kClockSlack <= mReadingBegan;
}

void Watch::Take(const Subfolder& folder, const Platform::DirEntry& entry, std::vector<std::string>& taken)
{
    if (!SortEntry(folder, entry, Now(), kStaleSeconds * kSecond))
        return;
    const std::string request = entry.name.substr(0, kNameDigits);
    // In one step, and only to a free name: a start that withdraws its request at this moment
    // either finds it gone (taken) or took it back before, and then this claim fails.
    if (Platform::ClaimByRenaming(folder, entry.name, request + std::string(kTaken)))
        taken.push_back(request);
}

void Answer(const std::string& userDataFolder, const std::string& request)
{
    Subfolder folder;
    if (!request.empty() && OpenHeld(userDataFolder, folder))
        folder.Rename(request + std::string(kTaken), request + std::string(kAnswered));
}

void RemoveStale(const std::string& userDataFolder, long minimumAgeSeconds)
{
    Subfolder folder;
    if (!OpenHeld(userDataFolder, folder))
        return;
    const Platform::FileTime now = Now();
    const Platform::FileTime minimumAge = Platform::FileTime(minimumAgeSeconds) * kSecond;
    std::vector<Platform::DirEntry> entries;
    for (;;)
    {
        const Subfolder::Reading reading =
            folder.ReadEntries(Watch::kEntriesPerLook, entries, &IsRequestName, Watch::kNamesPerLook);
        for (const Platform::DirEntry& entry : entries)
            SortEntry(folder, entry, now, minimumAge);
        if (reading != Subfolder::Reading::More)
            return;
    }
}

} // namespace RaiseRequest
