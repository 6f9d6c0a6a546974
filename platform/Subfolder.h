#pragma once

#include "platform/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform
{

// One state of a folder's entries: the folder itself (device and inode) and the times its
// entries last changed. An entry made, renamed or removed in it gives another stamp, unless the
// change came within the same tick of the file system's clock as the times the stamp holds.
struct FolderStamp
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    FileTime modified = 0;
    FileTime changed = 0;
    bool operator==(const FolderStamp&) const = default;
};

// A folder reached by its name in a parent folder, never through a link: the parent is opened as
// its path names it (the folder this copy holds through the held descriptor, HeldFolder.h), the
// name below it without following a link, so a link, a file or nothing at the name opens nothing.
// The entries are then reached through the folder's own descriptor (the *at calls), and a link at
// any of their names is never followed: nothing outside the folder is made, read or removed.
class Subfolder
{
public:
    enum class Parent
    {
        Any,      // the parent as its path names it
        HeldOnly, // only the folder this copy holds; any other parent opens nothing
    };

    Subfolder();
    ~Subfolder();
    Subfolder(Subfolder&& other) noexcept;
    Subfolder& operator=(Subfolder&& other) noexcept;
    Subfolder(const Subfolder&) = delete;
    Subfolder& operator=(const Subfolder&) = delete;

    // Opens the folder `name` of `parent` (a path, with or without a separator at its end), made
    // first (mode 0700) when `make` is set and nothing has the name. False with errno set.
    bool Open(const std::string& parent, const std::string& name, bool make, Parent which = Parent::Any);
    void Close();
    bool IsOpen() const { return mFd >= 0; }
    // The descriptor for the *at calls of the platform's other modules; -1 when closed.
    int Fd() const { return mFd; }

    // The stamp of the folder open; empty when it is closed.
    std::optional<FolderStamp> Stamp() const;
    // The stamp of what Open would open, without opening it: one status query of the name. Empty
    // when it would open nothing.
    static std::optional<FolderStamp> StampOf(const std::string& parent, const std::string& name,
                                              Parent which = Parent::Any);

    // Whether a reading gives the entry of a name.
    using NameTest = bool (*)(std::string_view name);
    enum class Reading
    {
        More,    // more entries are left
        Through, // the last entry was read: the next call starts over
        Failed,  // the folder cannot be read: the next call starts over
    };
    // Reads the next entries of the folder, at most `most` of them, each with its kind and time
    // (a link as a link), without "." and ".."; each call goes on where the last one stopped.
    // With `wanted`, only the entries whose names it accepts: the other names are passed over
    // before any status query is made of them, and count only towards `mostNames`, the names
    // read by this call in all (a name passed over costs next to nothing).
    Reading ReadEntries(std::size_t most, std::vector<DirEntry>& out, NameTest wanted = nullptr,
                        std::size_t mostNames = SIZE_MAX);
    // The entry with the name, as a reading gives it (a link as a link); empty when none has it.
    std::optional<DirEntry> Entry(const std::string& name) const;

    // True when `name` can name one entry of a folder: not empty, without a separator, neither
    // "." nor "..". The operations on entries refuse any other name.
    static bool IsEntryName(const std::string& name);

    // True when an entry of any kind has the name.
    bool Exists(const std::string& name) const;
    // Removes the file, the link (never what it leads to) or the empty folder with the name.
    bool Remove(const std::string& name) const;
    // Renames an entry (an entry at the new name is replaced, as rename does).
    bool Rename(const std::string& from, const std::string& to) const;

private:
    struct Listing;

    int mFd = -1;
    // The folder's entries being read (through a second descriptor of the folder), or null.
    std::unique_ptr<Listing> mListing;
};

} // namespace Platform
