// The game program as a player or a desktop starts it: a separate process with its own empty
// home folder (user data and settings inside it), SDL's dummy drivers and the sample packs. What
// it prints, its exit code and the files it leaves are what a user meets.
#include "framework/app/RaiseRequest.h"
#include "framework/base/PakWriter.h"

#include "game/core/GamesBase.h"

#include "platform/InstanceLock.h"

#include "support/ShellQuote.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"
#include "tests/game/app/GameAppTestSupport.h"
#include "tests/game/app/GameProgramSupport.h"
#include "tests/game/app/PlayerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#ifdef PLOX_GAME_PROGRAM

namespace
{

namespace fs = std::filesystem;
using GameAppTest::GameProgram;
using GameAppTest::HaveSampleData;
using GameAppTest::LitShare;
using GameAppTest::SampleDataFolder;

using PloxTest::ShellQuote;

// A data folder with the sample game pack and a properties pack of the given files.
void WriteDataFolder(const PloxTest::TempDir& data, const std::vector<std::pair<std::string, std::string>>& files)
{
    fs::create_directories(data.Path() / "2dGame" / "data");
    fs::copy_file(SampleDataFolder() + "/2dGame/data/Game.pak", data.File("2dGame/data/Game.pak"));
    fs::copy_file(SampleDataFolder() + "/Splashscreen.xml", data.File("Splashscreen.xml"));
    Plox::PakWriter properties;
    std::string error;
    for (const auto& [name, text] : files)
        ASSERT_TRUE(properties.AddFile(name, text, 0, error)) << error;
    ASSERT_TRUE(properties.WriteFile(data.File("Properties.pak"), error)) << error;
}

TEST(GameProgramTest, AFailedStartUpSaysWhyEndsWithAnErrorCodeAndLeavesTheSettingsAlone)
{
    ASSERT_TRUE(HaveSampleData()) << "build the sample_data target first";
    PloxTest::TempDir data;
    WriteDataFolder(data, {{"localized\\Common.xml",
                            "<?xml version=\"1.0\"?>\n<Properties>\n  <String id=\"A\">x</Strin>\n</Properties>\n"}});
    GameProgram game;
    const std::string settings = "the player's settings, kept byte for byte";
    game.Home().Write("config/NemtraxOlvun/Krespol/registry.dat", settings);

    EXPECT_NE(game.Run("-changedir=" + ShellQuote(data.Path().string())), 0);
    EXPECT_NE(game.StandardError().find("FATAL ERROR: "), std::string::npos) << game.StandardError();
    EXPECT_NE(game.StandardError().find("Common.xml"), std::string::npos) << game.StandardError();
    EXPECT_NE(game.LogText().find("FATAL ERROR: "), std::string::npos) << game.LogText();
    EXPECT_EQ(PloxTest::ReadFileBytes(game.SettingsFile()), settings);
}

TEST(GameProgramTest, ADamagedDataPackIsNamedAndEndsWithAnErrorCode)
{
    ASSERT_TRUE(HaveSampleData()) << "build the sample_data target first";
    PloxTest::TempDir data;
    WriteDataFolder(data, {});
    // The properties pack cut short: its table promises more than the file holds.
    const std::string pack = PloxTest::ReadFileBytes(SampleDataFolder() + "/Properties.pak");
    data.Write("Properties.pak", pack.substr(0, pack.size() / 2));
    GameProgram game;

    EXPECT_NE(game.Run("-changedir=" + ShellQuote(data.Path().string())), 0);
    EXPECT_NE(game.StandardError().find("FATAL ERROR: "), std::string::npos) << game.StandardError();
    EXPECT_NE(game.StandardError().find("Properties.pak"), std::string::npos) << game.StandardError();
    EXPECT_NE(game.LogText().find("Properties.pak"), std::string::npos) << game.LogText();
}

TEST(GameProgramTest, ABadCommandLineSaysWhyAndEndsWithAnErrorCode)
{
    ASSERT_TRUE(HaveSampleData()) << "build the sample_data target first";
    struct Case
    {
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"-bogus", "FATAL ERROR: Invalid command line parameter: -bogus"},
        {"-play -demofile=missing.dmo", "FATAL ERROR: Demo file not found: "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.arguments);
        GameProgram game;
        EXPECT_NE(game.Run("-changedir=" + ShellQuote(SampleDataFolder()) + " " + c.arguments), 0);
        EXPECT_NE(game.StandardError().find(c.message), std::string::npos) << game.StandardError();
        EXPECT_NE(game.LogText().find(c.message), std::string::npos) << game.LogText();
    }
}

