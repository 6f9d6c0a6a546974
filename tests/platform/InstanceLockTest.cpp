#include "platform/InstanceLock.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using Result = Platform::InstanceLock::Result;

TEST(InstanceLockTest, OneHolderOfAFolderAtATimeAndTheLockGoesWithItsHolder)
{
    PloxTest::TempDir dir;
    const std::string folder = dir.Path().string();
    Platform::InstanceLock first;
    ASSERT_EQ(first.AcquireFolder(folder, "game.lock"), Result::Acquired);
    EXPECT_TRUE(first.IsHeld());
    EXPECT_TRUE(first.FailureReason().empty());
    {
        Platform::InstanceLock second;
        EXPECT_EQ(second.AcquireFolder(folder + "/", "game.lock"), Result::HeldByOther);
        EXPECT_FALSE(second.IsHeld());
    }
    first.Release();
    Platform::InstanceLock third;
    EXPECT_EQ(third.AcquireFolder(folder, "game.lock"), Result::Acquired);
}

// Whatever becomes of the files in the folder while a copy runs (a lock file of an older copy
// deleted, or a folder made where it was), the folder stays locked.
TEST(InstanceLockTest, TheFolderStaysLockedWhateverBecomesOfItsFiles)
{
    PloxTest::TempDir dir;
    const std::string folder = dir.Path().string();
    const std::string lockFile = dir.File("game.lock");
    Platform::InstanceLock first;
    ASSERT_EQ(first.AcquireFolder(folder, "game.lock"), Result::Acquired);
    for (const bool asFolder : {false, true})
    {
        SCOPED_TRACE(asFolder ? "a folder where the lock file was" : "the lock file deleted");
        std::filesystem::remove_all(lockFile);
        if (asFolder)
            std::filesystem::create_directory(lockFile);
        Platform::InstanceLock second;
        EXPECT_EQ(second.AcquireFolder(folder, "game.lock"), Result::HeldByOther);
    }
}

// A folder moved away (or removed) while its copy runs, and another made at its path, which a
// second copy locks: the first copy's lock no longer leads from the path to what it locked. A
// folder that stays where it is, its files changing, still does; so does a lock file.
TEST(InstanceLockTest, TheLockSaysWhetherItsPathStillLeadsToWhatItLocked)
{
    enum class Change
    {
        Nothing,
        FilesChanged,
        MovedAway,
        MovedAwayAndMadeAnew,
        Removed
    };
    struct Case
    {
        const char* what;
        bool lockFile;
        Change change;
        bool leadsHere;
    };
    const Case cases[] = {{"a folder left alone", false, Change::Nothing, true},
                          {"a folder whose files change", false, Change::FilesChanged, true},
                          {"a folder moved away", false, Change::MovedAway, false},
                          {"a folder moved away, another made at its path", false, Change::MovedAwayAndMadeAnew, false},
                          {"a folder removed", false, Change::Removed, false},
                          {"a lock file left alone", true, Change::Nothing, true},
                          {"a lock file's folder moved away, another made", true, Change::MovedAwayAndMadeAnew, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PloxTest::TempDir dir;
        const std::filesystem::path folder = dir.Path() / "user";
        std::filesystem::create_directory(folder);
        Platform::InstanceLock lock;
        ASSERT_EQ(c.lockFile ? lock.AcquireFile((folder / "game.lock").string())
                             : lock.AcquireFolder(folder.string(), "game.lock"),
                  Result::Acquired);
        EXPECT_TRUE(lock.NameStillLeadsHere());
        switch (c.change)
        {
        case Change::Nothing:
            break;
        case Change::FilesChanged:
            std::filesystem::create_directory(folder / "sub");
            dir.Write("user/file", "x");
            break;
        case Change::MovedAway:
            std::filesystem::rename(folder, dir.Path() / "moved");
            break;
        case Change::MovedAwayAndMadeAnew:
            std::filesystem::rename(folder, dir.Path() / "moved");
            std::filesystem::create_directory(folder);
            if (c.lockFile)
                dir.Write("user/game.lock", "");
            {
                Platform::InstanceLock second;
                EXPECT_EQ(c.lockFile ? second.AcquireFile((folder / "game.lock").string())
                                     : second.AcquireFolder(folder.string(), "game.lock"),
                          Result::Acquired)
                    << "a second copy takes the new folder";
            }
            break;
        case Change::Removed:
            std::filesystem::remove_all(folder);
            break;
        }
        EXPECT_EQ(lock.NameStillLeadsHere(), c.leadsHere);
        lock.Release();
        EXPECT_FALSE(lock.NameStillLeadsHere()) << "nothing held";
    }
}

// A lock file (the way for folders that cannot be locked): one holder at a time; a file that
// cannot be opened as one (a folder, a link, a missing folder) fails with the reason.
TEST(InstanceLockTest, ALockFileTakesOneHolderAndSaysWhyItCannotBeTaken)
{
    PloxTest::TempDir dir;
    const std::string path = dir.File("game.lock");
    Platform::InstanceLock first;
    ASSERT_EQ(first.AcquireFile(path), Result::Acquired);
    // The file is private to the user.
    const auto perms = std::filesystem::status(path).permissions();
    EXPECT_EQ(perms & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    {
        Platform::InstanceLock second;
        EXPECT_EQ(second.AcquireFile(path), Result::HeldByOther);
        EXPECT_FALSE(second.IsHeld());
    }
    first.Release();

    const std::string target = dir.File("elsewhere");
    const std::string link = dir.File("link.lock");
    std::filesystem::create_symlink(target, link);
    const std::string folder = dir.File("folder.lock");
    std::filesystem::create_directory(folder);
    struct Case
    {
        std::string path;
        const char* reason;
    };
    for (const Case& c :
         {Case{link, "cannot open the lock file "}, Case{folder, "cannot open the lock file "},
          Case{dir.File("no/such/folder.lock"), "cannot open the lock file "}})
    {
        SCOPED_TRACE(c.path);
        Platform::InstanceLock lock;
        EXPECT_EQ(lock.AcquireFile(c.path), Result::Failed);
        EXPECT_EQ(lock.FailureReason().rfind(c.reason + c.path + ": ", 0), 0u) << lock.FailureReason();
        EXPECT_FALSE(lock.IsHeld());
    }
    EXPECT_FALSE(std::filesystem::exists(target));

    Platform::InstanceLock missing;
    EXPECT_EQ(missing.AcquireFolder(dir.File("no/such/folder"), "game.lock"), Result::Failed);
    EXPECT_EQ(missing.FailureReason(),
              "cannot open the folder " + dir.File("no/such/folder") + ": No such file or directory");
}

} // namespace
