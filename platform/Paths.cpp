#include "platform/Paths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Platform
{
namespace
{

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

std::string AppFolder(const char* variable, const char* homeRelative, const std::string& sub)
{
    if (!IsSafeSubfolder(sub))
        return {};
    const std::string base = BaseFolder(variable, homeRelative);
    if (base.empty())
        return {};
    std::string path = base + "/" + sub;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (!MakeFolderPath(path, 0700))
        return {};
    return path;
}

} // namespace

bool MakeFolderPath(const std::string& path, unsigned mode)
{
    if (path.empty())
        return false;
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
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string GetUserDataFolder(const std::string& appSubfolder)
{
    return AppFolder("XDG_DATA_HOME", ".local/share", appSubfolder);
}

std::string GetConfigFolder(const std::string& appSubfolder)
{
    return AppFolder("XDG_CONFIG_HOME", ".config", appSubfolder);
}

std::string GetExecutablePath()
{
    std::vector<char> buffer(PATH_MAX);
    for (;;)
    {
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
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace Platform
