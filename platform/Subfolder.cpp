/*
 * Works on the entries of one folder through an open descriptor, so names are looked up in the
 * folder that was opened even if its path later leads elsewhere. Open reaches the parent through a
 * ParentFolder, which borrows the instance lock's descriptor or opens one for the call, and keeps
 * the child's descriptor for the later reading, renaming and removal. Names must be single
 * entries, so none climbs out of the folder. ReadEntries keeps its place in a Listing between
 * calls, until the end, an error or Close.
 */
#include "platform/Subfolder.h"

#include "platform/HeldFolder.h"
#include "platform/InstanceLock.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Platform
{
namespace
{

std::string WithoutSeparators(std::string path)
{
    // The size test keeps the root: "///" ends as "/", while "/a/b//" becomes "/a/b".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool IsDotName(const char* name)
{
    // Each test guards the next, so nothing past the terminator is read; "..a" and ".x" are
    // ordinary names.
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

FolderStamp StampFrom(const struct stat& info)
{
    FolderStamp stamp;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.modified = FileTimeFromUnix(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    stamp.changed = FileTimeFromUnix(info.st_ctim.tv_sec, info.st_ctim.tv_nsec);
    return stamp;
}

// The parent folder as Subfolder reaches it: the held descriptor when it is the folder held,
// otherwise (unless only the held folder will do) the folder its path names, opened now.
class ParentFolder
{
public:
    ParentFolder(const std::string& path, Subfolder::Parent which)
    {
        const std::string folder = WithoutSeparators(path);
        mHeld = HeldFolderLock();
        // Compared as text, so another spelling of the held folder, such as one through a link,
        // does not match.
        if (mHeld != nullptr && !folder.empty() && WithoutSeparators(mHeld->FolderPath()) == folder)
        {
            mFd = mHeld->FolderDescriptor();
            return;
        }
        mHeld.reset();
        if (which == Subfolder::Parent::HeldOnly || folder.empty())
        {
            // No system call has failed here, so errno is set by hand; mFd stays -1, which makes
            // Open and StampOf fail.
            errno = EPERM;
            return;
        }
        mFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        mOwned = mFd >= 0;
    }
    ~ParentFolder()
    {
        if (mOwned)
            ::close(mFd);
    }
    ParentFolder(const ParentFolder&) = delete;
    ParentFolder& operator=(const ParentFolder&) = delete;

    int Fd() const { return mFd; }

private:
    int mFd = -1;
    bool mOwned = false;
    // Kept for as long as mFd is borrowed from it; mOwned is then false and the destructor leaves
    // the descriptor open.
    std::shared_ptr<const InstanceLock> mHeld;
};

} // namespace

struct Subfolder::Listing
{
    DIR* dir = nullptr;
    ~Listing()
    {
        if (dir != nullptr)
            ::closedir(dir);
    }
};

Subfolder::Subfolder() = default;

Subfolder::~Subfolder()
{
    Close();
}

Subfolder::Subfolder(Subfolder&& other) noexcept
{
    *this = std::move(other);
}

Subfolder& Subfolder::operator=(Subfolder&& other) noexcept
{
    // A swap closes nothing here: the folder this object had open passes to `other` and is closed
    // with it.
    std::swap(mFd, other.mFd);
    std::swap(mListing, other.mListing);
    return *this;
}

bool Subfolder::Open(const std::string& parent, const std::string& name, bool make, Parent which)
{
    Close();
    if (!IsEntryName(name))
    {
        errno = EINVAL;
        return false;
    }
    const ParentFolder folder(parent, which);
    if (folder.Fd() < 0)
        return false;
    // The result is not looked at: a folder already there will do, and if none could be made the
    // openat below fails.
    if (make)
        ::mkdirat(folder.Fd(), name.c_str(), 0700);
    // O_NOFOLLOW refuses a symbolic link under the name, even one that leads to a folder.
    mFd = ::openat(folder.Fd(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return mFd >= 0;
}

void Subfolder::Close()
{
    mListing.reset();
    if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
}

std::optional<FolderStamp> Subfolder::Stamp() const
{
    struct stat info
    {
    };
    if (mFd < 0 || ::fstat(mFd, &info) != 0)
        return std::nullopt;
    return StampFrom(info);
}

std::optional<FolderStamp> Subfolder::StampOf(const std::string& parent, const std::string& name,
                                              Parent which)
{
    if (!IsEntryName(name))
        return std::nullopt;
    const ParentFolder folder(parent, which);
    struct stat info
    {
    };
    if (folder.Fd() < 0 || ::fstatat(folder.Fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISDIR(info.st_mode))
        return std::nullopt;
    return StampFrom(info);
}

Subfolder::Reading Subfolder::ReadEntries(std::size_t most, std::vector<DirEntry>& out, NameTest wanted,
                                          std::size_t mostNames)
{
    out.clear();
    if (mFd < 0)
        return Reading::Failed;
    if (mListing == nullptr)
    {
        // A descriptor of its own: the listing's position is not the folder's descriptor's.
        const int fd = ::openat(mFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return Reading::Failed;
        auto listing = std::make_unique<Listing>();
        // On success the stream owns fd and closedir closes it; on failure fd is still ours to
        // close.
        listing->dir = ::fdopendir(fd);
        if (listing->dir == nullptr)
        {
            ::close(fd);
            return Reading::Failed;
        }
        mListing = std::move(listing);
    }
    // Skipped names count too, dot names included: with most 10 and mostNames 100, a hundred
    // unwanted names return More with `out` empty.
    for (std::size_t names = 0; out.size() < most && names < mostNames; ++names)
    {
        // readdir returns null both at the end and on an error, and only an error sets errno, so
        // it is cleared before each call.
        errno = 0;
        const dirent* item = ::readdir(mListing->dir);
        if (item == nullptr)
        {
            const Reading end = errno == 0 ? Reading::Through : Reading::Failed;
            // The next call starts again from the first entry.
            mListing.reset();
            return end;
        }
        if (IsDotName(item->d_name) || (wanted != nullptr && !wanted(item->d_name)))
            continue;
        std::optional<DirEntry> entry = Entry(item->d_name);
        if (entry) // otherwise removed while listing
            out.push_back(std::move(*entry));
    }
    return Reading::More;
}

std::optional<DirEntry> Subfolder::Entry(const std::string& name) const
{
    if (mFd < 0 || !IsEntryName(name))
        return std::nullopt;
    return EntryIn(mFd, name);
}

bool Subfolder::IsEntryName(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && !IsDotName(name.c_str());
}

bool Subfolder::Exists(const std::string& name) const
{
    struct stat info
    {
    };
    // The entry itself is looked at, so a link whose target is gone still exists.
    return mFd >= 0 && IsEntryName(name) && ::fstatat(mFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

bool Subfolder::Remove(const std::string& name) const
{
    if (mFd < 0 || !IsEntryName(name))
        return false;
    if (::unlinkat(mFd, name.c_str(), 0) == 0)
        return true;
    // Linux answers EISDIR when unlinking a folder; the second call then works as rmdir and
    // removes it only if empty.
    return errno == EISDIR && ::unlinkat(mFd, name.c_str(), AT_REMOVEDIR) == 0;
}

bool Subfolder::Rename(const std::string& from, const std::string& to) const
{
    // Both names are in this folder, and a file already at `to` is replaced.
    return mFd >= 0 && IsEntryName(from) && IsEntryName(to) &&
           ::renameat(mFd, from.c_str(), mFd, to.c_str()) == 0;
}

} // namespace Platform
