#include "platform/FileWriteTime.h"

#include <sys/stat.h>

namespace Plox
{

std::optional<uint64_t> GetFileWriteTime(const std::string& path)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    // Seconds between 1601-01-01 and 1970-01-01.
    constexpr int64_t kEpochDifference = 11644473600;
    const int64_t ticks =
        (int64_t(info.st_mtim.tv_sec) + kEpochDifference) * 10000000 + info.st_mtim.tv_nsec / 100;
    return ticks < 0 ? 0 : uint64_t(ticks);
}

} // namespace Plox
