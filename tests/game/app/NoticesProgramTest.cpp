// The game program's notices about its saves, on a private X display, as a player and the
// desktop meet them: a notice never holds the game's end (SIGTERM ends the game its usual way
// within a second while the notice shows) nor outlives the game (a kill -9 takes it along), the
// window stays drawn behind it, and a full disk and a folder that may not be written are told on
// the screen, with their reason.
#include "platform/InstanceLock.h"

#include "support/ShellQuote.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"
#include "tests/game/app/GameProgramSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#if defined(PLOX_GAME_PROGRAM) && defined(PLOX_OTHER_CLIENT)

namespace
{

namespace fs = std::filesystem;
using GameAppTest::GameProgram;
using GameAppTest::ShownWindow;
using GameAppTest::WaitFor;
using PloxTest::ShellQuote;

// The title of the game's window on the sample data; its notices carry it as their caption.
const char* const kGameTitle = "Tesk Vorl";
// A point of the main menu's background, in the game's picture, and the size of that picture.
constexpr int kBackgroundX = 100;
constexpr int kBackgroundY = 420;
// The name entry's field.
constexpr int kNameFieldX = 330;
constexpr int kNameFieldY = 380;
constexpr int kNameFieldWidth = 360;
constexpr int kNameFieldHeight = 50;
constexpr int kGameWidth = 1024;
constexpr int kGameHeight = 768;

int Shell(const std::string& command)
{
    return std::system(command.c_str());
}

class GameNotices : public ::testing::TestWithParam<GameAppTest::GameBuild>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GameAppTest::HaveSampleData()) << "build the sample_data target first";
        program = GameAppTest::GameProgramPath(GetParam());
        if (program.empty())
            GTEST_SKIP() << "no optimised program named (PLOX_OPTIMISED_GAME)";
        if (Shell("command -v xdotool >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no xdotool to send the keyboard's X events with";
        display = std::make_unique<PloxTest::VirtualDisplay>(1280, 1024);
        if (!display->IsRunning())
            GTEST_SKIP() << "no X virtual framebuffer (Xvfb) to run a display on";
        game = std::make_unique<GameProgram>(program);
        game->OnDisplay(display->Name());
    }
    void TearDown() override
    {
        // The program ends before its display; a test that failed midway kills it.
        game.reset();
        display.reset();
    }

    // Starts the game from an empty home folder and waits for its main menu, the name entry of a
    // first start open on it and the window with the focus.
    void StartToMenu()
    {
        game->Start("-changedir=" + ShellQuote(GameAppTest::SampleDataFolder()));
        ASSERT_GT(game->Pid(), 0) << "the program did not start";
        ASSERT_TRUE(WaitFor([this] { return LogText().find("] Main menu shown") != std::string::npos; }, 240))
            << LogText() << game->StandardError();
        ASSERT_TRUE(WaitFor([this] { return GameAppTest::LitShare(display->ReadScreen()) > 0.5; }, 60))
            << "the X server shows a black screen under the main menu";
        const std::optional<ShownWindow> window = GameWindow();
        ASSERT_TRUE(window.has_value()) << "the game's window is not shown";
        const int x = window->x + kBackgroundX * window->width / kGameWidth;
        const int y = window->y + kBackgroundY * window->height / kGameHeight;
        ASSERT_TRUE(XInput("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1"));
        ASSERT_TRUE(WaitFor([&] { return Output(OtherClient("focus")) == std::to_string(window->id) + "\n"; }, 30))
            << "the game's window has no focus";
    }
    // The log as the game sees it: through the game's own view of the files, which may hold file
    // systems of its own.
    std::string LogText() const
    {
        return PloxTest::ReadFileBytes("/proc/" + std::to_string(game->Pid()) + "/root" + game->UserDataFolder() +
                                       "/LogFile.txt");
    }
    // A player's name typed into the name entry and confirmed with Enter, which saves the profile:
    // true once a notice shows. The entry takes keys a moment after the menu has come in: the name
    // is typed until it shows in the entry's field, and all of it again while no notice came.
    bool NameThePlayerUntilANoticeShows()
    {
        const std::optional<ShownWindow> window = GameWindow();
        if (!window)
            return false;
        const int left = window->x + kNameFieldX * window->width / kGameWidth;
        const int top = window->y + kNameFieldY * window->height / kGameHeight;
        const int width = kNameFieldWidth * window->width / kGameWidth;
        const int height = kNameFieldHeight * window->height / kGameHeight;
        // The entry has come in once its field shows, white.
        const auto fieldShown = [&]
        {
            const PloxTest::VirtualDisplay::Screen screen = display->ReadScreen();
            long white = 0;
            for (int y = top; y < std::min(top + height, screen.height); ++y)
                for (int x = left; x < std::min(left + width, screen.width); ++x)
                    white += (screen.At(x, y) & 0xF0F0F0) == 0xF0F0F0 ? 1 : 0;
            return white > long(width) * height / 2;
        };
        if (!WaitFor(fieldShown, 60))
            return false;
        for (int tries = 0; tries < 3; ++tries)
        {
            const PloxTest::VirtualDisplay::Screen before = display->ReadScreen();
            if (!XInput("type --delay 50 Ann"))
                return false;
            WaitFor([&] { return GameAppTest::ChangedPixels(before, display->ReadScreen(), left, top, width, height) >
                                 width * height / 50; },
                    10);
            if (!XInput("key Return"))
                return false;
            if (WaitFor([this] { return Notice().has_value(); }, 30))
                return true;
        }
        return false;
    }

    std::string Output(const std::string& command) const { return GameAppTest::OutputOn(*display, command); }
    bool XInput(const std::string& arguments) const { return display->Run("xdotool " + arguments) == 0; }
    static std::string OtherClient(const std::string& arguments)
    {
        return "env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 " + ShellQuote(PLOX_OTHER_CLIENT) + " " + arguments;
    }
    // The shown top-level windows named as the game's window: the window and its notices.
    std::vector<ShownWindow> TitledWindows() const
    {
        std::vector<ShownWindow> windows = GameAppTest::ReadShownWindows(Output(OtherClient("windows")));
        windows.erase(std::remove_if(windows.begin(), windows.end(),
                                     [](const ShownWindow& window) { return window.name != kGameTitle; }),
                      windows.end());
        return windows;
    }
    static long Area(const ShownWindow& window) { return long(window.width) * window.height; }
    // The game's window: the largest of them.
    std::optional<ShownWindow> GameWindow() const
    {
        const std::vector<ShownWindow> windows = TitledWindows();
        const auto largest = std::max_element(windows.begin(), windows.end(),
                                              [](const ShownWindow& a, const ShownWindow& b) { return Area(a) < Area(b); });
        return largest != windows.end() ? std::optional<ShownWindow>(*largest) : std::nullopt;
    }
    // A notice over the game's window: the smallest of them, while there are two or more.
    std::optional<ShownWindow> Notice() const
    {
        const std::vector<ShownWindow> windows = TitledWindows();
        if (windows.size() < 2)
            return std::nullopt;
        return *std::min_element(windows.begin(), windows.end(),
                                 [](const ShownWindow& a, const ShownWindow& b) { return Area(a) < Area(b); });
    }
    // The share of the game window's pixels outside the notice that are not black.
    double LitAroundNotice(const ShownWindow& window, const ShownWindow& notice) const
    {
        const PloxTest::VirtualDisplay::Screen screen = display->ReadScreen();
        long lit = 0;
        long all = 0;
        for (int y = std::max(window.y, 0); y < std::min(window.y + window.height, screen.height); ++y)
            for (int x = std::max(window.x, 0); x < std::min(window.x + window.width, screen.width); ++x)
            {
                if (x >= notice.x && x < notice.x + notice.width && y >= notice.y && y < notice.y + notice.height)
                    continue;
                ++all;
                lit += screen.At(x, y) != 0 ? 1 : 0;
            }
        return all > 0 ? double(lit) / double(all) : 0.0;
    }
    // The folder of the saved games goes away while the game runs: the game's notice says so.
    void MoveTheFolderAwayUntilTheNoticeShows()
    {
        fs::rename(game->UserDataFolder(), Away());
        ASSERT_TRUE(WaitFor([this] { return Notice().has_value(); }, 60))
            << "no notice came\n"
            << game->StandardError();
    }
    std::string Away() const { return game->UserDataFolder() + ".away"; }
    // How long the end after SIGTERM may take: a second, or in a sanitizer build, whose end
    // (its leak check of the whole process among it) takes seconds on a busy machine, ten.
    long EndBound() const { return GetParam() == GameAppTest::GameBuild::Optimised ? 1000 : 10000; }

    std::string program;
    std::unique_ptr<PloxTest::VirtualDisplay> display;
    std::unique_ptr<GameProgram> game;
};

