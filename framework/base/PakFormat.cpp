/*
 * Reads and checks the table of a pack and converts bytes to and from their scrambled form.
 * ReadTable runs WalkTable twice over the same bytes: the first walk checks the table, counts the
 * entries and finds where it ends, and the second hands the entries to the visitor. Two walks are
 * needed because data offsets count from the end of the table, which is known only after its last
 * entry. TableReader unscrambles the table bytes as it goes; entry data is measured but not read.
 */
#include "framework/base/PakFormat.h"

#include <array>

namespace PakFormat
{
namespace
{

const std::array<std::uint8_t, 256>& UnscrambleTable()
{
    // Built on the first call; the language makes other threads wait until the initialisation of a
    // local static is done.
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
        // mPos never passes mSize, so the subtraction cannot wrap, whereas mPos + n could. A
        // refused read moves nothing and writes nothing.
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
        // The bytes C0 4A C0 BA give 0xBAC04AC0. The last one is widened before its shift because
        // a value of 0x80 or more moved up by 24 bits does not fit an int.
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

namespace
{

// Walks the table once. Without a visitor it only checks it and counts;
// with one it hands over every entry, its start made absolute by dataStart.
bool WalkTable(const std::uint8_t* data, std::size_t size, TableVisitor* visitor, std::size_t dataStart,
               std::size_t& count, std::size_t& nameBytes, std::size_t& tableEnd, std::string& error)
{
    // Tested before anything else so that the offsets computed below fit the signed 32-bit fields.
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
    if (!in.U32(version))
    {
        error = "pack header is cut short";
        return false;
    }
    if (version != kVersion)
    {
        error = "unsupported pack version " + std::to_string(version);
        return false;
    }

    count = 0;
    nameBytes = 0;
    std::uint64_t dataTotal = 0;
    // The length is read from a single byte, so no name can exceed these 255 bytes. There is no
    // terminator; the view below carries the length.
    char name[kMaxNameLength];
    for (;;)
    {
        std::uint8_t flags = 0;
        if (!in.U8(flags))
        {
            error = "entry table has no end byte";
            return false;
        }
        // Only this bit is looked at; the other flag bits have no effect.
        if (flags & kEndFlag)
            break;
        std::uint8_t length = 0;
        std::uint32_t rawSize = 0;
        std::uint64_t fileTime = 0;
        if (!in.U8(length) || !in.Bytes(length, reinterpret_cast<std::uint8_t*>(name)) || !in.U32(rawSize) ||
            !in.U64(fileTime))
        {
            error = "entry table is cut short";
            return false;
        }
        const std::string_view entryName(name, length);
        if (entryName.find('\0') != std::string_view::npos)
        {
            error = "entry '" + std::string(entryName.substr(0, entryName.find('\0'))) +
                    "' has a name holding a NUL byte";
            return false;
        }
        const auto entrySize = static_cast<std::int32_t>(rawSize);
        if (entrySize < 0)
        {
            error = "entry '" + std::string(entryName) + "' has a negative size";
            return false;
        }
        // Data lies back to back, so an entry starts where the sizes before it add up: sizes 10,
        // 20 and 5 start at 0, 10 and 30. The second walk adds the table end to each.
        const std::uint64_t start = dataTotal; // relative until the table end is known
        dataTotal += rawSize;
        // A first, looser bound that stops the sum from growing without limit. The exact one has
        // to wait until the length of the table is known.
        if (dataTotal > size)
        {
            error = "entry '" + std::string(entryName) + "' lies past the end of the pack";
            return false;
        }
        if (visitor != nullptr)
            visitor->Entry(entryName, static_cast<std::int32_t>(start + dataStart), entrySize, fileTime);
        ++count;
        nameBytes += length;
    }

    tableEnd = in.Position();
    // With 100 bytes and a table ending at 40, the entries may hold at most 60. Fewer is accepted,
    // so bytes may be left over at the end.
    if (dataTotal > size - tableEnd)
    {
        error = "entry data runs past the end of the pack";
        return false;
    }
    return true;
}

class ListVisitor : public TableVisitor
{
public:
    explicit ListVisitor(std::vector<TableEntry>& entries) : mEntries(entries) {}
    void Begin(std::size_t count, std::size_t /*nameBytes*/) override { mEntries.reserve(count); }
    void Entry(std::string_view name, std::int32_t start, std::int32_t size, std::uint64_t fileTime) override
    {
        mEntries.push_back(TableEntry{std::string(name), start, size, fileTime});
    }

private:
    std::vector<TableEntry>& mEntries;
};

} // namespace

bool ReadTable(const std::uint8_t* data, std::size_t size, TableVisitor& visitor, std::string& error)
{
    // The first walk checks everything; only then are entries handed out.
    std::size_t count = 0;
    std::size_t nameBytes = 0;
    std::size_t tableEnd = 0;
    if (!WalkTable(data, size, nullptr, 0, count, nameBytes, tableEnd, error))
        return false;
    visitor.Begin(count, nameBytes);
    // The table end goes in by value as the data start and comes back by reference as a result, so
    // the walk uses the first walk's figure throughout.
    return WalkTable(data, size, &visitor, tableEnd, count, nameBytes, tableEnd, error);
}

bool ReadTable(const std::uint8_t* data, std::size_t size, std::vector<TableEntry>& entries,
               std::string& error)
{
    entries.clear();
    ListVisitor visitor(entries);
    return ReadTable(data, size, visitor, error);
}

} // namespace PakFormat
