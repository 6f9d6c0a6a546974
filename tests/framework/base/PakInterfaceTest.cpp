/*
 * Tests the file layer from raw pack bytes up to open files: packs are built with PakWriter,
 * mounted under a prefix and read back through calls modelled on the C file functions. In read
 * modes a name is looked up in the mounted packs and on disk, and PakFile::entry tells where the
 * file came from, with null standing for the disk. Other tests cover the normalized keys, the
 * mount errors of damaged packs, extraction and the memory a mounted table takes. The fixture has
 * a layer of its own, while the test that goes through pak_fopen uses the global gPakInterface and
 * must unmount it itself.
 */
#include "framework/base/PakInterface.h"
#include "framework/base/DiskPath.h"
#include "framework/base/PakArchive.h"
#include "framework/base/PakFormat.h"
#include "framework/base/PakTestData.h"
#include "framework/base/PakWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// Provided by the AddressSanitizer runtime, which replaces malloc; the C library's own counters
// would not see those allocations.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace
{

// Reads in chunks of 7 bytes, so a longer file takes several calls and the read position has to
// carry over between them. The element size is 1, which makes the return value a byte count; 0
// ends the loop.
std::string ReadAll(PakInterface& layer, PakFile* file)
{
    std::string out;
    char chunk[7];
    for (std::size_t n; (n = layer.FRead(chunk, 1, sizeof chunk, file)) > 0;)
        out.append(chunk, n);
    return out;
}

// Returns the bytes of a pack without touching the disk. The entries share one fixed file time, so
// the result does not depend on the clock. The checks are EXPECT because ASSERT can only be used
// in functions that return void.
std::string BuildPack(const std::vector<std::pair<std::string, std::string>>& files)
{
    Plox::PakWriter writer;
    std::string error;
    for (const auto& [name, bytes] : files)
        EXPECT_TRUE(writer.AddFile(name, bytes, 0x01D0000000000000ULL, error)) << error;
    std::string pack;
    EXPECT_TRUE(writer.Build(pack, error)) << error;
    return pack;
}

class PakInterfaceTest : public ::testing::Test
{
protected:
    // A test that mounts two packs must give them different packName values, or the second would
    // be written over the first. A failed ASSERT in here leaves this method only, not the test
    // that called it.
    void Mount(const std::vector<std::pair<std::string, std::string>>& files, const std::string& prefix,
               const std::string& packName = "Test.pak")
    {
        const std::string path = mDir.Write(packName, BuildPack(files));
        ASSERT_TRUE(mLayer.AddPakFile(path, prefix)) << mLayer.GetMountError();
    }

    // Declared before mLayer, so it is destroyed after it: the layer goes away while the pack
    // files still have their folder.
    PloxTest::TempDir mDir;
    PakInterface mLayer;
};

TEST_F(PakInterfaceTest, FolderPackReadsBackByteIdenticalUnderAnySpellingAndFromLooseFiles)
{
    PloxTest::TempDir source;
    // The contents include a NUL, a CR LF pair, bytes above 0x7F and an empty file, so text
    // translation or stopping at a NUL would show. The explicit length 6 is needed because the
    // literal begins with a NUL.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"SetList.xml", "<SetList>\r\n  <Set name=\"a\"/>\r\n</SetList>\r\n"},
        {"localized/Common.XML", PloxTest::Utf16Bytes(L"<Properties></Properties>", true)},
        {"Sub Dir/MixedCase.Bin", std::string("\x00\x01\xFF\r\n\x80", 6)},
        {"empty.txt", ""},
    };
    for (const auto& [name, bytes] : files)
        source.Write(name, bytes);

    Plox::PakWriter writer;
    std::string error;
    ASSERT_TRUE(writer.AddFolder(source.Path().string(), error)) << error;
    const std::string packPath = mDir.File("Properties.pak");
    ASSERT_TRUE(writer.WriteFile(packPath, error)) << error;
    ASSERT_TRUE(gPakInterface->AddPakFile(packPath, "properties\\")) << gPakInterface->GetMountError();

    // Each row pairs a requested path with the source file it must reach. The last one goes
    // through a folder x that is not in the pack: the ".." cancels it in the text before the
    // lookup.
    const std::vector<std::pair<std::string, std::string>> spellings = {
        {"properties\\SetList.xml", "SetList.xml"},
        {"PROPERTIES/setlist.XML", "SetList.xml"},
        {"properties//localized\\\\common.xml", "localized/Common.XML"},
        {".\\Properties\\sub dir\\MIXEDCASE.bin", "Sub Dir/MixedCase.Bin"},
        {"properties\\x\\..\\empty.TXT", "empty.txt"},
    };
    for (const auto& [gamePath, sourceName] : spellings)
    {
        PakFile* file = pak_fopen(gamePath.c_str(), "rb");
        ASSERT_NE(file, nullptr) << gamePath;
        EXPECT_NE(file->entry, nullptr) << gamePath << " should come from the pack";
        EXPECT_EQ(ReadAll(*gPakInterface, file), PloxTest::ReadFileBytes(source.File(sourceName)))
            << gamePath;
        pak_fclose(file);

        // The same name against the loose folder, in another letter case.
        std::string loose = sourceName;
        // The cast to unsigned char matters, since toupper is undefined for negative char values.
        // The slash inside a name becomes a backslash, and two backslashes join folder and name
        // below, so case and separators are both resolved on disk.
        for (char& c : loose)
            c = static_cast<char>(c == '/' ? '\\' : std::toupper(static_cast<unsigned char>(c)));
        PakFile* disk = pak_fopen((source.Path().string() + "\\\\" + loose).c_str(), "rb");
        ASSERT_NE(disk, nullptr) << sourceName;
        EXPECT_EQ(disk->entry, nullptr);
        EXPECT_EQ(ReadAll(*gPakInterface, disk), PloxTest::ReadFileBytes(source.File(sourceName)));
        pak_fclose(disk);
    }

    // File times survive the pack.
    const PakEntry* entry = gPakInterface->FindEntry("properties\\SetList.xml");
    ASSERT_NE(entry, nullptr);
    EXPECT_GT(entry->fileTime, 116444736000000000ULL);
    // No fixture cleans up here, and the global layer would keep the pack for later tests.
    gPakInterface->UnmountAll();
}

