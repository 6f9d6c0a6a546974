#pragma once

#include "platform/FolderArrivals.h"
#include "platform/Subfolder.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A second start of the game in a user data folder that a running copy holds asks that copy to
// bring its window to the front. Each start leaves a request of its own: an empty file under a
// name no other start uses, in a folder of the user data folder. The running copy takes each
// request in one step, brings its window forward and then answers that very request. A start that
// gives up either takes its request back before the running copy took it, or finds it taken and
// waits a moment for the answer; no start ever touches another's request. The folder is the
// user's own, so no other user can ask, and nothing but the files' names is read.
//
// The folder of the requests is reached by its name in the user data folder, never through a
// link: a link (or anything but a folder) at its name leaves the requests out, and nothing is
// made, read or removed where it leads.
namespace RaiseRequest
{

// The folder of the requests in the user data folder (which ends with a separator).
std::string FolderIn(const std::string& userDataFolder);

// --- the second start's side ---

// Leaves a new request; its name, or empty when it cannot be written.
std::string Leave(const std::string& userDataFolder);
// Leaves the request under the name given (16 hexadecimal digits): only as a file made anew, so a
// request already under the name (another start's) is never taken for this one's. False when the
// name is taken or the request cannot be written.
bool LeaveAs(const std::string& userDataFolder, const std::string& request);
// True once the running copy has answered the request.
bool IsAnswered(const std::string& userDataFolder, const std::string& request);
// Takes the request back: true when it still waited; false when the running copy had taken it.
bool Withdraw(const std::string& userDataFolder, const std::string& request);
// Removes whatever is left of the request (its answer, or the mark of a request taken and not
// answered yet, which the running copy then cannot answer any more).
void Forget(const std::string& userDataFolder, const std::string& request);

// --- the running copy's side, only in the user data folder it holds ---

// The running copy's looks for requests, many times a second all the time it runs. The system
// tells each look the names that came into the folder since the last one (Platform::
// FolderArrivals): a new request is found at the next look however many other entries lie there,
// and a look at rest reads no entry (a status query of the folder's name and of the folder held,
// and one read of the notices). The folder is read whole when the looks begin to watch it (for
// what came before) and where the system left names untold; without the system's notices, each
// time its stamp changed (one status query of its name shows that). A reading goes on from look
// to look: each look goes through at most kNamesPerLook names and queries the status of at most
// kEntriesPerLook entries, only of those with a request's name: the others are passed over before
// any query. As entries are read, what has a request's name but can never be one (a folder, a
// link or another kind of entry, or a request a minute old, whose start is gone) is removed;
// other names are left alone.
class Watch
{
public:
    static constexpr std::size_t kEntriesPerLook = 256;
    static constexpr std::size_t kNamesPerLook = 4096;

    enum class Notices
    {
        Used,   // the system's notices, where it gives them
        Unused, // only the folder's stamp and its readings
    };
    explicit Watch(Notices notices = Notices::Used);

    // Takes the requests found in this look that wait; their names.
    std::vector<std::string> TakeWaiting(const std::string& userDataFolder);
    // The entries whose status the looks queried so far.
    std::uint64_t EntriesRead() const { return mEntriesRead; }

private:
    void StopLooking();
    void BeginReading(const std::string& userDataFolder);
    void ReadOn(std::vector<std::string>& taken);
    // Sorts one entry and takes it when it is a request that waits.
    void Take(const Platform::Subfolder& folder, const Platform::DirEntry& entry,
              std::vector<std::string>& taken);

    Notices mNotices;
    // The folder watched, and the names the system tells of it.
    Platform::Subfolder mWatched;
    Platform::FolderArrivals mArrivals;
    // The reading under way, kept from one look to the next until its last entry.
    Platform::Subfolder mReading;
    // The stamp of the folder when the reading under way (or the last full one) began, and
    // whether its times were old enough then that any later change must give another stamp.
    std::optional<Platform::FolderStamp> mStamp;
    bool mSettled = false;
    Platform::FileTime mReadingBegan = 0;
    std::uint64_t mEntriesRead = 0;
};

// Answers a request taken (nothing when its start has gone meanwhile).
void Answer(const std::string& userDataFolder, const std::string& request);
// Removes the files of requests older than `minimumAgeSeconds` (no start waits that long, so
// they were left by starts that were killed while they waited) and what has a request's name but
// can never be one; nothing else.
void RemoveStale(const std::string& userDataFolder, long minimumAgeSeconds = 60);

} // namespace RaiseRequest
