/*
 * Tests wildcard matching, folder listings, file times and sizes, and the making and deleting of
 * files and folders, mostly on real files in temporary folders. Two fixtures build a small tree
 * afresh for each test. Both trees contain symbolic links, because a link must be listed and
 * removed as itself, without touching what it points at.
 */
#include "platform/FileSystem.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using Platform::DirEntry;

TEST(FileSystemTest, PatternMatching)
{
    struct Case
    {
        const char* pattern;
        const char* name;
        bool match;
    };
    // Letters match in either case, ? takes exactly one character and * may take none. A closing
    // .* also accepts a name without an extension: data.* matches data, but not database, where no
    // dot follows. In aXXbYYbZc the second * takes YYbZ, so the last c still matches.
    const Case cases[] = {
        {"*", "anything.txt", true},
        {"*.*", "no_extension", true},
        {"*.*", "a.b.c", true},
        {"*.txt", "LOG.TXT", true},
        {"*.txt", "log.txt.bak", false},
        {"Profile_??.xml", "Profile_03.xml", true},
        {"Profile_??.xml", "Profile_3.xml", false},
        {"Profile_*.xml", "Profile_.xml", true},
        {"a*b*c", "aXXbYYbZc", true},
        {"a*b*c", "aXXbYYbZ", false},
        {"?", "", false},
        {"", "", true},
        {"", "x", false},
        {"data.*", "data", true},
        {"data.*", "database", false},
        {"**x", "yyx", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Platform::MatchesPattern(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

class ListingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // EntriesCarryKindSizeAndTime relies on these five bytes and on the number of entries made
        // here.
        dir.Write("Profile_00.xml", "12345");
        dir.Write("Profile_01.xml", "");
        dir.Write("Stats.dat", "xy");
        dir.Write("_screenshots/shot1.png", "png");
        std::filesystem::create_symlink(dir.Path() / "_screenshots", dir.Path() / "link");
    }

    std::vector<std::string> Names(const char* pattern)
    {
        std::vector<DirEntry> entries;
        // EXPECT is used because a fatal assertion returns without a value and so compiles only in
        // a function returning void.
        EXPECT_TRUE(Platform::ListDirectory(dir.Path().string(), pattern, entries));
        std::vector<std::string> names;
        for (const DirEntry& e : entries)
            names.push_back(e.name);
        return names;
    }

    PloxTest::TempDir dir;
};

TEST_F(ListingTest, PatternsSelectEntries)
{
    using V = std::vector<std::string>;
    // The vectors are compared in order, so sorting is part of what is tested: by character code,
    // capitals come before the underscore and the underscore before small letters.
    EXPECT_EQ(Names("*"), (V{"Profile_00.xml", "Profile_01.xml", "Stats.dat", "_screenshots", "link"}));
    EXPECT_EQ(Names("profile_??.XML"), (V{"Profile_00.xml", "Profile_01.xml"}));
    EXPECT_EQ(Names("*.dat"), (V{"Stats.dat"}));
    // The only .png file lies inside _screenshots, so this shows that a listing does not go into
    // subfolders.
    EXPECT_EQ(Names("*.png"), V{});
}

TEST_F(ListingTest, EntriesCarryKindSizeAndTime)
{
    std::vector<DirEntry> entries;
    ASSERT_TRUE(Platform::ListDirectory(dir.Path().string(), "*", entries));
    // The indexes below depend on the sorted order: 0 is Profile_00.xml, 3 is _screenshots and 4
    // is link.
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].size, 5u);
    EXPECT_FALSE(entries[0].isDirectory);
    EXPECT_TRUE(entries[3].isDirectory);
    EXPECT_TRUE(entries[4].isSymlink);
    EXPECT_FALSE(entries[4].isDirectory) << "a link to a folder is listed as a link";
    EXPECT_EQ(entries[0].time, Platform::GetFileModificationTime(dir.File("Profile_00.xml")));

    EXPECT_FALSE(Platform::ListDirectory(dir.File("missing"), "*", entries));
    // The vector still held the five entries of the first listing; a failed one must clear them.
    EXPECT_TRUE(entries.empty());
}

TEST(FileTimeTest, ConvertsFromUnixTime)
{
    struct Case
    {
        std::int64_t seconds, nanoseconds;
        Platform::FileTime expected;
    };
    // Results count 100-ns units from 1601, which is 11644473600 seconds before 1970. So
    // 1700000000.5 s becomes 13344473600 x 10000000 + 5000000 = 133444736005000000. Times before
    // 1601 are held at 0, the same value as 1601 itself.
    const Case cases[] = {
        {0, 0, 116444736000000000ull},                  // 1970-01-01
        {0, 999, 116444736000000009ull},                // 100-ns units, rounded down
        {1700000000, 500000000, 133444736005000000ull}, // 2023-11-14 22:13:20.5
        {-11644473600, 0, 0},                           // 1601-01-01
        {-11644473601, 0, 0},                           // before 1601
    };
    for (const Case& c : cases)
        EXPECT_EQ(Platform::FileTimeFromUnix(c.seconds, c.nanoseconds), c.expected) << c.seconds;
}