TEST(GameProgramTest, WithoutADisplayTheProgramSaysSoAndEndsWithAnErrorCode)
{
    ASSERT_TRUE(HaveSampleData()) << "build the sample_data target first";
    GameProgram game;
    game.WithoutDisplay();
    EXPECT_NE(game.Run("-changedir=" + ShellQuote(SampleDataFolder())), 0);
    EXPECT_NE(game.StandardError().find("FATAL ERROR: Cannot open the game's window: No display"), std::string::npos)
        << game.StandardError();
}

// A first start (full screen) on a real X display with no other client (no window manager): once
// the main menu is up, the X server shows the menu, not a black screen. The frames the program
// draws reach the window. The sound is probed as on a player's machine: the time its failing probe
// takes is what once left the window showing pixels the renderer no longer drew into.
TEST(GameProgramTest, TheMainMenuShowsOnARealDisplay)
{
    ASSERT_TRUE(HaveSampleData()) << "build the sample_data target first";
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1280, 1024}})
    {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        PloxTest::VirtualDisplay display(width, height);
        if (!display.IsRunning())
            GTEST_SKIP() << "no X virtual framebuffer (Xvfb) to run a display on";
        GameProgram game;
        game.OnDisplay(display.Name());
        game.WithTheSystemsSoundProbe();
        const PloxTest::TempDir control;
        const std::string seen = control.File("seen");
        int code = -1;
        std::thread run([&] {
            code = game.Run("-changedir=" + ShellQuote(SampleDataFolder()),
                            GameProgram::WaitForFile(seen, 240) + game.Signal("TERM"));
        });
        // The menu is up once the log says so; the screen is read until it shows something (the
        // menu fades in) or a generous time is over.
        double lit = 0.0;
        bool menuShown = false;
        for (int wait = 0; wait < 1200 && lit < 0.5; ++wait)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            menuShown = menuShown || game.LogText().find("] Main menu shown") != std::string::npos;
            if (menuShown)
                lit = LitShare(display.ReadScreen());
        }
        std::ofstream(seen) << "done";
        run.join();
        EXPECT_TRUE(menuShown) << game.LogText();
        EXPECT_GE(lit, 0.5) << "the X server shows a black screen under the main menu";
        EXPECT_EQ(code, 0) << game.StandardError();
    }
}

