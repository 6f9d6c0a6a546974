/*
 * Packs values into a byte array at any bit position and reads them back in the same order.
 * Multi-byte values go through WriteUInt8 and ReadUInt8, which split a byte over two when the
 * cursor stands inside one; only the UTF-8 string calls move to a whole byte first. Nothing in the
 * data marks a value's type, so a reader has to make the matching calls in the matching order. The
 * write cursor stays at the end of the data, and reading does not move it.
 */
#include "framework/base/Buffer.h"

#include "framework/base/Format.h"
#include "framework/base/NumberParsing.h"
#include "framework/base/Utf8Decode.h"
#include "framework/base/Utf8Encode.h"

#include <algorithm>
#include <cstring>

namespace Plox
{

namespace
{

// A character's index here is its 6-bit value: '.' is 0 and 'z' is 63. Reordering it changes the
// meaning of existing web strings.
constexpr char kWebAlphabet[] = ".-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

} // namespace

void Buffer::Reset()
{
    mData.clear();
    mBitSize = 0;
    mReadBitPos = 0;
    mWriteBitPos = 0;
}

void Buffer::SetData(const void* data, size_t size)
{
    Reset();
    if (size > 0 && data != nullptr)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        mData.assign(bytes, bytes + size);
    }
    mBitSize = static_cast<int32_t>(mData.size() * 8);
    mWriteBitPos = mBitSize;
}

void Buffer::SetDataFromVector(const std::vector<uint8_t>& data)
{
    SetData(data.data(), data.size());
}

void Buffer::WriteUInt8(uint8_t value)
{
    const int shift = mWriteBitPos % 8;
    if (shift == 0)
    {
        mData.push_back(value);
    }
    else
    {
        // The last byte already holds shift bits. After a 3-bit field of 5, writing 0xFF turns
        // 0x05 into 0xFD and adds 0x07 for the remaining three bits.
        mData.back() = static_cast<uint8_t>(mData.back() | (value << shift));
        mData.push_back(static_cast<uint8_t>(value >> (8 - shift)));
    }
    mWriteBitPos += 8;
    mBitSize = std::max(mBitSize, mWriteBitPos);
}

void Buffer::WriteBitField(uint32_t value, int count)
{
    count = std::clamp(count, 0, 32);
    for (int i = 0; i < count; ++i)
    {
        if (mWriteBitPos % 8 == 0)
            mData.push_back(0);
        if ((value >> i) & 1u)
            mData.back() = static_cast<uint8_t>(mData.back() | (1u << (mWriteBitPos % 8)));
        ++mWriteBitPos;
    }
    mBitSize = std::max(mBitSize, mWriteBitPos);
}

void Buffer::WriteUInt16(uint16_t value)
{
    WriteUInt8(static_cast<uint8_t>(value & 0xFF));
    WriteUInt8(static_cast<uint8_t>(value >> 8));
}

void Buffer::WriteInt32(int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        WriteUInt8(static_cast<uint8_t>((bits >> (8 * i)) & 0xFF));
}

void Buffer::AppendBytes(const void* bytes, size_t count)
{
    const auto* p = static_cast<const uint8_t*>(bytes);
    // Goes byte by byte because the cursor may stand inside a byte, where a plain block copy would
    // misplace the bits.
    for (size_t i = 0; i < count; ++i)
        WriteUInt8(p[i]);
}

bool Buffer::WriteShortString(const std::string& text)
{
    if (text.size() > 32767)
        return false;
    WriteUInt16(static_cast<uint16_t>(text.size()));
    AppendBytes(text.data(), text.size());
    return true;
}

uint8_t Buffer::ReadUInt8()
{
    const int32_t pos = mReadBitPos;
    // (pos + 7) / 8 is the last byte these 8 bits touch: 1 at position 8, 2 at position 9. It must
    // exist, which also covers the byte + 1 access below; 64 bits keep the sum from overflowing.
    if (pos < 0 || static_cast<size_t>((static_cast<int64_t>(pos) + 7) / 8) >= mData.size())
        return 0;
    const size_t byte = static_cast<size_t>(pos / 8);
    const int shift = pos % 8;
    uint8_t value = mData[byte];
    if (shift != 0)
        value = static_cast<uint8_t>((mData[byte] >> shift) | (mData[byte + 1] << (8 - shift)));
    mReadBitPos += 8;
    return value;
}

