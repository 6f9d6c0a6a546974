/*
 * Turns demo contents into the bytes of a demo file and back. Writing appends the fields to one
 * vector in file order. Reading gathers the pieces in mBytes: Add reads the header again from the
 * first byte until it is whole, then checks records onward from mCheckedBits; Finish reads the
 * header once more against the real size, checks the remaining records and moves the bytes out.
 * Every piece must be added before Finish is called. The first refusal stays in mError and makes
 * later Add and Finish calls fail.
 */
#include "framework/app/DemoFile.h"

#include "framework/app/DemoRecords.h"

#include <algorithm>
#include <utility>

namespace Plox
{
namespace
{

// Keeps the low 16 bits, low byte first: 0x1234 goes out as 34 12. The casts drop anything higher.
void PutUInt16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutUInt32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    PutUInt16(out, value & 0xFFFFu);
    PutUInt16(out, value >> 16);
}

void PutBytes(std::vector<std::uint8_t>& out, const void* bytes, std::size_t count)
{
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    out.insert(out.end(), first, first + count);
}

// A byte-aligned little-endian reader that never reads past its end.
class ByteReader
{
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : mData(data), mSize(size) {}

    std::size_t Left() const { return mSize - mPosition; }
    bool UInt16(std::uint32_t& out)
    {
        if (Left() < 2)
            return false;
        out = std::uint32_t(mData[mPosition]) | std::uint32_t(mData[mPosition + 1]) << 8;
        mPosition += 2;
        return true;
    }
    bool UInt32(std::uint32_t& out)
    {
        std::uint32_t low = 0;
        std::uint32_t high = 0;
        // Asking for all four bytes first means that a failed read moves nothing, and that the two
        // half reads below cannot fail.
        if (Left() < 4)
            return false;
        UInt16(low);
        UInt16(high);
        out = low | high << 16;
        return true;
    }
    bool Bytes(std::size_t count, const std::uint8_t*& out)
    {
        // Comparing with what is left, instead of adding count to the position, cannot overflow
        // however large a count the file names. The pointer handed out refers to the reader's own
        // data, not to a copy.
        if (Left() < count)
            return false;
        out = mData + mPosition;
        mPosition += count;
        return true;
    }

private:
    const std::uint8_t* mData;
    std::size_t mSize;
    std::size_t mPosition = 0;
};

bool ParseMarkers(const std::uint8_t* block, std::size_t size, std::vector<DemoMarker>& out)
{
    ByteReader reader(block, size);
    std::uint32_t count = 0;
    // The count is a signed number in the file, so one with its top bit set is refused as
    // negative.
    if (!reader.UInt32(count) || static_cast<std::int32_t>(count) < 0)
    {
        return false;
    }
    // Markers are read while the block has bytes; fewer than the count is a
    // damaged block. Each takes at least six bytes, which bounds the count.
    if (count > reader.Left() / 6)
    {
        // With 20 bytes left, at most 20 / 6 = 3 markers fit, so a count of 4 ends here before any
        // marker is stored.
        return false;
    }
    out.clear();
    for (std::uint32_t i = 0; i < count; ++i)
    {
        std::uint32_t length = 0;
        const std::uint8_t* name = nullptr;
        std::uint32_t update = 0;
        if (!reader.UInt16(length) || static_cast<std::int16_t>(length) < 0 || !reader.Bytes(length, name) ||
            !reader.UInt32(update))
        {
            return false;
        }
        out.push_back(DemoMarker{std::string(name, name + length), static_cast<std::int32_t>(update)});
    }
    return true;
}

// The marker block's length, then the block: the count, then per marker its
// name as a short string and its update count.
void PutMarkerBlock(std::vector<std::uint8_t>& out, const std::vector<DemoMarker>& markers)
{
    // Built apart from the output because its length has to be written ahead of it.
    std::vector<std::uint8_t> block;
    PutUInt32(block, static_cast<std::uint32_t>(markers.size()));
    for (const DemoMarker& marker : markers)
    {
        // A short string holds at most 32767 bytes.
        const std::size_t length = std::min<std::size_t>(marker.name.size(), 0x7FFF);
        PutUInt16(block, static_cast<std::uint32_t>(length));
        PutBytes(block, marker.name.data(), length);
        PutUInt32(block, static_cast<std::uint32_t>(marker.updateCount));
    }
    PutUInt32(out, static_cast<std::uint32_t>(block.size()));
    PutBytes(out, block.data(), block.size());
}

} // namespace

