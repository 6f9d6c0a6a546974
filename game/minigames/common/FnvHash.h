#pragma once

#include <cstddef>
#include <cstdint>

// The 64-bit FNV-1a hash of a few bytes, for the solvers' state indexes.
inline std::size_t FnvHash(const std::uint8_t* bytes, std::size_t count)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < count; ++i)
    {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    // Fold the high bits in: the index uses the low ones.
    return static_cast<std::size_t>(hash ^ (hash >> 29));
}
