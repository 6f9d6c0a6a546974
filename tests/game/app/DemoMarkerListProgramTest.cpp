// The playback's marker list in the game program on a real X display, as a player uses it while
// watching a recorded game: a private X server without a window manager, the game playing a demo
// the test records first, the list opened by its key, its lines and its Close button clicked
// where they are drawn (X events through xdotool). What the test looks at is what the X server
// shows and the program's log.
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/ActiveObject.h"
#include "game/core/HOSubgame.h"
#include "game/locations/A/TLocationA.h"
#include "game/screens/TMenuScreen.h"

#include "support/ShellQuote.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"
#include "tests/game/app/GameAppTestSupport.h"
#include "tests/game/app/GameProgramSupport.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#if defined(PLOX_GAME_PROGRAM)

namespace DemoMarkerListProgram
{

using Screen = PloxTest::VirtualDisplay::Screen;

// The desktop, larger than the game's window.
constexpr int kDesktopWidth = 1280;
constexpr int kDesktopHeight = 1024;
// The title of the game's window on the sample data.
const char* const kGameTitle = "Tesk Vorl";

// The camp's words on the sample data: its start message and the tutorial's two prompts, each
// with its arrow at the thing to click (while an arrow points, nothing else takes a click).
const wchar_t* const kCampStart = L"The camp. Something happened here.";
const wchar_t* const kChestPrompt = L"Open the small chest.";
const wchar_t* const kExcavationPrompt = L"Search the excavation.";
// The marker at the chest's prompt, where the tutorial's arrow holds the mouse for a minute of
// the recording, and the one at the excavation's prompt a little before the recording's end.
const char* const kChestMarker = "chest";
const char* const kExcavationMarker = "excavation";

// A rectangle of screen pixels.
struct Box
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
};

int Lightness(std::uint32_t pixel)
{
    return (int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF)) / 3;
}
// White as the screen shows it (the picture's colours may lose their lowest bits on the way).
bool IsWhite(std::uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) >= 240 && ((pixel >> 8) & 0xFF) >= 240 && (pixel & 0xFF) >= 240;
}

// The marker list as a player sees it over the game's picture: a white box around the picture's
// middle, its lines dark words on it, its Close button the light bar below it.
struct ShownList
{
    Box box;
    // The middle of each line's words, top first.
    std::vector<int> lineMiddles;
    // The middle of the Close button.
    int closeX = 0;
    int closeY = 0;
};

// Reads the list off the screen; nothing when no list of a list's size is drawn around `middle`.
std::optional<ShownList> FindList(const Screen& screen, int middleX, int middleY)
{
    if (screen.pixels.empty() || middleX <= 0 || middleY <= 0 || middleX >= screen.width ||
        middleY >= screen.height || !IsWhite(screen.At(middleX, middleY)))
        return std::nullopt;
    // The lines' words begin at the box's left edge and end before its middle: the column through
    // the middle crosses only white up to the box's top and bottom. The box's sides are found
    // along its last rows, below any line (a white thing of the game's picture may touch a side
    // higher up, where the dialog draws no frame).
    ShownList list;
    int top = middleY;
    while (top > 0 && IsWhite(screen.At(middleX, top - 1)))
        --top;
    int bottom = middleY;
    while (bottom + 1 < screen.height && IsWhite(screen.At(middleX, bottom + 1)))
        ++bottom;
    const int sidesY = bottom - 2;
    int left = middleX;
    while (left > 0 && IsWhite(screen.At(left - 1, sidesY)))
        --left;
    int right = middleX;
    while (right + 1 < screen.width && IsWhite(screen.At(right + 1, sidesY)))
        ++right;
    list.box = Box{left, top, right - left + 1, bottom - top + 1};
    if (list.box.width < 200 || list.box.width > 400 || list.box.height < 120 || list.box.height > 300)
        return std::nullopt;

    // Lines: bands of rows with dark pixels in the left half (gaps of a pixel or two inside a
    // line's letters belong to it).
    int bandStart = -1;
    int lastDark = -10;
    for (int y = list.box.y + 1; y < list.box.Bottom() - 1; ++y)
    {
        bool dark = false;
        for (int x = list.box.x + 1; x < middleX && !dark; ++x)
            dark = Lightness(screen.At(x, y)) < 100;
        if (!dark)
            continue;
        if (y - lastDark > 3)
        {
            if (bandStart >= 0)
                list.lineMiddles.push_back((bandStart + lastDark) / 2);
            bandStart = y;
        }
        lastDark = y;
    }
    if (bandStart >= 0)
        list.lineMiddles.push_back((bandStart + lastDark) / 2);

    // The Close button: below the box, past the dialog's dark frame, a light bar (looked for
    // beside the middle, where its word is not written).
    const int probeX = middleX + list.box.width / 4;
    int y = list.box.Bottom();
    while (y < std::min(list.box.Bottom() + 40, screen.height) && Lightness(screen.At(probeX, y)) > 150)
        ++y;
    while (y < std::min(list.box.Bottom() + 60, screen.height) && Lightness(screen.At(probeX, y)) <= 150)
        ++y;
    const int buttonTop = y;
    while (y < std::min(buttonTop + 60, screen.height) && Lightness(screen.At(probeX, y)) > 150)
        ++y;
    if (y - buttonTop < 8 || buttonTop >= list.box.Bottom() + 60)
        return std::nullopt;
    list.closeX = middleX;
    list.closeY = (buttonTop + y) / 2;
    return list;
}

