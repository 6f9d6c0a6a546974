/*
 * Finds the program's per-user data and config folders, makes them private to the user, and tells
 * where the running executable lies. GetUserDataFolder and GetConfigFolder differ just in the
 * variable and fallback they hand to AppFolder. That checks the subfolder name, picks the base
 * from the environment or the home folder, creates the base, then takes the program's own folders
 * one level at a time from the top down. A failure comes back as an empty string or false, and the
 * folder getters pass its reason on through Refuse.
 */
#include "platform/Paths.h"

#include "platform/FileFolder.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Platform
{
namespace
{

// HOME wins over the user database. Either one counts only when it starts with a slash, so a
// folder can't end up relative to the working directory. The entry from getpwuid lies in static
// storage, so its path is copied into the returned string.
std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return home;
    const passwd* entry = ::getpwuid(::getuid());
    if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/')
        return entry->pw_dir;
    return {};
}

// The XDG variable when it holds an absolute path (relative values are invalid
// by the XDG rules and ignored), else the home folder plus the fallback.
std::string BaseFolder(const char* variable, const char* homeRelative)
{
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/')
        return value;
    const std::string home = HomeFolder();
    if (home.empty())
        return {};
    return home + "/" + homeRelative;
}

// A caller-given subfolder must stay below the base folder.
bool IsSafeSubfolder(const std::string& sub)
{
    if (sub.empty() || sub.front() == '/')
        return false;
    // Looks at each part between slashes: "a/../b" is refused at its second part. Empty parts, as
    // in "a//b" or "a/", pass here; AppFolder trims or skips them.
    std::size_t start = 0;
    while (start <= sub.size())
    {
        std::size_t end = sub.find('/', start);
        if (end == std::string::npos)
            end = sub.size();
        const std::string part = sub.substr(start, end - start);
        if (part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// The constant false lets a caller set the reason and fail in one statement. Without an error
// string the reason is dropped.
bool Refuse(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
    return false;
}

// Makes one folder of the program's own private: created with mode 0700 when
// missing; when it exists it must belong to the user (also when reached
// through a link), and access by others is taken away.
bool MakePrivateFolder(const std::string& path, std::string* error)
{
    // An existing entry is no failure yet: whether it is a folder, and whose, is settled below on
    // the opened descriptor.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return Refuse(error, "cannot create the folder '" + path + "': " + std::strerror(errno));
    struct stat own
    {
    };
    if (::lstat(path.c_str(), &own) != 0)
        return Refuse(error, "cannot inspect the folder '" + path + "': " + std::strerror(errno));
    // The link test only shapes the message further down; a link to a folder of the user's own is
    // accepted.
    const bool isLink = S_ISLNK(own.st_mode);
    // Opening follows a link, and O_DIRECTORY fails on anything but a folder. The owner check and
    // the mode change then both work on this descriptor, so they concern the same folder even if
    // the name is changed meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Refuse(error, "'" + path + "' is not a usable folder: " + std::strerror(errno));
    struct stat info
    {
    };
    // Ownership is tested before the mode, so a foreign folder is refused unchanged. For the
    // user's own folder a mode such as 0755 has bits in common with 077 and is cut to 0700, while
    // 0700 is left alone.
    bool ok = ::fstat(fd, &info) == 0;
    if (!ok)
        Refuse(error, "cannot inspect the folder '" + path + "': " + std::strerror(errno));
    else if (info.st_uid != ::geteuid())
    {
        ok = Refuse(error, "the folder '" + path + "' " + (isLink ? "is a link to a folder" : "is") +
                               " owned by another user (uid " + std::to_string(info.st_uid) +
                               "); it is not used for private files");
    }
    else if ((info.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0)
        ok = Refuse(error, "cannot make the folder '" + path + "' private: " + std::strerror(errno));
    ::close(fd);
    return ok;
}

std::string AppFolder(const char* variable, const char* homeRelative, const std::string& sub,
                      std::string* error)
{
    if (!IsSafeSubfolder(sub))
    {
        Refuse(error, "the folder name '" + sub + "' would leave the base folder");
        return {};
    }
    const std::string base = BaseFolder(variable, homeRelative);
    if (base.empty())
    {
        Refuse(error, "no home folder is known");
        return {};
    }
    std::string path = base + "/" + sub;
    // With the trailing slashes gone, the loop below ends on the last folder's name and the result
    // has no trailing separator.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    // The base folder is shared with other programs and left as it is; every
    // folder of the program's own below it is made private.
    if (!MakeFolderPath(base, 0700))
    {
        Refuse(error, "cannot create the folder '" + base + "': " + std::strerror(errno));
        return {};
    }
    // Calls MakePrivateFolder at the end of each part below the base. With base "/b" and sub "a/c"
    // the path is "/b/a/c": end 4 gives "/b/a" and end 6 gives "/b/a/c". Parents come first
    // because mkdir makes a single level.
    for (std::size_t end = base.size() + 1; end <= path.size(); ++end)
    {
        if (end != path.size() && path[end] != '/')
            continue;
        // A slash just before the end marks an empty part, as in "a//b", which names no new
        // folder.
        if (path[end - 1] == '/')
            continue;
        if (!MakePrivateFolder(path.substr(0, end), error))
            return {};
    }
    return path;
}

} // namespace

bool MakeFolderPath(const std::string& path, unsigned mode)
{
    if (path.empty())
        return false;
    // Below the folder this copy holds, the folders are made through its descriptor.
    FileFolder held;
    if (!held.Open(path, FileFolder::Use::Write, nullptr, true))
        return false;
    if (held.InHeldFolder())
    {
        if (::mkdirat(held.Fd(), held.Name().c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST)
            return false;
        struct stat made
        {
        };
        // The entry itself must be a folder: a link at this name is not followed and so counts as
        // failure, unlike in the stat at the end of the method.
        return ::fstatat(held.Fd(), held.Name().c_str(), &made, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(made.st_mode);
    }
    // Starts at 1 so that the leading slash of an absolute path is not taken for a folder. For
    // "/a/b" the prefixes are "/a" and "/a/b".
    for (std::size_t pos = 1; pos <= path.size(); ++pos)
    {
        if (pos != path.size() && path[pos] != '/')
            continue;
        const std::string prefix = path.substr(0, pos);
        if (prefix.back() == '/')
            continue;
        if (::mkdir(prefix.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info
    {
    };
    // EEXIST above may also have come from a plain file, so the finished path is checked once
    // more.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string GetUserDataFolder(const std::string& appSubfolder, std::string* error)
{
    return AppFolder("XDG_DATA_HOME", ".local/share", appSubfolder, error);
}

std::string GetConfigFolder(const std::string& appSubfolder, std::string* error)
{
    return AppFolder("XDG_CONFIG_HOME", ".config", appSubfolder, error);
}

std::string GetExecutablePath()
{
    std::vector<char> buffer(PATH_MAX);
    for (;;)
    {
        // readlink adds no terminator and cuts a long path without an error. A result that fills
        // the buffer may therefore be cut, and it is read again with twice the room; a shorter one
        // is complete.
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

std::string GetExecutableFolder()
{
    const std::string path = GetExecutablePath();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    // "/opt/game/run" gives "/opt/game"; for "/run" the slash is at 0 and the root itself is
    // returned rather than an empty string.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace Platform
