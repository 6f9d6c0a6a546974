#pragma once

#include <string>

namespace Plox
{

// Maps game data paths to the disk. Game code writes paths as the data names
// them ("properties\\SetList.xml", any letter case); on disk the separators
// are slashes and names have one exact case.

// Backslashes become slashes; nothing else changes. Used for files opened for writing.
std::string ToDiskSeparators(const std::string& gamePath);

// Finds an existing file or folder for a game path: separators are converted
// and, when the path does not exist as written, each component is matched
// without regard to ASCII letter case against its folder's listing (listings
// are cached and read again once when a name is missing from them). When no
// match exists the separator-converted path is returned, so opening it fails
// as it would have.
std::string ResolveDiskPath(const std::string& gamePath);

// Forgets every cached folder listing (for tests and after bulk file changes).
void ClearDiskPathCache();

} // namespace Plox
