#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Platform
{

// Reads a file that must be a regular one. Opening never waits: a named pipe with no writer, a
// device or a folder under the name is refused at once (opening a pipe to read would wait for a
// writer, and reading a stalled one would wait for good).
class RegularFileReader
{
public:
    enum class OpenResult
    {
        Opened,
        Missing,    // nothing there, or it cannot be opened
        NotRegular, // a pipe, a device, a folder
    };

    RegularFileReader() = default;
    ~RegularFileReader();
    RegularFileReader(const RegularFileReader&) = delete;
    RegularFileReader& operator=(const RegularFileReader&) = delete;

    OpenResult Open(const std::string& path);
    // The size the file had as it was opened.
    std::uint64_t Size() const { return mSize; }
    // Up to `size` bytes; 0 at the end or on an error.
    std::size_t Read(void* buffer, std::size_t size);

private:
    int mFd = -1;
    std::uint64_t mSize = 0;
};

} // namespace Platform
