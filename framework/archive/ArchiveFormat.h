#pragma once

#include <cstdint>

// Fixed numbers of the save archive format. They are written into files and must not follow the
// sizes of the machine that writes them.
namespace Plox::ArchiveFormat
{
// Our own archive header: the four magic bytes, the format version (16 bits) and the library
// version of the serialization layer whose record layout the body follows (16 bits).
inline constexpr char kMagic[4] = {'P', 'L', 'X', 'A'};
inline constexpr std::uint16_t kFormatVersion = 1;

// Header of the archives written by 32-bit builds of the serialization library, version 5:
// signature string, library version byte, native sizes of int, long, float and double, and the
// integer 1 for the byte order.
inline constexpr char kLegacySignature[] = "serialization::archive";
inline constexpr std::uint8_t kLegacyLibraryVersion = 5;
inline constexpr std::uint8_t kLegacyIntSize = 4;
inline constexpr std::uint8_t kLegacyLongSize = 4;
inline constexpr std::uint8_t kLegacyFloatSize = 4;
inline constexpr std::uint8_t kLegacyDoubleSize = 8;
} // namespace Plox::ArchiveFormat
