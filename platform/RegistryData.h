#pragma once

#include "platform/AsciiCase.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Platform
{

// Value kinds, numbered as the settings of the program have always been typed.
enum class RegistryType : std::uint32_t
{
    String = 1,
    Binary = 3,
    Int32 = 4,
};

struct RegistryValue
{
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;

    bool operator==(const RegistryValue&) const = default;
};

// Values of each kind as the store keeps them (a 32-bit number little-endian).
RegistryValue StringValue(std::string_view text);
RegistryValue Int32Value(std::uint32_t number);
RegistryValue BinaryValue(const std::vector<std::uint8_t>& bytes);

// One key: named values and named subkeys. Names keep the case they were
// first written with; lookups ignore case.
struct RegistryKey
{
    std::map<std::string, RegistryValue, AsciiNoCaseLess> values;
    std::map<std::string, RegistryKey, AsciiNoCaseLess> subkeys;

    bool operator==(const RegistryKey&) const = default;
};

// The settings file: "PXRG", a 32-bit version (1), then the root key. A key is
// a 32-bit value count, the values (32-bit name length, name bytes, 32-bit
// type, 32-bit data length, data), a 32-bit subkey count and the subkeys
// (32-bit name length, name bytes, key). All integers are little-endian.
namespace RegistryFormat
{
inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::size_t kMaxDepth = 64;
inline constexpr std::size_t kMaxNameLength = 16383;
// The largest settings file read or written: the writer refuses a change that
// would make the file larger, so it never writes what the reader would refuse.
inline constexpr std::size_t kMaxFileSize = 64u << 20;

std::vector<std::uint8_t> Serialize(const RegistryKey& root);

// Parses a whole file. On any inconsistency (bad magic or version, a length or
// count beyond the data, an empty, duplicate or over-long name, nesting deeper
// than kMaxDepth, trailing bytes) returns false with a message in `error`.
bool Parse(const std::uint8_t* data, std::size_t size, RegistryKey& root, std::string& error);
} // namespace RegistryFormat

// Splits "SOFTWARE\\A\\B" into its names; false for an empty name inside the
// path. An empty path is the root (no names).
bool SplitKeyPath(std::string_view path, std::vector<std::string>& names);

} // namespace Platform