// A start on a machine without a sound card: the system's sound library complained eight lines to
// the terminal at each probe, a wall of errors before the menu. Its lines now go to the log, and
// the terminal holds one line saying that the game runs without sound. Probed both as a player's
// machine probes (nothing asked for) and with the sound library asked for a device that does not
// exist (which fails also on a machine that has a sound card).
TEST(GameProgramTest, AStartWithoutASoundDeviceWritesOneLineAboutSoundToTheTerminal)
{
    ASSERT_TRUE(HaveSampleData()) << "build the sample_data target first";
    for (const bool systemsChoice : {true, false})
    {
        SCOPED_TRACE(systemsChoice ? "the system's own choice" : "the sound library, no such device");
        GameProgram game;
        if (systemsChoice)
            game.WithTheSystemsOwnSoundChoice();
        else
            game.WithTheSystemsSoundProbe();
        const int code = game.Run("-changedir=" + ShellQuote(SampleDataFolder()),
                                  game.WaitForLogWhileRunning("Main menu shown", 240) + game.Signal("TERM"));
        EXPECT_EQ(code, 0) << game.StandardError();
        const std::string log = game.LogText();
        ASSERT_NE(log.find("] Main menu shown"), std::string::npos) << log;
        const bool silent = log.find("No audio device") != std::string::npos;
        if (!systemsChoice)
        {
            ASSERT_TRUE(silent) << "a device that does not exist was opened\n" << log;
        }

        std::vector<std::string> aboutSound;
        std::istringstream lines(game.StandardError());
        for (std::string line; std::getline(lines, line);)
        {
            std::string lower = line;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            for (const char* word : {"sound", "audio", "alsa", "pcm", "card"})
                if (lower.find(word) != std::string::npos)
                {
                    aboutSound.push_back(line);
                    break;
                }
        }
        EXPECT_EQ(aboutSound.size(), silent ? 1u : 0u) << game.StandardError();
        if (silent && !aboutSound.empty())
        {
            EXPECT_NE(aboutSound[0].find("runs without sound"), std::string::npos) << aboutSound[0];
        }
        // What the sound library said is in the log, each message once.
        if (!systemsChoice)
        {
            EXPECT_NE(log.find("Sound library: "), std::string::npos) << log;
            const std::size_t first = log.find("Sound library: ");
            const std::size_t end = log.find('\n', first);
            const std::string message = log.substr(first + 15, end - first - 15);
            EXPECT_EQ(log.find(message, end), std::string::npos) << "said twice: " << message;
        }
    }
}

