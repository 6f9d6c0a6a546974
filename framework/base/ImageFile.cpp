/*
 * Supplies the image decoders with bytes: opens a file through the pack layer and reads a source
 * one byte at a time or whole into memory.
 */
#include "framework/base/ImageFile.h"

#include "framework/base/PakByteSource.h"

namespace ImageLib
{

int ReadByte(Platform::ByteSource& source)
{
    std::uint8_t byte = 0;
    return source.Read(&byte, 1) == 1 ? byte : -1;
}

bool ReadAll(Platform::ByteSource& source, std::vector<std::uint8_t>& out, std::size_t limit)
{
    out.clear();
    std::uint8_t chunk[16384];
    for (;;)
    {
        const std::size_t got = source.Read(chunk, sizeof(chunk));
        if (got == 0)
        {
            return true;
        }
        // Checked before appending, so out never grows past limit; data of exactly limit bytes
        // still succeed.
        if (out.size() + got > limit)
        {
            return false;
        }
        out.insert(out.end(), chunk, chunk + got);
    }
}

std::unique_ptr<Platform::ByteSource> OpenImageFile(const std::string& path)
{
    return Plox::OpenPakByteSource(path);
}

} // namespace ImageLib