TEST_F(PakInterfaceTest, LooseFilesAreFoundWithoutRegardToLetterCase)
{
    mDir.Write("Data/Sub/File.TXT", "loose");
    // Starts from an empty cache, so the first open below has to look at the real folders.
    // Later.txt is then created after that look, which is the case where a remembered listing is
    // out of date.
    Plox::ClearDiskPathCache();
    const std::string path = mDir.Path().string() + "\\DATA\\sub\\\\file.txt";
    PakFile* file = mLayer.FOpen(path.c_str(), "r");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadAll(mLayer, file), "loose");
    mLayer.FClose(file);

    // A file created after its folder was listed is still found.
    mDir.Write("Data/Sub/Later.txt", "later");
    file = mLayer.FOpen((mDir.Path().string() + "/data/SUB/LATER.TXT").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    mLayer.FClose(file);
    EXPECT_EQ(mLayer.FOpen((mDir.Path().string() + "/data/missing.txt").c_str(), "rb"), nullptr);
}

TEST_F(PakInterfaceTest, WriteModesGoToDiskAndCapitalReadModeFindsThePack)
{
    Mount({{"a.txt", "packed"}}, "pk\\");
    // A mode in capitals still has to count as a read mode, or the lookup would miss the pack.
    PakFile* packed = mLayer.FOpen("PK\\A.TXT", "RB");
    ASSERT_NE(packed, nullptr);
    EXPECT_NE(packed->entry, nullptr);
    mLayer.FClose(packed);

    PakFile* written = mLayer.FOpen((mDir.Path().string() + "\\written.txt").c_str(), "wb");
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->entry, nullptr);
    mLayer.FClose(written);
    EXPECT_TRUE(std::filesystem::exists(mDir.Path() / "written.txt"));
}

