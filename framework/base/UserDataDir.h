#pragma once

#include <string>

// The folder for the files the program writes for the player (profiles,
// saves, statistics, log, screenshots). Empty until the application sets it;
// once set it ends with a separator, so file names can be appended directly.
std::string GetUserDataDir();

// Stores the folder, adding '/' unless the path is empty or already ends with
// '/' or '\\'. An empty path clears the setting.
void SetUserDataDir(const std::string& path);
