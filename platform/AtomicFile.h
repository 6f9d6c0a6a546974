#pragma once

#include <cstddef>
#include <string>

namespace Platform
{

// Replaces a file as a whole: the bytes go to a new temporary file in the same
// folder ("<file>.tmp-XXXXXX", created exclusively, never through a link,
// mode 0600), which is synced and renamed over the file, and the folder is
// synced after. A crash leaves the old file or the new one, and two writers of
// one file at once each replace it with a complete file. False with the reason
// in `error` (when given) on any failure; the old file is then untouched.
bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size,
                         std::string* error = nullptr);

// Removes the temporary files a writer of `path` left behind when it was
// killed: those not changed for `minimumAgeSeconds`, so a writer at work in
// another process keeps its own. Returns how many were removed.
int RemoveStaleTemporaries(const std::string& path, long minimumAgeSeconds = 60);

} // namespace Platform
