/*
 * Wraps the POSIX calls that list, examine, create, rename and remove files and folders.
 * ListDirectory and EntryIn turn stat data into a DirEntry through the same helper, so both
 * describe links and times alike. Changes to a single entry first open its folder through
 * FileFolder, then act on the last name relative to that descriptor; DeleteTree works down from a
 * descriptor of its own, one folder at a time. Nothing is remembered between calls.
 */
#include "platform/FileSystem.h"
#include "platform/AsciiCase.h"
#include "platform/FileFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{
namespace
{

// Iterative wildcard match with one backtrack point for the last '*'.
bool MatchWildcards(std::string_view pattern, std::string_view name)
{
    std::size_t p = 0, n = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size())
    {
        if (p < pattern.size() && (pattern[p] == '?' || AsciiToLower(pattern[p]) == AsciiToLower(name[n])))
        {
            ++p;
            ++n;
        }
        else if (p < pattern.size() && pattern[p] == '*')
        {
            starP = p++;
            starN = n;
        }
        else if (starP != std::string_view::npos)
        {
            // The characters after the last '*' did not fit, so that '*' takes one more character
            // and matching resumes behind it. With "a*bc" and "abbc", 'c' fails against the second
            // 'b'; the star then takes the first 'b' and "bc" fits the rest.
            p = starP + 1;
            n = ++starN;
        }
        else
        {
            return false;
        }
    }
    // Stars left over match nothing, so "ab**" still accepts "ab"; any other remainder means the
    // name was too short.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

DirEntry EntryFromStat(std::string name, const struct stat& info)
{
    DirEntry entry;
    entry.name = std::move(name);
    entry.isDirectory = S_ISDIR(info.st_mode);
    entry.isSymlink = S_ISLNK(info.st_mode);
    entry.isRegular = S_ISREG(info.st_mode);
    // st_size is signed; a negative value would become a huge unsigned size.
    entry.size = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    entry.time = FileTimeFromUnix(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    return entry;
}

bool IsDotName(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Empties the folder open as `dirFd` and closes it. Entries are examined
// without following links; sub-folders are opened with O_NOFOLLOW relative to
// their parent, so a link swapped in meanwhile is never entered.
bool EmptyFolder(int dirFd)
{
    // On success the stream owns dirFd and closedir closes it; on failure the descriptor is still
    // ours to close.
    DIR* dir = ::fdopendir(dirFd);
    if (dir == nullptr)
    {
        ::close(dirFd);
        return false;
    }
    bool ok = true;
    while (const dirent* item = ::readdir(dir))
    {
        if (IsDotName(item->d_name))
            continue;
        struct stat info
        {
        };
        if (::fstatat(dirFd, item->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        {
            // A failure is only noted, so that the remaining entries are still removed.
            ok = false;
            continue;
        }
        if (S_ISDIR(info.st_mode))
        {
            const int childFd =
                ::openat(dirFd, item->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // The recursive call closes childFd on every path, so it is not closed here.
            if (childFd < 0 || !EmptyFolder(childFd))
                ok = false;
            // Tried even when the sub-folder could not be opened or emptied: an empty one can
            // still be removed, and one with entries left makes the call fail.
            if (::unlinkat(dirFd, item->d_name, AT_REMOVEDIR) != 0)
                ok = false;
        }
        else if (::unlinkat(dirFd, item->d_name, 0) != 0)
        {
            ok = false;
        }
    }
    ::closedir(dir);
    return ok;
}

} // namespace

FileTime FileTimeFromUnix(std::int64_t seconds, std::int64_t nanoseconds)
{
    // Example: 1 second and 250 nanoseconds after 1970 give 11644473601 * 10000000 + 2 =
    // 116444736010000002; the part below 100 ns is dropped.
    const std::int64_t since1601 = seconds + kFileTimeEpochOffsetSeconds;
    if (since1601 < 0)
        return 0;
    return static_cast<FileTime>(since1601) * 10000000u + static_cast<FileTime>(nanoseconds / 100);
}

bool MatchesPattern(std::string_view pattern, std::string_view name)
{
    if (MatchWildcards(pattern, name))
        return true;
    // Lets "read*.*" accept "README": the name has no dot, so it is matched against "read*" alone.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos)
        return MatchWildcards(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

bool ListDirectory(const std::string& folder, std::string_view pattern, std::vector<DirEntry>& out)
{
    // Cleared before anything can fail, so a false result never leaves an earlier listing behind.
    out.clear();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr)
    {
        ::close(fd);
        return false;
    }
    while (const dirent* item = ::readdir(dir))
    {
        if (IsDotName(item->d_name) || !MatchesPattern(pattern, item->d_name))
            continue;
        struct stat info
        {
        };
        if (::fstatat(fd, item->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // removed while listing
        out.push_back(EntryFromStat(item->d_name, info));
    }
    ::closedir(dir);
    // readdir gives no fixed order. Names compare byte by byte, so "B" comes before "a".
    std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return true;
}

std::optional<DirEntry> EntryIn(int folderFd, const std::string& name)
{
    struct stat info
    {
    };
    // Any failure of the lookup gives an empty result, not just a missing name.
    if (name.empty() || ::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return EntryFromStat(name, info);
}

std::optional<std::uint64_t> GetFileSize(const std::string& path)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

std::optional<FileTime> GetFileModificationTime(const std::string& path)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileTimeFromUnix(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
}

bool FileExists(const std::string& path)
{
    struct stat info
    {
    };
    // As stat follows links, a link whose target is missing counts as not existing.
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

bool IsDirectory(const std::string& path)
{
    struct stat info
    {
    };
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool CreateDirectory(const std::string& path, unsigned mode)
{
    FileFolder folder;
    // The descriptor and name are used only once Open has succeeded. A name already taken makes
    // mkdirat fail, so an existing folder gives false.
    return folder.Open(path, FileFolder::Use::Write) &&
           ::mkdirat(folder.Fd(), folder.Name().c_str(), static_cast<mode_t>(mode)) == 0;
}

bool RemoveDirectory(const std::string& path)
{
    FileFolder folder;
    // AT_REMOVEDIR makes unlinkat act as rmdir, which refuses a folder that still has entries.
    return folder.Open(path, FileFolder::Use::Write) &&
           ::unlinkat(folder.Fd(), folder.Name().c_str(), AT_REMOVEDIR) == 0;
}

bool DeleteFile(const std::string& path)
{
    FileFolder folder;
    return folder.Open(path, FileFolder::Use::Write) && ::unlinkat(folder.Fd(), folder.Name().c_str(), 0) == 0;
}

bool RenameFile(const std::string& from, const std::string& to, std::string* error)
{
    FileFolder source;
    FileFolder target;
    // Both folders are opened before anything is renamed, so a bad target leaves the source alone.
    if (!source.Open(from, FileFolder::Use::Write, error) || !target.Open(to, FileFolder::Use::Write, error))
        return false;
    // renameat does not copy: names on different file systems make it fail, with that reason in
    // error.
    if (::renameat(source.Fd(), source.Name().c_str(), target.Fd(), target.Name().c_str()) == 0)
        return true;
    if (error != nullptr)
        *error = std::strerror(errno);
    return false;
}

std::FILE* CreateFileForWriting(const std::string& path, std::string* error)
{
    FileFolder folder;
    if (!folder.Open(path, FileFolder::Use::Write, error))
        return nullptr;
    // Made exclusively: whatever still has the name (or was put there since it was removed) is
    // never opened, only removed again, a few times at most.
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        const int fd = ::openat(folder.Fd(), folder.Name().c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
        {
            // The stream takes over the descriptor, so the caller's fclose closes both.
            std::FILE* file = ::fdopen(fd, "w");
            if (file != nullptr)
                return file;
            ::close(fd);
            break;
        }
        // Another attempt is made only when the name was taken and is now free, either removed
        // here or already gone (ENOENT). A folder with the name cannot be unlinked this way and
        // ends the attempts.
        if (errno != EEXIST || (::unlinkat(folder.Fd(), folder.Name().c_str(), 0) != 0 && errno != ENOENT))
            break;
    }
    if (error != nullptr)
        *error = std::strerror(errno);
    return nullptr;
}

bool CanMakeFilesBeside(const std::string& path, std::string* error)
{
    FileFolder folder;
    if (!folder.Open(path, FileFolder::Use::Read, error))
        return false;
    const int fd = folder.OpenFolder();
    // As this process's own rights stand now (the effective ones), not those it was started with.
    const bool allowed = fd >= 0 && ::faccessat(fd, ".", W_OK | X_OK, AT_EACCESS) == 0;
    // Saved at once because close may overwrite errno.
    const int code = errno;
    if (fd >= 0)
        ::close(fd);
    if (!allowed && error != nullptr)
        *error = std::strerror(code);
    return allowed;
}

bool DeleteTree(const std::string& path)
{
    // A trailing slash would make the kernel follow a final symbolic link.
    std::string target = path;
    // "dir//" becomes "dir", while "/" keeps its only character.
    while (target.size() > 1 && target.back() == '/')
        target.pop_back();
    if (target.empty())
        return false;
    // O_NOFOLLOW makes the open fail when the path itself is a link.
    const int fd = ::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // EmptyFolder closes fd, so it must not be used or closed after this.
    bool ok = EmptyFolder(fd);
    // Tried even after an incomplete emptying. An earlier failure keeps the result false even if
    // the folder now goes.
    if (::rmdir(target.c_str()) != 0)
        ok = false;
    return ok;
}

std::string GetCurrentDirectory()
{
    std::string buffer(256, '\0');
    for (;;)
    {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr)
        {
            // Cuts the buffer at the terminator, dropping the unused zero bytes from the string's
            // length.
            buffer.resize(buffer.find('\0'));
            return buffer;
        }
        // Only ERANGE, a buffer too small, is worth another try. The size doubles from 256 bytes,
        // and the last one tried is 2 MiB.
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace Platform