// SIGTERM (the session's end, or `kill`) at the main menu: no question, the program ends in
// time, and the log shows how long the way to the menu took. The numbered demo recorded meanwhile
// lives in the user data folder; demo files in the folder the program was started from are
// neither counted nor deleted.
TEST(GameProgramTest, SigtermAtTheMenuEndsTheGameInTimeAndDemosStayInTheUserDataFolder)
{
    ASSERT_TRUE(HaveSampleData()) << "build the sample_data target first";
    GameProgram game;
    game.Launch().Write("ploxapp1.dmo", "a demo of the launch folder");
    game.Launch().Write("ploxapp2.dmo", "another one");

    const int code = game.Run("-changedir=" + ShellQuote(SampleDataFolder()) + " -recnum=2",
                              game.WaitForLog("Main menu shown", 120) + game.Signal("TERM"));
    EXPECT_EQ(code, 0) << game.StandardError();
    // Two seconds on a normal build; a sanitizer build on a loaded two-core machine takes longer
    // to save and unwind, so the bound here only tells a prompt end from a hang.
    EXPECT_LT(game.MillisecondsToEnd(), 10000);
    const std::string log = game.LogText();
    EXPECT_NE(log.find("] Main menu shown"), std::string::npos) << log;
    EXPECT_NE(log.find("Signal 15"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(game.SettingsFile()));
    EXPECT_TRUE(fs::exists(game.Launch().File("ploxapp1.dmo")));
    EXPECT_TRUE(fs::exists(game.Launch().File("ploxapp2.dmo")));
    EXPECT_TRUE(fs::exists(game.UserDataFolder() + "/ploxapp1.dmo")) << "the recording of this run";
}

// SIGTERM at each moment of the start: as soon as the program takes the signal (before its log
// exists), when the log is opened, while the menu sets itself up, and at once after the launch.
// Each ends the program the orderly way: exit 0 and the log line. Only a signal that comes while
// the shared libraries are still being loaded, before the program's first static object, meets
// the default action (exit 143): then nothing of the run exists yet, so nothing is lost and no
// settings are written.
TEST(GameProgramTest, SigtermAtEachMomentOfTheStartEndsTheGameTheOrderlyWay)
{
    ASSERT_TRUE(HaveSampleData()) << "build the sample_data target first";
    struct Moment
    {
        const char* name;
        // Shell text that waits for the moment in the run of that program.
        std::function<std::string(const GameProgram&)> waitFor;
        bool mayComeBeforeTheProgram;
    };
    const Moment moments[] = {
        {"as soon as the program takes it",
         [](const GameProgram&) { return GameProgram::WaitForSigtermHandler(60); }, false},
        {"when the log opens", [](const GameProgram& game) { return game.WaitForLogFile(60); }, false},
        {"while the menu sets itself up",
         [](const GameProgram& game) { return game.WaitForLog("AddedToManager - TMenuScreen", 120); }, false},
        {"at once after the launch", [](const GameProgram&) { return std::string(); }, true},
    };
    for (const Moment& moment : moments)
    {
        SCOPED_TRACE(moment.name);
        GameProgram game;
        const std::string wait = moment.waitFor(game);
        const int code = game.Run("-changedir=" + ShellQuote(SampleDataFolder()), wait + game.Signal("TERM"));
        if (moment.mayComeBeforeTheProgram && code == 143)
        {
            EXPECT_FALSE(fs::exists(game.SettingsFile())) << "a run ended by default wrote settings";
            continue;
        }
        EXPECT_EQ(code, 0) << game.StandardError();
        EXPECT_LT(game.MillisecondsToEnd(), 30000);
        const std::string log = game.LogText();
        EXPECT_NE(log.find("Signal 15"), std::string::npos) << log;
    }
}

// Damaged demos in the program itself: a small demo recorded by the game (its start to the main
// menu), then played with one byte of its first record flipped, cut two bytes into its records,
// and with version 1 in its header. Each is refused at the start with its message, or its
// playback ends where the damage leaves it, with a log line, and the program then ends on
// SIGTERM the orderly way. (Which of the two a variant meets depends on the records the run
// made.)
TEST(GameProgramTest, ADamagedDemoIsRefusedOrEndsItsPlaybackWithALogLineAndTheProgramEndsOnSigterm)
{
    ASSERT_TRUE(HaveSampleData()) << "build the sample_data target first";
    PloxTest::TempDir demos;
    const std::string recorded = demos.File("small.dmo");
    {
        GameProgram game;
        EXPECT_EQ(game.Run("-changedir=" + ShellQuote(SampleDataFolder()) + " -record -demofile=" + ShellQuote(recorded),
                           game.WaitForLog("Main menu shown", 120) + game.Signal("TERM")),
                  0)
            << game.StandardError();
    }
    const std::string good = PloxTest::ReadFileBytes(recorded);
    // The game's product version text is empty: the records begin at byte 26.
    ASSERT_GT(good.size(), 40u);
    std::string flipped = good;
    flipped[26] = char(~flipped[26]);
    std::string older = good;
    older[4] = 1;
    const std::pair<const char*, std::string> variants[] = {
        {"a flipped byte", flipped}, {"cut short", good.substr(0, 28)}, {"version 1", older}};
    for (const auto& [what, bytes] : variants)
    {
        SCOPED_TRACE(what);
        const std::string file = demos.Write("damaged.dmo", bytes);
        GameProgram game;
        const int code =
            game.Run("-changedir=" + ShellQuote(SampleDataFolder()) + " -play -demofile=" + ShellQuote(file),
                     game.WaitForLogWhileRunning("Demo playback ends at update", 180) + game.Signal("TERM"));
        const std::string log = game.LogText();
        if (log.find("FATAL ERROR: Invalid demo file.") != std::string::npos)
        {
            EXPECT_EQ(code, 1) << game.StandardError();
            continue;
        }
        EXPECT_NE(log.find("Demo playback ends at update"), std::string::npos) << log;
        EXPECT_EQ(code, 0) << game.StandardError();
        EXPECT_NE(log.find("Signal 15"), std::string::npos) << log;
        // As for the other signals: the bound only tells a prompt end from a hang.
        EXPECT_LT(game.MillisecondsToEnd(), 10000);
    }
}

// Every regular file below the user data folder.
std::set<std::string> FilesIn(const GameProgram& game)
{
    std::set<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(game.UserDataFolder(), error), end; !error && entry != end;
         entry.increment(error))
        if (entry->is_regular_file(error))
            files.insert(fs::relative(entry->path(), game.UserDataFolder()).string());
    return files;
}

