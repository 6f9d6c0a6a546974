/*
 * Supplies the shared parts of a seekable byte stream and an implementation over an owned memory
 * block, whose position stays between 0 and the block's size.
 */
#include "platform/ByteSource.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Platform
{

ByteSource::Origin ByteSource::OriginFromWhence(int whence)
{
    return whence == SEEK_CUR ? FromCurrent : whence == SEEK_END ? FromEnd : FromStart;
}

int64_t ByteSource::Size()
{
    // The position is taken first so that it can be restored after the trip to the end.
    const int64_t here = Tell();
    if (here < 0 || !Seek(0, FromEnd))
        return -1;
    const int64_t size = Tell();
    Seek(here, FromStart);
    return size;
}

MemoryByteSource::MemoryByteSource(const void* data, size_t size)
    : mBytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size)
{
}

size_t MemoryByteSource::Read(void* buffer, size_t size)
{
    // Shortens the read to what is left: 8 bytes asked for at position 6 of 10 return 4.
    const size_t count = std::min(size, mBytes.size() - std::min(mPos, mBytes.size()));
    if (count > 0)
        std::memcpy(buffer, mBytes.data() + mPos, count);
    mPos += count;
    return count;
}

// A refused seek leaves the position alone. In a block of 10 at position 4, FromCurrent accepts -4
// to 6, the end itself included.
bool MemoryByteSource::Seek(int64_t offset, Origin origin)
{
    int64_t base = 0;
    if (origin == FromCurrent)
        base = int64_t(mPos);
    else if (origin == FromEnd)
        base = int64_t(mBytes.size());
    else if (origin != FromStart)
        return false;
    // Overflow-safe: offsets far outside the block are refused.
    if (offset < -base || offset > int64_t(mBytes.size()) - base)
        return false;
    mPos = size_t(base + offset);
    return true;
}

} // namespace Platform
