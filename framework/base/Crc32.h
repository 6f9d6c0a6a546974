#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Continues a CRC-32 over `count` bytes with the polynomial 0x04C11DB7 taken
// most significant bit first (no bit reflection). The caller chooses the start
// value and any final XOR: 0xFFFFFFFF then XOR 0xFFFFFFFF gives the BZIP2
// variant, 0xFFFFFFFF without XOR the MPEG-2 one.
std::uint32_t UpdateCRC32(std::size_t count, std::uint32_t value, const std::uint8_t* bytes);
std::uint32_t UpdateCRC32(std::uint32_t value, const std::vector<std::uint8_t>& bytes);
