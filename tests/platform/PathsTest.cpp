/*
 * Checks where the per-user data and config folders are placed, and that they end up open to their
 * owner alone. Each test points the environment variables at temporary folders and then compares
 * the returned path and the mode bits on disk. A refusal shows as an empty path, with the reason
 * in the optional error string.
 */
#include "platform/Paths.h"

#include "support/TempDir.h"
#include "tests/platform/ScopedEnv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Returns the permission bits together with the set-id and sticky bits. A path that cannot be read
// fails the test and gives 0, because the structure starts zeroed.
unsigned ModeOf(const std::string& path)
{
    struct stat info
    {
    };
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(PathsTest, FoldersFollowTheXdgVariablesAndArePrivate)
{
    PloxTest::TempDir data, config;
    ScopedEnv dataEnv("XDG_DATA_HOME", data.Path().string());
    ScopedEnv configEnv("XDG_CONFIG_HOME", config.Path().string());

    const std::string userData = Platform::GetUserDataFolder("NemtraxOlvun/Krespol");
    EXPECT_EQ(userData, data.File("NemtraxOlvun/Krespol"));
    // The level in between is made private as well, not just the last one.
    EXPECT_EQ(ModeOf(data.File("NemtraxOlvun")), 0700u);
    EXPECT_EQ(ModeOf(userData), 0700u);

    // The trailing slash is accepted but does not appear in the returned path.
    const std::string settings = Platform::GetConfigFolder("NemtraxOlvun/Krespol/");
    EXPECT_EQ(settings, config.File("NemtraxOlvun/Krespol"));
    EXPECT_EQ(ModeOf(settings), 0700u);

    // Asking again finds the existing folder.
    EXPECT_EQ(Platform::GetUserDataFolder("NemtraxOlvun/Krespol"), userData);
}

// A folder that belongs to someone else and that everyone may write: made
// and handed to another user when the tests run as root, else /tmp.
std::string ForeignWorldWritableFolder(const PloxTest::TempDir& dir)
{
    // Only root can give a folder away. The chmod is needed because the umask takes bits off the
    // mode passed to mkdir. An empty result means that no such folder is to be had, and the caller
    // skips.
    if (::geteuid() == 0)
    {
        const std::string folder = dir.File("foreign");
        if (::mkdir(folder.c_str(), 0777) != 0 || ::chown(folder.c_str(), 54321, 54321) != 0 ||
            ::chmod(folder.c_str(), 0777) != 0)
            return {};
        return folder;
    }
    struct stat info
    {
    };
    // /tmp serves only if its owner is a different user from the one running the tests.
    if (::stat("/tmp", &info) != 0 || info.st_uid == ::geteuid())
        return {};
    return "/tmp";
}

TEST(PathsTest, ExistingOwnFoldersAreMadePrivate)
{
    PloxTest::TempDir data, elsewhere;
    ScopedEnv dataEnv("XDG_DATA_HOME", data.Path().string());
    ASSERT_EQ(::mkdir(data.File("NemtraxOlvun").c_str(), 0777), 0);
    // Sets the mode outright, since mkdir alone would leave it subject to the umask.
    ASSERT_EQ(::chmod(data.File("NemtraxOlvun").c_str(), 0777), 0);
    ASSERT_EQ(::mkdir(data.File("NemtraxOlvun/Krespol").c_str(), 0755), 0);
    // A link to a folder of the user's own is followed, and its target made private.
    ASSERT_EQ(::chmod(elsewhere.Path().c_str(), 0777), 0);
    ASSERT_EQ(::symlink(elsewhere.Path().c_str(), data.File("Linked").c_str()), 0);

    std::string error;
    EXPECT_EQ(Platform::GetUserDataFolder("NemtraxOlvun/Krespol", &error), data.File("NemtraxOlvun/Krespol"))
        << error;
    EXPECT_EQ(ModeOf(data.File("NemtraxOlvun")), 0700u);
    EXPECT_EQ(ModeOf(data.File("NemtraxOlvun/Krespol")), 0700u);
    EXPECT_EQ(Platform::GetUserDataFolder("Linked", &error), data.File("Linked")) << error;
    EXPECT_EQ(ModeOf(elsewhere.Path().string()), 0700u);
}

TEST(PathsTest, FoldersOfAnotherUserAreRefusedWithTheReason)
{
    PloxTest::TempDir data;
    // When run as root this folder lies inside the data folder under the name "foreign", which the
    // last block relies on.
    const std::string foreign = ForeignWorldWritableFolder(data);
    if (foreign.empty())
        GTEST_SKIP() << "no folder of another user can be made here";
    ScopedEnv dataEnv("XDG_DATA_HOME", data.Path().string());
    ScopedEnv configEnv("XDG_CONFIG_HOME", data.Path().string());
    ASSERT_EQ(::symlink(foreign.c_str(), data.File("Linked").c_str()), 0);
    // The outer folder is the user's own and already private, so the link inside it is the only
    // ground for refusal.
    ASSERT_EQ(::mkdir(data.File("Outer").c_str(), 0700), 0);
    ASSERT_EQ(::symlink(foreign.c_str(), data.File("Outer/Inner").c_str()), 0);

    struct Case
    {
        std::string sub;
        const char* reason;
    };
    // The link is tried as the whole path, as the last part below an own folder, and as a part in
    // the middle. In the last case the refusal has to come before Krespol is made in the foreign
    // folder.
    const Case cases[] = {
        {"Linked", "is a link to a folder owned by another user"},
        {"Outer/Inner", "is a link to a folder owned by another user"},
        {"Linked/Krespol", "is a link to a folder owned by another user"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_EQ(Platform::GetUserDataFolder(c.sub, &error), "") << c.sub;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.sub << ": " << error;
        EXPECT_EQ(Platform::GetConfigFolder(c.sub), "") << c.sub;
    }
    // Nothing was created in the foreign folder and its mode is as it was.
    EXPECT_FALSE(std::filesystem::exists(foreign + "/Krespol"));
    // The mask drops the sticky bit, which /tmp usually carries: 01777 becomes 0777.
    EXPECT_EQ(ModeOf(foreign) & 0777, 0777u);

    if (::geteuid() == 0)
    {
        // A plain folder of another user inside the base folder.
        ScopedEnv foreignBase("XDG_DATA_HOME", data.Path().string());
        std::string error;
        EXPECT_EQ(Platform::GetUserDataFolder("foreign", &error), "");
        EXPECT_NE(error.find("is owned by another user"), std::string::npos) << error;
    }
}

TEST(PathsTest, WithoutXdgVariablesTheHomeFolderIsUsed)
{
    PloxTest::TempDir home;
    ScopedEnv homeEnv("HOME", home.Path().string());
    ScopedEnv dataEnv("XDG_DATA_HOME", std::nullopt);
    // A relative path in the variable counts as unset, so the config folder falls back to .config
    // in the home folder.
    ScopedEnv configEnv("XDG_CONFIG_HOME", std::string("relative/ignored"));

    EXPECT_EQ(Platform::GetUserDataFolder("App"), home.File(".local/share/App"));
    EXPECT_EQ(Platform::GetConfigFolder("App"), home.File(".config/App"));
}

TEST(PathsTest, SubfoldersLeavingTheBaseAreRefused)
{
    PloxTest::TempDir data;
    ScopedEnv dataEnv("XDG_DATA_HOME", data.Path().string());
    // Refused are an empty name, an absolute path and any "." or ".." part shown here, even
    // "./App", which would stay inside the base.
    for (const char* sub : {"", "/etc", "../outside", "App/../../x", "./App"})
        EXPECT_EQ(Platform::GetUserDataFolder(sub), "") << sub;
}

TEST(PathsTest, ExecutableFolderHoldsThisProgram)
{
    const std::string folder = Platform::GetExecutableFolder();
    ASSERT_FALSE(folder.empty());
    char self[4096] = {};
    // readlink does not terminate what it writes. The zeroed buffer and the byte held back keep
    // the string terminated.
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    // rfind from position 0 is a prefix test. With no further slash after the prefix, the folder
    // is the direct parent of the program and not some higher one.
    EXPECT_EQ(std::string(self).rfind(folder + "/", 0), 0u);
    EXPECT_EQ(std::string(self).find('/', folder.size() + 1), std::string::npos);
}

TEST(PathsTest, MakeFolderPathCreatesEveryLevel)
{
    PloxTest::TempDir dir;
    EXPECT_TRUE(Platform::MakeFolderPath(dir.File("a/b/c"), 0755));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "a/b/c"));
    dir.Write("file", "x");
    // A regular file cannot be a parent, and on the next line one standing at the path itself does
    // not pass for a folder.
    EXPECT_FALSE(Platform::MakeFolderPath(dir.File("file/sub"), 0755));
    EXPECT_FALSE(Platform::MakeFolderPath(dir.File("file"), 0755));
}

} // namespace
