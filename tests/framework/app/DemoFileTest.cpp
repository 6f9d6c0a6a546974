/*
 * Checks the demo file format and its record stream from both sides. Expected bytes are assembled
 * by hand from bit fields and integers, then compared with what the recorder writes or handed to
 * the parser and played back, so a mistake shared by writer and reader would still show. Playback
 * follows one cycle: ask for a header at an update, read the record's fields, consume it, ask
 * again. The later tests damage a small valid file in one place at a time and expect a refusal
 * with the fixed error text.
 */
#include "framework/app/DemoFile.h"
#include "framework/app/DemoRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Plox::DemoFileContents;
using namespace Plox::DemoCode;

// Packs (value, bit count) fields lowest bit first, as the record stream
// stores them, independently of the writer under test.
std::vector<std::uint8_t> PackBits(const std::vector<std::pair<std::uint32_t, int>>& fields)
{
    std::vector<std::uint8_t> out;
    std::size_t bit = 0;
    // Field widths need no byte alignment. Long(0, kClose) with code 6 is ten bits, of which bits
    // 6 and 7 are set, giving the bytes C0 00. The unused top bits of the last byte stay zero,
    // which the reader expects of padding. A count above 32 would shift past the value's width.
    for (const auto& [value, count] : fields)
        for (int i = 0; i < count; ++i, ++bit)
        {
            if (bit % 8 == 0)
                out.push_back(0);
            if ((value >> i) & 1u)
                out.back() = std::uint8_t(out.back() | (1u << (bit % 8)));
        }
    return out;
}

using Fields = std::vector<std::pair<std::uint32_t, int>>;

// A long header is ten bits: the updates since the previous record in four bits, a 0 that marks
// the long form, and a five-bit code. The delta must fit 0 to 15; longer gaps need kFiller records
// in between.
Fields Long(std::uint32_t delta, std::uint32_t code)
{
    return {{delta, 4}, {0, 1}, {code, 5}};
}

