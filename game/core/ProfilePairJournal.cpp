#include "game/core/ProfilePairJournal.h"

#include "framework/base/Crc32.h"

#include <cstdint>
#include <cstring>

namespace
{
constexpr char kMark[] = "PLOXPAIR";
constexpr std::size_t kMarkLength = sizeof kMark - 1;
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderLength = kMarkLength + 3 * 4;

void PutU32(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFFu));
}

std::uint32_t GetU32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

std::uint32_t Checksum(std::string_view bytes)
{
    return ~UpdateCRC32(bytes.size(), 0xFFFFFFFFu, reinterpret_cast<const std::uint8_t*>(bytes.data()));
}
} // namespace

std::string EncodeProfilePair(std::string_view profile, std::string_view wide)
{
    std::string out(kMark, kMarkLength);
    out.reserve(kHeaderLength + profile.size() + wide.size() + 4);
    PutU32(out, kVersion);
    PutU32(out, static_cast<std::uint32_t>(profile.size()));
    PutU32(out, static_cast<std::uint32_t>(wide.size()));
    out.append(profile);
    out.append(wide);
    PutU32(out, Checksum(out));
    return out;
}

bool DecodeProfilePair(std::string_view bytes, std::string& profile, std::string& wide, std::string& error)
{
    if (bytes.size() < kHeaderLength + 4 || std::memcmp(bytes.data(), kMark, kMarkLength) != 0)
    {
        error = "not a profile pair journal";
        return false;
    }
    if (GetU32(bytes, kMarkLength) != kVersion)
    {
        error = "unknown journal version";
        return false;
    }
    const std::uint64_t profileLength = GetU32(bytes, kMarkLength + 4);
    const std::uint64_t wideLength = GetU32(bytes, kMarkLength + 8);
    if (kHeaderLength + profileLength + wideLength + 4 != bytes.size())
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
    profile.assign(bytes.substr(kHeaderLength, static_cast<std::size_t>(profileLength)));
    wide.assign(bytes.substr(kHeaderLength + static_cast<std::size_t>(profileLength),
                             static_cast<std::size_t>(wideLength)));
    return true;
}
