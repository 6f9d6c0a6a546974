#pragma once

#include <cstdint>
#include <filesystem>

namespace Plox
{

// File times as packs store them: 100-ns ticks since 1601-01-01 (UTC).
std::uint64_t ToPackFileTime(std::filesystem::file_time_type time);
std::filesystem::file_time_type FromPackFileTime(std::uint64_t ticks);

} // namespace Plox