TEST_F(PakInterfaceTest, SeekTellReadAndEndOfFile)
{
    Mount({{"ten.bin", "0123456789"}}, "p\\");
    PakFile* f = mLayer.FOpen("p\\ten.bin", "rb");
    ASSERT_NE(f, nullptr);
    struct SeekCase
    {
        long offset;
        int origin;
        long expected;
    };
    // Seeking from the end works as fseek: end + offset.
    const SeekCase cases[] = {{0, SEEK_END, 10}, {-4, SEEK_END, 6}, {4, SEEK_END, 10},  {-3, SEEK_SET, 0},
                              {7, SEEK_SET, 7},  {-2, SEEK_CUR, 5}, {99, SEEK_CUR, 10}, {3, 9, 10}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(mLayer.FSeek(f, c.offset, c.origin), 0);
        EXPECT_EQ(mLayer.FTell(f), c.expected) << c.offset << " from " << c.origin;
    }

    mLayer.FSeek(f, 5, SEEK_SET);
    char buffer[16] = {};
    EXPECT_EQ(mLayer.FRead(buffer, 2, 4, f), 2u); // 5 bytes left: two whole elements
    // The half element is not counted, but its byte is copied and the position moves past it: from
    // 5 to 10, not to 9.
    EXPECT_EQ(std::string(buffer, 5), "56789");
    EXPECT_EQ(mLayer.FTell(f), 10);
    EXPECT_TRUE(mLayer.FEof(f));
    // An element size of 0 yields 0 elements; the byte count cannot be divided by it.
    EXPECT_EQ(mLayer.FRead(buffer, 0, 4, f), 0u);
    // Pushing a character back returns that character and moves the position one step back, here
    // from 10 to 9.
    EXPECT_EQ(mLayer.UnGetC('x', f), 'x');
    EXPECT_EQ(mLayer.FTell(f), 9);
    mLayer.FClose(f);
}

