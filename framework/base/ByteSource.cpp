/*
 * ReadByte and ReadAll are built on the virtual Read and see only its count, so a read error ends
 * them just as the end of the data does.
 */
#include "framework/base/ByteSource.h"

#include <algorithm>
#include <cstring>

namespace ImageLib
{

int ByteSource::ReadByte()
{
    std::uint8_t byte = 0;
    return Read(&byte, 1) == 1 ? byte : -1;
}

bool ByteSource::ReadAll(std::vector<std::uint8_t>& out, std::size_t limit)
{
    out.clear();
    std::uint8_t chunk[16384];
    for (;;)
    {
        const std::size_t got = Read(chunk, sizeof(chunk));
        if (got == 0)
        {
            return true;
        }
        // Checked before appending, so out never holds more than limit bytes.
        if (out.size() + got > limit)
        {
            return false;
        }
        out.insert(out.end(), chunk, chunk + got);
    }
}

std::size_t MemoryByteSource::Read(void* buffer, std::size_t size)
{
    // mPosition never passes mSize, so the subtraction cannot wrap.
    const std::size_t count = std::min(size, mSize - mPosition);
    if (count > 0)
    {
        std::memcpy(buffer, mData + mPosition, count);
        mPosition += count;
    }
    return count;
}

} // namespace ImageLib
