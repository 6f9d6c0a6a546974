#include "framework/archive/ArchiveBuffer.h"

namespace Plox
{
ArchiveBuffer::ArchiveBuffer(const void* data, std::size_t size)
{
    // The buffer is only read; the base interface wants non-const pointers.
    char* begin = const_cast<char*>(static_cast<const char*>(data));
    setg(begin, begin, begin + size);
}

namespace detail
{
ArchiveSource::ArchiveSource(const void* data, std::size_t size) : mBuffer(data, size) {}

ArchiveSource::ArchiveSource(std::vector<unsigned char> bytes)
    : mOwned(std::move(bytes)), mBuffer(mOwned.data(), mOwned.size())
{
}
} // namespace detail
} // namespace Plox
