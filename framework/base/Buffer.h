#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Plox
{

// A growable byte array with independent read and write cursors counted in bits.
// Bit k of the stream is bit (k mod 8) of byte k / 8, least significant first;
// multi-bit fields are stored from their bit 0 upward and multi-byte integers low
// byte first, with no padding between values. Writing always appends.
//
// Reads never go past the data: a read that lacks the bytes it needs returns 0
// for them and stops at the end (see each read below); ReachedEnd tells the
// caller the stream is exhausted.
class Buffer
{
public:
    Buffer() = default;
    virtual ~Buffer() = default;

    void Reset();
    void SeekToStart() { mReadBitPos = 0; }

    // Replaces the contents by a copy of the bytes: size and write position at
    // their end, read position 0.
    void SetData(const void* data, size_t size);
    void SetDataFromVector(const std::vector<uint8_t>& data);

    int ByteCount() const { return static_cast<int>((static_cast<int64_t>(mBitSize) + 7) / 8); }
    int GetBitCount() const { return mBitSize; }
    bool ReachedEnd() const { return mReadBitPos >= mBitSize; }
    int GetReadBitPos() const { return mReadBitPos; }
    int GetWriteBitPos() const { return mWriteBitPos; }
    // The first data byte, or null when the buffer is empty.
    const uint8_t* GetBytes() const { return mData.empty() ? nullptr : mData.data(); }
    const std::vector<uint8_t>& GetDataVector() const { return mData; }

    void WriteUInt8(uint8_t value);
    // Appends bits 0 to count-1 of value; count is clamped to 0..32.
    void WriteBitField(uint32_t value, int count);
    void WriteFlag(bool flag) { WriteUInt8(flag ? 1 : 0); }
    void WriteUInt16(uint16_t value);
    void WriteInt32(int32_t value);
    void AppendBytes(const void* bytes, size_t count);
    // A 16-bit length and the bytes. A string longer than 32767 bytes would read
    // back with a negative length, so it is refused: nothing is written and the
    // result is false.
    bool WriteShortString(const std::string& text);

    // 8 bits at the read position. When the data lacks a byte those bits need,
    // returns 0 and leaves the read position where it was.
    uint8_t ReadUInt8();
    // count bits (clamped to 0..32) into bits 0 to count-1; with isSigned and a
    // last bit of 1 the higher bits are set. Bits past the end of the data are
    // 0 and the read position stops at the end.
    int32_t ReadBitField(int count, bool isSigned);
    bool ReadFlag() { return ReadUInt8() != 0; }
    // Multi-byte reads are made of ReadUInt8: bytes missing at the end read as 0.
    uint16_t ReadUInt16();
    int32_t ReadInt32();
    // Fills every destination byte; those past the end of the data become 0.
    void ReadBytes(void* bytes, size_t count);
    // A signed 16-bit length, then that many bytes when above 0. A length beyond
    // the whole bytes left gives only the bytes that exist.
    std::string ReadShortString();

    // All ByteCount bytes decoded as UTF-8; a leading U+FEFF is dropped and
    // decoding stops at the first sequence that does not decode.
    std::wstring UTF8ToWideString() const;

    // Byte-aligned UTF-8 text: the position is rounded up to a whole byte, then a
    // 16-bit character count and each character in UTF-8. Texts of more than
    // 65535 characters are refused (false). Reading stops at a malformed character.
    bool WriteUTF8String(const std::wstring& text);
    std::wstring ReadUTF8String();

    // A 32-bit byte count and the bytes of another buffer. ReadBuffer fails
    // (false, the target empty, the read position unchanged) when the count is
    // negative or more than the whole bytes left.
    void WriteBuffer(const Buffer& other);
    bool ReadBuffer(Buffer& out);

    // The bytes of the text and "\r\n"; ReadLine reads bytes to a line feed, a zero
    // byte or the end, dropping carriage returns.
    void WriteLine(const std::string& text);
    std::string ReadLine();

    // Text form: "%08X" of the bit count, then one character per 6 bits. The
    // reader checks the header, the alphabet and the character count; on bad text
    // it returns false and leaves the buffer empty.
    std::string ToWebString() const;
    bool FromWebString(const std::string& text);

    // The smallest n with |value| < 2^n (a negative value is taken as its
    // complement), plus one for a sign bit when isSigned.
    static int BitsNeeded(int32_t value, bool isSigned);

private:
    int WholeBytesLeft() const;
    void AlignRead() { mReadBitPos = (mReadBitPos + 7) & ~7; }
    void AlignWrite();

    std::vector<uint8_t> mData;
    int32_t mBitSize = 0;
    int32_t mReadBitPos = 0;
    int32_t mWriteBitPos = 0;
};

} // namespace Plox
