/*
 * Turns '\\' separators into '/' before handing folder creation, tree deletion and existence
 * checks to the platform layer; the other functions forward to the platform or the user data
 * folder code, or simply report success.
 */
#include "framework/base/FileSystemHelpers.h"

#include "framework/base/UserDataDir.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <vector>

namespace
{

std::string ToNativePath(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

} // namespace

void MakeDirectoryTree(const std::string& path)
{
    const std::string native = ToNativePath(path);
    // For "a/b/c" the loop creates "a", then "a/b", and the call after it the whole path, so each
    // parent is attempted before its child.
    for (std::size_t pos = native.find('/'); pos != std::string::npos; pos = native.find('/', pos + 1))
        Platform::CreateDirectory(native.substr(0, pos));
    Platform::CreateDirectory(native);
}

bool DeleteDirectoryTree(const std::string& path)
{
    if (path.size() < 2)
        return false;
    return Platform::DeleteTree(ToNativePath(path));
}

bool FileExists(const std::string& path)
{
    const std::string native = ToNativePath(path);
    const std::size_t slash = native.rfind('/');
    const std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
    if (name.find_first_of("*?") == std::string::npos)
        return Platform::FileExists(native);
    // The slash stays on the folder so that "/x*" searches "/" and not an empty name.
    const std::string folder = slash == std::string::npos ? std::string(".") : native.substr(0, slash + 1);
    std::vector<Platform::DirEntry> entries;
    return Platform::ListDirectory(folder, name, entries) && !entries.empty();
}

std::string GetCurrentDir()
{
    return Platform::GetCurrentDirectory();
}

void EnsureTrailingSlash(const std::string& path)
{
    SetUserDataDir(path);
}

bool GrantEveryoneAccess(const std::string&)
{
    return true;
}
