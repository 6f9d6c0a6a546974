#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The pack archive layout, shared by the file layer that reads packs and the
// builder that writes them.
//
// Unscrambled, a pack is: magic (4 bytes), version (4 bytes), an entry table
// closed by an end byte, then the data of every entry back to back in table
// order. Integers are little-endian. One table entry is: flags (1 byte, bit 7
// marks the end byte), name length n (1 byte), n name bytes (a relative path
// with backslashes), data size (4 bytes, signed), file time (8 bytes, 100-ns
// ticks since 1601, low half first).
//
// Every stored byte is scrambled with a byte-wise transform so a pack is not
// plain text; the transform depends on nothing but the byte itself, so any
// byte of a mapped pack can be unscrambled on its own.
namespace PakFormat
{

constexpr std::uint32_t kMagic = 0xBAC04AC0u;
constexpr std::uint32_t kVersion = 0;
constexpr std::uint8_t kEndFlag = 0x80;
constexpr std::size_t kHeaderSize = 8;
// Fixed bytes of one table entry besides its name: flags, length, size, time.
constexpr std::size_t kEntryFixedSize = 1 + 1 + 4 + 8;
constexpr std::size_t kMaxNameLength = 255;
// Offsets and sizes are signed 32-bit values, so a pack cannot be larger.
constexpr std::uint64_t kMaxPackSize = 0x7FFFFFFFu;

inline std::uint8_t ScrambleByte(std::uint8_t b)
{
    const std::uint8_t x = static_cast<std::uint8_t>(b ^ 0x5Cu);
    return static_cast<std::uint8_t>((x << 3) | (x >> 5));
}

inline std::uint8_t UnscrambleByte(std::uint8_t b)
{
    const std::uint8_t x = static_cast<std::uint8_t>((b >> 3) | (b << 5));
    return static_cast<std::uint8_t>(x ^ 0x5Cu);
}

// Unscrambles n bytes from src into dst (the two may be the same buffer).
void Unscramble(const std::uint8_t* src, std::size_t n, std::uint8_t* dst);
// Scrambles a buffer in place.
void Scramble(std::uint8_t* data, std::size_t n);

struct TableEntry
{
    std::string name;       // as stored: backslashes, any letter case
    std::int32_t start = 0; // offset of the data from the start of the pack
    std::int32_t size = 0;  // data size in bytes
    std::uint64_t fileTime = 0;
};

// Receives the entries of a table that has been checked whole.
class TableVisitor
{
public:
    virtual ~TableVisitor() = default;
    // Called once before the entries: their number and the bytes of all names.
    virtual void Begin(std::size_t /*count*/, std::size_t /*nameBytes*/) {}
    // One entry in table order; `name` is valid only during the call.
    virtual void Entry(std::string_view name, std::int32_t start, std::int32_t size,
                       std::uint64_t fileTime) = 0;
};

// Reads the header and entry table of a scrambled pack held in memory. Every
// length, size and offset is checked against the data: the table must end
// with its end byte, every entry's data must lie inside the file and no name
// may hold a NUL byte. Only a table that passes every check reaches the
// visitor. On failure returns false with a readable reason in error.
bool ReadTable(const std::uint8_t* data, std::size_t size, TableVisitor& visitor, std::string& error);
// The same into a list of entries; on failure the list is left empty.
bool ReadTable(const std::uint8_t* data, std::size_t size, std::vector<TableEntry>& entries,
               std::string& error);

} // namespace PakFormat
