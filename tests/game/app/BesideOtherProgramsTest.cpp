// The game program on a real X display beside other programs, as a player runs it: a private X
// server without a window manager, the game started from an empty home folder, the pointer and
// the keyboard as X events (xdotool, through the X server's test input), and another program that
// opens, moves and closes windows (SDL and plain Xlib) and asks windows to close as a desktop does.
// What the test looks at is what the X server shows and what the system says of the process.
#include "support/BusyCores.h"
#include "support/ShellQuote.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"
#include "tests/game/app/GameAppTestSupport.h"
#include "tests/game/app/GameProgramSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#if defined(PLOX_GAME_PROGRAM) && defined(PLOX_OTHER_CLIENT)

namespace
{

using GameAppTest::ChangedPixels;
using GameAppTest::GamePoint;
using GameAppTest::GameProgram;
using GameAppTest::SampleDataFolder;
using GameAppTest::ShownWindow;
using GameAppTest::WaitFor;
using PloxTest::ShellQuote;
using Clock = std::chrono::steady_clock;

// The game's picture and the places of the sample data's menu in it (the menu scene's clips):
// the Options button, the name entry's OK sign, the options' full-screen check box and their way
// back, a place of the background no widget covers, the player's name frame and the quit question.
constexpr int kGameWidth = 1024;
constexpr int kGameHeight = 768;
constexpr GamePoint kOptionsButton{870, 340};
constexpr GamePoint kNameEntryOk{690, 470};
constexpr GamePoint kFullScreenBox{660, 536};
constexpr GamePoint kOptionsBack{512, 600};
constexpr GamePoint kBackground{100, 420};
struct GameArea
{
    int x;
    int y;
    int width;
    int height;
};
constexpr GameArea kMenuPanel{760, 190, 220, 310};
constexpr GameArea kNameField{330, 380, 360, 50};
constexpr GameArea kPlayerNameFrame{20, 40, 260, 90};
constexpr GameArea kQuitQuestion{340, 320, 340, 130};
constexpr GameArea kOptionsPanel{250, 200, 500, 300};

// The desktop: larger than the game, so that it runs in a window as well as full screen.
constexpr int kDesktopWidth = 1280;
constexpr int kDesktopHeight = 1024;
// The title of the game's window on the sample data.
const char* const kGameTitle = "Tesk Vorl";

double Seconds(Clock::duration span)
{
    return std::chrono::duration<double>(span).count();
}

// The game on a private display, started from an empty home folder and waited for until its
// main menu is shown (the name entry of a first start open on it).
class GameBesideOtherPrograms : public ::testing::TestWithParam<GameAppTest::GameBuild>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GameAppTest::HaveSampleData()) << "build the sample_data target first";
        const std::string program = GameAppTest::GameProgramPath(GetParam());
        if (program.empty())
            GTEST_SKIP() << "no optimised program named (PLOX_OPTIMISED_GAME)";
        if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no xdotool to send the pointer's and the keyboard's X events with";
        // The optimised program answers each event as it comes, unless the machine takes it off
        // its core: it runs here beside a process on every core, as on a busy machine.
        if (GetParam() == GameAppTest::GameBuild::Optimised)
            busy = std::make_unique<PloxTest::BusyCores>();
        display = std::make_unique<PloxTest::VirtualDisplay>(kDesktopWidth, kDesktopHeight);
        if (!display->IsRunning())
            GTEST_SKIP() << "no X virtual framebuffer (Xvfb) to run a display on";
        game = std::make_unique<GameProgram>(program);
        game->OnDisplay(display->Name());
        game->Start("-changedir=" + ShellQuote(SampleDataFolder()));
        ASSERT_GT(game->Pid(), 0) << "the program did not start";
        ASSERT_TRUE(WaitFor([this] { return game->LogText().find("] Main menu shown") != std::string::npos; }, 240))
            << game->LogText();
        // The menu fades in: it is up once most of the screen shows something.
        ASSERT_TRUE(WaitFor([this] { return GameAppTest::LitShare(display->ReadScreen()) > 0.5; }, 60))
            << "the X server shows a black screen under the main menu";
        const std::optional<ShownWindow> window = GameWindow();
        ASSERT_TRUE(window.has_value()) << "the game's window is not shown";
        ASSERT_TRUE(WaitFor([&] { return FocusWindow() == window->id; }, 30)) << "the game's window has no focus";
        // The menu asks a first player's name a moment after it shows (its updates stop while
        // another window has the focus, so the moment may come only when the game is back): keys
        // typed before the name entry shows are the menu's, not the entry's. A player types once
        // the field is there; so do the phases.
        ASSERT_TRUE(WaitFor([&] { return NameFieldShown(*window); }, 60)) << "the name entry did not open";
    }

    void TearDown() override
    {
        // The program ends before its display; a test that failed midway kills it.
        game.reset();
        EndOtherWindows();
        busy.reset();
    }

    // Runs a command on the display; its standard output.
    std::string Output(const std::string& command) const { return GameAppTest::OutputOn(*display, command); }
    // The other program, with the arguments (it is a real X client: no dummy video driver).
    static std::string OtherClient(const std::string& arguments)
    {
        return "env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 " + ShellQuote(PLOX_OTHER_CLIENT) + " " + arguments;
    }
    // Starts the other program opening windows beside the game, each open for its time; the last
    // one stays until EndOtherWindows (a test on a loaded machine, whose looks at the focus each
    // start a process, sees it however slowly they come).
    void StartOtherWindows(const std::string& arguments)
    {
        stopOthers = stopFolder.File("stop" + std::to_string(others.size()));
        const std::string command = OtherClient(arguments + " " + ShellQuote(stopOthers)) + " >/dev/null 2>&1";
        others.emplace_back([this, command] { display->Run(command); });
    }
    // The last window of the other program goes; waits for the program's end.
    void EndOtherWindows()
    {
        if (!stopOthers.empty())
            std::ofstream(stopOthers).put('\n');
        for (std::thread& other : others)
            other.join();
        others.clear();
    }

    std::vector<ShownWindow> Windows() const { return GameAppTest::ReadShownWindows(Output(OtherClient("windows"))); }
    std::optional<ShownWindow> GameWindow() const
    {
        std::optional<ShownWindow> found;
        for (const ShownWindow& window : Windows())
            if (window.name == kGameTitle)
                found = window; // the topmost one (the list goes from the bottom up)
        return found;
    }
    // The window with the keyboard focus (0: none).
    unsigned long FocusWindow() const { return std::strtoul(Output(OtherClient("focus")).c_str(), nullptr, 10); }
    bool GameHasTheFocus() const
    {
        const std::optional<ShownWindow> window = GameWindow();
        return window.has_value() && FocusWindow() == window->id;
    }

    // Where a point of the game's picture is drawn on the screen: the picture fills the client
    // area of its window (scaled in full screen).
    static GamePoint OnScreen(const ShownWindow& window, GamePoint point)
    {
        return GamePoint{window.x + point.x * window.width / kGameWidth, window.y + point.y * window.height / kGameHeight};
    }
    static GameArea OnScreen(const ShownWindow& window, GameArea area)
    {
        const GamePoint topLeft = OnScreen(window, GamePoint{area.x, area.y});
        const GamePoint bottomRight = OnScreen(window, GamePoint{area.x + area.width, area.y + area.height});
        return GameArea{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    }
    // The share of an area's pixels that differ between the two screens.
    static double ChangedShare(const PloxTest::VirtualDisplay::Screen& before,
                               const PloxTest::VirtualDisplay::Screen& after, const GameArea& area)
    {
        return double(ChangedPixels(before, after, area.x, area.y, area.width, area.height)) /
               double(std::max(area.width * area.height, 1));
    }

    // Whether the name entry's field shows: most of its place on the screen white.
    bool NameFieldShown(const ShownWindow& window) const
    {
        const PloxTest::VirtualDisplay::Screen screen = display->ReadScreen();
        const GameArea field = OnScreen(window, kNameField);
        if (screen.pixels.empty() || field.width <= 0 || field.height <= 0)
            return false;
        int white = 0;
        for (int y = field.y; y < std::min(field.y + field.height, screen.height); ++y)
            for (int x = field.x; x < std::min(field.x + field.width, screen.width); ++x)
            {
                // White as the screen shows it (the picture's colours may lose their lowest bits).
                const std::uint32_t pixel = screen.At(x, y);
                white += ((pixel >> 16) & 0xFF) >= 240 && ((pixel >> 8) & 0xFF) >= 240 && (pixel & 0xFF) >= 240 ? 1 : 0;
            }
        return white * 2 > field.width * field.height;
    }

    bool XInput(const std::string& arguments) const { return display->Run("xdotool " + arguments) == 0; }
    bool MoveTo(GamePoint screen) const
    {
        return XInput("mousemove " + std::to_string(screen.x) + " " + std::to_string(screen.y));
    }
    // A click as a hand makes it: the press, a tenth of a second, the release.
    bool Click(GamePoint screen) const
    {
        return MoveTo(screen) && XInput("mousedown 1 sleep 0.1 mouseup 1");
    }
    // A click as a quick hand or a tool makes it: the pointer moved, pressed and released in one
    // go, all three come to the program together.
    bool MoveAndClick(GamePoint screen) const
    {
        return XInput("mousemove " + std::to_string(screen.x) + " " + std::to_string(screen.y) + " click 1");
    }

    void OpenOptions()
    {
        const ShownWindow window = *GameWindow();
        const PloxTest::VirtualDisplay::Screen before = display->ReadScreen();
        ASSERT_TRUE(Click(OnScreen(window, kOptionsButton)));
        ASSERT_TRUE(
            WaitFor([&] { return ChangedShare(before, display->ReadScreen(), OnScreen(window, kOptionsPanel)) > 0.5; }, 30))
            << "the options did not open";
    }
    // Waits until the game's window is another one than `before` (a switch of the screen mode
    // makes a new window); the new one.
    std::optional<ShownWindow> WaitForAnotherWindow(const ShownWindow& before, double seconds) const
    {
        std::optional<ShownWindow> now;
        WaitFor(
            [&]
            {
                now = GameWindow();
                return now.has_value() && now->id != before.id;
            },
            seconds);
        return now.has_value() && now->id != before.id ? now : std::nullopt;
    }
    // The screen once two readings a tenth of a second apart show the same (a second at most:
    // a blinking caret never settles).
    PloxTest::VirtualDisplay::Screen SettledScreen() const
    {
        PloxTest::VirtualDisplay::Screen last = display->ReadScreen();
        WaitFor(
            [&]
            {
                PloxTest::VirtualDisplay::Screen now = display->ReadScreen();
                const bool same = now.pixels == last.pixels;
                last = std::move(now);
                return same;
            },
            1);
        return last;
    }
    // True when the window shows the picture `reference` showed in the desktop-sized window,
    // scaled to the window's size (most points of a grid over it alike).
    bool ShowsScaled(const ShownWindow& window, const PloxTest::VirtualDisplay::Screen& reference) const
    {
        const PloxTest::VirtualDisplay::Screen now = display->ReadScreen();
        if (now.pixels.empty() || reference.pixels.empty())
            return false;
        const auto alike = [](std::uint32_t a, std::uint32_t b)
        {
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 24)
                    return false;
            return true;
        };
        constexpr int kSteps = 16;
        int same = 0;
        for (int i = 0; i < kSteps; ++i)
            for (int j = 0; j < kSteps; ++j)
            {
                const int u = (2 * i + 1) * window.width / (2 * kSteps);
                const int v = (2 * j + 1) * window.height / (2 * kSteps);
                same += alike(now.At(window.x + u, window.y + v),
                              reference.At(u * kDesktopWidth / window.width, v * kDesktopHeight / window.height))
                            ? 1
                            : 0;
            }
        return same >= kSteps * kSteps * 85 / 100;
    }

    // The processor share the game used while `during` ran.
    double ProcessorShareDuring(const std::function<void()>& during) const
    {
        const double used = game->ProcessorSeconds();
        const Clock::time_point start = Clock::now();
        during();
        return (game->ProcessorSeconds() - used) / Seconds(Clock::now() - start);
    }
    void WaitForAnotherProgramsFocus(unsigned long gameWindow) const
    {
        ASSERT_TRUE(WaitFor([&] { return FocusWindow() != 0 && FocusWindow() != gameWindow; }, 30))
            << "the other program's window did not take the focus";
    }

    void WaitsWhileOtherWindowsHaveTheFocus()
    {
        const ShownWindow window = *GameWindow();
        ASSERT_TRUE(MoveTo(OnScreen(window, kBackground)));
        constexpr double kMostProcessorShare = 0.05;
        for (const char* kind : {"sdl", "xlib"})
        {
            SCOPED_TRACE(kind);
            StartOtherWindows(std::string(kind) + " 2 900");
            WaitForAnotherProgramsFocus(window.id);
            EXPECT_LT(ProcessorShareDuring(
                          [this]
                          {
                              std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                              EndOtherWindows();
                          }),
                      kMostProcessorShare)
                << "of a core while the other program's windows came and went";
            EXPECT_FALSE(GameHasTheFocus());
        }
        // Nothing gives the focus back: the game still waits. Three seconds: the process's times
        // count in ticks of 10 ms, so a single second's share moves by a whole percent a tick.
        EXPECT_LT(ProcessorShareDuring([] { std::this_thread::sleep_for(std::chrono::milliseconds(3000)); }),
                  kMostProcessorShare)
            << "of a core after the other program ended";
        EXPECT_FALSE(GameHasTheFocus());
    }

    void ComesBackOnAClickAndTakesClicksAndKeys()
    {
        const ShownWindow window = *GameWindow();
        ASSERT_TRUE(Click(OnScreen(window, kBackground)));
        ASSERT_TRUE(WaitFor([this] { return GameHasTheFocus(); }, 30)) << "the click did not give the game the focus";

        // It draws: the pointer over the Options button lights the menu around it.
        const PloxTest::VirtualDisplay::Screen away = display->ReadScreen();
        const GamePoint options = OnScreen(window, kOptionsButton);
        ASSERT_TRUE(MoveTo(options));
        const GameArea panel = OnScreen(window, kMenuPanel);
        EXPECT_TRUE(WaitFor(
            [&]
            {
                // The cursor drawn at the pointer does not count.
                return ChangedPixels(away, display->ReadScreen(), panel.x, panel.y, panel.width, panel.height, 100,
                                     30, options.x, options.y) > 500;
            },
            30))
            << "the menu did not light up under the pointer";

        // It takes keys and clicks: a name typed into the name entry, the OK sign clicked.
        const PloxTest::VirtualDisplay::Screen empty = display->ReadScreen();
        ASSERT_TRUE(XInput("type --delay 50 Tester"));
        EXPECT_TRUE(
            WaitFor([&] { return ChangedShare(empty, display->ReadScreen(), OnScreen(window, kNameField)) > 0.02; }, 30))
            << "the typed name does not show";
        const PloxTest::VirtualDisplay::Screen named = display->ReadScreen();
        ASSERT_TRUE(Click(OnScreen(window, kNameEntryOk)));
        ASSERT_TRUE(WaitFor(
            [&] { return ChangedShare(named, display->ReadScreen(), OnScreen(window, kPlayerNameFrame)) > 0.3; }, 30))
            << "the OK sign did not take the click: no player's name frame";
    }

    void EveryClickMadeInOneGoIsTaken()
    {
        const ShownWindow window = *GameWindow();
        const GameArea panel = OnScreen(window, kOptionsPanel);
        // The menu with the pointer where the options' way back will be (off the options' panel).
        ASSERT_TRUE(MoveTo(OnScreen(window, kOptionsBack)));
        const PloxTest::VirtualDisplay::Screen menu = SettledScreen();
        const auto panelShare = [&] { return ChangedShare(menu, display->ReadScreen(), panel); };
        for (int round = 1; round <= 6 && !HasFatalFailure(); ++round)
        {
            SCOPED_TRACE("round " + std::to_string(round));
            ASSERT_TRUE(MoveAndClick(OnScreen(window, kOptionsButton)));
            ASSERT_TRUE(WaitFor([&] { return panelShare() > 0.5; }, 30))
                << "the Options button did not take the click made in one go";
            ASSERT_TRUE(MoveAndClick(OnScreen(window, kOptionsBack)));
            ASSERT_TRUE(WaitFor([&] { return panelShare() < 0.05; }, 30))
                << "the options' way back did not take the click made in one go";
        }
    }

    static bool FullScreen(const ShownWindow& window)
    {
        return window.x == 0 && window.y == 0 && window.width == kDesktopWidth && window.height == kDesktopHeight;
    }
    static bool Windowed(const ShownWindow& window)
    {
        return window.width == kGameWidth && window.height == kGameHeight;
    }

    void TheFirstClickAfterEachSwitchReachesTheCheckBox()
    {
        OpenOptions();
        for (int switchNumber = 1; switchNumber <= 10 && !HasFatalFailure(); ++switchNumber)
        {
            SCOPED_TRACE("switch " + std::to_string(switchNumber));
            const ShownWindow before = *GameWindow();
            ASSERT_TRUE(Click(OnScreen(before, kFullScreenBox)));
            const std::optional<ShownWindow> after = WaitForAnotherWindow(before, 30);
            ASSERT_TRUE(after.has_value()) << "the first click after the last switch did not reach the check box";
            EXPECT_TRUE(FullScreen(before) ? Windowed(*after) : FullScreen(*after))
                << after->width << " x " << after->height << " at " << after->x << ", " << after->y;
        }
    }

    void AFullScreenWindowResizedFromOutsideTakesAClickOnTheDrawnCheckBox()
    {
        for (const auto& size : {std::pair{800, 600}, std::pair{1280, 960}})
        {
            const int width = size.first;
            const int height = size.second;
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
            ShownWindow window = *GameWindow();
            if (!FullScreen(window))
            {
                ASSERT_TRUE(XInput("key alt+Return"));
                const std::optional<ShownWindow> full = WaitForAnotherWindow(window, 30);
                ASSERT_TRUE(full.has_value() && FullScreen(*full)) << "Alt+Enter did not switch to full screen";
                window = *full;
            }
            ASSERT_TRUE(MoveTo(OnScreen(window, kBackground)));
            ASSERT_TRUE(
                WaitFor([&] { return GameHasTheFocus() && GameAppTest::LitShare(display->ReadScreen()) > 0.5; }, 30))
                << "the full-screen window shows nothing";
            const PloxTest::VirtualDisplay::Screen desktopSized = SettledScreen();
            ASSERT_TRUE(XInput("windowsize " + std::to_string(window.id) + " " + std::to_string(width) + " " +
                               std::to_string(height)));
            ASSERT_TRUE(WaitFor(
                [&]
                {
                    const std::optional<ShownWindow> now = GameWindow();
                    if (!now.has_value() || now->width != width || now->height != height)
                        return false;
                    window = *now;
                    return ShowsScaled(window, desktopSized);
                },
                30))
                << "the picture was not shown at the window's new size";
            ASSERT_TRUE(Click(OnScreen(window, kFullScreenBox)));
            const std::optional<ShownWindow> after = WaitForAnotherWindow(window, 30);
            ASSERT_TRUE(after.has_value()) << "the click on the check box's drawn middle did not reach it";
            EXPECT_TRUE(Windowed(*after));
        }
    }

    void AnAltEnterNeverReleasedSwitchesOnce()
    {
        // Keys go to the window with the focus: the new window of the last switch takes it.
        ASSERT_TRUE(WaitFor([this] { return GameHasTheFocus(); }, 30)) << "the game's new window has no focus";
        const ShownWindow start = *GameWindow();
        ASSERT_TRUE(XInput("keydown alt+Return"));
        const std::optional<ShownWindow> switched = WaitForAnotherWindow(start, 30);
        ASSERT_TRUE(switched.has_value()) << "Alt+Enter did not switch";
        EXPECT_TRUE(FullScreen(*switched));
        // The keyboard repeats a held key after a little more than half a second, the window
        // switched four times a second: two seconds held show any second switch.
        EXPECT_FALSE(WaitForAnotherWindow(*switched, 2).has_value()) << "the held Alt+Enter switched again";
        ASSERT_TRUE(XInput("keyup alt+Return"));
        // Released and pressed again: the next switch.
        ASSERT_TRUE(XInput("key alt+Return"));
        const std::optional<ShownWindow> again = WaitForAnotherWindow(*switched, 30);
        ASSERT_TRUE(again.has_value()) << "a new Alt+Enter did not switch";
        EXPECT_TRUE(Windowed(*again));
    }

    // The game's window is the topmost shown one.
    bool GameIsOnTop() const
    {
        const std::vector<ShownWindow> windows = Windows();
        return !windows.empty() && windows.back().name == kGameTitle;
    }

    void ASecondStartBringsTheWindowForward()
    {
        // Another program's window lies over the game's and has the focus; the player starts the
        // game again.
        const ShownWindow window = *GameWindow();
        StartOtherWindows("xlib 1 1500");
        WaitForAnotherProgramsFocus(window.id);
        // The focus may leave the game a moment before the other window is mapped over it: wait
        // for the window to lie on top and hold the focus.
        ASSERT_TRUE(WaitFor(
            [this]
            {
                const std::vector<ShownWindow> windows = Windows();
                return !windows.empty() && windows.back().name != kGameTitle && FocusWindow() == windows.back().id;
            },
            30))
            << "the other program's window is not over the game's";
        const std::unique_ptr<GameProgram> second = game->AnotherStart();
        second->Start("-changedir=" + ShellQuote(SampleDataFolder()));
        EXPECT_EQ(second->WaitForEnd(120), 0) << second->StandardError();
        EXPECT_TRUE(WaitFor([this] { return GameHasTheFocus() && GameIsOnTop(); }, 30))
            << "the second start ended, but the game's window did not come to the front:\n"
            << second->StandardError();
        EndOtherWindows();
    }

    void TakesACloseRequestAndSigtermWhileAnotherWindowHasTheFocus()
    {
        // A close request while another window has the focus brings the game forward with its
        // quit question (in place of the options).
        const ShownWindow window = *GameWindow();
        ASSERT_TRUE(MoveTo(OnScreen(window, kBackground)));
        // (A plain Xlib window: it takes the focus once, at once; an SDL window may take it again
        // a moment later, after the game took it for its question.)
        StartOtherWindows("xlib 1 1500");
        WaitForAnotherProgramsFocus(window.id);
        const PloxTest::VirtualDisplay::Screen asked = display->ReadScreen();
        ASSERT_EQ(display->Run(OtherClient("close " + std::to_string(window.id))), 0);
        EXPECT_TRUE(WaitFor([this] { return GameHasTheFocus(); }, 30)) << "the close request left the game behind";
        EXPECT_TRUE(WaitFor(
            [&] { return ChangedShare(asked, display->ReadScreen(), OnScreen(window, kQuitQuestion)) > 0.3; }, 30))
            << "no quit question after the close request";
        EndOtherWindows();

        // SIGTERM while another window has the focus ends the game the orderly way.
        StartOtherWindows("sdl 1 1500");
        WaitForAnotherProgramsFocus(window.id);
        ASSERT_EQ(std::system(("kill -TERM " + std::to_string(game->Pid())).c_str()), 0);
        EXPECT_EQ(game->WaitForEnd(60), 0) << game->StandardError();
        EXPECT_NE(game->LogText().find("Signal 15"), std::string::npos) << game->LogText();
    }

    std::unique_ptr<PloxTest::BusyCores> busy;
    std::unique_ptr<PloxTest::VirtualDisplay> display;
    std::unique_ptr<GameProgram> game;
    std::vector<std::thread> others;
    // The file that ends the other program's last window, and its folder.
    PloxTest::TempDir stopFolder;
    std::string stopOthers;
};

