#include "platform/AtomicFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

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
} // namespace