TEST_P(GameNotices, ANoticeHoldsNeitherTheEndOfTheGameNorItsDrawing)
{
    ASSERT_NO_FATAL_FAILURE(StartToMenu());
    ASSERT_NO_FATAL_FAILURE(MoveTheFolderAwayUntilTheNoticeShows());
    // The game's window stays drawn behind the notice.
    double lit = 0.0;
    EXPECT_TRUE(WaitFor(
        [&]
        {
            const std::optional<ShownWindow> window = GameWindow();
            const std::optional<ShownWindow> notice = Notice();
            lit = window && notice ? LitAroundNotice(*window, *notice) : 0.0;
            return lit > 0.5;
        },
        20))
        << "the game's window is black behind its notice: " << lit << " of it lit";

    // The session ends: the game ends its usual way (saved, logged, exit 0) at once.
    game->SendSignal("TERM");
    const int code = game->WaitForEnd(30);
    ASSERT_NE(code, -1) << "the notice held SIGTERM";
    EXPECT_EQ(code, 0) << game->StandardError();
    std::cout << "[ time     ] SIGTERM to the end while the notice shows: " << game->MillisecondsToEnd() << " ms\n";
    EXPECT_LT(game->MillisecondsToEnd(), EndBound());
    const std::string log = PloxTest::ReadFileBytes(Away() + "/LogFile.txt");
    EXPECT_NE(log.find("Signal 15"), std::string::npos) << log;
    EXPECT_TRUE(WaitFor([this] { return TitledWindows().empty(); }, 20)) << "the notice outlived the game";
}

