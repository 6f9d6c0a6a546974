#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform
{

// A readable, seekable stream of bytes supplied by the program (a file of the
// pack layer, a block of memory). Decoders read sound data through it.
class ByteSource
{
public:
    enum Origin
    {
        FromStart = 0,
        FromCurrent = 1,
        FromEnd = 2
    };

    // The origin for a C library whence value (SEEK_SET, SEEK_CUR, SEEK_END).
    static Origin OriginFromWhence(int whence);

    virtual ~ByteSource() = default;
    // Reads up to size bytes; returns how many were read (0 at the end or on error).
    virtual size_t Read(void* buffer, size_t size) = 0;
    virtual bool Seek(int64_t offset, Origin origin) = 0;
    // The current position, or -1 when unknown.
    virtual int64_t Tell() = 0;

    // The total size in bytes, found by seeking to the end and back; -1 when unknown.
    int64_t Size();
    // Reads exactly size bytes; false when fewer were there.
    bool ReadExact(void* buffer, size_t size) { return Read(buffer, size) == size; }
};

// A byte source over a block of memory it owns.
class MemoryByteSource : public ByteSource
{
public:
    explicit MemoryByteSource(std::vector<uint8_t> bytes) : mBytes(std::move(bytes)) {}
    MemoryByteSource(const void* data, size_t size);

    size_t Read(void* buffer, size_t size) override;
    bool Seek(int64_t offset, Origin origin) override;
    int64_t Tell() override { return int64_t(mPos); }

private:
    std::vector<uint8_t> mBytes;
    size_t mPos = 0;
};

} // namespace Platform
