#include "platform/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{
namespace
{

// The errors of a file system that cannot lock the folder as it was opened (read-only): the
// lock file is tried instead.
bool FolderCannotBeLocked(int error)
{
    return error == EBADF || error == EINVAL || error == ENOLCK || error == EOPNOTSUPP;
}

// Locks of a lock file whose name went to another file in the meantime, before the lock is given
// up as one that cannot be taken.
constexpr int kAttempts = 8;

} // namespace

InstanceLock::~InstanceLock()
{
    Release();
}

InstanceLock::Result InstanceLock::Fail(const std::string& what, int error)
{
    mFailure = what + ": " + std::strerror(error);
    return Result::Failed;
}

InstanceLock::Result InstanceLock::AcquireFolder(const std::string& folder, const std::string& lockFileName)
{
    Release();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
    {
        return Fail("cannot open the folder " + folder, errno);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
    {
        mFd = fd;
        mFolderFd = fd;
        mPath = folder;
        mPathIsFolder = true;
        mFolderPath = folder;
        return Result::Acquired;
    }
    const int error = errno;
    if (error == EWOULDBLOCK || !FolderCannotBeLocked(error))
    {
        ::close(fd);
        return error == EWOULDBLOCK ? Result::HeldByOther : Fail("cannot lock the folder " + folder, error);
    }
    // The lock file is made in the folder just opened, so the folder held is the one it lies in.
    const std::string separator = !folder.empty() && folder.back() == '/' ? "" : "/";
    const Result result = AcquireFileIn(fd, lockFileName, folder + separator + lockFileName);
    if (result != Result::Acquired)
    {
        ::close(fd);
        return result;
    }
    mFolderFd = fd;
    mFolderPath = folder;
    return result;
}

InstanceLock::Result InstanceLock::AcquireFile(const std::string& path)
{
    Release();
    return AcquireFileIn(AT_FDCWD, path, path);
}

InstanceLock::Result InstanceLock::AcquireFileIn(int folderFd, const std::string& name, const std::string& path)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt)
    {
        const int fd = ::openat(folderFd, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
        {
            return Fail("cannot open the lock file " + path, errno);
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
            {
                return Result::HeldByOther;
            }
            return Fail("cannot lock the lock file " + path, error);
        }
        // The name may have been taken from the file between its open and its lock (a copy that
        // removed it, another that made it anew): the lock counts only on the file that has the
        // name now.
        struct stat held
        {
        };
        struct stat named
        {
        };
        if (::fstat(fd, &held) != 0)
        {
            const int error = errno;
            ::close(fd);
            return Fail("cannot read the lock file " + path, error);
        }
        if (::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino)
        {
            mFd = fd;
            mPath = path;
            mPathIsFolder = false;
            return Result::Acquired;
        }
        ::close(fd);
    }
    return Fail("cannot lock the lock file " + path, EAGAIN);
}

namespace
{
// True when `path` names the file open as `fd` (a final link followed only when `follow`).
bool PathLeadsTo(const std::string& path, int fd, bool follow)
{
    struct stat held
    {
    };
    struct stat named
    {
    };
    if (::fstat(fd, &held) != 0)
    {
        return false;
    }
    const int looked = follow ? ::stat(path.c_str(), &named) : ::lstat(path.c_str(), &named);
    return looked == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}
} // namespace

bool InstanceLock::NameStillLeadsHere() const
{
    if (mFd < 0 || !PathLeadsTo(mPath, mFd, mPathIsFolder))
    {
        return false;
    }
    return mFolderFd < 0 || mFolderFd == mFd || PathLeadsTo(mFolderPath, mFolderFd, true);
}

void InstanceLock::Release()
{
    mFailure.clear();
    if (mFolderFd >= 0 && mFolderFd != mFd)
    {
        ::close(mFolderFd);
    }
    mFolderFd = -1;
    if (mFd >= 0)
    {
        ::flock(mFd, LOCK_UN);
        ::close(mFd);
        mFd = -1;
    }
    mPath.clear();
    mFolderPath.clear();
}

} // namespace Platform
