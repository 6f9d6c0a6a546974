#pragma once

#include <string>

namespace Platform
{

// The per-user folders of the program, after the XDG base directory rules.
// `appSubfolder` is a relative path such as "NemtraxOlvun/Krespol"; its
// folders are created below the base folder with mode 0700, and existing ones
// are kept private: a folder of the user's that others may enter is tightened
// to 0700, and a folder owned by another user, or a link to one, is refused.
// Each function returns the folder without a trailing separator, or an empty
// string when no home folder is known or the folder cannot be created or is
// refused; the reason then goes to `error` when given.

// $XDG_DATA_HOME/<app>, or ~/.local/share/<app>: profiles, saves, log.
std::string GetUserDataFolder(const std::string& appSubfolder, std::string* error = nullptr);

// $XDG_CONFIG_HOME/<app>, or ~/.config/<app>: the settings store.
std::string GetConfigFolder(const std::string& appSubfolder, std::string* error = nullptr);

// The folder that holds the running executable (from /proc/self/exe), without
// a trailing separator; empty when it cannot be read.
std::string GetExecutableFolder();
// The running executable's full path (from /proc/self/exe); empty when it
// cannot be read.
std::string GetExecutablePath();

// Creates every missing folder of `path` with the given mode; existing folders
// are left as they are. True when the whole path exists as a folder afterwards. Below the folder
// this copy holds they are made through its descriptor, and none once its name leads elsewhere
// (HeldFolder.h).
bool MakeFolderPath(const std::string& path, unsigned mode);

} // namespace Platform
