#pragma once

#include <string>

namespace Platform
{

// Keeps one running copy of the program per user data folder: an exclusive
// advisory lock (flock) on the folder itself, so that no file in it (one
// deleted, or replaced by a folder, while a copy runs) can let a second copy
// in beside the first. Where the file system locks no folders (some network
// file systems lock only files open for writing), the lock is taken on a lock
// file in the folder instead: opened without following links, created
// readable by the user only, and checked, once locked, to be the file that
// has the name. The lock goes with the process, so a crashed run never leaves
// it held.
class InstanceLock
{
public:
    enum class Result
    {
        Acquired,    // this object holds the lock now
        HeldByOther, // another process (or another open of the folder or file) holds it
        Failed,      // it cannot be taken; FailureReason() says why
    };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Locks `folder` without waiting, or `lockFileName` in it where folders
    // cannot be locked. A lock this object holds already is released first.
    Result AcquireFolder(const std::string& folder, const std::string& lockFileName);
    // Locks the file at `path` (created with mode 0600) without waiting.
    Result AcquireFile(const std::string& path);
    void Release();
    bool IsHeld() const { return mFd >= 0; }
    // True while the name the lock was taken on (the folder's, or the lock file's) still names
    // what is locked, and the folder's name still names the folder held; false once either was
    // moved away, removed or replaced (another copy may hold what has the name now), and when
    // nothing is held.
    bool NameStillLeadsHere() const;
    // The folder AcquireFolder locked (or holds the lock file of), open as long as the lock is
    // held: the files of the copy go into it through this descriptor, wherever its name leads.
    // -1 when no folder is held (nothing locked, or a lock file taken by AcquireFile).
    int FolderDescriptor() const { return mFolderFd; }
    // The folder's path as AcquireFolder was given it; empty when no folder is held.
    const std::string& FolderPath() const { return mFolderPath; }
    // Why the last Acquire failed, in words (empty after any other result).
    const std::string& FailureReason() const { return mFailure; }

private:
    Result Fail(const std::string& what, int error);
    // Locks the file `name` in the folder `folderFd` (AT_FDCWD: `name` is a path); `path` names
    // it in messages and in the checks of NameStillLeadsHere.
    Result AcquireFileIn(int folderFd, const std::string& name, const std::string& path);

    // The descriptor the lock is taken on: the folder's own, or the lock file's.
    int mFd = -1;
    // The folder held (the same descriptor as mFd when the folder itself is locked).
    int mFolderFd = -1;
    // The path the lock was taken on, and whether it names a folder (a link to it followed).
    std::string mPath;
    bool mPathIsFolder = false;
    std::string mFolderPath;
    std::string mFailure;
};

} // namespace Platform
