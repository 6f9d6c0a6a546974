// The game's notices when the process that shows the box fails it, on a private X display: that
// process killed outright or stopped takes the box along and the game goes on (drawn, and ended by
// SIGTERM its usual way); where no such process can start (no /proc in the game's view of the
// files, or the game's folder may no longer run programs), the game shows no box of its own, tells
// the notice in its log and on standard error, and SIGTERM ends it all the same.
#include "support/ChildProcess.h"
#include "support/ShellQuote.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"
#include "tests/game/app/GameProgramSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#if defined(PLOX_GAME_PROGRAM) && defined(PLOX_OTHER_CLIENT)

// Named, so that its helpers stay apart from those of the other tests of a batch (a unity build).
namespace NoticeHelperProgram
{
namespace
{

namespace fs = std::filesystem;
using GameAppTest::GameProgram;
using GameAppTest::ShownWindow;
using GameAppTest::WaitFor;
using PloxTest::ShellQuote;

// The title of the game's window on the sample data; its notices carry it as their caption.
const char* const kGameTitle = "Tesk Vorl";
// What the game tells the player when the folder of the saved games goes away.
const char* const kFolderAwayNotice = "Told the player: Your progress cannot be saved: the folder";

int Shell(const std::string& command)
{
    return std::system(command.c_str());
}

class GameNoticeHelper : public ::testing::TestWithParam<GameAppTest::GameBuild>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GameAppTest::HaveSampleData()) << "build the sample_data target first";
        program = GameAppTest::GameProgramPath(GetParam());
        if (program.empty())
            GTEST_SKIP() << "no optimised program named (PLOX_OPTIMISED_GAME)";
        display = std::make_unique<PloxTest::VirtualDisplay>(1280, 1024);
        if (!display->IsRunning())
            GTEST_SKIP() << "no X virtual framebuffer (Xvfb) to run a display on";
    }
    void TearDown() override
    {
        // The program ends before its display; a test that failed midway kills it, and the
        // process that showed its box where that one outlived it.
        game.reset();
        if (boxProcess > 0)
            Shell("kill -KILL -" + std::to_string(boxProcess) + " 2>/dev/null");
        display.reset();
    }

    // A fresh game on the display, started through `launcher` when one is given (see
    // GameProgram::Through), up to its main menu.
    void StartToMenu(std::function<std::string(const std::string&)> launcher = {})
    {
        game = std::make_unique<GameProgram>(program);
        game->OnDisplay(display->Name());
        if (launcher)
            game->Through(std::move(launcher));
        game->Start("-changedir=" + ShellQuote(GameAppTest::SampleDataFolder()));
        ASSERT_GT(game->Pid(), 0) << "the program did not start";
        ASSERT_TRUE(WaitFor([this] { return LogText().find("] Main menu shown") != std::string::npos; }, 240))
            << LogText() << game->StandardError();
        ASSERT_TRUE(WaitFor([this] { return GameWindowLit(); }, 60)) << "the game's window is not drawn";
    }
    // The log as the game sees it, through its own view of the files.
    std::string LogText() const
    {
        return PloxTest::ReadFileBytes("/proc/" + std::to_string(game->Pid()) + "/root" + game->UserDataFolder() +
                                       "/LogFile.txt");
    }
    // The folder of the saved games goes away while the game runs: the game tells the player.
    void MoveTheFolderAway() const { fs::rename(game->UserDataFolder(), Away()); }
    std::string Away() const { return game->UserDataFolder() + ".away"; }

    // The shown top-level windows named as the game's window: the window and its notices.
    std::vector<ShownWindow> TitledWindows() const
    {
        const std::string list = GameAppTest::OutputOn(
            *display, "env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 " + ShellQuote(PLOX_OTHER_CLIENT) + " windows");
        std::vector<ShownWindow> windows = GameAppTest::ReadShownWindows(list);
        std::erase_if(windows, [](const ShownWindow& window) { return window.name != kGameTitle; });
        return windows;
    }
    // The game's window alone is drawn, most of it lit, and no notice over it.
    bool GameWindowLit() const
    {
        const std::vector<ShownWindow> windows = TitledWindows();
        if (windows.size() != 1)
            return false;
        const ShownWindow& window = windows.front();
        const PloxTest::VirtualDisplay::Screen screen = display->ReadScreen();
        long lit = 0;
        long all = 0;
        for (int y = std::max(window.y, 0); y < std::min(window.y + window.height, screen.height); ++y)
            for (int x = std::max(window.x, 0); x < std::min(window.x + window.width, screen.width); ++x, ++all)
                lit += screen.At(x, y) != 0 ? 1 : 0;
        return all > 0 && lit > all / 2;
    }
    // The process the game started to show its box (0: none), which leads its own process group.
    long BoxProcess() const { return PloxTest::ChildProcessNamed(game->Pid(), "plox-message-box"); }

    // SIGTERM ends the game its usual way (saved, logged, exit 0) within the bound: a second, or
    // in a sanitizer build, whose end (its leak check of the whole process among it) takes
    // seconds on a busy machine, ten.
    void EndWithSigterm() const
    {
        game->SendSignal("TERM");
        const int code = game->WaitForEnd(30);
        ASSERT_NE(code, -1) << "SIGTERM did not end the game";
        EXPECT_EQ(code, 0) << game->StandardError();
        std::cout << "[ time     ] SIGTERM to the end: " << game->MillisecondsToEnd() << " ms\n";
        EXPECT_LT(game->MillisecondsToEnd(), GetParam() == GameAppTest::GameBuild::Optimised ? 1000 : 10000);
        const std::string log = PloxTest::ReadFileBytes(Away() + "/LogFile.txt");
        EXPECT_NE(log.find("Signal 15"), std::string::npos) << log;
    }

    std::string program;
    std::unique_ptr<PloxTest::VirtualDisplay> display;
    std::unique_ptr<GameProgram> game;
    long boxProcess = 0;
};

