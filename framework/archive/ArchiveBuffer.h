#pragma once

#include <cstddef>
#include <streambuf>
#include <vector>

namespace Plox
{
// A read-only stream buffer over bytes in memory that can say how many bytes are left, so that
// the archive reader can check every length it reads before it allocates or copies.
class ArchiveBuffer : public std::streambuf
{
public:
    ArchiveBuffer(const void* data, std::size_t size);

    std::size_t Remaining() const { return static_cast<std::size_t>(egptr() - gptr()); }
    const unsigned char* Current() const { return reinterpret_cast<const unsigned char*>(gptr()); }
};

namespace detail
{
// Holds the bytes and the buffer of a BinaryIArchive; a base class so that both exist before the
// archive's own base classes are built on the buffer.
struct ArchiveSource
{
    ArchiveSource(const void* data, std::size_t size);
    explicit ArchiveSource(std::vector<unsigned char> bytes);

    std::vector<unsigned char> mOwned;
    ArchiveBuffer mBuffer;
};
} // namespace detail
} // namespace Plox
