#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Platform
{

// The last-write time of a file as 100-nanosecond units since 1601-01-01 UTC
// (the form stored in data files), read with stat without opening the file;
// nothing when the file does not exist.
std::optional<uint64_t> GetFileWriteTime(const std::string& path);

} // namespace Platform