// The requests second starts left in the user data folder: files named "*.request", in any
// folder below it.
std::set<std::string> RequestsLeft(const GameProgram& game)
{
    std::set<std::string> requests;
    for (const std::string& file : FilesIn(game))
        if (fs::path(file).extension() == ".request")
            requests.insert(file);
    return requests;
}

// A start of the game beside a copy that runs in the same user data folder, against the program
// built with the tests and the optimised one (a user's build), where named.
class GameSecondStart : public ::testing::TestWithParam<GameAppTest::GameBuild>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HaveSampleData()) << "build the sample_data target first";
        const std::string program = GameAppTest::GameProgramPath(GetParam());
        if (program.empty())
            GTEST_SKIP() << "no optimised program named (PLOX_OPTIMISED_GAME)";
        game = std::make_unique<GameProgram>(program);
    }

    // The test stands for a running copy that never answers (stuck, or still loading): it holds
    // the user data folder's single-copy lock.
    void HoldTheFolderAsAStuckCopy()
    {
        fs::create_directories(game->UserDataFolder());
        ASSERT_EQ(stuckCopy.AcquireFolder(game->UserDataFolder(), "Tesk Vorl.lock"),
                  Platform::InstanceLock::Result::Acquired);
    }
    // Starts another copy and waits until it has left its request (it then waits for the answer),
    // or has ended.
    std::unique_ptr<GameProgram> StartWaitingCopy()
    {
        std::unique_ptr<GameProgram> start = game->AnotherStart();
        start->Start(data);
        EXPECT_TRUE(GameAppTest::WaitFor([&] { return start->HasEnded() || !RequestsLeft(*game).empty(); }, 120))
            << "no request was left";
        return start;
    }

    const std::string data = "-changedir=" + ShellQuote(SampleDataFolder());
    std::unique_ptr<GameProgram> game;
    Platform::InstanceLock stuckCopy;
};

// A second copy started while the game runs brings the running copy's window to the front and
// ends, its work done (exit 0). It neither moves the running copy's log aside (where the running
// copy writes on) nor, asked to keep one numbered demo, deletes the running copy's older demos, nor
// writes the settings: the running copy's in-progress mark and every value stay as that copy keeps
// them. It leaves no file behind.
TEST_P(GameSecondStart, ASecondCopyBringsTheRunningWindowForwardAndLeavesItsLogDemosAndSettingsAlone)
{
    const std::string folder = "data/Nemtrax Olvun/Tesk Vorl/";
    game->Home().Write(folder + "ploxapp1.dmo", "an older demo");
    game->Home().Write(folder + "ploxapp2.dmo", "the newest demo");
    game->Start(data);
    ASSERT_GT(game->Pid(), 0) << "the program did not start";
    ASSERT_TRUE(GameAppTest::WaitFor([this] { return game->LogText().find("] Main menu shown") != std::string::npos; },
                                     240))
        << game->LogText();
    const std::string settings = PloxTest::ReadFileBytes(game->SettingsFile());
    ASSERT_FALSE(settings.empty()) << "the running copy keeps no settings file";
    const std::set<std::string> files = FilesIn(*game);

    const std::unique_ptr<GameProgram> second = game->AnotherStart();
    second->Start(data + " -recnum=1");
    EXPECT_EQ(second->WaitForEnd(120), 0) << second->StandardError();
    EXPECT_NE(second->StandardError().find("is already running: its window comes to the front"), std::string::npos)
        << second->StandardError();
    const std::string after = PloxTest::ReadFileBytes(game->SettingsFile());
    EXPECT_TRUE(after == settings) << "the second copy wrote the settings: " << settings.size() << " bytes before, "
                                   << after.size() << " after";
    EXPECT_EQ(FilesIn(*game), files) << "the second copy left or removed files";

    // The running copy answers between its frames, not once in a while: a second start on a busy
    // machine, whose own start takes seconds, must not find its wait run out. Requests left as a
    // second start leaves them, one after another, are each answered within a second.
    const std::string userData = game->UserDataFolder() + "/";
    long slowest = 0;
    for (int i = 0; i < 10; ++i)
    {
        const std::string request = RaiseRequest::Leave(userData);
        ASSERT_FALSE(request.empty());
        const auto left = std::chrono::steady_clock::now();
        const bool answered = GameAppTest::WaitFor([&] { return RaiseRequest::IsAnswered(userData, request); }, 30);
        const long took = long(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - left)
                                   .count());
        RaiseRequest::Forget(userData, request);
        ASSERT_TRUE(answered) << "request " << i << " was not answered";
        slowest = std::max(slowest, took);
    }
    std::cout << "[ time     ] the slowest of ten answers of the running copy: " << slowest << " ms\n";
    EXPECT_LT(slowest, 1000);

    game->SendSignal("TERM");
    EXPECT_EQ(game->WaitForEnd(60), 0) << game->StandardError();
    const std::string log = game->LogText();
    EXPECT_NE(log.find("the window comes to the front"), std::string::npos) << log;
    EXPECT_NE(log.find("Signal 15"), std::string::npos) << "the running copy logs on into its file:\n" << log;
    EXPECT_EQ(log.find("is already running"), std::string::npos) << "the second copy wrote into it:\n" << log;
    EXPECT_FALSE(fs::exists(game->UserDataFolder() + "/LogFile.old.txt")) << "the log was moved aside";
    EXPECT_TRUE(fs::exists(game->UserDataFolder() + "/ploxapp1.dmo")) << "a demo of the running copy was deleted";
    EXPECT_TRUE(fs::exists(game->UserDataFolder() + "/ploxapp2.dmo"));
}