TEST_P(GameNotices, AGameKilledOutrightTakesItsNoticeAlong)
{
    ASSERT_NO_FATAL_FAILURE(StartToMenu());
    ASSERT_NO_FATAL_FAILURE(MoveTheFolderAwayUntilTheNoticeShows());
    game->SendSignal("KILL");
    ASSERT_NE(game->WaitForEnd(30), -1);
    EXPECT_TRUE(WaitFor([this] { return TitledWindows().empty(); }, 20)) << "the notice outlived the game";
}

// A second start while a copy runs that never answers (stuck, or still loading) says in a box that
// the game runs, once its wait has run out: SIGTERM then ends it at once (status 0, as while it
// waits), and the box goes with it.
TEST_P(GameNotices, ASecondStartsBoxHoldsNoSignal)
{
    fs::create_directories(game->UserDataFolder());
    Platform::InstanceLock stuckCopy;
    ASSERT_EQ(stuckCopy.AcquireFolder(game->UserDataFolder(), "Tesk Vorl.lock"), Platform::InstanceLock::Result::Acquired);
    game->Start("-changedir=" + ShellQuote(GameAppTest::SampleDataFolder()));
    ASSERT_GT(game->Pid(), 0) << "the program did not start";
    ASSERT_TRUE(WaitFor([this] { return !TitledWindows().empty() || game->HasEnded(); }, 120))
        << "no box came\n"
        << game->StandardError();
    ASSERT_FALSE(game->HasEnded()) << game->StandardError();
    EXPECT_NE(game->StandardError().find("is already running."), std::string::npos) << game->StandardError();
    game->SendSignal("TERM");
    const int code = game->WaitForEnd(30);
    ASSERT_NE(code, -1) << "the box held SIGTERM";
    EXPECT_EQ(code, 0) << game->StandardError();
    std::cout << "[ time     ] SIGTERM to the end of a second start's box: " << game->MillisecondsToEnd() << " ms\n";
    EXPECT_LT(game->MillisecondsToEnd(), EndBound());
    EXPECT_TRUE(WaitFor([this] { return TitledWindows().empty(); }, 20)) << "the box outlived its program";
}

