#include "platform/AtomicFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using PloxTest::ReadFileBytes;

std::size_t CountEntries(const std::filesystem::path& folder)
{
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(FileReplaceTest, ReplacesEveryFileWithPrivateContent)
{
    PloxTest::TempDir dir;
    dir.Write("a.xml", "old a");
    ASSERT_TRUE(Platform::ReplaceFiles({{dir.File("a.xml"), "new a"}, {dir.File("b.xml"), "new b"}}));
    EXPECT_EQ(ReadFileBytes(dir.File("a.xml")), "new a");
    EXPECT_EQ(ReadFileBytes(dir.File("b.xml")), "new b");
    for (const char* name : {"a.xml", "b.xml"})
    {
        struct stat info
        {
        };
        ASSERT_EQ(::stat(dir.File(name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    EXPECT_EQ(CountEntries(dir.Path()), 2u);
}

// The second rename fails (a folder stands in its place): the first file gets its old content back,
// a file that did not exist before is removed again, and no temporary stays behind.
TEST(FileReplaceTest, FailedRenamePutsEveryFileBack)
{
    PloxTest::TempDir dir;
    dir.Write("a.xml", "old a");
    std::filesystem::create_directories(dir.File("c.xml") + "/inside");
    std::string error;
    EXPECT_FALSE(Platform::ReplaceFiles(
        {{dir.File("a.xml"), "new a"}, {dir.File("new.xml"), "n"}, {dir.File("c.xml"), "new c"}}, &error));
    EXPECT_NE(error.find("c.xml"), std::string::npos) << error;
    EXPECT_EQ(ReadFileBytes(dir.File("a.xml")), "old a");
    EXPECT_FALSE(std::filesystem::exists(dir.File("new.xml")));
    EXPECT_EQ(CountEntries(dir.Path()), 2u);
}

TEST(FileReplaceTest, MissingFolderFailsBeforeAnythingChanges)
{
    PloxTest::TempDir dir;
    dir.Write("a.xml", "old a");
    EXPECT_FALSE(Platform::ReplaceFiles({{dir.File("a.xml"), "new a"}, {dir.File("no/b.xml"), "b"}}));
    EXPECT_EQ(ReadFileBytes(dir.File("a.xml")), "old a");
    EXPECT_EQ(CountEntries(dir.Path()), 1u);
}
ino_t InodeOf(const std::string& path)
{
    struct stat info
    {
    };
    return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// A file already holding its new content is left as it is (same inode); whatever a replacement
// would leave differently (content, length, mode, a link or a second name) is replaced.
TEST(FileReplaceTest, OnlyAFileThatAlreadyHoldsItsContentIsLeftAsItIs)
{
    struct Case
    {
        const char* what;
        const char* before;
        void (*change)(const PloxTest::TempDir& dir, const std::string& file);
        bool kept;
    };
    const auto none = [](const PloxTest::TempDir&, const std::string&) {};
    const Case cases[] = {
        {"same content", "content", none, true},
        {"other content", "contenT", none, false},
        {"content and more", "content!", none, false},
        {"a part of the content", "conten", none, false},
        {"readable by others", "content", [](const PloxTest::TempDir&, const std::string& file)
         { ::chmod(file.c_str(), 0644); }, false},
        {"a second name", "content", [](const PloxTest::TempDir& dir, const std::string& file)
         { std::filesystem::create_hard_link(file, dir.File("other")); }, false},
        {"a link to a file with the content", "content", [](const PloxTest::TempDir& dir, const std::string& file)
         {
             std::filesystem::rename(file, dir.File("other"));
             std::filesystem::create_symlink(dir.File("other"), file);
         }, false},
    };
    for (const Case& c : cases)
    {
        PloxTest::TempDir dir;
        const std::string file = dir.File("save.dat");
        ASSERT_TRUE(Platform::ReplaceFiles({{file, c.before}})) << c.what;
        c.change(dir, file);
        const ino_t before = InodeOf(file);
        const bool held = Platform::FilesHoldContent({{file, "content"}});
        ASSERT_TRUE(Platform::ReplaceFiles({{file, "content"}})) << c.what;
        EXPECT_EQ(held, c.kept) << c.what;
        EXPECT_EQ(InodeOf(file) == before, c.kept) << c.what;
        EXPECT_EQ(ReadFileBytes(file), "content") << c.what;
        EXPECT_TRUE(Platform::FilesHoldContent({{file, "content"}})) << c.what;
        struct stat info
        {
        };
        ASSERT_EQ(::lstat(file.c_str(), &info), 0) << c.what;
        EXPECT_TRUE(S_ISREG(info.st_mode)) << c.what;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << c.what;
        // What another name pointed at keeps its content.
        if (std::filesystem::exists(dir.File("other")))
        {
            EXPECT_EQ(ReadFileBytes(dir.File("other")), c.before) << c.what;
        }
    }
}

// In a set, a file that holds its content stays and the others are replaced; when a later rename
// fails, the set is left as it was all the same.
TEST(FileReplaceTest, SetWithAnUnchangedFileReplacesTheRestOrNothing)
{
    PloxTest::TempDir dir;
    ASSERT_TRUE(Platform::ReplaceFiles({{dir.File("a.xml"), "a"}, {dir.File("b.xml"), "old b"}}));
    const ino_t a = InodeOf(dir.File("a.xml"));
    ASSERT_TRUE(Platform::ReplaceFiles({{dir.File("a.xml"), "a"}, {dir.File("b.xml"), "new b"}}));
    EXPECT_EQ(InodeOf(dir.File("a.xml")), a);
    EXPECT_EQ(ReadFileBytes(dir.File("b.xml")), "new b");

    std::filesystem::create_directories(dir.File("c.xml") + "/inside");
    EXPECT_FALSE(Platform::ReplaceFiles(
        {{dir.File("a.xml"), "a"}, {dir.File("b.xml"), "newer b"}, {dir.File("c.xml"), "c"}}));
    EXPECT_EQ(InodeOf(dir.File("a.xml")), a);
    EXPECT_EQ(ReadFileBytes(dir.File("a.xml")), "a");
    EXPECT_EQ(ReadFileBytes(dir.File("b.xml")), "new b");
    EXPECT_EQ(CountEntries(dir.Path()), 3u);
}
} // namespace
