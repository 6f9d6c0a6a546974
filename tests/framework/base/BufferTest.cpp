/*
 * Checks a buffer that is written and read bit by bit. Values are packed one after another, low
 * bits first and without padding, and the storage holds no type marks, so reads must repeat the
 * widths and order of the writes. Reading and writing keep separate positions: a test writes, goes
 * back with SeekToStart and reads. The remaining tests feed it short, forged or malformed data and
 * expect zeros, shortened values or a refusal.
 */
#include "framework/base/Buffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Plox::Buffer;

// The whole storage, including the unwritten high bits of a last partial byte, which the
// comparisons expect to be zero.
std::vector<uint8_t> Bytes(const Buffer& buffer)
{
    return buffer.GetDataVector();
}

TEST(BufferTest, MixedFieldsReadBackIdentically)
{
    Buffer buffer;
    buffer.WriteBitField(5, 3);
    buffer.WriteUInt8(0xAB);
    // Only the low 12 bits are kept, 0xED4 for -300. The signed read below restores the value
    // because it lies within -2048 to 2047.
    buffer.WriteBitField(static_cast<uint32_t>(-300), 12);
    buffer.WriteFlag(true);
    buffer.WriteInt32(-123456789);
    buffer.WriteBitField(1, 1);
    buffer.WriteUInt16(0xBEEF);
    ASSERT_TRUE(buffer.WriteShortString("hello, bits"));
    buffer.WriteFlag(false);
    // Full width is an edge case of its own, since shifting a 32-bit value by 32 is undefined in
    // C++.
    buffer.WriteBitField(0xFFFFFFFFu, 32);
    buffer.WriteInt32(INT32_MIN);
    const uint8_t raw[] = {1, 2, 3};
    // 242 bits come before this, so the raw bytes start two bits into a byte and cannot simply be
    // copied into place.
    buffer.AppendBytes(raw, sizeof raw);

    buffer.SeekToStart();
    EXPECT_EQ(buffer.ReadBitField(3, false), 5);
    EXPECT_EQ(buffer.ReadUInt8(), 0xAB);
    EXPECT_EQ(buffer.ReadBitField(12, true), -300);
    EXPECT_TRUE(buffer.ReadFlag());
    EXPECT_EQ(buffer.ReadInt32(), -123456789);
    EXPECT_EQ(buffer.ReadBitField(1, false), 1);
    EXPECT_EQ(buffer.ReadUInt16(), 0xBEEF);
    EXPECT_EQ(buffer.ReadShortString(), "hello, bits");
    EXPECT_FALSE(buffer.ReadFlag());
    // The result type is a signed int, so 32 set bits come back as -1 even when no sign extension
    // is asked for.
    EXPECT_EQ(buffer.ReadBitField(32, false), -1);
    EXPECT_EQ(buffer.ReadInt32(), INT32_MIN);
    uint8_t back[3] = {};
    buffer.ReadBytes(back, sizeof back);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 3), std::vector<uint8_t>(raw, raw + 3));
    EXPECT_TRUE(buffer.ReachedEnd());
    EXPECT_EQ(buffer.GetReadBitPos(), buffer.GetBitCount());
}

TEST(BufferTest, BitFieldThenByteSharesStorage)
{
    Buffer buffer;
    buffer.WriteBitField(5, 3);
    buffer.WriteUInt8(0xAB);
    // 5 fills the low three bits. The low five bits of 0xAB (01011) go above them, giving 0x5D,
    // and its top three (101) start the next byte as 0x05.
    EXPECT_EQ(Bytes(buffer), (std::vector<uint8_t>{0x5D, 0x05}));
    EXPECT_EQ(buffer.GetBitCount(), 11);
    // Bytes are rounded up: 11 bits occupy two.
    EXPECT_EQ(buffer.ByteCount(), 2);
    buffer.WriteBitField(0, 0); // writes nothing
    EXPECT_EQ(buffer.GetBitCount(), 11);
}

TEST(BufferTest, MultiByteValuesAreLowByteFirst)
{
    Buffer buffer;
    buffer.WriteUInt16(0x1234);
    buffer.WriteInt32(0x0A0B0C0D);
    EXPECT_EQ(Bytes(buffer), (std::vector<uint8_t>{0x34, 0x12, 0x0D, 0x0C, 0x0B, 0x0A}));
}

TEST(BufferTest, SignExtensionFollowsTheFlag)
{
    Buffer buffer;
    buffer.WriteBitField(static_cast<uint32_t>(-2), 4);
    buffer.SeekToStart();
    // -2 in four bits is 1110. With the flag the top bit is copied upwards and gives -2; without
    // it the same bits are 14.
    EXPECT_EQ(buffer.ReadBitField(4, true), -2);
    buffer.SeekToStart();
    EXPECT_EQ(buffer.ReadBitField(4, false), 14);
}