int32_t Buffer::ReadBitField(int count, bool isSigned)
{
    count = std::clamp(count, 0, 32);
    uint32_t result = 0;
    bool lastBit = false;
    for (int i = 0; i < count; ++i)
    {
        const size_t byte = static_cast<size_t>(mReadBitPos / 8);
        if (mReadBitPos < 0 || byte >= mData.size())
            break;
        lastBit = ((mData[byte] >> (mReadBitPos % 8)) & 1u) != 0;
        ++mReadBitPos;
        if (lastBit)
            result |= 1u << i;
    }
    // The last bit read is the sign: the 4 bits of 14 become -2. A count of 32 has no higher bits
    // to fill, and shifting by 32 would be undefined.
    if (isSigned && lastBit && count < 32)
        result |= ~0u << count;
    return static_cast<int32_t>(result);
}

uint16_t Buffer::ReadUInt16()
{
    const uint16_t low = ReadUInt8();
    const uint16_t high = ReadUInt8();
    return static_cast<uint16_t>(low | (high << 8));
}

int32_t Buffer::ReadInt32()
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(ReadUInt8()) << (8 * i);
    return static_cast<int32_t>(value);
}

void Buffer::ReadBytes(void* bytes, size_t count)
{
    auto* p = static_cast<uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i)
        p[i] = ReadUInt8();
}

int Buffer::WholeBytesLeft() const
{
    // ReadUInt8 needs every byte its 8 bits touch.
    if (mReadBitPos < 0)
        return 0;
    const int64_t firstByte = mReadBitPos / 8;
    // A cursor inside a byte costs one more: 3 bytes at position 10 leave 3 - 1 - 1 = 1.
    const int64_t left = static_cast<int64_t>(mData.size()) - firstByte - (mReadBitPos % 8 != 0 ? 1 : 0);
    return static_cast<int>(std::max<int64_t>(left, 0));
}

std::string Buffer::ReadShortString()
{
    const auto length = static_cast<int16_t>(ReadUInt16());
    std::string text;
    if (length <= 0)
        return text;
    // Capped before the string grows, so a length of 30000 with 10 bytes left allocates 10.
    text.resize(static_cast<size_t>(std::min<int>(length, WholeBytesLeft())));
    ReadBytes(text.data(), text.size());
    return text;
}

std::wstring Buffer::UTF8ToWideString() const
{
    std::wstring text;
    const uint8_t* cursor = mData.data();
    const uint8_t* end = cursor + std::min(mData.size(), static_cast<size_t>(ByteCount()));
    bool first = true;
    while (cursor < end)
    {
        wchar_t c = 0;
        if (DecodeUTF8Char(cursor, static_cast<size_t>(end - cursor), c) == 0)
            break;
        if (!(first && c == 0xFEFF))
            text += c;
        first = false;
    }
    return text;
}

void Buffer::AlignWrite()
{
    // Data is appended in whole bytes, so the padding bits already exist as zeros.
    mWriteBitPos = (mWriteBitPos + 7) & ~7;
    mBitSize = std::max(mBitSize, mWriteBitPos);
}

bool Buffer::WriteUTF8String(const std::wstring& text)
{
    if (text.size() > 0xFFFF)
        return false;
    AlignWrite();
    // The count is in characters, not bytes, so a reader has to decode the text to find its end.
    WriteUInt16(static_cast<uint16_t>(text.size()));
    std::string bytes;
    for (const wchar_t c : text)
        AppendUTF8Char(bytes, c);
    for (const char byte : bytes)
        WriteUInt8(static_cast<uint8_t>(byte));
    return true;
}

