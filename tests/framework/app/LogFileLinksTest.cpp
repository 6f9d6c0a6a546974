// Links planted at the log's names in the user data folder ("LogFile.txt", and "LogFile.old.txt"
// that the previous run's log is moved to): the log is made anew as a file of the folder, readable
// by the user only, and nothing a link leads to (a file of the user's elsewhere, a name where no
// file is) is made, written or removed, whether the folder is held (the running copy) or not (a
// screen saver's start). Also where the link cannot be moved aside (a folder has the previous
// log's name): the link stays at the log's name until the log is made.
#include "framework/app/LogFile.h"

#include "platform/HeldFolder.h"
#include "platform/InstanceLock.h"

#include "support/TempDir.h"
#include "support/UntouchedFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace
{

namespace fs = std::filesystem;

class LogFileLinksTest : public ::testing::Test
{
protected:
    // A case that stopped half way leaves no folder held for the tests after it.
    void TearDown() override
    {
        if (const auto held = Platform::HeldFolderLock())
            Platform::ReleaseHeldFolder(*held);
    }

    PloxTest::TempDir mDir;
};

TEST_F(LogFileLinksTest, TheLogIsMadeInTheFolderAndNothingALinkLeadsToIsTouched)
{
    struct Case
    {
        const char* what;
        std::function<void(const fs::path& user, const fs::path& elsewhere)> plant;
    };
    const Case cases[] = {
        {"a link to a name where no file is", [](const fs::path& user, const fs::path& elsewhere)
         { fs::create_symlink(elsewhere / "made-by-the-game.txt", user / "LogFile.txt"); }},
        {"a link to the user's file", [](const fs::path& user, const fs::path& elsewhere)
         { fs::create_symlink(elsewhere / "precious.txt", user / "LogFile.txt"); }},
        {"a second name of the user's file", [](const fs::path& user, const fs::path& elsewhere)
         { fs::create_hard_link(elsewhere / "precious.txt", user / "LogFile.txt"); }},
        {"the previous log's name a link to the user's file",
         [](const fs::path& user, const fs::path& elsewhere)
         {
             std::ofstream(user / "LogFile.txt") << "the previous run\n";
             fs::create_symlink(elsewhere / "precious.txt", user / "LogFile.old.txt");
         }},
        {"the log's name a link to the user's file, the previous log's name a folder",
         [](const fs::path& user, const fs::path& elsewhere)
         {
             fs::create_symlink(elsewhere / "precious.txt", user / "LogFile.txt");
             fs::create_directory(user / "LogFile.old.txt");
         }},
        {"the log's name a link to a name where no file is, the previous log's name a folder that holds a "
         "file",
         [](const fs::path& user, const fs::path& elsewhere)
         {
             fs::create_symlink(elsewhere / "made-by-the-game.txt", user / "LogFile.txt");
             fs::create_directory(user / "LogFile.old.txt");
             std::ofstream(user / "LogFile.old.txt" / "notes.txt") << "the player's notes";
         }},
        {"the log's name a second name of the user's file, the previous log's name a folder",
         [](const fs::path& user, const fs::path& elsewhere)
         {
             fs::create_hard_link(elsewhere / "precious.txt", user / "LogFile.txt");
             fs::create_directory(user / "LogFile.old.txt");
         }},
        {"both names links",
         [](const fs::path& user, const fs::path& elsewhere)
         {
             fs::create_symlink(elsewhere / "made-by-the-game.txt", user / "LogFile.txt");
             fs::create_symlink(elsewhere / "precious.txt", user / "LogFile.old.txt");
         }},
    };
    // A mask that lets a file made by its path be read by others, as most users' does.
    const struct Mask
    {
        mode_t old = ::umask(0022);
        ~Mask() { ::umask(old); }
    } mask;
    int run = 0;
    for (const bool held : {false, true})
    {
        for (const Case& test : cases)
        {
            SCOPED_TRACE(std::string(test.what) + (held ? ", the folder held" : ", the folder not held"));
            const fs::path user = mDir.Path() / ("user" + std::to_string(run));
            PloxTest::UntouchedFolder elsewhere(mDir.Path() / ("elsewhere" + std::to_string(run)));
            ++run;
            fs::create_directories(user);
            elsewhere.Write("precious.txt", "the user's own words");
            test.plant(user, elsewhere.Path());
            elsewhere.Note();
            std::shared_ptr<Platform::InstanceLock> lock = std::make_shared<Platform::InstanceLock>();
            if (held)
            {
                ASSERT_EQ(lock->AcquireFolder(user.string() + "/", "game.lock"),
                          Platform::InstanceLock::Result::Acquired);
                Platform::HoldFolder(lock);
            }

            Plox::LogFile log;
            EXPECT_TRUE(log.Open(user.string() + "/")) << log.LastError();
            log.WriteLine("Main menu shown");
            log.Close();
            if (held)
                Platform::ReleaseHeldFolder(*lock);

            EXPECT_EQ(elsewhere.Changes(), "");
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(user / "LogFile.txt")))
                << "the log is no file of its own";
            const std::string text = PloxTest::ReadFileBytes((user / "LogFile.txt").string());
            EXPECT_NE(text.find("] Main menu shown\n"), std::string::npos) << text;
            EXPECT_EQ(text.find("the user's own words"), std::string::npos) << text;
            EXPECT_EQ(fs::status(user / "LogFile.txt").permissions() &
                          (fs::perms::group_all | fs::perms::others_all),
                      fs::perms::none)
                << "others may read the log";
        }
    }
}

} // namespace
