// The game program started with links planted at names of its user data folder that it makes
// files under: the log ("LogFile.txt") and the folder of the requests to come to the front
// ("BringToFront"), each leading to a place elsewhere that holds the user's files, a minute old
// and more. The game runs, a second start asks it to come forward, a screen saver's start cleans
// up: nothing elsewhere is made, written, listed or removed.
#include "support/ShellQuote.h"
#include "support/TempDir.h"
#include "support/UntouchedFolder.h"
#include "tests/game/app/GameProgramSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#ifdef PLOX_GAME_PROGRAM

namespace
{

namespace fs = std::filesystem;
using GameAppTest::GameProgram;

class UserDataLinksProgram : public ::testing::TestWithParam<GameAppTest::GameBuild>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GameAppTest::HaveSampleData()) << "build the sample_data target first";
        const std::string program = GameAppTest::GameProgramPath(GetParam());
        if (program.empty())
            GTEST_SKIP() << "no optimised program named (PLOX_OPTIMISED_GAME)";
        game = std::make_unique<GameProgram>(program);
        fs::create_directories(game->UserDataFolder());
        elsewhere.Write("precious.txt", "the user's own words", 300);
        elsewhere.Write("notes.doc", "more of them", 300);
        elsewhere.Write("0123456789abcdef.request", "", 300);
        elsewhere.Write("fedcba9876543210.answered", "", 300);
    }
    void PlantLink(const std::string& name, const fs::path& target)
    {
        fs::create_symlink(target, fs::path(game->UserDataFolder()) / name);
    }
    // The log has a line (wherever its name leads).
    bool LogHasALine() const { return game->LogText().find("] ") != std::string::npos; }
    // Ends the program with SIGTERM, the orderly way.
    void End() const
    {
        game->SendSignal("TERM");
        EXPECT_EQ(game->WaitForEnd(60), 0) << game->StandardError();
    }

    const std::string data = "-changedir=" + PloxTest::ShellQuote(GameAppTest::SampleDataFolder());
    PloxTest::TempDir dir;
    PloxTest::UntouchedFolder elsewhere{dir.Path() / "elsewhere"};
    std::unique_ptr<GameProgram> game;
};

// The log's name a link to a name where no file is, and to the user's file: the log is made as a
// file of the user data folder.
TEST_P(UserDataLinksProgram, TheLogIsWrittenInTheFolderNeverThroughALink)
{
    for (const char* target : {"made-by-the-game.txt", "precious.txt"})
    {
        SCOPED_TRACE(target);
        game = game->AnotherStart();
        fs::remove(fs::path(game->UserDataFolder()) / "LogFile.txt");
        fs::remove(fs::path(game->UserDataFolder()) / "LogFile.old.txt");
        PlantLink("LogFile.txt", elsewhere.Path() / target);
        elsewhere.Note();
        game->Start(data);
        ASSERT_GT(game->Pid(), 0) << "the program did not start";
        EXPECT_TRUE(GameAppTest::WaitFor([this] { return LogHasALine() || game->HasEnded(); }, 120))
            << game->StandardError();
        End();
        EXPECT_EQ(elsewhere.Changes(), "");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(game->UserDataFolder() + "/LogFile.txt")));
        EXPECT_TRUE(LogHasALine()) << game->LogText();
    }
}

// The requests' folder a link: the running copy looks for requests all the time it runs, a second
// start (which cannot leave its request) says that the game runs, and neither touches the place
// the link leads to; nor does the clean-up of stale requests at the running copy's start.
TEST_P(UserDataLinksProgram, ASecondStartAndTheRunningCopyTouchNothingThroughTheRequestsLink)
{
    PlantLink("BringToFront", elsewhere.Path());
    elsewhere.Note();
    game->Start(data);
    ASSERT_GT(game->Pid(), 0) << "the program did not start";
    ASSERT_TRUE(GameAppTest::WaitFor(
        [this] { return game->LogText().find("] Main menu shown") != std::string::npos; }, 240))
        << game->LogText();
    const std::unique_ptr<GameProgram> second = game->AnotherStart();
    second->Start(data);
    EXPECT_EQ(second->WaitForEnd(120), 1) << second->StandardError();
    EXPECT_NE(second->StandardError().find("is already running."), std::string::npos)
        << second->StandardError();
    End();
    EXPECT_EQ(elsewhere.Changes(), "");
}

// A screen saver's start holds no folder (it runs beside a copy of the game): its clean-up of
// stale requests at the start does not follow the link.
TEST_P(UserDataLinksProgram, AScreenSaversStartCleansNothingThroughTheRequestsLink)
{
    PlantLink("BringToFront", elsewhere.Path());
    elsewhere.Note();
    game->Start(data + " -screensaver");
    ASSERT_GT(game->Pid(), 0) << "the program did not start";
    // The clean-up comes before the log opens.
    EXPECT_TRUE(GameAppTest::WaitFor([this] { return LogHasALine() || game->HasEnded(); }, 120))
        << game->StandardError();
    if (!game->HasEnded())
        End();
    EXPECT_EQ(elsewhere.Changes(), "");
}

INSTANTIATE_TEST_SUITE_P(Builds, UserDataLinksProgram,
                         ::testing::Values(GameAppTest::GameBuild::WithTheTests,
                                           GameAppTest::GameBuild::Optimised),
                         [](const ::testing::TestParamInfo<GameAppTest::GameBuild>& build)
                         { return GameAppTest::GameBuildName(build.param); });

} // namespace

#endif
