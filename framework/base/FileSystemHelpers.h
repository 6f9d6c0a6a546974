#pragma once

#include <string>

// Helpers for the disk side of the program (never pack archives). Paths may
// use '\\' or '/' as separators; both separate folders here.

// Creates every folder along the path: each prefix before a separator, then
// the whole path. Failures (existing folders, an empty prefix before a
// leading separator) are ignored.
void MakeDirectoryTree(const std::string& path);

// Removes the folder and everything in it. Symbolic links inside the tree are
// removed themselves and never followed, so nothing outside the tree is
// touched; a path that is itself a link is refused. Removes what it can; true
// only when everything, the folder included, is gone. Paths shorter than two
// characters are refused.
bool DeleteDirectoryTree(const std::string& path);

// True when the path names an existing file or folder. The last component may
// hold the wildcards '*' and '?': true when any entry of its folder matches.
bool FileExists(const std::string& path);

// The current working folder (any length).
std::string GetCurrentDir();

// Stores the path as the user data folder (see GetUserDataDir), with a
// separator appended unless it already ends with one.
void EnsureTrailingSlash(const std::string& path);

// Kept for callers that prepare the user data folder: the folder stays private
// to the user (created mode 0700), so nothing is changed and the result is true.
bool GrantEveryoneAccess(const std::string& path);
