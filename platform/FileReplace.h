#pragma once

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

// Replaces a set of files as one step, for files that hold the player's progress. Each content is
// first written to a new, uniquely named temporary file in its file's own folder (mode 0600),
// flushed to the disk and checked; only when all of them are complete are they renamed over
// their files, in order. When any step fails, every file is left as it was: the temporaries are
// removed and files already replaced get their previous content back (kept through a hard link
// while the renames run). The reason of a failure goes to error when given.
bool ReplaceFiles(const std::vector<FileContent>& files, std::string* error = nullptr);

} // namespace Platform