// A save refused by a full disk, then by a folder that may not be written, is told on the screen
// in words that say why. The disk is a small file system of its own for the game's data (in a
// mount namespace of the game's, filled up once the game runs); the folder is made read-only for
// the game (run without the superuser's powers where the test runs as the superuser, who may write anyway).
TEST_P(GameNotices, AFullDiskAndAFolderThatMayNotBeWrittenAreToldOnTheScreen)
{
    struct Refusal
    {
        const char* what;
        const char* reason; // words of the notice
    };
    for (const Refusal refusal : {Refusal{"a full disk", "the disk is full"},
                                  Refusal{"a folder that may not be written", "may not write into the folder"}})
    {
        SCOPED_TRACE(refusal.what);
        const bool full = refusal.reason == std::string("the disk is full");
        game = std::make_unique<GameProgram>(program);
        game->OnDisplay(display->Name());
        const std::string data = game->Home().File("data");
        fs::create_directories(data);
        if (full)
        {
            if (Shell("unshare -m true 2>/dev/null") != 0)
            {
                std::cout << "[ skipped  ] no mount namespace to give the game a small disk in\n";
                continue;
            }
            game->Through([data](const std::string& command)
                          { return "unshare -m sh -c " +
                                   ShellQuote("mount -t tmpfs -o size=4m tmpfs " + ShellQuote(data) + " && exec " + command); });
        }
        else if (::geteuid() == 0)
        {
            // Root writes into any folder: the game runs as root without its powers (no capability
            // at all), so a folder's mode holds for it as for any owner. It stays the owner of
            // what it reads, wherever the build lies (another user could not reach a build inside
            // a private folder).
            game->Through([](const std::string& command)
                          { return "exec setpriv --bounding-set=-all --inh-caps=-all " + command; });
        }
        ASSERT_NO_FATAL_FAILURE(StartToMenu());
        if (full)
        {
            // Filled until the file system refuses more.
            EXPECT_NE(Shell("nsenter -t " + std::to_string(game->Pid()) + " -m sh -c " +
                            ShellQuote("cat /dev/zero >" + ShellQuote(game->UserDataFolder() + "/filler")) +
                            " 2>/dev/null"),
                      0)
                << "the game's disk did not fill up";
        }
        else
        {
            ASSERT_EQ(Shell("chmod 0500 " + ShellQuote(game->UserDataFolder())), 0);
        }

        EXPECT_TRUE(NameThePlayerUntilANoticeShows()) << "no notice came\n" << game->StandardError() << LogText();
        EXPECT_TRUE(WaitFor(
            [&]
            {
                return game->StandardError().find(std::string("Told the player: Your progress could not be saved: ")) !=
                           std::string::npos &&
                       game->StandardError().find(refusal.reason) != std::string::npos;
            },
            10))
            << game->StandardError();
        game->SendSignal("TERM");
        EXPECT_EQ(game->WaitForEnd(30), 0) << game->StandardError();
        EXPECT_TRUE(WaitFor([this] { return TitledWindows().empty(); }, 20)) << "the notice outlived the game";
        if (!full)
        {
            EXPECT_EQ(Shell("chmod 0700 " + ShellQuote(game->UserDataFolder())), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, GameNotices,
                         ::testing::Values(GameAppTest::GameBuild::WithTheTests, GameAppTest::GameBuild::Optimised),
                         [](const ::testing::TestParamInfo<GameAppTest::GameBuild>& build)
                         { return GameAppTest::GameBuildName(build.param); });

} // namespace

#endif