// The demo both tests play, recorded once by the first that needs it: a first start, its name
// entry left open for half a minute, a name, Play, the opening cutscene to the camp, the start
// message clicked away, then the chest's prompt held for a minute (the arrow keeps the mouse for
// the chest all that time), the chest clicked, the excavation's prompt, and the excavation
// clicked, which opens its search.
std::string& RecordedDemo()
{
    static PloxTest::TempDir folder;
    static std::string path;
    if (path.empty())
        path = folder.File("camp-tutorial.dmo");
    return path;
}

class DemoMarkerListOnDisplay : public Story::StoryPlayer,
                                public ::testing::WithParamInterface<GameAppTest::GameBuild>
{
protected:
    void SetUp() override
    {
        Story::StoryPlayer::SetUp();
        ASSERT_TRUE(GameAppTest::HaveSampleData()) << "build the sample_data target first";
        program = GameAppTest::GameProgramPath(GetParam());
        if (program.empty())
            GTEST_SKIP() << "no optimised program named (PLOX_OPTIMISED_GAME)";
        if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no xdotool to send the pointer's and the keyboard's X events with";
    }
    void TearDown() override
    {
        // The program ends before its display; a test that failed midway kills it.
        game.reset();
        display.reset();
        Story::StoryPlayer::TearDown();
    }

    TLocationA* Camp() const { return dynamic_cast<TLocationA*>(app->GetTopScreen()); }
    bool ArrowHoldsTheMouse() const { return app->GetWidgetManager()->mExclusiveMouse; }

    void RecordTheDemo()
    {
        if (std::filesystem::exists(RecordedDemo()))
            return;
        const std::string recording = RecordedDemo() + ".part";
        app->SetCommandLineTail("-changedir=" + GameAppTest::SampleDataFolder() +
                                " -record -demofile=" + recording);
        StartToMenu();
        // The name entry of the first start stays open half a minute: the time a player of the
        // playback has to open the list over it.
        ASSERT_TRUE(PlayUntil([this] { return Menu() != nullptr && Menu()->IsNameEntryOpen(); }, 5.0f))
            << "the name entry did not open";
        Play(30.0f);
        CreateFirstPlayer("Ann");
        ClickMenuButton("_root.Menu.button1");
        ASSERT_TRUE(PlayUntil([this] { return Camp() != nullptr && Shown() == kCampStart; }, 60.0f))
            << StackNames() << " shown " << testing::PrintToString(Shown());
        Play(1.0f);
        ClickGameAt(512, 300);
        ASSERT_TRUE(WaitForText(kChestPrompt, 5.0f)) << testing::PrintToString(Shown());
        ASSERT_TRUE(ArrowHoldsTheMouse()) << "the chest's arrow lets other things take clicks";
        app->AddDemoMarker(kChestMarker);
        Play(60.0f);
        ASSERT_TRUE(ArrowHoldsTheMouse()) << "the chest's arrow went by itself";
        ClickWidget(*Camp()->mChest->GetButton(), "the chest");
        ASSERT_TRUE(WaitForText(kExcavationPrompt, 5.0f)) << testing::PrintToString(Shown());
        app->AddDemoMarker(kExcavationMarker);
        Play(2.0f);
        ClickWidget(*Camp()->mExcavations->GetButton(), "the excavation");
        ASSERT_TRUE(PlayUntil([this] { return Camp()->GetHoGame().IsEntered(); }, 10.0f))
            << "the search did not open";
        Play(3.0f);
        // A last record, so that the demo reaches the end of the recording.
        MoveInWindow(500, 300);
        app.reset();
        std::filesystem::rename(recording, RecordedDemo());
    }

    // The game on its own display playing the demo, waited for until its main menu shows (the
    // name entry of the recorded first start open on it) and its window has the keyboard.
    void StartThePlayback()
    {
        display = std::make_unique<PloxTest::VirtualDisplay>(kDesktopWidth, kDesktopHeight);
        if (!display->IsRunning())
            GTEST_SKIP() << "no X virtual framebuffer (Xvfb) to run a display on";
        game = std::make_unique<GameAppTest::GameProgram>(program);
        game->OnDisplay(display->Name());
        game->Start("-changedir=" + PloxTest::ShellQuote(GameAppTest::SampleDataFolder()) +
                    " -play -demofile=" + PloxTest::ShellQuote(RecordedDemo()));
        ASSERT_GT(game->Pid(), 0) << "the program did not start";
        ASSERT_TRUE(GameAppTest::WaitFor([this] { return Logged("] Main menu shown"); }, 240))
            << game->LogText();
        ASSERT_TRUE(
            GameAppTest::WaitFor([this] { return GameAppTest::LitShare(display->ReadScreen()) > 0.5; }, 60))
            << "the X server shows a black screen under the main menu";
        ASSERT_TRUE(GameAppTest::WaitFor(
            [this]
            {
                window = GameWindow();
                return window.width > 0 &&
                       Output("xdotool getwindowfocus") == std::to_string(window.id) + "\n";
            },
            30))
            << "the game's window is not shown or has no focus";
    }

    bool Logged(const std::string& text) const { return game->LogText().find(text) != std::string::npos; }

    std::string Output(const std::string& command) const { return GameAppTest::OutputOn(*display, command); }
    // The game's window and where it shows on the screen (its client area).
    GameAppTest::ShownWindow GameWindow() const
    {
        GameAppTest::ShownWindow place;
        place.name = kGameTitle;
        const std::string found =
            Output("xdotool search --name " + PloxTest::ShellQuote(std::string("^") + kGameTitle + "$"));
        place.id = std::strtoul(found.c_str(), nullptr, 10);
        if (place.id == 0)
            return place;
        const std::string shell = Output("xdotool getwindowgeometry --shell " + std::to_string(place.id));
        const auto field = [&shell](const std::string& name)
        {
            const std::size_t at = shell.find(name + "=");
            return at == std::string::npos ? 0 : std::atoi(shell.c_str() + at + name.size() + 1);
        };
        place.x = field("X");
        place.y = field("Y");
        place.width = field("WIDTH");
        place.height = field("HEIGHT");
        return place;
    }

    bool XInput(const std::string& arguments) const { return display->Run("xdotool " + arguments) == 0; }
    bool MoveTo(int x, int y) const
    {
        return XInput("mousemove " + std::to_string(x) + " " + std::to_string(y));
    }
    // A click as a hand makes it: the press, a tenth of a second, the release. Presses at one
    // place within the double-click time count as one run of clicks, every second one a double
    // click (as the window system counts them): a hand that means a new single click or a new
    // double click lets that time pass since its last press, and so does the test (a quick
    // program opened the list again at once, and the test's next click on the same line was
    // the fourth of a run, a double click that picked the line).
    bool ClickAt(int x, int y) { return MoveTo(x, y) && Press("mousedown 1 sleep 0.1 mouseup 1"); }
    bool DoubleClickAt(int x, int y) { return MoveTo(x, y) && Press("click --repeat 2 --delay 80 1"); }
    bool Press(const std::string& presses)
    {
        std::this_thread::sleep_until(lastPress + kDoubleClickTime);
        const bool sent = XInput(presses);
        lastPress = std::chrono::steady_clock::now();
        return sent;
    }
    // The toolkit's double-click time (half a second), and some more.
    static constexpr std::chrono::milliseconds kDoubleClickTime{700};
    std::chrono::steady_clock::time_point lastPress;
    // The pointer out of the list's way, over the game's picture (its cursor is drawn there).
    bool PointerAside() const { return MoveTo(window.x + 40, window.y + window.height - 40); }

    std::optional<ShownList> ListNow() const
    {
        return FindList(display->ReadScreen(), window.x + window.width / 2, window.y + window.height / 2);
    }
    // Presses L and waits for the list to show.
    std::optional<ShownList> OpenTheList()
    {
        std::optional<ShownList> list;
        if (!PointerAside() || !XInput("key l"))
            return list;
        GameAppTest::WaitFor([&] { return (list = ListNow()).has_value(); }, 30);
        return list;
    }
    // Clicks Close where it is drawn and waits for the list to go; false when it stays.
    bool CloseTheList(const ShownList& list)
    {
        return ClickAt(list.closeX, list.closeY) && PointerAside() &&
               GameAppTest::WaitFor([this] { return !ListNow().has_value(); }, 30);
    }
    // Whether the line shows picked: its row, at the box's right end where no word is written,
    // is no longer white.
    bool LineShowsPicked(const ShownList& list, int line) const
    {
        const Screen now = display->ReadScreen();
        const int y = list.lineMiddles[std::size_t(line)];
        return !IsWhite(now.At(list.box.Right() - 6, y)) &&
               IsWhite(now.At(list.box.Right() - 6, list.box.Bottom() - 4));
    }

    // Picks the first line of the list by clicks where it is drawn, as a player does: a click,
    // which shows it picked, then a double click, which closes the list.
    void PickTheFirstLine(const ShownList& list, const std::string& what)
    {
        SCOPED_TRACE(what);
        ASSERT_FALSE(list.lineMiddles.empty()) << "the list shows no line";
        const int x = list.box.x + 30;
        const int y = list.lineMiddles.front();
        ASSERT_TRUE(ClickAt(x, y));
        ASSERT_TRUE(PointerAside());
        EXPECT_TRUE(GameAppTest::WaitFor([&] { return LineShowsPicked(list, 0); }, 30))
            << "the click on the line did not pick it";
        ASSERT_TRUE(DoubleClickAt(x, y));
        ASSERT_TRUE(PointerAside());
        ASSERT_TRUE(GameAppTest::WaitFor([this] { return !ListNow().has_value(); }, 30))
            << "the double click left the list open";
    }

    // From the main menu, the list's first line, the chest, jumps to the chest's prompt; then
    // the list, opened again once the replay has come there (the chest's line gone from it),
    // shows the excavation's line alone, while the chest's arrow holds the replayed game's mouse.
    std::optional<ShownList> ToTheChestThenTheListAgain()
    {
        std::optional<ShownList> list = OpenTheList();
        EXPECT_TRUE(list.has_value()) << "L showed no marker list over the main menu";
        if (!list)
            return list;
        EXPECT_EQ(list->lineMiddles.size(), 2u) << "the list over the main menu shows both markers";
        PickTheFirstLine(*list, "the chest's line over the main menu");
        if (HasFailure())
            return std::nullopt;
        EXPECT_TRUE(GameAppTest::WaitFor([this] { return Logged("Game screen ready: TLocationA"); }, 240))
            << "the jump did not reach the camp:\n"
            << game->LogText();
        // The list opened while the jump still runs holds it before the chest (two lines); it is
        // closed and opened again until the jump has come to the chest.
        for (int tries = 0; tries < 60; ++tries)
        {
            list = OpenTheList();
            if (!list || list->lineMiddles.size() != 2u)
                break;
            if (!CloseTheList(*list))
            {
                ADD_FAILURE() << "Close did not close the list before the chest";
                return std::nullopt;
            }
        }
        EXPECT_TRUE(list.has_value()) << "L showed no marker list at the chest";
        if (list)
        {
            EXPECT_EQ(list->lineMiddles.size(), 1u)
                << "the list at the chest shows the excavation's marker alone";
        }
        return list && list->lineMiddles.size() == 1u ? list : std::nullopt;
    }

    // The demo recorded (once) and played on the display, up to the list open at the chest.
    std::optional<ShownList> PlayToTheChestWithTheListOpen()
    {
        RecordTheDemo();
        if (HasFatalFailure())
            return std::nullopt;
        StartThePlayback();
        if (HasFatalFailure() || IsSkipped())
            return std::nullopt;
        return ToTheChestThenTheListAgain();
    }

    std::string program;
    std::unique_ptr<PloxTest::VirtualDisplay> display;
    std::unique_ptr<GameAppTest::GameProgram> game;
    GameAppTest::ShownWindow window;
};

