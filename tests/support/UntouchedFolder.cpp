#include "support/UntouchedFolder.h"

#include "support/TempDir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <utility>

namespace PloxTest
{
namespace
{

long long Nanoseconds(const timespec& time)
{
    return static_cast<long long>(time.tv_sec) * 1000000000LL + time.tv_nsec;
}

struct Times
{
    long long modified = -1;
    long long accessed = -1;
};

Times TimesOf(const std::filesystem::path& path)
{
    struct stat info
    {
    };
    if (::lstat(path.c_str(), &info) != 0)
        return {};
    return {Nanoseconds(info.st_mtim), Nanoseconds(info.st_atim)};
}

// Sets the last access well before the last change, so that the next listing of the entries
// moves it (a file system mounted relatime records a read of what changed since the last one).
long long MarkUnread(const std::filesystem::path& path)
{
    struct stat info
    {
    };
    if (::lstat(path.c_str(), &info) != 0)
        return -1;
    timespec times[2] = {info.st_mtim, {0, UTIME_OMIT}};
    times[0].tv_sec -= 100;
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
        return -1;
    return TimesOf(path).accessed;
}

void ListEntries(const std::filesystem::path& path)
{
    if (DIR* dir = ::opendir(path.c_str()))
    {
        while (::readdir(dir) != nullptr)
        {
        }
        ::closedir(dir);
    }
}

// True when listing a folder's entries moves its last access here (not so with noatime).
bool ReadsRecordedBeside(const std::filesystem::path& path)
{
    const std::filesystem::path probe = path.string() + ".read-probe";
    std::filesystem::create_directories(probe);
    const long long marked = MarkUnread(probe);
    ListEntries(probe);
    const bool recorded = marked >= 0 && TimesOf(probe).accessed != marked;
    std::error_code ignored;
    std::filesystem::remove(probe, ignored);
    return recorded;
}

} // namespace

UntouchedFolder::UntouchedFolder(std::filesystem::path path) : mPath(std::move(path))
{
    std::filesystem::create_directories(mPath);
}

void UntouchedFolder::Write(const std::string& name, const std::string& bytes, long ageSeconds) const
{
    const std::string file = (mPath / name).string();
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    {
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const auto when = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(ageSeconds);
    std::filesystem::last_write_time(file, when);
}

void UntouchedFolder::Note()
{
    mEntries = FolderEntries(mPath);
    mReadsRecorded = ReadsRecordedBeside(mPath);
    mAccessed = MarkUnread(mPath);
    mModified = TimesOf(mPath).modified;
}

std::string UntouchedFolder::Changes() const
{
    std::string changes;
    // Looked at first: reading the entries below moves it.
    if (mReadsRecorded && TimesOf(mPath).accessed != mAccessed)
        changes += "its entries were listed; ";
    if (TimesOf(mPath).modified != mModified)
        changes += "an entry was made, renamed or removed in it; ";
    const auto entries = FolderEntries(mPath);
    // That listing is not the program's: the folder counts as unread again.
    const timespec times[2] = {
        {static_cast<std::time_t>(mAccessed / 1000000000LL), static_cast<long>(mAccessed % 1000000000LL)},
        {0, UTIME_OMIT}};
    if (mReadsRecorded)
        ::utimensat(AT_FDCWD, mPath.c_str(), times, 0);
    for (const auto& [name, bytes] : mEntries)
    {
        const auto now = entries.find(name);
        if (now == entries.end())
            changes += "'" + name + "' is gone; ";
        else if (now->second != bytes)
            changes += "'" + name + "' was changed; ";
    }
    for (const auto& [name, bytes] : entries)
        if (mEntries.count(name) == 0)
            changes += "'" + name + "' was made; ";
    return changes;
}

} // namespace PloxTest
