#include "platform/Paths.h"

#include "support/TempDir.h"
#include "tests/platform/ScopedEnv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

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
    EXPECT_EQ(ModeOf(data.File("NemtraxOlvun")), 0700u);
    EXPECT_EQ(ModeOf(userData), 0700u);

    const std::string settings = Platform::GetConfigFolder("NemtraxOlvun/Krespol/");
    EXPECT_EQ(settings, config.File("NemtraxOlvun/Krespol"));
    EXPECT_EQ(ModeOf(settings), 0700u);

    // Asking again finds the existing folder.
    EXPECT_EQ(Platform::GetUserDataFolder("NemtraxOlvun/Krespol"), userData);
}

TEST(PathsTest, WithoutXdgVariablesTheHomeFolderIsUsed)
{
    PloxTest::TempDir home;
    ScopedEnv homeEnv("HOME", home.Path().string());
    ScopedEnv dataEnv("XDG_DATA_HOME", std::nullopt);
    ScopedEnv configEnv("XDG_CONFIG_HOME", std::string("relative/ignored"));

    EXPECT_EQ(Platform::GetUserDataFolder("App"), home.File(".local/share/App"));
    EXPECT_EQ(Platform::GetConfigFolder("App"), home.File(".config/App"));
}

TEST(PathsTest, SubfoldersLeavingTheBaseAreRefused)
{
    PloxTest::TempDir data;
    ScopedEnv dataEnv("XDG_DATA_HOME", data.Path().string());
    for (const char* sub : {"", "/etc", "../outside", "App/../../x", "./App"})
        EXPECT_EQ(Platform::GetUserDataFolder(sub), "") << sub;
}

TEST(PathsTest, ExecutableFolderHoldsThisProgram)
{
    const std::string folder = Platform::GetExecutableFolder();
    ASSERT_FALSE(folder.empty());
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    EXPECT_EQ(std::string(self).rfind(folder + "/", 0), 0u);
    EXPECT_EQ(std::string(self).find('/', folder.size() + 1), std::string::npos);
}

TEST(PathsTest, MakeFolderPathCreatesEveryLevel)
{
    PloxTest::TempDir dir;
    EXPECT_TRUE(Platform::MakeFolderPath(dir.File("a/b/c"), 0755));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "a/b/c"));
    dir.Write("file", "x");
    EXPECT_FALSE(Platform::MakeFolderPath(dir.File("file/sub"), 0755));
    EXPECT_FALSE(Platform::MakeFolderPath(dir.File("file"), 0755));
}

} // namespace