std::vector<std::uint8_t> BuildDemoFile(const DemoFileContents& contents)
{
    std::vector<std::uint8_t> out;
    PutUInt32(out, DemoFileContents::kMagic);
    PutUInt32(out, contents.version);
    PutUInt32(out, contents.seed);
    const std::size_t textLength = std::min<std::size_t>(contents.productVersion.size(), 0xFFFF);
    PutUInt16(out, static_cast<std::uint32_t>(textLength));
    PutBytes(out, contents.productVersion.data(), textLength);

    if (contents.version > 1)
    {
        PutMarkerBlock(out, contents.markers);
    }
    PutUInt32(out, static_cast<std::uint32_t>(contents.endCount));
    // recordBits is not written; a reader finds it again by checking the records.
    PutBytes(out, contents.records.data(), contents.records.size());
    return out;
}

DemoFileReader::DemoFileReader(std::string productVersion, std::size_t expectedSize)
    : mProductVersion(std::move(productVersion)), mExpectedSize(expectedSize)
{
    mBytes.reserve(expectedSize);
}

bool DemoFileReader::Refuse(const std::string& error)
{
    mError = error;
    return false;
}

// Starts at the first byte on each call, so a Short result costs nothing but a repeat with more
// bytes. mRecordsAt is set only when the result is Whole. For a foreign product version it sets
// mError itself, and the callers keep that text instead of the general one.
DemoFileReader::Part DemoFileReader::ReadHeader(bool fileEnds, DemoFileContents& header)
{
    // A field beyond the bytes taken is still to come unless the file ended there.
    const Part missing = fileEnds ? Part::Bad : Part::Short;
    // Zero means that the size is unknown, which leaves out the marker block's size test below.
    const std::size_t total = fileEnds ? mBytes.size() : mExpectedSize;
    ByteReader reader(mBytes.data(), mBytes.size());
    std::uint32_t magic = 0;
    if (!reader.UInt32(magic))
    {
        return missing;
    }
    if (magic != DemoFileContents::kMagic)
    {
        return Part::Bad;
    }
    std::uint32_t textLength = 0;
    const std::uint8_t* text = nullptr;
    if (!reader.UInt32(header.version))
    {
        return missing;
    }
    // A version this reader does not know has fields it cannot place: read as one it knows,
    // its records would be misread.
    if (header.version < DemoFileContents::kFirstVersion || header.version > DemoFileContents::kVersion)
    {
        return Part::Bad;
    }
    if (!reader.UInt32(header.seed) || !reader.UInt16(textLength) || !reader.Bytes(textLength, text))
    {
        return missing;
    }
    header.productVersion.assign(text, text + textLength);
    if (header.productVersion != mProductVersion)
    {
        mError = "This demo file appears to be for '" + header.productVersion + "'";
        return Part::Bad;
    }

    header.markers.clear();
    if (header.version > 1)
    {
        std::uint32_t blockLength = 0;
        const std::uint8_t* block = nullptr;
        if (!reader.UInt32(blockLength))
        {
            return missing;
        }
        // The block must leave room for the end count and at least one byte of records behind
        // it.
        const std::size_t at = mBytes.size() - reader.Left();
        // With a 4-byte version text, at is 4 + 4 + 4 + 2 + 4 + 4 = 22. Testing total < at first
        // keeps the unsigned subtraction from wrapping round to a huge number.
        if (total != 0 && (total < at || blockLength >= total - at))
        {
            return Part::Bad;
        }
        if (!reader.Bytes(blockLength, block))
        {
            return missing;
        }
        if (!ParseMarkers(block, blockLength, header.markers))
        {
            return Part::Bad;
        }
    }
    std::uint32_t endCount = 0;
    if (!reader.UInt32(endCount))
    {
        return missing;
    }
    header.endCount = static_cast<std::int32_t>(endCount);
    mRecordsAt = mBytes.size() - reader.Left();
    return Part::Whole;
}

