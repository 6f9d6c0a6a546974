#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform
{

// File times are 64-bit counts of 100-ns intervals since 1601-01-01 (UTC),
// the unit the rest of the program stores and compares.
using FileTime = std::uint64_t;

// Seconds between 1601-01-01 and 1970-01-01.
inline constexpr std::int64_t kFileTimeEpochOffsetSeconds = 11644473600;

// Converts a POSIX time (seconds and nanoseconds since 1970) to a file time;
// times before 1601 give 0.
FileTime FileTimeFromUnix(std::int64_t seconds, std::int64_t nanoseconds);

// One entry of a folder listing. Symbolic links are reported as links (their
// own size and time), never as the folder or file they point at.
struct DirEntry
{
    std::string name;
    bool isDirectory = false;
    bool isSymlink = false;
    bool isRegular = false; // a plain file (not a folder, link, pipe, socket or device)
    std::uint64_t size = 0;
    FileTime time = 0; // last modification
};

// True when `name` matches `pattern`: '*' stands for any run of characters,
// '?' for exactly one, other characters compare without regard to ASCII case.
// A pattern ending in ".*" also matches the name without an extension, so
// "*.*" matches every name.
bool MatchesPattern(std::string_view pattern, std::string_view name);

// Lists the entries of `folder` whose names match `pattern`, without "." and
// "..", sorted by name. False when the folder cannot be read.
bool ListDirectory(const std::string& folder, std::string_view pattern, std::vector<DirEntry>& out);

// The entry with the name in the folder open as `folderFd` (a descriptor for the *at calls), as a
// listing gives it (a link as a link); empty when none has the name.
std::optional<DirEntry> EntryIn(int folderFd, const std::string& name);

// Size and modification time of a file (links followed); empty when missing.
std::optional<std::uint64_t> GetFileSize(const std::string& path);
std::optional<FileTime> GetFileModificationTime(const std::string& path);

bool FileExists(const std::string& path); // any kind of entry, links followed
bool IsDirectory(const std::string& path);

// The operations below that change a folder reach a path in the folder this copy holds through
// the held descriptor, and change nothing once its name leads elsewhere (HeldFolder.h).

// Creates one folder (mode before the umask); true when it was created.
bool CreateDirectory(const std::string& path, unsigned mode = 0777);
// Removes one empty folder.
bool RemoveDirectory(const std::string& path);
// Removes a file or a symbolic link (never what the link points at).
bool DeleteFile(const std::string& path);
// Renames a file (a file at the new name is replaced, as rename does); false with the reason in
// `error` (when given).
bool RenameFile(const std::string& from, const std::string& to, std::string* error = nullptr);

// Makes the file anew and opens it for writing, readable and writable by the user only: what had
// the name is removed first (a file, a link, a second name of a file elsewhere), never written
// through, and a link put at the name meanwhile is not followed. The stream, or null with the
// reason in `error` (when given).
std::FILE* CreateFileForWriting(const std::string& path, std::string* error = nullptr);

// True when this process may make files in the folder of `path` (the folder's permissions, a
// read-only file system or an immutable folder may forbid it); false with the reason in `error`
// (when given). Whatever has the name in `path` does not matter.
bool CanMakeFilesBeside(const std::string& path, std::string* error = nullptr);

// Removes a folder and everything in it. Symbolic links inside are unlinked
// themselves and never followed, so nothing outside the tree is touched; a
// path that is itself a link is refused. Every entry that can be removed is
// removed; true only when the folder itself is gone at the end.
bool DeleteTree(const std::string& path);

// The current working folder; empty when it cannot be read.
std::string GetCurrentDirectory();

} // namespace Platform
