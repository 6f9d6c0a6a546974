#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace PloxTest
{

// A fresh folder under the system temporary folder, removed with everything in
// it when the object goes out of scope.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    // Absolute path of a name inside the folder, as a narrow string.
    std::string File(const std::string& name) const { return (mPath / name).string(); }
    // Writes bytes to a file inside the folder (creating parent folders) and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path mPath;
};

// Reads a whole file into a string; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);

// Every entry below a folder (links not followed), by its path relative to the folder: a file's
// content, "<link>" for a link, "<folder>" for a folder. Two looks compare equal when nothing in
// the folder changed.
std::map<std::string, std::string> FolderEntries(const std::filesystem::path& folder);

} // namespace PloxTest