bool DemoFileReader::Add(const std::uint8_t* data, std::size_t size)
{
    if (!mError.empty())
    {
        return false;
    }
    if (data != nullptr && size > 0)
    {
        mBytes.insert(mBytes.end(), data, data + size);
    }
    if (mExpectedSize != 0 && mBytes.size() > mExpectedSize)
    {
        // The file grew while it was read: what it is now is checked at its end.
        mExpectedSize = 0;
    }
    if (!mHeaderRead)
    {
        // Filled only to learn whether the header is whole and where the records begin; Finish
        // reads the fields again for the caller.
        DemoFileContents header;
        const Part part = ReadHeader(false, header);
        if (part == Part::Bad)
        {
            return Refuse(mError.empty() ? kInvalidDemoFile : mError);
        }
        mHeaderRead = part == Part::Whole;
    }
    // Having no record bytes yet is fine while pieces still arrive; Finish refuses the same state.
    if (!mHeaderRead || mBytes.size() <= mRecordsAt)
    {
        return true;
    }
    // Made anew for each piece, since the insert above may have moved the bytes. Positions are in
    // bits from the start of the record stream, not of the file.
    DemoBitReader records(mBytes.data() + mRecordsAt, (mBytes.size() - mRecordsAt) * 8);
    records.SetPosition(mCheckedBits);
    std::size_t usable = 0;
    // Only Bad refuses here, because the last record may be cut off by the end of the piece.
    // Finish accepts nothing but Whole.
    if (CheckDemoRecordsFrom(records, false, usable) == DemoRecordFit::Bad)
    {
        return Refuse(kInvalidDemoFile);
    }
    // The next piece resumes here, so records already checked are not gone through again.
    mCheckedBits = records.Position();
    return true;
}

bool DemoFileReader::Finish(DemoFileContents& out)
{
    if (!mError.empty())
    {
        return false;
    }
    DemoFileContents header;
    if (ReadHeader(true, header) != Part::Whole)
    {
        return Refuse(mError.empty() ? kInvalidDemoFile : mError);
    }
    if (mBytes.size() <= mRecordsAt)
    {
        return Refuse(kInvalidDemoFile);
    }
    DemoBitReader records(mBytes.data() + mRecordsAt, (mBytes.size() - mRecordsAt) * 8);
    // The records before this point were found whole as the file came in.
    records.SetPosition(mHeaderRead ? mCheckedBits : 0);
    std::size_t usable = 0;
    if (CheckDemoRecordsFrom(records, true, usable) != DemoRecordFit::Whole)
    {
        return Refuse(kInvalidDemoFile);
    }
    // The caller's contents are first touched here, after the last check, so a refused file leaves
    // them as they were.
    out.version = header.version;
    out.seed = header.seed;
    out.productVersion = std::move(header.productVersion);
    out.markers = std::move(header.markers);
    out.endCount = header.endCount;
    out.recordBits = usable;
    // Cutting the header off in place and then moving the vector avoids a second copy of the
    // records. It has to come after the record check, which reads through a pointer into mBytes.
    mBytes.erase(mBytes.begin(), mBytes.begin() + std::ptrdiff_t(mRecordsAt));
    out.records = std::move(mBytes);
    mBytes.clear();
    return true;
}

bool ParseDemoFile(const std::uint8_t* data, std::size_t size, const std::string& productVersion,
                   DemoFileContents& out, std::string& error)
{
    // Null data counts as an empty file: Add accepts it and Finish refuses it for its missing
    // header. On success the error text ends up empty.
    DemoFileReader reader(productVersion, data == nullptr ? 0 : size);
    const bool read = reader.Add(data, data == nullptr ? 0 : size) && reader.Finish(out);
    error = reader.Error();
    return read;
}

} // namespace Plox
