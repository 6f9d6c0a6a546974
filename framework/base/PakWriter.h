#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Plox
{

// Builds a pack archive (see PakFormat.h): files are added by name with their
// bytes and file time, then written out scrambled in the order they were added.
class PakWriter
{
public:
    // Adds one file. The name is stored as given after turning forward slashes
    // into backslashes; it must be 1 to 255 bytes long and hold no NUL byte.
    bool AddFile(const std::string& name, std::string bytes, std::uint64_t fileTime, std::string& error);

    // Adds every regular file below a folder, recursively, named by its path
    // relative to the folder, keeping its modification time. Files are added in
    // byte-wise order of their names so the same folder always gives the same pack.
    bool AddFolder(const std::string& folder, std::string& error);

    // The whole pack, scrambled, ready to be written to disk.
    bool Build(std::string& pack, std::string& error) const;
    // Builds the pack and writes it to a file (through a temporary file renamed over it).
    bool WriteFile(const std::string& path, std::string& error) const;

    std::size_t FileCount() const { return mFiles.size(); }

private:
    struct File
    {
        std::string name;
        std::string bytes;
        std::uint64_t fileTime;
    };
    std::vector<File> mFiles;
};

} // namespace Plox
