/*
 * Computes the CRC one byte at a time from a 256-entry table built at compile time.
 */
#include "framework/base/Crc32.h"

#include <array>

namespace
{

constexpr std::array<std::uint32_t, 256> MakeTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i)
    {
        // Eight shifts push the index out of the top byte, XORing in the polynomial whenever a 1
        // leaves; index 1 gives 0x04C11DB7.
        std::uint32_t entry = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            entry = (entry & 0x80000000u) ? (entry << 1) ^ 0x04C11DB7u : entry << 1;
        table[i] = entry;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = MakeTable();

} // namespace

std::uint32_t UpdateCRC32(std::size_t count, std::uint32_t value, const std::uint8_t* bytes)
{
    // Passing the result back in as value continues the sum over the next block.
    for (std::size_t i = 0; i < count; ++i)
        value = (value << 8) ^ kTable[((value >> 24) ^ bytes[i]) & 0xFFu];
    return value;
}

std::uint32_t UpdateCRC32(std::uint32_t value, const std::vector<std::uint8_t>& bytes)
{
    return UpdateCRC32(bytes.size(), value, bytes.data());
}