TEST(FileTimeTest, FileModificationTimeAndSize)
{
    PloxTest::TempDir dir;
    const std::string file = dir.Write("f.bin", std::string(1234, 'x'));
    // The first entry sets the access time and the second the modification time. Only the second
    // has a fraction, so reading the wrong one shows: 123456700 ns are the 1234567 units at the
    // end of the expected value.
    const timespec times[2] = {{1000000000, 0}, {1000000000, 123456700}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    EXPECT_EQ(Platform::GetFileModificationTime(file), 126444736001234567ull);
    EXPECT_EQ(Platform::GetFileSize(file), 1234u);
    // A missing file gives no value, which keeps it apart from an empty file of size 0.
    EXPECT_EQ(Platform::GetFileSize(dir.File("none")), std::nullopt);
    EXPECT_EQ(Platform::GetFileModificationTime(dir.File("none")), std::nullopt);
}

TEST(FileSystemTest, CreateExistsAndDelete)
{
    PloxTest::TempDir dir;
    const std::string sub = dir.File("sub");
    EXPECT_TRUE(Platform::CreateDirectory(sub));
    // A folder that is there already counts as a failure, so a caller that only needs it to exist
    // must check that separately.
    EXPECT_FALSE(Platform::CreateDirectory(sub));
    EXPECT_TRUE(Platform::IsDirectory(sub));
    const std::string file = dir.Write("sub/f", "x");
    EXPECT_TRUE(Platform::FileExists(file));
    EXPECT_FALSE(Platform::IsDirectory(file));
    EXPECT_FALSE(Platform::RemoveDirectory(sub)) << "not empty";
    EXPECT_TRUE(Platform::DeleteFile(file));
    EXPECT_FALSE(Platform::FileExists(file));
    EXPECT_TRUE(Platform::RemoveDirectory(sub));
    EXPECT_FALSE(Platform::FileExists(""));
}

class DeleteTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        outsideFile = outside.Write("keep/precious.txt", "do not delete");
        tree.Write("victim/a.txt", "a");
        tree.Write("victim/deep/b.txt", "b");
        std::filesystem::create_directory_symlink(outside.Path() / "keep",
                                                  tree.Path() / "victim/deep/dirlink");
        std::filesystem::create_symlink(outsideFile, tree.Path() / "victim/filelink");
    }

    // The links in one tree point into the other, so a deletion that followed a link would show as
    // a loss in outside.
    PloxTest::TempDir outside, tree;
    std::string outsideFile;
};

TEST_F(DeleteTreeTest, SymbolicLinksAreRemovedButNeverFollowed)
{
    EXPECT_TRUE(Platform::DeleteTree(tree.File("victim")));
    EXPECT_FALSE(std::filesystem::exists(tree.Path() / "victim"));
    EXPECT_EQ(PloxTest::ReadFileBytes(outsideFile), "do not delete");
    EXPECT_TRUE(std::filesystem::is_directory(outside.Path() / "keep"));
}

TEST_F(DeleteTreeTest, TrailingSlashOnALinkDoesNotFollowIt)
{
    const std::string link = tree.File("toplink");
    std::filesystem::create_directory_symlink(outside.Path() / "keep", link);
    // A trailing slash makes the system resolve the link to the folder behind it, so the path
    // looks like a real folder. Both spellings must be refused, with link and target left in
    // place.
    EXPECT_FALSE(Platform::DeleteTree(link + "/"));
    EXPECT_FALSE(Platform::DeleteTree(link));
    EXPECT_EQ(PloxTest::ReadFileBytes(outsideFile), "do not delete");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

TEST_F(DeleteTreeTest, MissingFolderFails)
{
    EXPECT_FALSE(Platform::DeleteTree(tree.File("missing")));
    EXPECT_FALSE(Platform::DeleteTree(""));
}

TEST_F(DeleteTreeTest, RemovesWhatItCanWhenSomethingResists)
{
    // The superuser may delete in a folder without write permission, so nothing would resist and
    // the expected failure would not come.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop the superuser";
    const std::string locked = tree.File("victim/deep");
    // Mode 0500 lets the folder be read and entered but forbids removing its entries.
    ASSERT_EQ(::chmod(locked.c_str(), 0500), 0);
    // EXPECT lets the test go on to the chmod below even if this fails; until write permission is
    // back, the files in the folder cannot be deleted.
    EXPECT_FALSE(Platform::DeleteTree(tree.File("victim")));
    ::chmod(locked.c_str(), 0700);
    // The failure in deep must not stop the rest: a.txt is gone whichever of the two is visited
    // first.
    EXPECT_FALSE(std::filesystem::exists(tree.Path() / "victim/a.txt"));
    EXPECT_TRUE(std::filesystem::exists(tree.Path() / "victim/deep/b.txt"));
}

TEST(FileSystemTest, CurrentDirectory)
{
    EXPECT_EQ(Platform::GetCurrentDirectory(), std::filesystem::current_path().string());
}

} // namespace
