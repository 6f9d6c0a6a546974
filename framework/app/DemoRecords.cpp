#include "framework/app/DemoRecords.h"

namespace Plox
{

bool DemoBitReader::ReadBits(int count, std::uint32_t& out)
{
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
    const auto length = static_cast<std::int16_t>(raw);
    std::vector<std::uint8_t> bytes;
    if (length < 0 || !ReadBytes(static_cast<std::size_t>(length), bytes))
    {
        mPosition = start;
        return false;
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool DemoBitReader::ReadBytes(std::size_t count, std::vector<std::uint8_t>& out)
{
    if (count > BitsLeft() / 8)
    {
        return false;
    }
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        std::uint32_t raw = 0;
        ReadBits(8, raw);
        out[i] = static_cast<std::uint8_t>(raw);
    }
    return true;
}

namespace
{

// Skips `count` bits; false when the stream lacks them.
bool Skip(DemoBitReader& reader, std::size_t count)
{
    if (count > reader.BitsLeft())
    {
        return false;
    }
    reader.SetPosition(reader.Position() + count);
    return true;
}

// A 32-bit byte count that must not be negative, then that many bytes.
bool SkipCountedBytes(DemoBitReader& reader)
{
    std::int32_t count = 0;
    return reader.ReadInt32(count) && count >= 0 && Skip(reader, static_cast<std::size_t>(count) * 8);
}

bool SkipShortString(DemoBitReader& reader)
{
    std::string text;
    return reader.ReadShortString(text);
}

// The fields after a success bit that is 1.
template <class Fields> bool IfSuccess(DemoBitReader& reader, Fields fields)
{
    std::uint32_t success = 0;
    if (!reader.ReadBits(1, success))
    {
        return false;
    }
    return success == 0 || fields();
}

bool SkipLongRecordFields(DemoBitReader& reader, int code)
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
        std::uint32_t wide = 0;
        return reader.ReadBits(1, wide) && Skip(reader, wide != 0 ? 16 : 8);
    }
    case kClose:
    case kMouseEntered:
    case kMouseLeft:
    case kLoadingDone:
    case kFiller:
        return true;
    case kRegistrySubkeys:
        return IfSuccess(reader,
                         [&reader]
                         {
                             std::int32_t count = 0;
                             // Each name takes at least its 16-bit length.
                             if (!reader.ReadInt32(count) || count < 0 ||
                                 static_cast<std::size_t>(count) > reader.BitsLeft() / 16)
                             {
                                 return false;
                             }
                             for (std::int32_t i = 0; i < count; ++i)
                             {
                                 if (!SkipShortString(reader))
                                 {
                                     return false;
                                 }
                             }
                             return true;
                         });
    case kRegistryRead:
        return IfSuccess(reader, [&reader] { return Skip(reader, 32) && SkipCountedBytes(reader); });
    case kRegistryWrite:
    case kRegistryDelete:
    case kFileExists:
    case kFileWrite:
        return Skip(reader, 1);
    case kFileRead:
        return IfSuccess(reader, [&reader] { return SkipCountedBytes(reader); });
    case kHttpResult:
        return Skip(reader, 32 + 8) && SkipShortString(reader);
    case kData:
        return SkipCountedBytes(reader);
    case kText:
        return SkipShortString(reader);
    case kNumber:
    case kHandleSignalled:
        return Skip(reader, 32);
    case kDisplaySettings:
        return Skip(reader, 16);
    default:
        // Codes 24 to 30 are never written.
        return false;
    }
}

} // namespace

bool CheckDemoRecords(const std::vector<std::uint8_t>& bytes, std::size_t& usableBits)
{
    DemoBitReader reader(bytes.data(), bytes.size() * 8);
    while (reader.BitsLeft() >= static_cast<std::size_t>(DemoCode::kMinRecordBits))
    {
        std::uint32_t delta = 0;
        std::uint32_t isShort = 0;
        std::uint32_t code = 0;
        if (!reader.ReadBits(4, delta) || !reader.ReadBits(1, isShort) ||
            !reader.ReadBits(isShort ? 1 : 5, code))
        {
            return false;
        }
        const bool fits = isShort != 0 ? Skip(reader, code == DemoCode::kShortMouseMove ? 12 : 4)
                                       : SkipLongRecordFields(reader, static_cast<int>(code));
        if (!fits)
        {
            return false;
        }
    }
    // Whatever is left is shorter than any record: it must be the padding of
    // the last byte, fewer than 8 zero bits.
    usableBits = reader.Position();
    if (reader.BitsLeft() >= 8)
    {
        return false;
    }
    std::uint32_t rest = 0;
    reader.ReadBits(static_cast<int>(reader.BitsLeft()), rest);
    return rest == 0;
}

} // namespace Plox
