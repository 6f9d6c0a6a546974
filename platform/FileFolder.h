#pragma once

#include <memory>
#include <string>

namespace Platform
{

class InstanceLock;

// Where a file operation of the platform layer reaches a file: a folder descriptor and the
// file's name relative to it, for the *at calls. A path in the held folder (HeldFolder.h) is
// reached through the held descriptor, its subfolders opened from it without following links,
// once the folder's name was checked to lead to it still; any other path is reached as it is
// (the working folder's descriptor and the whole path), exactly as a call with the path would.
class FileFolder
{
public:
    enum class Use
    {
        Read,  // a held folder whose name leads elsewhere is not counted as a refused change
        Write, // it is: the change is refused
    };

    FileFolder();
    ~FileFolder();
    FileFolder(FileFolder&& other) noexcept;
    FileFolder& operator=(FileFolder&& other) noexcept;
    FileFolder(const FileFolder&) = delete;
    FileFolder& operator=(const FileFolder&) = delete;

    // Finds the folder of `path`. In the held folder, `makeFolders` makes missing subfolders on
    // the way (mode 0700). False with errno set and the reason in `error` (when given): an empty
    // name, a folder on the way that cannot be opened, or the held folder's name leading
    // elsewhere.
    bool Open(const std::string& path, Use use, std::string* error = nullptr, bool makeFolders = false);

    // The descriptor for the *at calls (AT_FDCWD for a path outside the held folder).
    int Fd() const { return mFd; }
    // The file's name relative to Fd() (the whole path outside the held folder).
    const std::string& Name() const { return mName; }
    // The path Open was given.
    const std::string& Path() const { return mPath; }
    // The file's own name, without any folder.
    std::string BaseName() const;
    bool InHeldFolder() const { return mHeld != nullptr; }
    // A new descriptor of the folder itself, for reading its entries or syncing it; -1 with errno.
    int OpenFolder() const;
    // For a file in the held folder: the folder's name still leads to it. When it does not, the
    // refusal is counted, errno is set and the reason goes to `error`. Always true elsewhere.
    bool StillReachable(std::string* error) const;

private:
    void Close();

    int mFd;
    bool mOwned = false;
    std::string mName;
    std::string mPath;
    std::shared_ptr<const InstanceLock> mHeld;
};

} // namespace Platform