// During a playback, L opens the marker list; a line clicked where it is drawn shows picked, and
// its double click jumps to the marker and the playback goes on from there: over the main menu
// (the name entry open), to the chest, and again while the chest's arrow holds the replayed
// game's mouse (it held the list's clicks too: nothing reacted, and the held replay stood still
// for good), to the excavation, from where the replay opens the search and plays to its end.
TEST_P(DemoMarkerListOnDisplay, APickedMarkerJumpsThereAndThePlaybackGoesOn)
{
    const std::optional<ShownList> list = PlayToTheChestWithTheListOpen();
    if (IsSkipped())
        return;
    ASSERT_TRUE(list.has_value());

    const Screen atTheChest = display->ReadScreen();
    PickTheFirstLine(*list, "the excavation's line at the chest");
    if (HasFatalFailure())
        return;
    // The jump and the way on: the search replaces the camp on the screen, and the replay plays
    // to the recording's end.
    const Box picture{window.x, window.y, window.width, window.height};
    EXPECT_TRUE(GameAppTest::WaitFor(
        [&]
        {
            return GameAppTest::ChangedPixels(atTheChest, display->ReadScreen(), picture.x, picture.y,
                                              picture.width,
                                              picture.height) > picture.width * picture.height / 3;
        },
        120))
        << "the screen still shows the camp";
    EXPECT_TRUE(GameAppTest::WaitFor([this] { return Logged("Demo playback ends at update"); }, 120))
        << "the playback did not go on to the recording's end:\n"
        << game->LogText();
}

// The list's Close button, clicked where it is drawn while the chest's arrow holds the replayed
// game's mouse, closes the list; the playback's keys then work again (0 runs to the end).
TEST_P(DemoMarkerListOnDisplay, CloseClosesTheListWhileTheReplayedGameHoldsTheMouse)
{
    const std::optional<ShownList> list = PlayToTheChestWithTheListOpen();
    if (IsSkipped())
        return;
    ASSERT_TRUE(list.has_value());

    ASSERT_TRUE(CloseTheList(*list)) << "Close did not close the list";
    ASSERT_TRUE(XInput("key 0"));
    EXPECT_TRUE(GameAppTest::WaitFor([this] { return Logged("Demo playback ends at update"); }, 120))
        << "the playback did not run to its end:\n"
        << game->LogText();
}

INSTANTIATE_TEST_SUITE_P(Builds, DemoMarkerListOnDisplay,
                         ::testing::Values(GameAppTest::GameBuild::WithTheTests,
                                           GameAppTest::GameBuild::Optimised),
                         [](const ::testing::TestParamInfo<GameAppTest::GameBuild>& build)
                         { return GameAppTest::GameBuildName(build.param); });

} // namespace DemoMarkerListProgram

#endif
