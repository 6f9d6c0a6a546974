/*
 * Packs the contents of one profile save into a single byte string and splits such a string again.
 * Both directions share the number helpers and the checksum, so a layout change must be made in
 * both. Decoding finishes its checks before it touches the caller's contents.
 */
#include "game/core/ProfilePairJournal.h"

#include "framework/base/Crc32.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
constexpr char kMark[] = "PLOXPAIR";
constexpr std::size_t kMarkLength = sizeof kMark - 1;
constexpr std::uint32_t kPairVersion = 1;
constexpr std::uint32_t kWithStateVersion = 2;

// Lowest byte first: 258 (0x102) is appended as 02 01 00 00, whatever the machine's own byte
// order.
void PutU32(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFFu));
}

// The caller makes sure that four bytes exist at `at`; indexing a string_view checks nothing.
std::uint32_t GetU32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    // Without the unsigned char step, a byte of 0x80 or more could be sign-extended and set the
    // higher bits too.
    for (std::size_t i = 0; i < 4; ++i)
        value |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

std::uint32_t Checksum(std::string_view bytes)
{
    return ~UpdateCRC32(bytes.size(), 0xFFFFFFFFu, reinterpret_cast<const std::uint8_t*>(bytes.data()));
}
} // namespace

std::string EncodeProfileSave(const ProfileSaveContents& contents)
{
    std::vector<std::string_view> parts{contents.profile, contents.wide};
    if (contents.state)
        parts.push_back(*contents.state);
    std::string out(kMark, kMarkLength);
    PutU32(out, contents.state ? kWithStateVersion : kPairVersion);
    for (const std::string_view part : parts)
        PutU32(out, static_cast<std::uint32_t>(part.size()));
    for (const std::string_view part : parts)
        out.append(part);
    // The checksum is computed before PutU32 appends to `out`, so it covers the mark, header and
    // contents but not itself.
    PutU32(out, Checksum(out));
    return out;
}

bool DecodeProfileSave(std::string_view bytes, ProfileSaveContents& contents, std::string& error)
{
    if (bytes.size() < kMarkLength + 4 || std::memcmp(bytes.data(), kMark, kMarkLength) != 0)
    {
        error = "not a profile pair journal";
        return false;
    }
    const std::uint32_t version = GetU32(bytes, kMarkLength);
    if (version != kPairVersion && version != kWithStateVersion)
    {
        error = "unknown journal version";
        return false;
    }
    const std::size_t count = version == kWithStateVersion ? 3 : 2;
    const std::size_t headerLength = kMarkLength + 4 + 4 * count;
    if (bytes.size() < headerLength + 4)
    {
        error = "not a profile pair journal";
        return false;
    }
    // Summed in 64 bits so that three 32-bit lengths cannot wrap. With version 1 and contents of 5
    // and 3 bytes the total is 20 + 4 + 8 = 32.
    std::uint64_t total = headerLength + 4;
    std::vector<std::size_t> lengths;
    for (std::size_t i = 0; i < count; ++i)
    {
        lengths.push_back(GetU32(bytes, kMarkLength + 4 + 4 * i));
        total += lengths.back();
    }
    if (total != bytes.size())
    {
        error = "journal lengths do not match its size";
        return false;
    }
    const std::size_t end = bytes.size() - 4;
    if (Checksum(bytes.substr(0, end)) != GetU32(bytes, end))
    {
        error = "journal checksum does not match";
        return false;
    }
    std::size_t at = headerLength;
    contents.profile.assign(bytes.substr(at, lengths[0]));
    at += lengths[0];
    contents.wide.assign(bytes.substr(at, lengths[1]));
    at += lengths[1];
    // A journal without a state clears one left in `contents` from earlier use.
    if (count == 3)
        contents.state.emplace(bytes.substr(at, lengths[2]));
    else
        contents.state.reset();
    return true;
}