// A second start that waits for the running copy's answer ends at once on SIGTERM, SIGINT or
// SIGHUP (the session's end, Ctrl+C, a closed terminal): no "already running" box that would
// wait for a click, and its request goes with it. The running copy here never answers.
TEST_P(GameSecondStart, ASignalEndsASecondStartWaitingForTheAnswerAtOnce)
{
    HoldTheFolderAsAStuckCopy();
    for (const char* signal : {"TERM", "INT", "HUP"})
    {
        SCOPED_TRACE(signal);
        const std::unique_ptr<GameProgram> second = StartWaitingCopy();
        ASSERT_FALSE(second->HasEnded()) << "it did not wait\n" << second->StandardError();
        second->SendSignal(signal);
        EXPECT_EQ(second->WaitForEnd(60), 0) << second->StandardError();
        EXPECT_EQ(second->StandardError().find("already running"), std::string::npos) << second->StandardError();
        // The answer would have been waited for four seconds; the end comes long before.
        EXPECT_LT(second->MillisecondsToEnd(), 2500);
        std::cout << "[ time     ] SIG" << signal << " to the end of a waiting second start: "
                  << second->MillisecondsToEnd() << " ms\n";
        EXPECT_TRUE(RequestsLeft(*game).empty()) << "its request stayed";
    }
}

// Two second starts at once while the running copy never answers: the one whose wait runs out
// first takes back its own request only. The other, still waiting then, finds its request where it
// left it: it too gives up in its time and says that the game runs, instead of taking the first
// one's withdrawal for an answer and saying that the window came forward.
TEST_P(GameSecondStart, ASecondStartThatGivesUpTakesBackItsOwnRequestOnly)
{
    HoldTheFolderAsAStuckCopy();
    const std::unique_ptr<GameProgram> first = game->AnotherStart();
    const std::unique_ptr<GameProgram> other = game->AnotherStart();
    first->Start(data);
    other->Start(data);
    for (GameProgram* start : {first.get(), other.get()})
    {
        SCOPED_TRACE(start == first.get() ? "the first start" : "the other start");
        EXPECT_EQ(start->WaitForEnd(120), 1) << start->StandardError();
        EXPECT_NE(start->StandardError().find("is already running."), std::string::npos) << start->StandardError();
        EXPECT_EQ(start->StandardError().find("comes to the front"), std::string::npos) << start->StandardError();
    }
    EXPECT_TRUE(RequestsLeft(*game).empty());
}

