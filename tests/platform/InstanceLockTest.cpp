#include "platform/InstanceLock.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

TEST(InstanceLockTest, OneHolderAtATimeAndTheLockGoesWithItsHolder)
{
    PloxTest::TempDir dir;
    const std::string path = dir.File("game.lock");
    Platform::InstanceLock first;
    ASSERT_EQ(first.Acquire(path), Platform::InstanceLock::Result::Acquired);
    EXPECT_TRUE(first.IsHeld());
    // The file is private to the user.
    const auto perms = std::filesystem::status(path).permissions();
    EXPECT_EQ(perms & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    {
        Platform::InstanceLock second;
        EXPECT_EQ(second.Acquire(path), Platform::InstanceLock::Result::HeldByOther);
        EXPECT_FALSE(second.IsHeld());
    }
    first.Release();
    Platform::InstanceLock third;
    EXPECT_EQ(third.Acquire(path), Platform::InstanceLock::Result::Acquired);
}

TEST(InstanceLockTest, ALinkIsNotFollowedAndAMissingFolderFails)
{
    PloxTest::TempDir dir;
    const std::string target = dir.File("elsewhere");
    const std::string link = dir.File("game.lock");
    std::filesystem::create_symlink(target, link);
    Platform::InstanceLock lock;
    EXPECT_EQ(lock.Acquire(link), Platform::InstanceLock::Result::Failed);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(lock.Acquire(dir.File("no/such/folder.lock")), Platform::InstanceLock::Result::Failed);
}

} // namespace
