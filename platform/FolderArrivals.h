#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Platform
{

class Subfolder;

// The names that come into one folder (made there, or moved there from elsewhere), as the system
// tells them the moment they come: a new name is found without reading the folder's entries,
// however many lie there. Nothing is read of the folder itself; the names are only told.
//
// The system may leave some untold (a queue of its own that overflowed, the folder moved or
// removed): TakeArrivals then says so, and whoever watches reads the folder whole once. Where the
// system tells nothing at all (its watches all used), Watch fails and the caller reads the folder
// as it did without notifications.
class FolderArrivals
{
public:
    FolderArrivals();
    ~FolderArrivals();
    FolderArrivals(const FolderArrivals&) = delete;
    FolderArrivals& operator=(const FolderArrivals&) = delete;

    // Starts telling the names that come into the open folder from now on (a watch held before
    // ends). False, watching nothing, when the system tells nothing.
    bool Watch(const Subfolder& folder);
    void Stop();
    bool IsWatching() const { return mFd >= 0; }

    enum class Told
    {
        All,    // every name that came since the last call is in the list, or waits for the next
        Missed, // some came that will never be told: the folder must be read whole
    };
    // Adds the names that came since the last call to `names`, as many as `mostBytes` bytes of
    // the system's notices hold (one name takes its length and about 20 bytes); the others wait
    // for the next call. Nothing is waited for.
    Told TakeArrivals(std::vector<std::string>& names, std::size_t mostBytes = 256 * 1024);

private:
    int mFd = -1;
};

} // namespace Platform
