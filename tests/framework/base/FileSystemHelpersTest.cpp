/*
 * Runs the folder and path helpers against real temporary folders: creating and deleting trees,
 * finding names with wildcards, storing the user data path and leaving permissions alone. Deletion
 * is tested with a symbolic link inside the tree, whose target must survive. The user data path is
 * shared by the whole process, so its test sets it back to empty at the end.
 */
#include "framework/base/FileSystemHelpers.h"
#include "framework/base/UserDataDir.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

namespace fs = std::filesystem;

TEST(MakeDirectoryTreeTest, BothSeparatorsCreateEveryLevel)
{
    PloxTest::TempDir dir;
    MakeDirectoryTree(dir.File("a") + "\\b/c");
    EXPECT_TRUE(fs::is_directory(dir.Path() / "a"));
    EXPECT_TRUE(fs::is_directory(dir.Path() / "a/b"));
    EXPECT_TRUE(fs::is_directory(dir.Path() / "a/b/c"));
    EXPECT_FALSE(fs::exists(dir.Path() / "a\\b")) << "a backslash never ends up inside a name";

    // On an existing tree nothing changes, and a file in it stays.
    dir.Write("a/b/c/keep.txt", "x");
    MakeDirectoryTree(dir.File("a/b/c"));
    EXPECT_EQ(PloxTest::ReadFileBytes(dir.File("a/b/c/keep.txt")), "x");
}

// Each test gets a _dump tree that holds a link to a folder in a second temporary folder. The
// bytes of outsideFile then show whether a deletion went through the link.
class DeleteDirectoryTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        outsideFile = outside.Write("saves/Profile_00.xml", "progress");
        tree.Write("_dump/imagelist.html", "<html>");
        tree.Write("_dump/sub/1.png", "png");
        // The link sits one level below _dump, so it is met only on the way down. The writes above
        // come first because they create the folder it goes in.
        fs::create_directory_symlink(outside.Path() / "saves", tree.Path() / "_dump/sub/saves");
    }

    PloxTest::TempDir outside, tree;
    std::string outsideFile;
};

TEST_F(DeleteDirectoryTreeTest, RemovesTheTreeButNotWhatALinkPointsAt)
{
    EXPECT_TRUE(DeleteDirectoryTree(tree.File("_dump")));
    EXPECT_FALSE(fs::exists(tree.Path() / "_dump"));
    EXPECT_EQ(PloxTest::ReadFileBytes(outsideFile), "progress");
}

TEST_F(DeleteDirectoryTreeTest, TrailingSeparatorsAreAccepted)
{
    for (const char* suffix : {"\\", "/"})
    {
        // The first round deletes the whole tree, so each round has to create _dump anew.
        tree.Write("_dump/x", "x");
        EXPECT_TRUE(DeleteDirectoryTree(tree.File("_dump") + suffix)) << suffix;
        EXPECT_FALSE(fs::exists(tree.Path() / "_dump")) << suffix;
    }
    EXPECT_EQ(PloxTest::ReadFileBytes(outsideFile), "progress");
}

TEST_F(DeleteDirectoryTreeTest, RefusedPaths)
{
    EXPECT_FALSE(DeleteDirectoryTree(""));
    // This names the real root folder, so the refusal must come before anything is deleted.
    EXPECT_FALSE(DeleteDirectoryTree("/"));
    EXPECT_FALSE(DeleteDirectoryTree(tree.File("missing")));
    // A link given as the folder itself is not followed.
    const std::string link = tree.File("savelink");
    fs::create_directory_symlink(outside.Path() / "saves", link);
    // A link is removed along with the tree around it, but refused when it is the path given.
    EXPECT_FALSE(DeleteDirectoryTree(link));
    EXPECT_EQ(PloxTest::ReadFileBytes(outsideFile), "progress");
}

TEST(FileExistsTest, PlainNamesAndWildcards)
{
    PloxTest::TempDir dir;
    dir.Write("Profile_03.xml", "x");
    dir.Write("sub/Stats.dat", "x");
    struct Case
    {
        std::string path;
        bool expected;
    };
    // Folders count as existing, either separator works, and a pattern needs at least one match:
    // *.png finds nothing here.
    const Case cases[] = {
        {dir.File("Profile_03.xml"), true},
        {dir.File("Profile_04.xml"), false},
        {dir.File("sub"), true},
        {dir.File("sub") + "\\Stats.dat", true},
        {dir.File("Profile_??.xml"), true},
        {dir.File("*.xml"), true},
        {dir.File("*.png"), false},
        {dir.File("sub\\*.*"), true},
        {dir.File("missing/*"), false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileExists(c.path), c.expected) << c.path;
}

TEST(UserDataDirTest, StoredPathEndsWithOneSeparator)
{
    struct Case
    {
        const char* given;
        const char* stored;
    };
    // A slash is added unless the path already ends in either separator. An empty path stays
    // empty, as a lone slash would mean the root.
    const Case cases[] = {
        {"/home/u/.local/share/App", "/home/u/.local/share/App/"},
        {"/home/u/.local/share/App/", "/home/u/.local/share/App/"},
        {"C:\\Games\\Save\\", "C:\\Games\\Save\\"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        // This also stores the path: GetUserDataDir returns the result right after it.
        EnsureTrailingSlash(c.given);
        EXPECT_EQ(GetUserDataDir(), c.stored) << c.given;
        SetUserDataDir(c.given);
        EXPECT_EQ(GetUserDataDir(), c.stored) << c.given;
    }
    SetUserDataDir("");
}

TEST(GrantEveryoneAccessTest, LeavesTheFolderPrivate)
{
    PloxTest::TempDir dir;
    // Set explicitly, so that the check below does not depend on the permissions the folder was
    // created with.
    fs::permissions(dir.Path(), fs::perms::owner_all, fs::perm_options::replace);
    EXPECT_TRUE(GrantEveryoneAccess(dir.Path().string()));
    EXPECT_EQ(fs::status(dir.Path()).permissions(), fs::perms::owner_all);
}

TEST(GetCurrentDirTest, MatchesTheWorkingFolder)
{
    EXPECT_EQ(GetCurrentDir(), fs::current_path().string());
}

} // namespace
