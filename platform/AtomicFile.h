#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform
{

// One file to write: its path and its whole new content.
struct FileContent
{
    std::string path;
    std::string_view bytes;
};

// Replaces a set of files as one step, for files that hold the player's
// progress or settings. Each content first goes to a new temporary file in its
// file's own folder ("<file>.tmp-XXXXXX", created exclusively, never through a
// link, mode 0600), which is synced and checked; only when all of them are
// complete are they renamed over their files, in order, and the folders are
// synced after. A crash leaves each file old or new, never partly written, and
// two writers of one file at once each replace it with a complete file. When
// any step fails, every file is left as it was: the temporaries are removed and
// files already replaced get their previous content back (kept through a hard
// link "<file>.old-XXXXXX" while the renames run). False with the reason in
// `error` (when given) on any failure.
//
// A file that already holds exactly its new content, as a private regular file
// with one name, is not written again: it and its folder are only synced, so
// it is as durable as a written one. A save that repeats the last one costs
// two cheap syncs instead of a write, two syncs and a rename.
//
// Before writing, what killed writers of these files left behind is removed
// (RemoveStaleTemporaries), and the file-size limit signal is ignored for the
// process, so a save beyond the limit fails like a full disk instead of
// killing the program.
bool ReplaceFiles(const std::vector<FileContent>& files, std::string* error = nullptr);

// Ignores the file-size limit signal for the process (unless the program handles it itself), as
// ReplaceFiles does before its first write: a program calls it at its start, so that its other
// writes (a log) beyond the limit fail as well instead of ending it.
void IgnoreFileSizeLimitSignal();

// True when every file already holds exactly its content, as ReplaceFiles
// would leave it (so ReplaceFiles would write none of them).
bool FilesHoldContent(const std::vector<FileContent>& files);

// Why the calling thread's last ReplaceFiles (or WriteFileAtomically) failed, in the terms a
// player is told: the disk (or the player's share of it, or the file-size limit) is full, the
// folder may not be written (its permissions, a read-only file system), the held folder's name led
// elsewhere (HeldFolder.h), or anything else. None after a call that succeeded.
enum class WriteFailure
{
    None,
    DiskFull,
    NoPermission,
    FolderAway,
    Other,
};
WriteFailure LastWriteFailure();

// Replaces one file as a whole (ReplaceFiles with that file alone).
bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size,
                         std::string* error = nullptr);

// Removes what a writer of `path` left behind when it was killed: temporaries
// not changed for `minimumAgeSeconds`, and links to a previous content made
// that long ago, so a writer at work in another process keeps its own. Returns
// how many were removed.
int RemoveStaleTemporaries(const std::string& path, long minimumAgeSeconds = 60);

// Faults a test injects into ReplaceFiles. `afterRename` runs with the index of
// each file just renamed over its target; throwing from it stands for a process
// killed at that point (nothing after it runs). `withoutHardLinks` makes the
// folder behave as one that cannot hold hard links, so no previous content can
// be put back. `diskFullFor` names files whose writes fail as on a full disk
// (ENOSPC): their temporary is made, its content does not fit. `unwritableFor` names files
// whose folder may not be written (EACCES): no temporary can be made beside them.
struct ReplaceFaults
{
    std::function<void(std::size_t)> afterRename;
    bool withoutHardLinks = false;
    std::function<bool(const std::string&)> diskFullFor;
    std::function<bool(const std::string&)> unwritableFor;
};
// Installs the faults until the next call (an empty ReplaceFaults removes them).
void SetReplaceFaultsForTests(const ReplaceFaults& faults);

} // namespace Platform