TEST(BufferTest, ReadsPastTheEndReturnZeroAndStayInside)
{
    Buffer empty;
    EXPECT_EQ(empty.ReadInt32(), 0);
    EXPECT_EQ(empty.ReadUInt8(), 0);
    EXPECT_EQ(empty.ReadBitField(7, true), 0);
    EXPECT_EQ(empty.ReadShortString(), "");
    EXPECT_TRUE(empty.ReachedEnd());
    EXPECT_EQ(empty.GetReadBitPos(), 0);
    // Callers must be ready for a null pointer when nothing is stored.
    EXPECT_EQ(empty.GetBytes(), nullptr);

    // Exactly 8 bits: a byte read at bit 4 would need a second byte of storage.
    Buffer one;
    one.WriteUInt8(0x9C);
    one.ReadBitField(4, false);
    // A byte is read whole or not at all: bits 4 to 11 are not all there, so the result is 0 and
    // the position stays at 4.
    EXPECT_EQ(one.ReadUInt8(), 0);
    EXPECT_EQ(one.GetReadBitPos(), 4);
    one.SeekToStart();
    EXPECT_EQ(one.ReadUInt8(), 0x9C);

    // A bit field running off the end keeps the bits that exist.
    Buffer bits;
    bits.WriteBitField(0b101, 3); // storage holds 8 bits, 3 of them written
    bits.SeekToStart();
    EXPECT_EQ(bits.ReadBitField(12, false), 0b101);
    // The end for reading is that of the storage, not of the written bits, so the position stops
    // at 8 and not at 3.
    EXPECT_EQ(bits.GetReadBitPos(), 8);

    // A 32-bit read with two bytes left takes them and gives 0 for the rest.
    Buffer partial;
    partial.WriteUInt16(0x4321);
    partial.SeekToStart();
    EXPECT_EQ(partial.ReadInt32(), 0x4321);
    EXPECT_TRUE(partial.ReachedEnd());

    // Filled with nines so that the zeros expected below prove that ReadBytes clears the part it
    // has no data for.
    uint8_t out[4] = {9, 9, 9, 9};
    partial.SeekToStart();
    partial.ReadBytes(out, 4);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{0x21, 0x43, 0, 0}));
}

TEST(BufferTest, ShortStringsCheckTheirLength)
{
    Buffer buffer;
    ASSERT_TRUE(buffer.WriteShortString(""));
    // The length takes two bytes and no terminator follows, so an empty string is just a zero
    // length.
    EXPECT_EQ(Bytes(buffer), (std::vector<uint8_t>{0, 0}));
    buffer.SeekToStart();
    EXPECT_EQ(buffer.ReadShortString(), "");

    // 32767 bytes is the longest length that reads back as positive.
    const std::string longest(32767, 'q');
    Buffer big;
    ASSERT_TRUE(big.WriteShortString(longest));
    big.SeekToStart();
    EXPECT_EQ(big.ReadShortString(), longest);

    Buffer refused;
    // 32768 does not fit a signed 16-bit length. The string is refused before anything is written,
    // so the buffer stays usable.
    EXPECT_FALSE(refused.WriteShortString(std::string(32768, 'q')));
    EXPECT_EQ(refused.GetBitCount(), 0);

    // A stored length beyond the bytes that follow gives just those bytes.
    Buffer cut;
    cut.WriteUInt16(500);
    cut.AppendBytes("abc", 3);
    cut.SeekToStart();
    EXPECT_EQ(cut.ReadShortString(), "abc");
    EXPECT_TRUE(cut.ReachedEnd());

    // A negative stored length gives an empty string.
    Buffer negative;
    // 0x8000 read as a signed 16-bit number is -32768.
    negative.WriteUInt16(0x8000);
    negative.AppendBytes("abc", 3);
    negative.SeekToStart();
    EXPECT_EQ(negative.ReadShortString(), "");
}

TEST(BufferTest, SetDataReplacesTheContents)
{
    Buffer buffer;
    buffer.WriteInt32(77);
    const std::vector<uint8_t> data = {0x10, 0x20, 0x30};
    buffer.SetDataFromVector(data);
    EXPECT_EQ(buffer.GetBitCount(), 24);
    EXPECT_EQ(buffer.GetWriteBitPos(), 24);
    // No SeekToStart is needed: setting the data puts the read position at the start and the write
    // position at the end.
    EXPECT_EQ(buffer.ReadUInt8(), 0x10);
    buffer.WriteUInt8(0x40); // writes append after the given data
    EXPECT_EQ(Bytes(buffer), (std::vector<uint8_t>{0x10, 0x20, 0x30, 0x40}));

    // A null pointer with size zero is an accepted way to empty the buffer.
    buffer.SetData(nullptr, 0);
    EXPECT_EQ(buffer.ByteCount(), 0);
    buffer.Reset();
    EXPECT_TRUE(buffer.ReachedEnd());
}