// The left side is taken by value, so a chain of records grows one copy in stream order and leaves
// the operands alone.
Fields operator+(Fields a, const Fields& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    // Lowest byte first whatever the host's byte order: 0x42BEEF78 becomes 78 EF BE 42.
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

// A whole file around the record bytes, built field by field.
std::vector<std::uint8_t> FileWith(const std::vector<std::uint8_t>& records, std::uint32_t version = 2,
                                   const std::string& productVersion = "1.0")
{
    std::vector<std::uint8_t> out;
    PutU32(out, 0x42BEEF78);
    PutU32(out, version);
    PutU32(out, 777);
    // The text length takes two bytes, low byte first, so 300 is stored as 2C 01. With the default
    // "1.0" the text fills offsets 14 to 16 and the marker block starts at 17; the damage tests
    // patch bytes by these offsets.
    out.push_back(std::uint8_t(productVersion.size()));
    out.push_back(std::uint8_t(productVersion.size() >> 8));
    out.insert(out.end(), productVersion.begin(), productVersion.end());
    if (version > 1)
    {
        // The block length counts what follows it, here just the four-byte marker count of zero.
        PutU32(out, 4);
        PutU32(out, 0);
    }
    PutU32(out, 50);
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

// The default product version equals the one FileWith writes, so a test that names neither gets
// past the version comparison and reaches the check it is about.
bool Parse(const std::vector<std::uint8_t>& file, DemoFileContents& out, std::string& error,
           const std::string& productVersion = "1.0")
{
    return Plox::ParseDemoFile(file.data(), file.size(), productVersion, out, error);
}

TEST(DemoFileTest, DeltasBetweenRecordsAreBitExact)
{
    // Records at updates 0, 3 and 43: deltas 0 and 3, two fillers of 15 and a
    // delta of 10.
    Plox::DemoRecorder demo;
    demo.StartRecording();
    for (int update : {0, 3, 43})
        demo.WriteLongHeader(update, kLoadingDone);
    EXPECT_EQ(demo.StreamBytes(), PackBits(Long(0, kLoadingDone) + Long(3, kLoadingDone) + Long(15, kFiller) +
                                           Long(15, kFiller) + Long(10, kLoadingDone)));
    EXPECT_EQ(demo.GetLastRecordTime(), 43);

    // Played back, the records fall due at the same counts; fillers are passed over.
    Plox::DemoRecorder play;
    // The bit count is passed beside the bytes because the last byte may be partly padding: five
    // headers are 50 bits in 7 bytes, leaving 6 bits that are no record.
    play.StartPlayback(demo.StreamBytes(), std::size_t(demo.Stream().GetBitCount()));
    std::vector<int> due;
    // The limit of 60 ends the loop even if playback never reports its end. The inner loop is
    // needed because several records can be due at one update.
    for (int update = 0; update < 60 && !play.AtEnd(); ++update)
        while (play.ReadHeader(update))
        {
            EXPECT_TRUE(play.IsPendingLong(kLoadingDone));
            due.push_back(update);
            play.ConsumeRecord();
        }
    EXPECT_EQ(due, (std::vector<int>{0, 3, 43}));
}

TEST(DemoFileTest, ShortRecordsAndSignedFields)
{
    // A right double click: short record 1, down bit 1, 3-bit code of -2.
    Plox::DemoRecorder demo;
    demo.StartRecording();
    demo.WriteShortHeader(2, kShortMouseButton);
    demo.Stream().WriteBitField(1, 1);
    demo.Stream().WriteBitField(std::uint32_t(-2), 3);
    // One wheel notch towards the user.
    demo.WriteLongHeader(2, kMouseWheel);
    demo.Stream().WriteBitField(std::uint32_t(-1), 8);
    // The short header is delta 2, a 1 for the short form and a one-bit code. Negative values keep
    // their low bits: -2 in three bits is 6, and -1 in eight is 255. The wheel record's delta is
    // 0, as it falls in the same update.
    EXPECT_EQ(demo.StreamBytes(), PackBits(Fields{{2, 4}, {1, 1}, {1, 1}, {1, 1}, {6, 3}} +
                                           Long(0, kMouseWheel) + Fields{{255, 8}}));

    Plox::DemoRecorder play;
    play.StartPlayback(demo.StreamBytes(), std::size_t(demo.Stream().GetBitCount()));
    // Asking too early must not lose the record: it is still delivered at update 2.
    ASSERT_FALSE(play.ReadHeader(1));
    ASSERT_TRUE(play.ReadHeader(2));
    EXPECT_TRUE(play.IsPendingShort());
    std::uint32_t down = 0;
    std::int32_t button = 0;
    ASSERT_TRUE(play.Fields().ReadBits(1, down));
    ASSERT_TRUE(play.Fields().ReadSigned(3, button));
    EXPECT_EQ(down, 1u);
    EXPECT_EQ(button, -2);
    play.ConsumeRecord();
    ASSERT_TRUE(play.ReadHeader(2));
    std::int32_t notches = 0;
    ASSERT_TRUE(play.Fields().ReadSigned(8, notches));
    EXPECT_EQ(notches, -1);
    play.ConsumeRecord();
    EXPECT_TRUE(play.AtEnd());
}

TEST(DemoFileTest, FileRoundTrip)
{
    DemoFileContents contents;
    contents.seed = 0xDEADBEEF;
    contents.productVersion = "2.1 beta";
    // An empty name and a count lower than the one before it must both survive, in the given
    // order.
    contents.markers = {{"start", 0}, {"door opened", 4400}, {"", 17}};
    contents.endCount = 9000;
    contents.records = PackBits(Long(0, kClose));
    const std::vector<std::uint8_t> file = Plox::BuildDemoFile(contents);

    DemoFileContents read;
    std::string error;
    ASSERT_TRUE(Parse(file, read, error, "2.1 beta")) << error;
    EXPECT_EQ(read.version, 3u);
    EXPECT_EQ(read.seed, 0xDEADBEEF);
    EXPECT_EQ(read.markers, contents.markers);
    EXPECT_EQ(read.endCount, 9000);
    EXPECT_EQ(read.records, contents.records);
    // The two record bytes hold 16 bits, but the parser reports where the last record ends,
    // without the six bits of padding.
    EXPECT_EQ(read.recordBits, 10u);

    EXPECT_FALSE(Parse(file, read, error, "2.2"));
    EXPECT_EQ(error, "This demo file appears to be for '2.1 beta'");
}

TEST(DemoFileTest, VersionOneHasNoMarkerBlock)
{
    DemoFileContents read;
    std::string error;
    // Without the block, the end count directly follows the version text. A reader that expected a
    // block here would take the 50 for its length.
    ASSERT_TRUE(Parse(FileWith(PackBits(Long(0, kClose)), 1), read, error)) << error;
    EXPECT_EQ(read.version, 1u);
    EXPECT_TRUE(read.markers.empty());
    EXPECT_EQ(read.endCount, 50);
}

// Versions 1 to 3 are read; a version the reader does not know is refused, not misread as one
// it knows.
TEST(DemoFileTest, KnownVersionsAreReadAndOthersRefused)
{
    // The last two values are negative as signed integers, so a signed comparison against the
    // highest known version would let them through.
    const std::pair<std::uint32_t, bool> cases[] = {
        {0, false}, {1, true}, {2, true}, {3, true}, {4, false}, {0x80000000u, false}, {0xFFFFFFFFu, false}};
    for (const auto& [version, known] : cases)
    {
        SCOPED_TRACE(version);
        DemoFileContents read;
        std::string error;
        EXPECT_EQ(Parse(FileWith(PackBits(Long(0, kClose)), version), read, error), known) << error;
        if (!known)
        {
            EXPECT_EQ(error, Plox::kInvalidDemoFile);
        }
    }
    // The writer writes the version it is given, a marker block only above version 1.
    DemoFileContents older;
    older.version = 1;
    older.productVersion = "1.0";
    older.markers = {{"dropped", 3}};
    older.records = PackBits(Long(0, kClose));
    DemoFileContents read;
    std::string error;
    ASSERT_TRUE(Parse(Plox::BuildDemoFile(older), read, error)) << error;
    EXPECT_EQ(read.version, 1u);
    EXPECT_TRUE(read.markers.empty());
}

TEST(DemoFileTest, ALongVersionTextIsReadWhole)
{
    // A text of 300 characters is compared whole, and the fields after it
    // are read from after its end.
    const std::string text(300, 'v');
    DemoFileContents read;
    std::string error;
    ASSERT_TRUE(Parse(FileWith(PackBits(Long(0, kClose)), 2, text), read, error, text)) << error;
    EXPECT_EQ(read.productVersion, text);
    EXPECT_EQ(read.endCount, 50);
    // The first 255 characters alone must not match, as they would if the reader cut the text at a
    // one-byte length.
    EXPECT_FALSE(Parse(FileWith(PackBits(Long(0, kClose)), 2, text), read, error, text.substr(0, 255)));
}

TEST(DemoFileTest, PaddingIsNeverARecord)
{
    // One 10-bit record leaves 6 zero bits, which would read as the header of
    // a mouse position at 0, 0.
    DemoFileContents read;
    std::string error;
    ASSERT_TRUE(Parse(FileWith(PackBits(Long(2, kClose))), read, error)) << error;
    EXPECT_EQ(read.recordBits, 10u);
    Plox::DemoRecorder play;
    play.StartPlayback(read.records, read.recordBits);
    ASSERT_TRUE(play.ReadHeader(2));
    play.ConsumeRecord();
    EXPECT_TRUE(play.AtEnd());
    EXPECT_FALSE(play.ReadHeader(2));
    EXPECT_FALSE(play.HasPendingRecord());
    EXPECT_EQ(play.GetLastRecordTime(), 2);
}

TEST(DemoFileTest, DamagedFilesAreRefused)
{
    const auto records = [](const Fields& fields) { return FileWith(PackBits(fields)); };
    // Close to the top of the signed 32-bit range, so adding an offset or turning bytes into bits
    // in 32-bit arithmetic would overflow and could make the size look small enough.
    const std::uint32_t huge = 0x7FFFFFF0;
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> file;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"wrong magic", {0x79, 0xEF, 0xBE, 0x42, 2, 0, 0, 0}},
        {"no record byte", FileWith({})},
        {"forged buffer count", records(Long(0, kData) + Fields{{huge, 32}, {1, 8}})},
        {"negative buffer count", records(Long(0, kData) + Fields{{0xFFFFFFFF, 32}, {1, 8}})},
        {"buffer count one past the data", records(Long(0, kData) + Fields{{3, 32}, {1, 8}, {2, 8}})},
        {"forged registry size", records(Long(0, kRegistryRead) + Fields{{1, 1}, {1, 32}, {huge, 32}})},
        {"forged file length", records(Long(0, kFileRead) + Fields{{1, 1}, {1000, 32}, {0, 16}})},
        {"forged subkey count", records(Long(0, kRegistrySubkeys) + Fields{{1, 1}, {huge, 32}, {0, 16}})},
        {"negative text length", records(Long(0, kText) + Fields{{0x8000, 16}, {0, 16}})},
        {"text past the end", records(Long(0, kText) + Fields{{40, 16}, {0x41, 8}})},
        {"HTTP record without its content", records(Long(0, kHttpResult) + Fields{{1, 32}, {0, 8}, {9, 16}})},
        {"unused code", records(Long(0, 25))},
        {"record cut short", records(Long(0, kMousePosition) + Fields{{100, 12}})},
        {"padding that is not zero", records(Long(0, kClose) + Fields{{1, 6}})},
    };
    // A marker block whose length reaches the end of the file, and one whose
    // count is more than it holds.
    std::vector<std::uint8_t> longBlock = FileWith(PackBits(Long(0, kClose)));
    // The low byte of the block length; just 10 bytes follow the length field.
    longBlock[17] = 0x7F; // block length 127
    cases.push_back({"marker block past the end", longBlock});
    std::vector<std::uint8_t> manyMarkers = FileWith(PackBits(Long(0, kClose)));
    manyMarkers[21] = 3; // count 3 in an empty block
    cases.push_back({"marker count beyond the block", manyMarkers});
    std::vector<std::uint8_t> longText = FileWith(PackBits(Long(0, kClose)));
    // The low byte of the text length, now 255 characters where 17 bytes remain.
    longText[12] = 0xFF;
    cases.push_back({"version text past the end", longText});

    for (const Case& c : cases)
    {
        DemoFileContents read;
        std::string error;
        EXPECT_FALSE(Parse(c.file, read, error)) << c.what;
        EXPECT_EQ(error, Plox::kInvalidDemoFile) << c.what;
    }

    // Every prefix of a good file is refused or read cleanly, never past its end.
    DemoFileContents good;
    good.productVersion = "1.0";
    good.markers = {{"m", 3}};
    good.records = PackBits(Long(0, kData) + Fields{{2, 32}, {7, 8}, {8, 8}} + Long(1, kText) +
                            Fields{{1, 16}, {0x41, 8}} + Long(0, kClose));
    const std::vector<std::uint8_t> file = Plox::BuildDemoFile(good);
    for (std::size_t size = 0; size < file.size(); ++size)
    {
        // Each prefix gets its own vector, so a read beyond it leaves the allocation, where a
        // memory checker can notice it, instead of landing in the rest of the good file.
        const std::vector<std::uint8_t> prefix(file.begin(), file.begin() + std::ptrdiff_t(size));
        DemoFileContents read;
        std::string error;
        // Success is allowed because a cut can leave a valid file. The first two records take 58
        // and 34 bits, so 12 record bytes hold both plus four zero bits of the third, which look
        // like padding.
        if (!Parse(prefix, read, error))
        {
            EXPECT_EQ(error, Plox::kInvalidDemoFile) << size;
        }
    }
}

} // namespace
