#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Platform
{

// A whole file mapped read-only into memory. The view stays valid until the
// object is destroyed; an empty file maps to a null view of size 0.
class MappedFile
{
public:
    // Opens and maps the file; null when it cannot be opened or mapped.
    static std::unique_ptr<MappedFile> Open(const std::string& path);

    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const std::uint8_t* Data() const { return mData; }
    std::size_t Size() const { return mSize; }

private:
    MappedFile(const std::uint8_t* data, std::size_t size) : mData(data), mSize(size) {}

    const std::uint8_t* mData;
    std::size_t mSize;
};

} // namespace Platform
