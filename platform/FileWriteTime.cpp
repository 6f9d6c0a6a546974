/*
 * Forwards to GetFileModificationTime, whose FileTime is already the promised 64-bit count.
 */
#include "platform/FileWriteTime.h"

#include "platform/FileSystem.h"

namespace Platform
{

std::optional<uint64_t> GetFileWriteTime(const std::string& path)
{
    return Platform::GetFileModificationTime(path);
}

} // namespace Platform