TEST(BufferTest, Utf8TextDecodesWithAndWithoutMark)
{
    Buffer buffer;
    // The first three bytes are the UTF-8 byte order mark, which must not show up in the decoded
    // text.
    const std::string text = "\xEF\xBB\xBFZa\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87";
    buffer.SetData(text.data(), text.size());
    EXPECT_EQ(buffer.UTF8ToWideString(), L"Za\u017C\u00F3\u0142\u0107");

    // Decoding stops at the first bad sequence (an overlong zero here).
    const std::string bad = "ok\xC0\x80more";
    buffer.SetData(bad.data(), bad.size());
    // The text before the bad bytes is kept, and everything after them is dropped, even though
    // "more" is valid.
    EXPECT_EQ(buffer.UTF8ToWideString(), L"ok");
}

TEST(BufferTest, OptionalFormsRoundTrip)
{
    Buffer inner;
    inner.WriteInt32(0x01020304);

    Buffer buffer;
    // Three bits up front keep all the following forms off byte boundaries, so each must work at
    // any bit position.
    buffer.WriteBitField(1, 3);
    ASSERT_TRUE(buffer.WriteUTF8String(L"\u0141\u00F3d\u017A \U0001F600"));
    buffer.WriteBuffer(inner);
    buffer.WriteLine("first line");
    buffer.WriteLine("second");

    buffer.SeekToStart();
    EXPECT_EQ(buffer.ReadBitField(3, false), 1);
    EXPECT_EQ(buffer.ReadUTF8String(), L"\u0141\u00F3d\u017A \U0001F600");
    Buffer back;
    ASSERT_TRUE(buffer.ReadBuffer(back));
    EXPECT_EQ(back.ReadInt32(), 0x01020304);
    EXPECT_EQ(buffer.ReadLine(), "first line");
    EXPECT_EQ(buffer.ReadLine(), "second");
    // Reading a line at the end gives an empty string, which looks the same as an empty line;
    // ReachedEnd tells them apart.
    EXPECT_EQ(buffer.ReadLine(), "");

    // A stored byte count beyond the data is refused without moving.
    Buffer lying;
    // A nested buffer starts with a 32-bit byte count. This one claims 1000 bytes and only one
    // follows.
    lying.WriteInt32(1000);
    lying.WriteUInt8(1);
    lying.SeekToStart();
    EXPECT_FALSE(lying.ReadBuffer(back));
    EXPECT_EQ(lying.GetReadBitPos(), 0);
    // The target still held four bytes from the successful read above; a refused read empties it.
    EXPECT_EQ(back.ByteCount(), 0);
}

TEST(BufferTest, WebStringRoundTripsAndRejectsBadText)
{
    Buffer buffer;
    buffer.WriteBitField(0b10110, 5);
    buffer.WriteInt32(-5);
    buffer.WriteShortString("web");
    const std::string web = buffer.ToWebString();
    // The text starts with the bit count as eight hex digits, and 77 is 0x4D. Storing bits and not
    // bytes lets the reader restore the exact length.
    EXPECT_EQ(web.substr(0, 8), "0000004D"); // 5 + 32 + 16 + 24 bits
    // 77 / 6 is rounded up to 13, the last character being only partly used.
    EXPECT_EQ(web.size(), 8u + 13u);         // 77 bits in 6-bit characters

    Buffer back;
    ASSERT_TRUE(back.FromWebString(web));
    EXPECT_EQ(back.GetBitCount(), 77);
    EXPECT_EQ(back.ReadBitField(5, false), 0b10110);
    EXPECT_EQ(back.ReadInt32(), -5);
    EXPECT_EQ(back.ReadShortString(), "web");

    // In order: no text, a header one digit short, a header with a non-hex digit, three characters
    // where 77 bits need thirteen, and the right number of characters but one that is not
    // accepted.
    const char* badTexts[] = {"", "0000004", "0000000G", "0000004D...", "00000006*"};
    for (const char* bad : badTexts)
    {
        Buffer target;
        EXPECT_FALSE(target.FromWebString(bad)) << bad;
        // A failed parse leaves no partial contents behind.
        EXPECT_EQ(target.GetBitCount(), 0) << bad;
    }
}

TEST(BufferTest, BitsNeededCountsMagnitudeAndSign)
{
    struct Case
    {
        int32_t value;
        bool isSigned;
        int bits;
    };
    // Signed positive values need one bit more for the sign: 256 takes nine bits, ten when signed.
    // Negative values need just enough bits for sign extension to restore them, so -1 takes one
    // and -2 takes two. Zero needs none, which matches a field of width 0 writing nothing.
    const Case cases[] = {{0, false, 0},   {1, false, 1}, {5, false, 3}, {255, false, 8},
                          {256, true, 10}, {-1, true, 1}, {-2, true, 2}, {INT32_MIN, true, 32}};
    for (const Case& c : cases)
        EXPECT_EQ(Buffer::BitsNeeded(c.value, c.isSigned), c.bits) << c.value;
}

} // namespace