TEST_F(PakInterfaceTest, CharacterAndLineReadsSkipCarriageReturns)
{
    // An empty prefix mounts the entries under their bare names. The four bytes of crlf.txt must
    // read as three characters, followed by -1 at the end.
    Mount({{"crlf.txt", "a\r\nb"}, {"abc.txt", "abc"}}, "");
    PakFile* f = mLayer.FOpen("crlf.txt", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(mLayer.FGetC(f), 'a');
    EXPECT_EQ(mLayer.FGetC(f), '\n');
    EXPECT_EQ(mLayer.FGetC(f), 'b');
    EXPECT_EQ(mLayer.FGetC(f), -1);
    mLayer.FClose(f);

    f = mLayer.FOpen("ABC.TXT", "rt");
    // Room for two characters and the terminator, so "abc" arrives as "ab" and "c". The next call
    // has nothing left to read and returns null.
    char line[3];
    ASSERT_NE(mLayer.FGetS(line, 3, f), nullptr);
    EXPECT_STREQ(line, "ab");
    ASSERT_NE(mLayer.FGetS(line, 3, f), nullptr);
    EXPECT_STREQ(line, "c");
    EXPECT_EQ(mLayer.FGetS(line, 3, f), nullptr);
    mLayer.FClose(f);
}

TEST_F(PakInterfaceTest, Utf16ByteOrderBelongsToEachFile)
{
    // Contents with NUL bytes need explicit lengths. Only be.txt begins with a signature; the
    // other three are read low byte first.
    Mount({{"be.txt", PloxTest::Utf16Bytes(L"AB", true)},
           {"plain.txt", std::string("C\0D\0", 4)},
           {"pair.txt", std::string("\x3D\xD8\x00\xDE", 4)},
           {"odd.txt", std::string("E\0F", 3)}},
          "");
    // The four files stay open together until the end of the test, so the byte order has to be
    // kept per open file. The signature is consumed on the way: the first character returned is A.
    PakFile* be = mLayer.FOpen("be.txt", "rb");
    EXPECT_EQ(mLayer.FGetWC(be), L'A');
    EXPECT_EQ(mLayer.FGetWC(be), L'B');
    EXPECT_EQ(mLayer.FGetWC(be), PakInterface::kEndOfData);
    PakFile* plain = mLayer.FOpen("plain.txt", "rb");
    EXPECT_EQ(mLayer.FGetWC(plain), L'C') << "a big-endian file must not swap later files";
    EXPECT_EQ(mLayer.FGetWC(plain), L'D');
    PakFile* pair = mLayer.FOpen("pair.txt", "rb");
    // The first two bytes form 0xD83D, one half of a surrogate pair, which does not stand for a
    // character by itself; the replacement character comes back in its place.
    EXPECT_EQ(mLayer.FGetWC(pair), 0xFFFD);
    PakFile* odd = mLayer.FOpen("odd.txt", "rb");
    EXPECT_EQ(mLayer.FGetWC(odd), L'E');
    // The third byte is only half of a 16-bit unit, so it counts as the end of the data and not as
    // a character.
    EXPECT_EQ(mLayer.FGetWC(odd), PakInterface::kEndOfData);
    for (PakFile* f : {be, plain, pair, odd})
        mLayer.FClose(f);
}

TEST_F(PakInterfaceTest, LastMountedPackWins)
{
    Mount({{"Same.txt", "first"}}, "p\\", "One.pak");
    // The names differ in case only, so both packs supply the same key and the mount order
    // decides.
    Mount({{"SAME.TXT", "second"}}, "p\\", "Two.pak");
    PakFile* f = mLayer.FOpen("p/same.txt", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ReadAll(mLayer, f), "second");
    mLayer.FClose(f);
}

TEST_F(PakInterfaceTest, SearchListsPackedFilesInKeyOrderThenDiskFiles)
{
    Mount({{"b.xml", "1"}, {"sub\\a.xml", "2"}, {"c.txt", "3"}}, "props\\");
    PakFindData data;
    PakFindState* search = mLayer.FindFirst("props\\*.xml", &data);
    ASSERT_NE(search, nullptr);
    // FindFirst has already filled in the first match, so its name is taken before FindNext is
    // called.
    std::vector<std::string> names{data.fileName};
    while (mLayer.FindNext(search, &data))
        names.push_back(data.fileName);
    EXPECT_TRUE(mLayer.FindClose(search));
    // The star also matches across a backslash, which is how sub\a.xml is found. Names come back
    // without their folder, while the order follows the full keys: PROPS\B.XML stands before
    // PROPS\SUB\A.XML.
    EXPECT_EQ(names, (std::vector<std::string>{"b.xml", "a.xml"}));

    EXPECT_EQ(mLayer.FindFirst("props\\b.xml", &data), nullptr) << "no star: packed files are not listed";
}

TEST(PakNormalizeTest, Keys)
{
    // Keys are in upper case with single backslashes. Leading ".." parts stay, since there is
    // nothing before them to cancel, but once a named part has been cancelled, a further ".." is
    // dropped. A path of 256 characters has no key and gives an empty text. In the last row the
    // key ends at the NUL; reading on would let the ".." remove b and give A\C.
    const std::pair<std::string, std::string> cases[] = {
        {".\\a\\b.txt", "A\\B.TXT"},
        {"./a", "A"},
        {"a//b\\\\c", "A\\B\\C"},
        {"a\\b\\..\\c", "A\\C"},
        {"..\\2dGame\\data\\game\\x.png", "..\\2DGAME\\DATA\\GAME\\X.PNG"},
        {"a\\..\\..\\b", "B"}, // never above the start of the key
        {std::string(256, 'a'), ""},
        // ".." removes exactly the component before it; names that only start
        // with dots are names; "." components go.
        {"a\\..\\b", "B"},
        {"x\\..\\data\\a.txt", "DATA\\A.TXT"},
        {"data\\..b.txt", "DATA\\..B.TXT"},
        {"data\\b..\\c", "DATA\\B..\\C"},
        {"ab\\cd\\..\\..\\e", "E"},
        {"a\\.\\b\\.", "A\\B"},
        {"a\\b\\..", "A"},
        {"a\\..", ""},
        {"..\\..\\a\\..\\b", "..\\..\\B"},
        {"\\a\\..\\..\\b", "\\B"},
        {"images\\*", "IMAGES\\*"},
        {"dir\\", "DIR\\"},
        {std::string("a\\b\0\\..\\c", 9), "A\\B"},
    };
    for (const auto& [path, key] : cases)
        EXPECT_EQ(PakInterface::NormalizePakPath(path), key) << path;
}

TEST(PakFormatTest, DamagedPacksMountNothingAndSayWhy)
{
    const std::string good = BuildPack({{"abcde", "12345"}, {"fghijkl", "xy"}});
    // Data of the two entries starts at 8 + (1+1+5+4+8) + (1+1+7+4+8) + 1 = 49.
    ASSERT_EQ(good.size(), 49u + 7u);
    // The reader unscrambles the pack bytes, so a plain value has to be scrambled before it is put
    // in place. Each call works on a fresh copy of the good pack.
    auto patched = [&](std::size_t at, std::uint8_t plain)
    {
        std::string bytes = good;
        bytes[at] = static_cast<char>(PakFormat::ScrambleByte(plain));
        return bytes;
    };
    // Offsets follow the layout above: the first entry starts at 8, its name at 10 and its size at
    // 15, low byte first. 0x80 in the top size byte (18) makes the size negative, while 0x7F in
    // the byte before turns 5 into 0x7F0005, far more than the pack holds. Cutting at 48 removes
    // just the end byte, and cutting at 53 leaves four of the first file's five data bytes. A zero
    // at 12 replaces the "c" of "abcde".
    const std::pair<std::string, std::string> cases[] = {
        {good.substr(0, 3), "bad magic"},
        {patched(0, 0x00), "bad magic"},
        {patched(4, 1), "version 1"},
        {good.substr(0, 20), "cut short"},
        {good.substr(0, 48), "no end byte"},
        {good.substr(0, 53), "past the end"},
        {patched(8 + 2 + 5 + 3, 0x80), "negative size"},
        {patched(8 + 2 + 5 + 2, 0x7F), "past the end"},
        {good.substr(0, 6), "pack header is cut short"},
        {patched(8 + 2 + 2, 0x00), "entry 'ab' has a name holding a NUL byte"},
    };
    for (const auto& [bytes, reason] : cases)
    {
        PloxTest::TempDir dir;
        PakInterface layer;
        EXPECT_FALSE(layer.AddPakFile(dir.Write("Bad.pak", bytes), "p\\"));
        EXPECT_NE(layer.GetMountError().find(reason), std::string::npos) << layer.GetMountError();
        // A failed mount leaves no entries behind, even when the damage comes after them: with
        // only the end byte missing, both entries are complete and still must not be found.
        EXPECT_EQ(layer.FindEntry("p\\abcde"), nullptr);
        EXPECT_EQ(layer.FindEntry(dir.File("Bad.pak")), nullptr);
    }
}

TEST(PakArchiveTest, ExtractRestoresFilesAndTimesAndRefusesEscapingNames)
{
    PloxTest::TempDir dir;
    Plox::PakWriter writer;
    std::string error;
    const std::uint64_t time = 133000000000000000ULL; // in 2022
    ASSERT_TRUE(writer.AddFile("Sub\\Name.TXT", "hello", time, error));
    ASSERT_TRUE(writer.WriteFile(dir.File("a.pak"), error)) << error;
    Plox::PakArchive archive;
    ASSERT_TRUE(archive.Open(dir.File("a.pak"), error)) << error;
    ASSERT_EQ(archive.Entries().size(), 1u);
    EXPECT_EQ(archive.Entries()[0].name, "Sub\\Name.TXT");
    ASSERT_TRUE(archive.ExtractTo(dir.File("out"), error)) << error;
    EXPECT_EQ(PloxTest::ReadFileBytes(dir.File("out/Sub/Name.TXT")), "hello");

    // The names climb out at once, start at the root, climb further than they descended, or hold
    // an empty part. The writer and Open accept them; the refusal belongs to ExtractTo.
    for (const std::string evil : {"..\\escape.txt", "/abs.txt", "a\\..\\..\\b", "a\\\\b"})
    {
        Plox::PakWriter bad;
        ASSERT_TRUE(bad.AddFile(evil, "x", 0, error));
        ASSERT_TRUE(bad.WriteFile(dir.File("bad.pak"), error));
        Plox::PakArchive badArchive;
        ASSERT_TRUE(badArchive.Open(dir.File("bad.pak"), error));
        EXPECT_FALSE(badArchive.ExtractTo(dir.File("out2/x"), error)) << evil;
    }
    // The target was out2/x, so one step up from it would have put the file exactly here.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out2" / "escape.txt"));
    // The name length takes one byte in the table, so 256 does not fit.
    EXPECT_FALSE(writer.AddFile(std::string(256, 'n'), "", 0, error));
    EXPECT_FALSE(writer.AddFile(std::string("a\0b", 3), "", 0, error));
    EXPECT_NE(error.find("NUL"), std::string::npos) << error;

    // Good entries before a bad one: the whole table is checked first, so
    // nothing at all is written.
    Plox::PakWriter mixed;
    ASSERT_TRUE(mixed.AddFile("good\\first.txt", "1", 0, error));
    ASSERT_TRUE(mixed.AddFile("second.txt", "2", 0, error));
    ASSERT_TRUE(mixed.AddFile("..\\escape.txt", "x", 0, error));
    ASSERT_TRUE(mixed.WriteFile(dir.File("mixed.pak"), error));
    Plox::PakArchive mixedArchive;
    ASSERT_TRUE(mixedArchive.Open(dir.File("mixed.pak"), error));
    EXPECT_FALSE(mixedArchive.ExtractTo(dir.File("out3"), error));
    EXPECT_NE(error.find("..\\escape.txt"), std::string::npos) << error;
    // Not even the target folder may exist after the refusal.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out3"));
}

// Bytes the allocator has handed out and not taken back.
std::size_t AllocatedBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return ::mallinfo2().uordblks;
#endif
}

