/*
 * Unpacks bit fields from a demo stream and checks that its records fit the bits it holds.
 * CheckDemoRecords wraps a byte array in a reader and hands it to CheckDemoRecordsFrom, which
 * steps through CheckNextDemoRecord until too few bits are left for another record. The check
 * keeps no field values: it reads only the bits that decide a record's length and skips the rest.
 * The reader's position is the one state shared by these steps, and a record that is not whole
 * puts it back to that record's start.
 */
#include "framework/app/DemoRecords.h"

namespace Plox
{

// The first bit taken becomes bit 0 of the result, and `out` is written only on success. With the
// byte 0xA5 at the position, a read of 4 gives 5 and the next read of 4 gives 10. A count of 0
// succeeds and gives 0.
bool DemoBitReader::ReadBits(int count, std::uint32_t& out)
{
    // Counts above 32 are refused because `1u << i` is undefined from i = 32 on.
    if (count < 0 || count > 32 || static_cast<std::size_t>(count) > BitsLeft())
    {
        return false;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
    {
        const std::size_t bit = mPosition + static_cast<std::size_t>(i);
        if ((mData[bit / 8] >> (bit % 8)) & 1u)
        {
            value |= 1u << i;
        }
    }
    mPosition += static_cast<std::size_t>(count);
    out = value;
    return true;
}

bool DemoBitReader::ReadSigned(int count, std::int32_t& out)
{
    std::uint32_t raw = 0;
    if (count <= 0 || !ReadBits(count, raw))
    {
        return false;
    }
    // Copies the field's top bit into all the bits above it: 4 bits holding 14 (1110) become
    // 0xFFFFFFFE, which is -2. A 32-bit field is already complete, and shifting by 32 would be
    // undefined.
    if (count < 32 && ((raw >> (count - 1)) & 1u) != 0)
    {
        raw |= ~0u << count;
    }
    out = static_cast<std::int32_t>(raw);
    return true;
}

bool DemoBitReader::ReadInt32(std::int32_t& out)
{
    std::uint32_t raw = 0;
    if (!ReadBits(32, raw))
    {
        return false;
    }
    out = static_cast<std::int32_t>(raw);
    return true;
}

bool DemoBitReader::ReadUInt8(std::uint8_t& out)
{
    std::uint32_t raw = 0;
    if (!ReadBits(8, raw))
    {
        return false;
    }
    out = static_cast<std::uint8_t>(raw);
    return true;
}

bool DemoBitReader::ReadShortString(std::string& out)
{
    const std::size_t start = mPosition;
    std::uint32_t raw = 0;
    if (!ReadBits(16, raw))
    {
        return false;
    }
    // Lengths from 0x8000 up turn negative here, so the longest string is 32767 bytes.
    const auto length = static_cast<std::int16_t>(raw);
    std::vector<std::uint8_t> bytes;
    if (length < 0 || !ReadBytes(static_cast<std::size_t>(length), bytes))
    {
        // The length has already been read, so the position goes back to keep a failed read from
        // consuming anything.
        mPosition = start;
        return false;
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool DemoBitReader::ReadBytes(std::size_t count, std::vector<std::uint8_t>& out)
{
    // Dividing the bits left, rather than multiplying `count` by 8, cannot overflow. The test
    // comes before the resize so that a damaged count never causes a huge allocation.
    if (count > BitsLeft() / 8)
    {
        return false;
    }
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        std::uint32_t raw = 0;
        // The result needs no test: the check above covers all `count` bytes.
        ReadBits(8, raw);
        out[i] = static_cast<std::uint8_t>(raw);
    }
    return true;
}

namespace
{

using Fit = DemoRecordFit;

// Skips `count` bits; Short when the stream lacks them.
Fit Skip(DemoBitReader& reader, std::size_t count)
{
    // Tested here because SetPosition clamps to the limit and would hide the shortage.
    if (count > reader.BitsLeft())
    {
        return Fit::Short;
    }
    reader.SetPosition(reader.Position() + count);
    return Fit::Whole;
}

// A field of `count` bits into `out`; Short when the stream lacks them.
Fit Read(DemoBitReader& reader, int count, std::uint32_t& out)
{
    return reader.ReadBits(count, out) ? Fit::Whole : Fit::Short;
}

// A signed byte count of `width` bits (16 for a string, 32 for a block of bytes), which a
// negative value makes no record's, then that many bytes.
Fit SkipCountedBytes(DemoBitReader& reader, int width)
{
    std::uint32_t count = 0;
    if (Read(reader, width, count) == Fit::Short)
    {
        return Fit::Short;
    }
    // Tests the sign bit of the field: for a width of 16, 0x8000 and above are negative.
    if ((count >> (width - 1)) & 1u)
    {
        return Fit::Bad;
    }
    return Skip(reader, std::size_t(count) * 8);
}

// The fields after a success bit that is 1.
template <class Fields> Fit IfSuccess(DemoBitReader& reader, Fields fields)
{
    std::uint32_t success = 0;
    if (Read(reader, 1, success) == Fit::Short)
    {
        return Fit::Short;
    }
    // A success bit of 0 ends the record, with no fields after it.
    return success == 0 ? Fit::Whole : fields();
}

// Expects the reader just past the 5-bit code. The sizes here must agree with the fields that
// playback reads, or every later record would be taken from the wrong bit.
Fit SkipLongRecordFields(DemoBitReader& reader, int code)
{
    using namespace DemoCode;
    switch (code)
    {
    case kMousePosition:
        return Skip(reader, 24);
    case kActivation:
        return Skip(reader, 1);
    case kMinimised:
    case kKeyDown:
    case kKeyUp:
    case kMouseWheel:
        return Skip(reader, 8);
    case kCharacter:
    {
        // One bit chooses between a 16-bit and an 8-bit character, so the fields take 17 or 9
        // bits.
        std::uint32_t wide = 0;
        return Read(reader, 1, wide) == Fit::Short ? Fit::Short : Skip(reader, wide != 0 ? 16 : 8);
    }
    case kClose:
    case kMouseEntered:
    case kMouseLeft:
    case kLoadingDone:
    case kFiller:
        return Fit::Whole;
    case kRegistrySubkeys:
        return IfSuccess(reader,
                         [&reader]
                         {
                             std::uint32_t count = 0;
                             if (Read(reader, 32, count) == Fit::Short)
                             {
                                 return Fit::Short;
                             }
                             if (static_cast<std::int32_t>(count) < 0)
                             {
                                 return Fit::Bad;
                             }
                             for (std::uint32_t i = 0; i < count; ++i)
                             {
                                 // Each name takes at least its 16-bit length: a count beyond
                                 // the stream's end runs short at its first missing name.
                                 const Fit name = SkipCountedBytes(reader, 16);
                                 if (name != Fit::Whole)
                                 {
                                     return name;
                                 }
                             }
                             return Fit::Whole;
                         });
    case kRegistryRead:
        return IfSuccess(reader, [&reader]
                         { return Skip(reader, 32) == Fit::Short ? Fit::Short : SkipCountedBytes(reader, 32); });
    case kRegistryWrite:
    case kRegistryDelete:
    case kFileExists:
    case kFileWrite:
        return Skip(reader, 1);
    case kFileRead:
        return IfSuccess(reader, [&reader] { return SkipCountedBytes(reader, 32); });
    case kHttpResult:
        return Skip(reader, 32 + 8) == Fit::Short ? Fit::Short : SkipCountedBytes(reader, 16);
    case kData:
        return SkipCountedBytes(reader, 32);
    case kText:
        return SkipCountedBytes(reader, 16);
    case kNumber:
    case kHandleSignalled:
        return Skip(reader, 32);
    case kDisplaySettings:
        return Skip(reader, 16);
    default:
        // Codes 24 to 30 are never written.
        return Fit::Bad;
    }
}

} // namespace

// A header is 6 bits for a short record and 10 for a long one. A mouse move is thus 6 + 12 = 18
// bits and the other short record 6 + 4 = 10, the same as a long record without fields;
// kMinRecordBits rests on this.
DemoRecordFit CheckNextDemoRecord(DemoBitReader& reader)
{
    const std::size_t start = reader.Position();
    std::uint32_t delta = 0;
    std::uint32_t isShort = 0;
    std::uint32_t code = 0;
    Fit fit = Read(reader, 4, delta);
    if (fit == Fit::Whole)
    {
        fit = Read(reader, 1, isShort);
    }
    if (fit == Fit::Whole)
    {
        fit = Read(reader, isShort != 0 ? 1 : 5, code);
    }
    if (fit == Fit::Whole)
    {
        fit = isShort != 0 ? Skip(reader, code == DemoCode::kShortMouseMove ? 12 : 4)
                           : SkipLongRecordFields(reader, static_cast<int>(code));
    }
    // Restoring the start lets a caller try the same record again once more of the stream is
    // there.
    if (fit != Fit::Whole)
    {
        reader.SetPosition(start);
    }
    return fit;
}

bool CheckDemoRecords(const std::vector<std::uint8_t>& bytes, std::size_t& usableBits)
{
    DemoBitReader reader(bytes.data(), bytes.size() * 8);
    return CheckDemoRecordsFrom(reader, true, usableBits) == DemoRecordFit::Whole;
}

DemoRecordFit CheckDemoRecordsFrom(DemoBitReader& reader, bool streamEnds, std::size_t& usableBits)
{
    // Each whole record takes at least kMinRecordBits, so the position advances on every pass and
    // the loop ends.
    while (reader.BitsLeft() >= static_cast<std::size_t>(DemoCode::kMinRecordBits))
    {
        const DemoRecordFit fit = CheckNextDemoRecord(reader);
        // At the stream's end no more bits can come, so a short record counts as damage.
        if (fit == DemoRecordFit::Bad || (fit == DemoRecordFit::Short && streamEnds))
        {
            return DemoRecordFit::Bad;
        }
        if (fit == DemoRecordFit::Short)
        {
            return DemoRecordFit::Short;
        }
    }
    // Set only once the loop has run out of records; the returns above leave the caller's value as
    // it was.
    usableBits = reader.Position();
    if (!streamEnds)
    {
        return DemoRecordFit::Short;
    }
    // Whatever is left is shorter than any record: it must be the padding of
    // the last byte, fewer than 8 zero bits.
    if (reader.BitsLeft() >= 8)
    {
        return DemoRecordFit::Bad;
    }
    // With no bits left the read gives 0, so a stream that ends exactly on a byte boundary passes.
    std::uint32_t rest = 0;
    reader.ReadBits(static_cast<int>(reader.BitsLeft()), rest);
    return rest == 0 ? DemoRecordFit::Whole : DemoRecordFit::Bad;
}

} // namespace Plox