INSTANTIATE_TEST_SUITE_P(Builds, GameSecondStart,
                         ::testing::Values(GameAppTest::GameBuild::WithTheTests, GameAppTest::GameBuild::Optimised),
                         [](const ::testing::TestParamInfo<GameAppTest::GameBuild>& build)
                         { return GameAppTest::GameBuildName(build.param); });

} // namespace

// Named, not anonymous: the fixture derives from the shared player fixture.
namespace GameProgramCamp
{

// A player's way from a first start to the camp, recorded as a demo by the game on the sample
// data: the name typed into the name entry, Play, the camp set up, then the player stays a while.
class CampWalkRecording : public GameAppTest::PlayerFixture
{
protected:
    GamesBase* TopGame() const { return dynamic_cast<GamesBase*>(app->GetTopScreen()); }
    bool CampReady() const
    {
        return TopGame() != nullptr && std::strcmp(TopGame()->GetClassName(), "TLocationA") == 0 &&
               TopGame()->IsSceneReady();
    }

    // Records the walk into the demo file; the program replays it at the same update counts.
    void RecordWalk(const std::string& demoFile)
    {
        app->SetCommandLineTail("-changedir=" + SampleDataFolder() + " -record -demofile=" + demoFile);
        StartToMenu();
        CreateFirstPlayer("Ann");
        ClickMenuButton("_root.Menu.button1");
        ASSERT_TRUE(PlayUntil([this] { return CampReady(); }, 60.0f)) << "the camp did not set itself up";
        // The replay sets the camp up later (its pictures load while the game runs on), so the
        // recording goes on for as long again as a slow machine may need: the demo's last
        // record holds the replay there.
        Play(20.0f);
        MoveInWindow(500, 300);
        app.reset();
    }
};

// SIGTERM (the session's end) while the camp is shown, in the program itself: the player's way
// to the camp replayed from a demo, then the signal. No question is asked; the camp's state and
// the profile are saved, and the program ends promptly.
TEST_F(CampWalkRecording, SigtermWhileTheCampIsShownSavesTheCampAndTheProfile)
{
    PloxTest::TempDir demos;
    const std::string demoFile = demos.File("camp.dmo");
    RecordWalk(demoFile);
    ASSERT_TRUE(fs::exists(demoFile));

    GameProgram game;
    const int code =
        game.Run("-changedir=" + ShellQuote(SampleDataFolder()) + " -play -demofile=" + ShellQuote(demoFile),
                 game.WaitForLog("Game screen ready: TLocationA", 180) + game.Signal("TERM"));
    const std::string log = game.LogText();
    ASSERT_NE(log.find("Game screen ready: TLocationA"), std::string::npos) << log;
    EXPECT_EQ(code, 0) << game.StandardError();
    // A release build ends within two seconds; a sanitizer build on a loaded machine takes
    // longer to save and unwind, so the bound here only tells a prompt end from a hang.
    EXPECT_LT(game.MillisecondsToEnd(), 10000);
    std::cout << "[ time     ] SIGTERM to the end with the camp shown: " << game.MillisecondsToEnd()
              << " ms\n";
    EXPECT_NE(log.find("Signal 15"), std::string::npos) << log;

    std::vector<std::string> saved;
    for (const auto& entry : fs::directory_iterator(game.UserDataFolder()))
        saved.push_back(entry.path().filename().string());
    const auto has = [&saved](const std::string& extension)
    {
        return std::any_of(saved.begin(), saved.end(),
                           [&extension](const std::string& name)
                           { return fs::path(name).extension() == extension; });
    };
    EXPECT_TRUE(has(".locsave")) << "the camp's state";
    EXPECT_TRUE(has(".xml")) << "the profile";
    // The camp saved its state when it was set up (with the profile, which the name entry wrote
    // first): the files alone do not show the signal's save. The log does: the state was written
    // after the signal came.
    const std::size_t signal = log.find("Signal 15");
    ASSERT_NE(signal, std::string::npos);
    EXPECT_NE(log.find("Zapisano stan gry!", signal), std::string::npos) << "the signal saved nothing:\n" << log;
}

} // namespace GameProgramCamp

#endif
