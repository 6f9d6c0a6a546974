// The game program's notices about its saves, on a private X display, as a player and the
// desktop meet them: a notice never holds the game's end (SIGTERM ends the game its usual way
// within a second while the notice shows) nor outlives the game (a kill -9 takes it along); the
// window shows the game's picture behind it, drawn again where another window uncovers it, also
// when the notice is raised as the screen dips to black for a change of screens; the game holds
// still while a notice is up; a second start is answered while one shows, the notice staying in
// front; and a full disk and a folder that may not be written are told on the screen, with their
// reason.
#include "platform/InstanceLock.h"

#include "support/ShellQuote.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"
#include "tests/game/app/GameProgramSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#if defined(PLOX_GAME_PROGRAM) && defined(PLOX_OTHER_CLIENT)

namespace
{

namespace fs = std::filesystem;
using GameAppTest::GamePoint;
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
// The camp as a new player meets it, in the game's picture: its first tutorial asks for the small
// chest, then the excavation, whose search finds the flint, two bones, the skull, the vase and the
// hammer (the first click also puts away the search's message); back in the camp, the first
// trophy's tutorial points at the HUD's hat, which opens the trophy room. The camp's path (red)
// shows where the camp is on the screen.
// The main menu's Play button.
constexpr GamePoint kPlay{870, 261};
constexpr GamePoint kSmallChest{740, 560};
constexpr GamePoint kExcavation{180, 570};
constexpr GamePoint kSearchedThings[] = {{180, 220}, {420, 459}, {759, 299}, {619, 140}, {299, 520}, {859, 560}};
constexpr GamePoint kHatButton{922, 718};
constexpr GamePoint kCampPath{950, 235};
// The colour of the other client's covering window (plox_other_client cover).
constexpr std::uint32_t kCoverColour = 0xFF00FF;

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
    // A player's name typed into the first start's name entry and confirmed with Enter, which
    // saves the profile: true once `done` holds. The entry takes keys a moment after the menu has
    // come in: the name is typed until it shows in the entry's field, and all of it again while
    // `done` does not hold.
    bool NameThePlayerUntil(const std::function<bool()>& done)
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
            if (WaitFor(done, 30))
                return true;
        }
        return false;
    }

    bool NameThePlayerUntilANoticeShows()
    {
        return NameThePlayerUntil([this] { return Notice().has_value(); });
    }
    // The name entry is gone once the profile is kept.
    bool NameThePlayer()
    {
        return NameThePlayerUntil([this] { return fs::exists(game->UserDataFolder() + "/Profile_01.xml"); });
    }
    // The superuser writes into any folder: the game then runs as the superuser without its powers
    // (no capability at all), so a folder's mode holds for it as for any owner. It stays the owner
    // of what it reads, wherever the build lies (another user could not reach a build inside a
    // private folder).
    void RunWithoutThePowersOfTheSuperuser()
    {
        if (::geteuid() == 0)
            game->Through([](const std::string& command)
                          { return "exec setpriv --bounding-set=-all --inh-caps=-all " + command; });
    }
    // A point of the game's picture where the window shows it on the screen.
    GamePoint OnScreen(const ShownWindow& window, GamePoint at) const
    {
        return {window.x + at.x * window.width / kGameWidth, window.y + at.y * window.height / kGameHeight};
    }
    // Clicks the point of the game's picture, as a player's hand does: the pointer comes to rest
    // first, and a second click on one spot comes after the double-click time.
    bool ClickAt(GamePoint at) const
    {
        const std::optional<ShownWindow> window = GameWindow();
        if (!window)
            return false;
        const GamePoint point = OnScreen(*window, at);
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        return XInput("mousemove " + std::to_string(point.x) + " " + std::to_string(point.y) + " sleep 0.2 click 1");
    }
    // Whether the screen shows the camp: its path, red, where the camp draws it.
    bool CampShown() const
    {
        const std::optional<ShownWindow> window = GameWindow();
        if (!window)
            return false;
        const GamePoint path = OnScreen(*window, kCampPath);
        const std::uint32_t pixel = display->ReadScreen().At(path.x, path.y);
        return ((pixel >> 16) & 0xFF) > 160 && ((pixel >> 8) & 0xFF) < 90 && (pixel & 0xFF) < 90;
    }
    // A new player's first steps in the camp, by clicks where the things are drawn: the small
    // chest, the excavation and its search, back to the camp.
    void PlayTheCampsFirstTutorial()
    {
        ASSERT_TRUE(ClickAt(kPlay));
        ASSERT_TRUE(WaitFor([this] { return LogText().find("Game screen ready: TLocationA") != std::string::npos; }, 240))
            << "the camp did not come\n"
            << LogText();
        ASSERT_TRUE(WaitFor([this] { return CampShown(); }, 60)) << "the camp is not on the screen";
        // Each step is clicked again while nothing came of it (a click that only gave the window
        // the focus, a message put away first).
        for (int round = 0; round < 6 && CampShown(); ++round)
        {
            ASSERT_TRUE(ClickAt(kSmallChest));
            ASSERT_TRUE(ClickAt(kExcavation));
            WaitFor([this] { return !CampShown(); }, 8);
        }
        ASSERT_FALSE(CampShown()) << "the excavation's search did not open";
        for (int round = 0; round < 4 && !CampShown(); ++round)
        {
            for (const GamePoint thing : kSearchedThings)
                ASSERT_TRUE(ClickAt(thing));
            WaitFor([this] { return CampShown(); }, 15);
        }
        ASSERT_TRUE(CampShown()) << "the search did not end in the camp";
    }
    // The share of the rectangle's pixels that equal those of `before`, and of those in the colour.
    static double ShareEqual(const PloxTest::VirtualDisplay::Screen& before, const PloxTest::VirtualDisplay::Screen& after,
                             int left, int top, int width, int height)
    {
        const long all = long(width) * height;
        return all > 0 ? 1.0 - double(GameAppTest::ChangedPixels(before, after, left, top, width, height)) / double(all)
                       : 0.0;
    }
    static double ShareInColour(const PloxTest::VirtualDisplay::Screen& screen, int left, int top, int width, int height,
                                std::uint32_t colour)
    {
        long in = 0;
        long all = 0;
        for (int y = std::max(top, 0); y < std::min(top + height, screen.height); ++y)
            for (int x = std::max(left, 0); x < std::min(left + width, screen.width); ++x)
            {
                ++all;
                in += (screen.At(x, y) & 0xFFFFFF) == colour ? 1 : 0;
            }
        return all > 0 ? double(in) / double(all) : 0.0;
    }
    // While the notice shows, another program's window covers a part of the game's window beside
    // the notice and goes again: that part shows the game's picture again, as it was.
    void ExpectDrawnAgainWhereUncovered(const ShownWindow& window, const ShownWindow& notice)
    {
        // A band of the window below the notice, or above it where there is no room below.
        const int left = window.x + window.width / 8;
        const int width = window.width * 3 / 4;
        const int height = window.height / 5;
        const bool below = notice.y + notice.height + 16 + height <= window.y + window.height;
        const int top = below ? notice.y + notice.height + 16 : std::max(window.y, notice.y - 16 - height);
        const PloxTest::VirtualDisplay::Screen before = display->ReadScreen();
        const std::string stop = game->Home().File("uncover");
        std::thread cover(
            [&]
            {
                Output(OtherClient("cover " + std::to_string(left) + " " + std::to_string(top) + " " +
                                   std::to_string(width) + " " + std::to_string(height) + " " + ShellQuote(stop)));
            });
        const bool covered =
            WaitFor([&] { return ShareInColour(display->ReadScreen(), left, top, width, height, kCoverColour) > 0.9; }, 30);
        Shell("touch " + ShellQuote(stop));
        cover.join();
        ASSERT_TRUE(covered) << "the other window did not cover the game's";
        double equal = 0.0;
        EXPECT_TRUE(WaitFor(
            [&]
            {
                equal = ShareEqual(before, display->ReadScreen(), left, top, width, height);
                return equal > 0.98;
            },
            20))
            << "where another window uncovered the game's while the notice shows, the game's picture is not drawn "
               "again: "
            << equal << " of it as before, "
            << ShareInColour(display->ReadScreen(), left, top, width, height, kCoverColour) << " still the other window's";
    }
    // Nothing of the game moves while its notice is up: two looks a second and a half apart show
    // the same picture beside the notice.
    void ExpectTheGameHoldsStill(const ShownWindow& window)
    {
        const PloxTest::VirtualDisplay::Screen first = display->ReadScreen();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const double equal = ShareEqual(first, display->ReadScreen(), window.x, window.y, window.width, window.height);
        EXPECT_GT(equal, 0.999) << "the game went on while its notice is up: " << equal << " of its window unchanged";
    }
    // Answers the notice with its OK button, as a player clicks it.
    bool AnswerTheNotice() const
    {
        const std::optional<ShownWindow> notice = Notice();
        if (!notice)
            return false;
        // The box's one button sits in the middle of its foot.
        const int x = notice->x + notice->width / 2;
        const int y = notice->y + notice->height - 26;
        return XInput("mousemove " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.2 click 1") &&
               WaitFor([this] { return !Notice().has_value(); }, 20);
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
    // A player's name saves the profile: the save is refused, and a notice says so, and why; the
    // game then ends on SIGTERM, its notice with it.
    void ExpectToldWhySavesFail(const std::string& reason)
    {
        EXPECT_TRUE(NameThePlayerUntilANoticeShows()) << "no notice came\n" << game->StandardError() << LogText();
        EXPECT_TRUE(WaitFor(
            [&]
            {
                return game->StandardError().find("Told the player: Your progress could not be saved: ") !=
                           std::string::npos &&
                       game->StandardError().find(reason) != std::string::npos;
            },
            10))
            << game->StandardError();
        game->SendSignal("TERM");
        EXPECT_EQ(game->WaitForEnd(30), 0) << game->StandardError();
        EXPECT_TRUE(WaitFor([this] { return TitledWindows().empty(); }, 20)) << "the notice outlived the game";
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
    // The game's window stays drawn behind the notice, also where another window uncovers it.
    const std::optional<ShownWindow> window = GameWindow();
    const std::optional<ShownWindow> notice = Notice();
    ASSERT_TRUE(window && notice);
    EXPECT_GT(LitAroundNotice(*window, *notice), 0.5) << "the game's window is black behind its notice";
    ASSERT_NO_FATAL_FAILURE(ExpectDrawnAgainWhereUncovered(*window, *notice));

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

// A save refused as the screen dips to black for a change of screens (the camp covered by the
// trophy room) is told over the screen that follows, not over black; the game holds still under
// the notice, and goes on once it is answered.
TEST_P(GameNotices, ANoticeRaisedAtAChangeOfScreensComesOverTheScreenThatFollows)
{
    ASSERT_NO_FATAL_FAILURE(RunWithoutThePowersOfTheSuperuser());
    ASSERT_NO_FATAL_FAILURE(StartToMenu());
    ASSERT_TRUE(NameThePlayer()) << game->StandardError() << LogText();
    ASSERT_NO_FATAL_FAILURE(PlayTheCampsFirstTutorial());
    ASSERT_EQ(Shell("chmod 0500 " + ShellQuote(game->UserDataFolder())), 0);
    bool told = false;
    for (int round = 0; round < 5 && !told; ++round)
    {
        ASSERT_TRUE(ClickAt(kHatButton));
        told = WaitFor([this] { return Notice().has_value(); }, 15);
    }
    ASSERT_TRUE(told) << "no notice came\n" << game->StandardError() << LogText();
    const std::optional<ShownWindow> window = GameWindow();
    const std::optional<ShownWindow> notice = Notice();
    ASSERT_TRUE(window && notice);
    EXPECT_GT(LitAroundNotice(*window, *notice), 0.5) << "the notice came over a black window";
    ExpectTheGameHoldsStill(*window);
    ASSERT_NO_FATAL_FAILURE(ExpectDrawnAgainWhereUncovered(*window, *notice));
    ASSERT_TRUE(AnswerTheNotice()) << "the notice did not go on OK";
    EXPECT_TRUE(WaitFor([&] { return GameAppTest::LitShare(display->ReadScreen()) > 0.5; }, 20))
        << "the game's window is black once the notice is answered";
    EXPECT_EQ(Shell("chmod 0700 " + ShellQuote(game->UserDataFolder())), 0);
    game->SendSignal("TERM");
    EXPECT_EQ(game->WaitForEnd(30), 0) << game->StandardError();
}

// A save refused as a cutscene comes (the camp's first entry, covered by its opening cutscene):
// the cutscene waits under the notice and plays whole once it is answered; the click that answers
// the notice is not taken by the cutscene.
TEST_P(GameNotices, ACutsceneAfterARefusedSavePlaysWholeOnceItsNoticeIsAnswered)
{
    ASSERT_NO_FATAL_FAILURE(RunWithoutThePowersOfTheSuperuser());
    ASSERT_NO_FATAL_FAILURE(StartToMenu());
    ASSERT_TRUE(NameThePlayer()) << game->StandardError() << LogText();
    ASSERT_EQ(Shell("chmod 0500 " + ShellQuote(game->UserDataFolder())), 0);
    for (int round = 0; round < 5 && !Notice(); ++round)
    {
        ASSERT_TRUE(ClickAt(kPlay));
        WaitFor([this] { return Notice().has_value(); }, 60);
    }
    const std::optional<ShownWindow> window = GameWindow();
    const std::optional<ShownWindow> notice = Notice();
    ASSERT_TRUE(window && notice) << "no notice came\n" << game->StandardError() << LogText();
    EXPECT_GT(LitAroundNotice(*window, *notice), 0.5) << "the notice came over a black window";
    ExpectTheGameHoldsStill(*window);
    const std::string before = LogText();
    EXPECT_EQ(before.find("LevelRemove on 'PK9GamesBase'"), std::string::npos) << "the cutscene ended under its notice";
    ASSERT_TRUE(AnswerTheNotice()) << "the notice did not go on OK";
    const auto answered = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitFor([this] { return LogText().find("LevelRemove on 'PK9GamesBase'") != std::string::npos; }, 120))
        << "the cutscene did not end\n"
        << LogText();
    const long played =
        long(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - answered).count());
    std::cout << "[ time     ] the cutscene played " << played << " ms after its notice was answered\n";
    // The sample's opening cutscene lasts seven seconds; only a frame or two of it came before the
    // notice, which waits for its picture.
    EXPECT_GT(played, 6000) << "the cutscene was cut short when its notice was answered\n" << LogText();
    EXPECT_EQ(Shell("chmod 0700 " + ShellQuote(game->UserDataFolder())), 0);
    game->SendSignal("TERM");
    EXPECT_EQ(game->WaitForEnd(30), 0) << game->StandardError();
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

// A save refused by a full disk, or by a folder that may not be written, is told on the screen in
// words that say why. The disk is a small file system of its own for the game's data (in a mount
// namespace of the game's, filled up once the game runs); the folder is made read-only for the
// game (run without the superuser's powers where the test runs as the superuser).
TEST_P(GameNotices, AFullDiskIsToldOnTheScreen)
{
    if (Shell("unshare -m true 2>/dev/null") != 0)
        GTEST_SKIP() << "no mount namespace to give the game a small disk in";
    const std::string data = game->Home().File("data");
    fs::create_directories(data);
    game->Through([data](const std::string& command)
                  { return "unshare -m sh -c " +
                           ShellQuote("mount -t tmpfs -o size=4m tmpfs " + ShellQuote(data) + " && exec " + command); });
    ASSERT_NO_FATAL_FAILURE(StartToMenu());
    // Filled until the file system refuses more.
    EXPECT_NE(Shell("nsenter -t " + std::to_string(game->Pid()) + " -m sh -c " +
                    ShellQuote("cat /dev/zero >" + ShellQuote(game->UserDataFolder() + "/filler")) + " 2>/dev/null"),
              0)
        << "the game's disk did not fill up";
    ExpectToldWhySavesFail("the disk is full");
}

TEST_P(GameNotices, AFolderThatMayNotBeWrittenIsToldOnTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(RunWithoutThePowersOfTheSuperuser());
    ASSERT_NO_FATAL_FAILURE(StartToMenu());
    ASSERT_EQ(Shell("chmod 0500 " + ShellQuote(game->UserDataFolder())), 0);
    ExpectToldWhySavesFail("may not write into the folder");
    EXPECT_EQ(Shell("chmod 0700 " + ShellQuote(game->UserDataFolder())), 0);
}

// A second start while a notice shows is answered as at any other time: the running game's window
// comes forward (the second start ends with status 0), its notice in front of it.
TEST_P(GameNotices, ASecondStartWhileANoticeShowsIsAnsweredAndTheNoticeStaysInFront)
{
    ASSERT_NO_FATAL_FAILURE(RunWithoutThePowersOfTheSuperuser());
    ASSERT_NO_FATAL_FAILURE(StartToMenu());
    // A start beside the running game leaves its request in the user data folder's folder for
    // them, and is answered.
    std::unique_ptr<GameProgram> second = game->AnotherStart();
    EXPECT_EQ(second->Run("-changedir=" + ShellQuote(GameAppTest::SampleDataFolder())), 0) << second->StandardError();
    ASSERT_EQ(Shell("chmod 0500 " + ShellQuote(game->UserDataFolder())), 0);
    ASSERT_TRUE(NameThePlayerUntilANoticeShows()) << "no notice came\n" << game->StandardError() << LogText();

    // Unanswered, the start would wait four seconds and then say in a box of its own that the
    // game runs: it is given well over that, and ended with the test.
    std::unique_ptr<GameProgram> third = game->AnotherStart();
    third->Start("-changedir=" + ShellQuote(GameAppTest::SampleDataFolder()));
    const int code = third->WaitForEnd(60);
    EXPECT_EQ(code, 0) << "a second start was not answered while the notice shows\n" << third->StandardError();
    EXPECT_NE(third->StandardError().find("is already running: its window comes to the front."), std::string::npos)
        << third->StandardError();
    // The shown windows come lowest first: the notice lies above the game's window.
    const std::vector<ShownWindow> windows = TitledWindows();
    const std::optional<ShownWindow> window = GameWindow();
    const std::optional<ShownWindow> notice = Notice();
    ASSERT_TRUE(window && notice) << "the notice is gone";
    const auto at = [&](const ShownWindow& shown) { return std::find(windows.begin(), windows.end(), shown) - windows.begin(); };
    EXPECT_GT(at(*notice), at(*window)) << "the game's window came forward over its notice";
    EXPECT_EQ(Shell("chmod 0700 " + ShellQuote(game->UserDataFolder())), 0);
    game->SendSignal("TERM");
    EXPECT_EQ(game->WaitForEnd(30), 0) << game->StandardError();
}

INSTANTIATE_TEST_SUITE_P(Builds, GameNotices,
                         ::testing::Values(GameAppTest::GameBuild::WithTheTests, GameAppTest::GameBuild::Optimised),
                         [](const ::testing::TestParamInfo<GameAppTest::GameBuild>& build)
                         { return GameAppTest::GameBuildName(build.param); });

} // namespace

#endif
