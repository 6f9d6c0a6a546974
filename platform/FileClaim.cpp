#include "platform/FileClaim.h"

#include "platform/Subfolder.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{
namespace
{

// A claim where the file system cannot rename without replacing: a second name made exclusively,
// then the first removed; when the removal finds the entry gone (taken back meanwhile), the claim
// is undone. Where it holds no second names either, a rename to a name found free: the entry
// still leaves its name in one step.
bool ClaimByLinking(int fd, const char* from, const char* to)
{
    if (::linkat(fd, from, fd, to, 0) == 0)
    {
        if (::unlinkat(fd, from, 0) == 0)
            return true;
        ::unlinkat(fd, to, 0);
        return false;
    }
    struct stat info
    {
    };
    if ((errno != EPERM && errno != EOPNOTSUPP) || ::fstatat(fd, to, &info, AT_SYMLINK_NOFOLLOW) == 0)
        return false;
    return ::renameat(fd, from, fd, to) == 0;
}

} // namespace

bool CreateNewEmptyFile(const Subfolder& folder, const std::string& name)
{
    if (!folder.IsOpen() || !Subfolder::IsEntryName(name))
        return false;
    const int fd =
        ::openat(folder.Fd(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool ClaimByRenaming(const Subfolder& folder, const std::string& from, const std::string& to)
{
    if (!folder.IsOpen() || !Subfolder::IsEntryName(from) || !Subfolder::IsEntryName(to) || from == to)
        return false;
    // A plain rename would replace an entry at `to`, and does nothing at all (and says it did)
    // when both names are of one file.
    if (::renameat2(folder.Fd(), from.c_str(), folder.Fd(), to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the exclusive rename: through a second name.
    struct stat info
    {
    };
    if (::fstatat(folder.Fd(), from.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(info.st_mode))
        return false;
    return ClaimByLinking(folder.Fd(), from.c_str(), to.c_str());
}

} // namespace Platform
