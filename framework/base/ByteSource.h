#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ImageLib
{

// A sequential source of bytes the decoders read from: an open file of the
// file layer, or a block of memory (tests and fuzzing).
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    // Copies up to `size` bytes into `buffer`; returns how many were copied
    // (fewer only at the end of the data or on a read error).
    virtual std::size_t Read(void* buffer, std::size_t size) = 0;

    // Reads exactly `size` bytes; false when the data end first.
    bool ReadExact(void* buffer, std::size_t size) { return Read(buffer, size) == size; }
    // Reads one byte; -1 at the end of the data.
    int ReadByte();
    // Reads everything left, up to `limit` bytes; false when there is more.
    bool ReadAll(std::vector<std::uint8_t>& out, std::size_t limit);
};

// Bytes from memory; the block must outlive the source.
class MemoryByteSource : public ByteSource
{
public:
    MemoryByteSource(const void* data, std::size_t size)
        : mData(static_cast<const std::uint8_t*>(data)), mSize(size)
    {
    }
    std::size_t Read(void* buffer, std::size_t size) override;

private:
    const std::uint8_t* mData;
    std::size_t mSize;
    std::size_t mPosition = 0;
};

// Opens a file for reading through the file layer (packs or the disk); null
// when it cannot be opened. Closing happens when the source is destroyed.
std::unique_ptr<ByteSource> OpenImageFile(const std::string& path);

} // namespace ImageLib