// Measures what a mount keeps on the heap and holds it below twice the pack size: 46 bytes an
// entry in the pack, so less than about 92 in memory.
TEST(PakTableTest, MountedTableStaysCloseToThePackSize)
{
    // Twenty thousand empty files with 32-byte names: 46 bytes per entry in the pack.
    PloxTest::TempDir dir;
    Plox::PakWriter writer;
    std::string error;
    constexpr int kCount = 20000;
    for (int i = 0; i < kCount; ++i)
    {
        std::string name = "images\\level\\" + std::to_string(i) + ".png";
        // Pads before ".png" so that each name has 32 characters, whatever the number of digits: 0
        // gets fourteen x's and 19999 gets ten. Equal lengths give the 1 + 1 + 32 + 4 + 8 = 46
        // bytes an entry that the size check relies on.
        name.insert(name.size() - 4, 32 - name.size(), 'x');
        ASSERT_TRUE(writer.AddFile(name, "", 0, error)) << error;
    }
    const std::string path = dir.File("big.pak");
    ASSERT_TRUE(writer.WriteFile(path, error)) << error;
    const std::size_t packSize = std::filesystem::file_size(path);
    ASSERT_EQ(packSize, 8u + 46u * kCount + 1u);

    PakInterface layer;
    // Taken after the layer and the path exist, so the difference is what AddPakFile leaves
    // allocated.
    const std::size_t before = AllocatedBytes();
    ASSERT_TRUE(layer.AddPakFile(path, "data\\")) << layer.GetMountError();
    const std::size_t table = AllocatedBytes() - before;
    // Fixed records, one block of names and the sorted index: well under
    // twice the pack (a map of strings took ten times).
    EXPECT_LT(table, 2 * packSize) << table / kCount << " bytes per entry";
    const std::string last = "images\\level\\19999xxxxxxxxxx.png";
    ASSERT_NE(layer.FindEntry("DATA\\IMAGES/level\\19999XXXXXXXXXX.PNG"), nullptr);
    // Lookup ignores case, but Name() gives the spelling stored in the pack, without the mount
    // prefix.
    EXPECT_EQ(layer.FindEntry("data\\" + last)->Name(), last);
}

} // namespace
