#include "framework/base/FileTime.h"

#include <chrono>

namespace Plox
{
namespace
{

// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kEpochDifferenceSeconds = 11644473600LL;
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;

} // namespace

std::filesystem::file_time_type FromPackFileTime(std::uint64_t ticks)
{
    // Clamped to 1970..2370 so the conversion to the file clock cannot overflow.
    constexpr std::uint64_t kUnixStart = static_cast<std::uint64_t>(kEpochDifferenceSeconds) * 10000000ULL;
    constexpr std::uint64_t kLatest = kUnixStart + 12600000000ULL * 10000000ULL;
    const std::uint64_t clamped = ticks < kUnixStart ? kUnixStart : (ticks > kLatest ? kLatest : ticks);
    const auto sinceUnix = Ticks(static_cast<std::int64_t>(clamped - kUnixStart));
    const std::chrono::sys_time<Ticks> sys(sinceUnix);
    return std::chrono::file_clock::from_sys(sys);
}

} // namespace Plox
