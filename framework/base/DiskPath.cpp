#include "framework/base/DiskPath.h"
#include "platform/AsciiCase.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace Plox
{
namespace
{

// Folder listings by folder path. The loader thread opens files too, so the
// cache is guarded. A name missing from a listing is looked for again only
// when the folder may have changed since it was listed: its modification time
// moved, or it was modified so shortly before the listing that a change in the
// same clock tick would not show.
class ListingCache
{
public:
    // The name in the folder that matches the wanted one without regard to
    // case (an exact match first); empty when there is none.
    std::string Match(const std::string& folder, const std::string& wanted)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto it = mListings.find(folder);
        if (it != mListings.end())
        {
            std::string found = Find(it->second.names, wanted);
            if (!found.empty() || !MayHaveChanged(folder, it->second))
                return found;
        }
        // Not cached yet, or the folder may have changed since it was listed.
        Listing& listing = mListings[folder];
        listing.folderTime = Platform::GetFileModificationTime(ListedPath(folder));
        listing.listedAt = Now();
        listing.names = List(folder);
        return Find(listing.names, wanted);
    }

    void Clear()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mListings.clear();
    }

private:
    struct Listing
    {
        std::vector<std::string> names;
        std::optional<Platform::FileTime> folderTime;
        Platform::FileTime listedAt = 0;
    };

    // Two seconds in file time units (100 ns): wider than any file system's time step.
    static constexpr Platform::FileTime kTrustAfter = 20'000'000;

    static std::string ListedPath(const std::string& folder) { return folder.empty() ? "." : folder; }

    static Platform::FileTime Now()
    {
        const auto since = std::chrono::system_clock::now().time_since_epoch();
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
        return Platform::FileTimeFromUnix(seconds.count(),
                                          std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count());
    }

    static bool MayHaveChanged(const std::string& folder, const Listing& listing)
    {
        if (!listing.folderTime || listing.listedAt < *listing.folderTime + kTrustAfter)
            return true;
        return Platform::GetFileModificationTime(ListedPath(folder)) != listing.folderTime;
    }

    static std::vector<std::string> List(const std::string& folder)
    {
        std::vector<Platform::DirEntry> entries;
        Platform::ListDirectory(ListedPath(folder), "*", entries);
        std::vector<std::string> names;
        for (auto& entry : entries)
            names.push_back(std::move(entry.name));
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string Find(const std::vector<std::string>& names, const std::string& wanted)
    {
        if (std::binary_search(names.begin(), names.end(), wanted))
            return wanted;
        for (const auto& name : names)
            if (Platform::AsciiEqualNoCase(name, wanted))
                return name;
        return {};
    }

    std::mutex mMutex;
    std::map<std::string, Listing> mListings;
};

ListingCache& Cache()
{
    static ListingCache cache;
    return cache;
}

} // namespace

std::string ToDiskSeparators(const std::string& gamePath)
{
    std::string path = gamePath;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string ResolveDiskPath(const std::string& gamePath)
{
    const std::string path = ToDiskSeparators(gamePath);
    if (path.empty() || Platform::FileExists(path))
        return path;

    std::string resolved = path[0] == '/' ? "/" : "";
    std::size_t start = 0;
    while (start < path.size())
    {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        std::string actual = part;
        if (part != "." && part != "..")
        {
            actual = Cache().Match(resolved, part);
            if (actual.empty())
                return path;
        }
        if (!resolved.empty() && resolved.back() != '/')
            resolved += '/';
        resolved += actual;
    }
    return resolved;
}

void ClearDiskPathCache()
{
    Cache().Clear();
}

} // namespace Plox