// The box's process killed outright leaves the box to the toolkit's own process, which would stay;
// stopped, it answers nothing even once the box is clicked. Either way the box goes, nothing of
// that process is left (no zombie either), and the game goes on.
TEST_P(GameNoticeHelper, ABoxProcessKilledOrStoppedTakesItsBoxAlongAndTheGameGoesOn)
{
    for (const char* signal : {"KILL", "STOP"})
    {
        SCOPED_TRACE(signal);
        ASSERT_NO_FATAL_FAILURE(StartToMenu());
        MoveTheFolderAway();
        ASSERT_TRUE(WaitFor([this] { return TitledWindows().size() >= 2; }, 60)) << "no notice came\n"
                                                                                << game->StandardError();
        boxProcess = BoxProcess();
        ASSERT_GT(boxProcess, 0) << "no process of the game's shows the box";
        EXPECT_EQ(Shell("kill -" + std::string(signal) + " " + std::to_string(boxProcess)), 0);
        EXPECT_TRUE(WaitFor([this] { return TitledWindows().size() == 1; }, 20)) << "the notice stayed";
        EXPECT_TRUE(WaitFor([this] { return !fs::exists("/proc/" + std::to_string(boxProcess)); }, 20))
            << "the box's process was left behind";
        EXPECT_TRUE(WaitFor([this] { return GameWindowLit(); }, 20)) << "the game's window is not drawn";
        ASSERT_NO_FATAL_FAILURE(EndWithSigterm());
        EXPECT_TRUE(WaitFor([this] { return TitledWindows().empty(); }, 20)) << "a window outlived the game";
    }
}

// Where the game cannot start the process that shows its box, it shows none itself (that box would
// hold SIGTERM until clicked and outlive a kill): the notice goes to the log and standard error.
// The game runs in a mount namespace of its own, started from a bind mount of its folder, which
// stops it starting anything once the game is at its main menu: /proc hidden under an empty file
// system, or the bind mount made to run no programs.
TEST_P(GameNoticeHelper, WhereNoBoxProcessCanStartANoticeShowsNoBoxAndIsToldInTheLog)
{
    if (Shell("unshare -m true 2>/dev/null") != 0)
        GTEST_SKIP() << "no mount namespace to run the game in";
    const std::string folder = fs::path(program).parent_path().string();
    struct Case
    {
        const char* what;
        std::string mount;
        const char* why;
    };
    for (const Case& c : {Case{"/proc hidden", "mount -t tmpfs tmpfs /proc", "No such file or directory"},
                          Case{"the game's folder runs no programs",
                               "mount -o remount,bind,noexec " + ShellQuote(folder), "Permission denied"}})
    {
        SCOPED_TRACE(c.what);
        // The leak checker of a sanitizer build reads /proc at the end (without it, it fails the
        // end): it checks nothing here.
        ASSERT_NO_FATAL_FAILURE(StartToMenu(
            [folder](const std::string& command)
            {
                return "unshare -m sh -c " +
                       ShellQuote("mount --bind " + ShellQuote(folder) + " " + ShellQuote(folder) +
                                  " && ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" exec " + command);
            }));
        ASSERT_EQ(Shell("nsenter -t " + std::to_string(game->Pid()) + " -m " + c.mount), 0);
        MoveTheFolderAway();
        ASSERT_TRUE(WaitFor([this] { return game->StandardError().find(kFolderAwayNotice) != std::string::npos; }, 60))
            << "no notice came\n"
            << game->StandardError();
        bool boxSeen = false;
        EXPECT_TRUE(WaitFor(
            [&]
            {
                boxSeen = boxSeen || TitledWindows().size() >= 2;
                return game->StandardError().find("No message box could be shown") != std::string::npos;
            },
            20))
            << game->StandardError();
        EXPECT_FALSE(boxSeen || TitledWindows().size() >= 2) << "a box showed";
        const std::string said = game->StandardError();
        EXPECT_NE(said.find(c.why), std::string::npos) << said;
        EXPECT_NE(said.find(std::string(kGameTitle) + ": Your progress cannot be saved"), std::string::npos) << said;
        EXPECT_TRUE(WaitFor([this] { return GameWindowLit(); }, 20)) << "the game's window is not drawn";
        ASSERT_NO_FATAL_FAILURE(EndWithSigterm());
        const std::string log = PloxTest::ReadFileBytes(Away() + "/LogFile.txt");
        EXPECT_NE(log.find(kFolderAwayNotice), std::string::npos) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, GameNoticeHelper,
                         ::testing::Values(GameAppTest::GameBuild::WithTheTests, GameAppTest::GameBuild::Optimised),
                         [](const ::testing::TestParamInfo<GameAppTest::GameBuild>& build)
                         { return GameAppTest::GameBuildName(build.param); });

} // namespace
} // namespace NoticeHelperProgram

#endif
