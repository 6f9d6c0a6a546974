#include "framework/base/PakFormat.h"

#include <array>

namespace PakFormat
{
namespace
{

const std::array<std::uint8_t, 256>& UnscrambleTable()
{
    static const std::array<std::uint8_t, 256> table = []
    {
        std::array<std::uint8_t, 256> t{};
        for (unsigned i = 0; i < 256; ++i)
            t[i] = UnscrambleByte(static_cast<std::uint8_t>(i));
        return t;
    }();
    return table;
}

// Sequential reader over scrambled bytes that refuses to read past the end.
class TableReader
{
public:
    TableReader(const std::uint8_t* data, std::size_t size) : mData(data), mSize(size) {}

    bool Bytes(std::size_t n, std::uint8_t* out)
    {
        if (n > mSize - mPos)
            return false;
        Unscramble(mData + mPos, n, out);
        mPos += n;
        return true;
    }
    bool U8(std::uint8_t& v) { return Bytes(1, &v); }
    bool U32(std::uint32_t& v)
    {
        std::uint8_t b[4];
        if (!Bytes(4, b))
            return false;
        v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
        return true;
    }
    bool U64(std::uint64_t& v)
    {
        std::uint32_t lo = 0;
        std::uint32_t hi = 0;
        if (!U32(lo) || !U32(hi))
            return false;
        v = (static_cast<std::uint64_t>(hi) << 32) | lo;
        return true;
    }
    std::size_t Position() const { return mPos; }

private:
    const std::uint8_t* mData;
    std::size_t mSize;
    std::size_t mPos = 0;
};

} // namespace

void Unscramble(const std::uint8_t* src, std::size_t n, std::uint8_t* dst)
{
    const auto& table = UnscrambleTable();
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = table[src[i]];
}

void Scramble(std::uint8_t* data, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        data[i] = ScrambleByte(data[i]);
}

bool ReadTable(const std::uint8_t* data, std::size_t size, std::vector<TableEntry>& entries,
               std::string& error)
{
    entries.clear();
    if (size > kMaxPackSize)
    {
        error = "pack is larger than 2 GB";
        return false;
    }
    TableReader in(data, size);
    std::uint32_t magic = 0;
    std::uint32_t version = 0;
    if (!in.U32(magic) || magic != kMagic)
    {
        error = "not a pack file (bad magic)";
        return false;
    }
    if (!in.U32(version) || version != kVersion)
    {
        error = "unsupported pack version " + std::to_string(version);
        return false;
    }

    std::vector<TableEntry> table;
    std::uint64_t dataTotal = 0;
    for (;;)
    {
        std::uint8_t flags = 0;
        if (!in.U8(flags))
        {
            error = "entry table has no end byte";
            return false;
        }
        if (flags & kEndFlag)
            break;
        std::uint8_t length = 0;
        TableEntry entry;
        entry.name.resize(kMaxNameLength);
        std::uint32_t rawSize = 0;
        if (!in.U8(length) || !in.Bytes(length, reinterpret_cast<std::uint8_t*>(entry.name.data())) ||
            !in.U32(rawSize) || !in.U64(entry.fileTime))
        {
            error = "entry table is cut short";
            return false;
        }
        entry.name.resize(length);
        entry.size = static_cast<std::int32_t>(rawSize);
        if (entry.size < 0)
        {
            error = "entry '" + entry.name + "' has a negative size";
            return false;
        }
        entry.start = static_cast<std::int32_t>(dataTotal); // relative until the table end is known
        dataTotal += rawSize;
        if (dataTotal > size)
        {
            error = "entry '" + entry.name + "' lies past the end of the pack";
            return false;
        }
        table.push_back(std::move(entry));
    }

    const std::size_t dataStart = in.Position();
    if (dataTotal > size - dataStart)
    {
        error = "entry data runs past the end of the pack";
        return false;
    }
    for (auto& entry : table)
        entry.start += static_cast<std::int32_t>(dataStart);
    entries = std::move(table);
    return true;
}

} // namespace PakFormat
