/*
 * Turns a path into a descriptor and a name for the *at calls. Open compares the path, as text,
 * with the folder of the held lock: a match is walked component by component from the lock's
 * descriptor, anything else stays as given with AT_FDCWD. mHeld is set only for a held path; it
 * steers OpenFolder and StillReachable, and keeps alive the lock whose descriptor mFd may borrow.
 */
#include "platform/FileFolder.h"

#include "platform/HeldFolder.h"
#include "platform/InstanceLock.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Platform
{
namespace
{

// The part of `path` below `folder`; false when the path does not lie in it.
bool RelativeTo(const std::string& folder, const std::string& path, std::string& relative)
{
    std::string prefix = folder;
    while (prefix.size() > 1 && prefix.back() == '/')
        prefix.pop_back();
    if (prefix.empty())
        return false;
    // Ending the prefix in one slash keeps a sibling out: "/data/save" becomes "/data/save/",
    // which "/data/saves/x" does not match, while "/data/save/x" leaves "x".
    if (prefix.back() != '/')
        prefix += '/';
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0)
        return false;
    relative = path.substr(prefix.size());
    return true;
}

// The names along a relative path, without empty ones and ".".
std::vector<std::string> Components(const std::string& relative)
{
    std::vector<std::string> parts;
    std::size_t begin = 0;
    // "a//./b" gives "a" and "b"; ".." is kept so that Open can refuse it. The last pass sets
    // begin to size + 1, which ends the loop.
    while (begin <= relative.size())
    {
        const std::size_t end = std::min(relative.find('/', begin), relative.size());
        std::string part = relative.substr(begin, end - begin);
        if (!part.empty() && part != ".")
            parts.push_back(std::move(part));
        begin = end + 1;
    }
    return parts;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Why a change in the held folder is refused.
std::string NotHeldReason(const InstanceLock& held, const std::string& path)
{
    return "the folder " + held.FolderPath() + " is no longer the one this copy holds (moved away or replaced): '" +
           path + "' is left alone";
}

} // namespace

FileFolder::FileFolder() : mFd(AT_FDCWD) {}

FileFolder::~FileFolder()
{
    Close();
}

FileFolder::FileFolder(FileFolder&& other) noexcept : FileFolder()
{
    *this = std::move(other);
}

// Swapping hands this object's old descriptor to `other`, whose destructor closes it if it was
// owned.
FileFolder& FileFolder::operator=(FileFolder&& other) noexcept
{
    std::swap(mFd, other.mFd);
    std::swap(mOwned, other.mOwned);
    std::swap(mName, other.mName);
    std::swap(mPath, other.mPath);
    std::swap(mHeld, other.mHeld);
    return *this;
}

void FileFolder::Close()
{
    // A descriptor borrowed from the lock must stay open here, as the lock still uses it.
    if (mOwned)
        ::close(mFd);
    mFd = AT_FDCWD;
    mOwned = false;
    mName.clear();
    mHeld.reset();
}

bool FileFolder::Open(const std::string& path, Use use, std::string* error, bool makeFolders)
{
    Close();
    mPath = path;
    const auto fail = [&](int code, const std::string& why)
    {
        Close();
        if (error != nullptr)
            *error = why;
        // Set last, because the close and the string assignment above may change errno.
        errno = code;
        return false;
    };
    if (path.empty())
        return fail(EINVAL, "no file name given");
    std::shared_ptr<const InstanceLock> held = HeldFolderLock();
    std::string relative;
    std::vector<std::string> parts;
    if (held != nullptr && RelativeTo(held->FolderPath(), path, relative))
        parts = Components(relative);
    if (parts.empty())
    {
        // Not in the held folder (or the folder itself): the path as it is.
        mName = path;
        return true;
    }
    // O_NOFOLLOW stops links but not "..", so even "a/../b" is refused before anything is opened.
    if (std::find(parts.begin(), parts.end(), "..") != parts.end())
        return fail(EINVAL, "'" + path + "' leads out of the folder " + held->FolderPath());
    mHeld = std::move(held);
    if (!mHeld->NameStillLeadsHere())
    {
        if (use == Use::Write)
            CountHeldFolderRefusal();
        return fail(ENOENT, NotHeldReason(*mHeld, path));
    }
    int fd = mHeld->FolderDescriptor();
    bool owned = false;
    // Opens all but the last component: for "a/b/f" it opens "a", then "b" from it, and "f"
    // becomes mName. For a plain "f" nothing is opened and mFd stays the lock's own descriptor.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i)
    {
        // The result is not needed: a folder that exists already is fine, and a real failure shows
        // in the openat below.
        if (makeFolders)
            ::mkdirat(fd, parts[i].c_str(), 0700);
        const int next = ::openat(fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Saved before the close of the parent folder can overwrite it.
        const int code = errno;
        if (owned)
            ::close(fd);
        if (next < 0)
            return fail(code, "cannot open the folder of '" + path + "': " + std::strerror(code));
        fd = next;
        owned = true;
    }
    mFd = fd;
    mOwned = owned;
    mName = parts.back();
    return true;
}

std::string FileFolder::BaseName() const
{
    const std::size_t slash = mName.rfind('/');
    return slash == std::string::npos ? mName : mName.substr(slash + 1);
}

int FileFolder::OpenFolder() const
{
    // Opening "." anew, rather than duplicating mFd, gives the caller a read position of its own.
    // The caller closes the result.
    if (mHeld != nullptr)
        return ::openat(mFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return ::open(FolderOf(mName).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

bool FileFolder::StillReachable(std::string* error) const
{
    if (mHeld == nullptr || mHeld->NameStillLeadsHere())
        return true;
    CountHeldFolderRefusal();
    if (error != nullptr)
        *error = NotHeldReason(*mHeld, mPath);
    errno = ENOENT;
    return false;
}

} // namespace Platform