// Another program's windows come and go while the game runs (SDL and plain Xlib ones, each
// taking the focus as programs do where no window manager gives it).
// - While another window has the focus the game waits: it uses next to no processor (it spun a
//   whole core, pumping events in a loop, and drew nothing more). A click in its window gives it
//   the focus back where no window manager does, and it draws and takes clicks and keys again.
// - Clicks made in one go (the pointer moved, pressed and released at once, as a tool or a quick
//   hand makes them) are each taken where they land: the options opened and left again, six times.
// - The options' full-screen check box switches on its press, and the release comes while the
//   window is replaced: the first click after each switch, in either direction, must reach the
//   box (the toolkit held the lost release's button pressed and dropped the next press).
// - A full-screen window the X server gives another size shows the picture at that size, and a
//   click on the drawn middle of the check box reaches it (the pointer was mapped for the
//   desktop's size).
// - Alt+Enter pressed and never released: one switch (each new window took the held key for a
//   new press and switched again, four times a second). A hold through another program's focus
//   is timed by the toolkit's event times, which a loaded machine spreads: the window's own
//   tests hold it with set times.
// - A second start of the game while another program's window lies over the game's and has the
//   focus brings the game's window to the front with the focus (the second start said so while
//   the window stayed behind).
// - A close request and SIGTERM are taken while another window has the focus.
// One start of the program for all of it: a start costs more than the rest.
// Against the program built with the tests and the optimised one (a user's build), where named;
// the optimised one beside a process on every core (see SetUp).
TEST_P(GameBesideOtherPrograms, WaitsBesideOtherWindowsAndTakesEveryClickAndKey)
{
    const std::pair<const char*, std::function<void()>> phases[] = {
        {"another program's windows", [this] { WaitsWhileOtherWindowsHaveTheFocus(); }},
        {"back on a click", [this] { ComesBackOnAClickAndTakesClicksAndKeys(); }},
        {"clicks made in one go", [this] { EveryClickMadeInOneGoIsTaken(); }},
        {"screen-mode switches", [this] { TheFirstClickAfterEachSwitchReachesTheCheckBox(); }},
        {"full screen resized", [this] { AFullScreenWindowResizedFromOutsideTakesAClickOnTheDrawnCheckBox(); }},
        {"Alt+Enter held", [this] { AnAltEnterNeverReleasedSwitchesOnce(); }},
        {"a second start", [this] { ASecondStartBringsTheWindowForward(); }},
        {"close request and SIGTERM", [this] { TakesACloseRequestAndSigtermWhileAnotherWindowHasTheFocus(); }},
    };
    for (const auto& [name, phase] : phases)
    {
        SCOPED_TRACE(name);
        phase();
        // Each phase starts where the one before left the game.
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, GameBesideOtherPrograms,
                         ::testing::Values(GameAppTest::GameBuild::WithTheTests, GameAppTest::GameBuild::Optimised),
                         [](const ::testing::TestParamInfo<GameAppTest::GameBuild>& build)
                         { return GameAppTest::GameBuildName(build.param); });

} // namespace

#endif