std::wstring Buffer::ReadUTF8String()
{
    AlignRead();
    const int count = ReadUInt16();
    std::wstring text;
    for (int i = 0; i < count; ++i)
    {
        const size_t byte = static_cast<size_t>(mReadBitPos / 8);
        if (byte >= mData.size())
            break;
        const uint8_t* cursor = mData.data() + byte;
        wchar_t c = 0;
        const int used = DecodeUTF8Char(cursor, mData.size() - byte, c);
        if (used == 0)
            break;
        mReadBitPos += 8 * used;
        text += c;
    }
    return text;
}

void Buffer::WriteBuffer(const Buffer& other)
{
    // Sizes are rounded up to whole bytes: 12 bits travel as 2 bytes and come back as 16 bits.
    WriteInt32(other.ByteCount());
    AppendBytes(other.mData.data(), static_cast<size_t>(other.ByteCount()));
}

bool Buffer::ReadBuffer(Buffer& out)
{
    out.Reset();
    const int32_t start = mReadBitPos;
    const int32_t count = ReadInt32();
    // A missing byte does not move the cursor, so an advance other than 32 bits means the count
    // itself was cut off. The count is checked before the vector is allocated from it.
    if (mReadBitPos - start != 32 || count < 0 || count > WholeBytesLeft())
    {
        mReadBitPos = start;
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    ReadBytes(bytes.data(), bytes.size());
    out.SetDataFromVector(bytes);
    return true;
}

void Buffer::WriteLine(const std::string& text)
{
    AppendBytes(text.data(), text.size());
    AppendBytes("\r\n", 2);
}

std::string Buffer::ReadLine()
{
    std::string line;
    while (WholeBytesLeft() > 0)
    {
        const char c = static_cast<char>(ReadUInt8());
        if (c == '\n' || c == '\0')
            break;
        if (c != '\r')
            line += c;
    }
    return line;
}

std::string Buffer::ToWebString() const
{
    std::string text = FormatText("%08X", static_cast<uint32_t>(mWriteBitPos));
    // A copy is read so that this buffer's own read position stays put. One byte 0xFF gives
    // 00000008z1: 6 bits of value 63, then 2 bits of value 3.
    Buffer reader;
    reader.mData = mData;
    reader.mBitSize = mBitSize;
    for (int32_t left = mWriteBitPos; left > 0; left -= 6)
        text += kWebAlphabet[reader.ReadBitField(std::min(6, left), false)];
    return text;
}

bool Buffer::FromWebString(const std::string& text)
{
    Reset();
    uint32_t bits = 0;
    if (text.size() < 8 || !ParseHex(text.substr(0, 8), bits))
        return false;
    // Each character carries at most 6 bits: the text must hold enough of them.
    const uint64_t needed = (static_cast<uint64_t>(bits) + 5) / 6;
    // This check keeps text[i] in the loop within the text; 8 bits need (8 + 5) / 6 = 2
    // characters. Extra characters are ignored.
    if (needed > text.size() - 8)
        return false;
    int64_t left = bits;
    for (size_t i = 8; left > 0; ++i)
    {
        const char* found = std::strchr(kWebAlphabet, text[i]);
        // strchr also finds the terminating zero of the alphabet, so a zero character needs its
        // own test.
        if (found == nullptr || text[i] == '\0')
        {
            Reset();
            return false;
        }
        const int count = static_cast<int>(std::min<int64_t>(6, left));
        WriteBitField(static_cast<uint32_t>(found - kWebAlphabet), count);
        left -= count;
    }
    SeekToStart();
    return true;
}

int Buffer::BitsNeeded(int32_t value, bool isSigned)
{
    // The complement of a negative value cannot overflow, unlike its negation. -8 becomes 7, so 3
    // bits plus the sign make 4; the value 0 needs no bits of its own.
    auto magnitude = static_cast<uint32_t>(value < 0 ? ~value : value);
    int bits = 0;
    while (magnitude != 0)
    {
        ++bits;
        magnitude >>= 1;
    }
    return bits + (isSigned ? 1 : 0);
}

} // namespace Plox
