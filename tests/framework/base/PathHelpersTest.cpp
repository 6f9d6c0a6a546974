#include "framework/base/PathHelpers.h"

#include <gtest/gtest.h>

namespace
{

using namespace Plox;

TEST(PathHelpersTest, NamesExtensionsAndFolders)
{
    struct Case
    {
        const char* path;
        const char* name;
        const char* bareName;
        const char* extension;
        const char* withoutExtension;
        const char* folder;
        const char* folderWithSeparator;
    };
    // The extension is what follows the last dot of the whole path, even across a separator, so
    // "a.b\c" has "b\c"; a text without a dot is its own extension. RemoveExtension leaves the
    // path alone when that dot comes first or follows another dot, while the bare name is still
    // cut there. The folder keeps its final separator as written.
    const Case cases[] = {
        {"dir/sub\\file.txt", "file.txt", "file", "txt", "dir/sub\\file", "dir/sub", "dir/sub\\"},
        {"name.ext", "name.ext", "name", "ext", "name", "", ""},
        {"a.b\\c", "c", "c", "b\\c", "a", "a.b", "a.b\\"},
        {"archive.tar.gz", "archive.tar.gz", "archive.tar", "gz", "archive.tar", "", ""},
        {".hidden", ".hidden", "", "hidden", ".hidden", "", ""},
        {"dots..ext", "dots..ext", "dots.", "ext", "dots..ext", "", ""},
        {"plain", "plain", "plain", "plain", "plain", "", ""},
        {"folder/", "", "", "folder/", "folder/", "folder", "folder/"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GetPathFileName(c.path, false), c.name) << c.path;
        EXPECT_EQ(GetPathFileName(c.path, true), c.bareName) << c.path;
        EXPECT_EQ(GetFileExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(RemoveExtension(c.path), c.withoutExtension) << c.path;
        EXPECT_EQ(GetPathDirectory(c.path, false), c.folder) << c.path;
        EXPECT_EQ(GetPathDirectory(c.path, true), c.folderWithSeparator) << c.path;
    }
}

TEST(PathHelpersTest, TrailingSeparatorsAndParentPrefix)
{
    EXPECT_EQ(RemoveTrailingSlash("a/b/"), "a/b");
    EXPECT_EQ(RemoveTrailingSlash("a\\"), "a");
    // Only one separator is removed at a time.
    EXPECT_EQ(RemoveTrailingSlash("a//"), "a/");
    EXPECT_EQ(RemoveTrailingSlash(""), "");
    // An empty path stays empty; a separator alone would turn it into the root.
    EXPECT_EQ(AddTrailingSlash("", true), "");
    EXPECT_EQ(AddTrailingSlash("a", true), "a\\");
    EXPECT_EQ(AddTrailingSlash("a", false), "a/");
    // A separator that is already there is kept, even where the flag asks for the other kind.
    EXPECT_EQ(AddTrailingSlash("a/", true), "a/");

    // The two dots and one character after them are skipped, whatever that character is, which is
    // why "..." gives an empty text.
    EXPECT_STREQ(StripParentPrefix("../x/y"), "x/y");
    EXPECT_STREQ(StripParentPrefix("..\\x"), "x");
    EXPECT_STREQ(StripParentPrefix("..."), "");
    EXPECT_STREQ(StripParentPrefix(".."), ""); // never past the terminator
    EXPECT_STREQ(StripParentPrefix("./x"), "./x");
    EXPECT_STREQ(StripParentPrefix("x"), "x");
}

TEST(PathHelpersTest, NormalizePath)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    // Rebuilt paths are joined with backslashes and lose separators at either end, while "a/b/c"
    // comes back with its slashes. In "a/b/../../../c/./d" the first two ".." cancel b and a, the
    // third finds nothing and stays, giving "..\c\d".
    const Case cases[] = {
        {"a\\.\\b\\..\\c", "a\\c"},
        {"..\\x", "..\\x"}, // neither "./" nor ".\" inside: unchanged
        {"./../x", "..\\x"},
        {"a/b/c", "a/b/c"},
        {"a/./b/", "a\\b"},
        {"a/b/../../../c/./d", "..\\c\\d"},
        {"/root/./x", "root\\x"},
        {"a/../../b/./", "..\\b"},
        {"./", ""},
        // Leading ".." parts have nothing to cancel and stay, however many there are.
        {"./../../x", "..\\..\\x"},
        {"../a/./../../b", "..\\..\\b"},
        {"./../a/..", ".."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalizePath(c.in), c.out) << c.in;
}

TEST(PathHelpersTest, GetRelativePath)
{
    struct Case
    {
        const char* from;
        const char* target;
        const char* out;
    };
    // The first path names a file, and the result starts from its folder. The common part ignores
    // case and is cut back to its last separator, so partx and part share only "data\". Each
    // separator left in the first path adds one "..\": "b/c/d.psi" has two.
    const Case cases[] = {
        {"data\\particles\\fire.psi", "data\\images\\spark.png", ".\\..\\images\\spark.png"},
        {"data\\particles\\fire.psi", "DATA\\Particles\\spark.png", ".\\spark.png"},
        {"a/b/c/d.psi", "a/x.png", ".\\..\\..\\x.png"},
        {"a\\b\\\\c\\d.psi", "a\\e.png", ".\\..\\..\\e.png"}, // a doubled separator counts once
        {"data\\partx\\f.psi", "data\\part\\g.png", ".\\..\\part\\g.png"},
        {"x\\y", "z\\y", ""},                       // nothing in common
        {"same\\file", "SAME\\FILE", "SAME\\FILE"}, // equal texts: the target
        {"abc.psi", "abd.png", "abd.png"},          // no separator in the common part
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetRelativePath(c.from, c.target), c.out) << c.from << " -> " << c.target;
}

TEST(PathHelpersTest, GetAbsolutePath)
{
    struct Case
    {
        const char* path;
        const char* base;
        const char* out;
    };
    // Each leading "../" takes one folder off the base: two of them turn /usr/share/game into
    // /usr. An absolute path ignores the base, and an empty base leaves the path as it is. A base
    // of ".." has no folder to give up, so the parts add up, while the root stays the root. The
    // base decides the separator, as "base\dir" shows.
    const Case cases[] = {
        {"..\\fonts\\a.txt", "C:\\game\\data", "C:\\game\\fonts\\a.txt"},
        {"D:\\x\\y", "C:\\game", "D:\\x\\y"},
        {"./a/b.txt", "/usr/share/game/", "/usr/share/game/a/b.txt"},
        {"../../a.txt", "/usr/share/game", "/usr/a.txt"},
        {"../a/../b.txt", "/x/y", "/x/a/../b.txt"}, // only the leading components resolve
        {"a/b.txt", "base\\dir", "base\\dir\\a\\b.txt"},
        {"/abs/file", "/base", "/abs/file"},
        {"../x", "..", "../../x"},
        {"../../x", "/", "/x"},
        {"file.txt", "", "file.txt"},
        {"..\\x", "", "..\\x"},
        {"name", "/base", "/base/name"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetAbsolutePath(c.path, c.base), c.out) << c.path << " on " << c.base;
}

} // namespace
