#pragma once

#include <cstdint>
#include <filesystem>

namespace Plox
{

// A file time as packs store it (100-ns ticks since 1601-01-01 UTC) as a time
// of the file system clock, clamped to the years 1970 to 2370.
std::filesystem::file_time_type FromPackFileTime(std::uint64_t ticks);

} // namespace Plox
