#pragma once

// The game program as a player or a desktop starts it: a separate process with its own empty
// home folder (user data and settings inside it), SDL's dummy drivers unless a display is named,
// and the sample packs.

#include "support/ShellQuote.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"
#include "tests/game/app/GameAppTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifdef PLOX_GAME_PROGRAM

namespace GameAppTest
{

using PloxTest::ShellQuote;

// The builds of the game program the tests start: the one built with them (with the sanitizers in
// a test build), and the optimised one a user or packager builds, where the environment names it
// (PLOX_OPTIMISED_GAME: its path; CI builds it and names it).
enum class GameBuild
{
    WithTheTests,
    Optimised,
};
// The build's program; empty when no optimised program is named.
inline std::string GameProgramPath(GameBuild build)
{
    if (build == GameBuild::WithTheTests)
        return PLOX_GAME_PROGRAM;
    const char* path = std::getenv("PLOX_OPTIMISED_GAME");
    return path != nullptr ? path : "";
}
inline std::string GameBuildName(GameBuild build)
{
    return build == GameBuild::WithTheTests ? "TheTestBuild" : "TheOptimisedBuild";
}

// Waits, polling, until `done` holds; false when `seconds` ran out first.
inline bool WaitFor(const std::function<bool()>& done, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000.0));
    while (!done())
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// One run of the game program, in the launch folder with a private home. Run runs it to its end:
// shell text given runs while it is alive (its process id is $pid), and the exit code, standard
// error and the time from a signal to the end are collected. Start starts it and returns, for a
// test that talks to it while it runs.
class GameProgram
{
public:
    explicit GameProgram(std::string program = PLOX_GAME_PROGRAM)
        : mProgram(std::move(program)), mHome(std::make_shared<PloxTest::TempDir>()),
          mLaunch(std::make_shared<PloxTest::TempDir>())
    {
        std::filesystem::create_directories(mLaunch->Path());
    }
    // Another start of the same program as a user makes it beside this one: the same home, launch
    // folder and environment; its own output.
    std::unique_ptr<GameProgram> AnotherStart() const
    {
        auto other = std::make_unique<GameProgram>(mProgram);
        other->mHome = mHome;
        other->mLaunch = mLaunch;
        other->mUnset = mUnset;
        other->mDisplay = mDisplay;
        other->mAudio = mAudio;
        return other;
    }
    GameProgram(const GameProgram&) = delete;
    GameProgram& operator=(const GameProgram&) = delete;
    // A program started and still running when the test ends (a failed assertion) is killed.
    ~GameProgram()
    {
        if (mStarted.joinable())
        {
            if (Pid() > 0 && !HasEnded())
                Shell("kill -KILL " + std::to_string(Pid()) + " 2>/dev/null");
            mStarted.join();
        }
    }

    // Starts the program with the arguments and returns once it runs (Pid names it); the test
    // then talks to it while it runs, and WaitForEnd collects its end.
    void Start(const std::string& arguments)
    {
        const std::string script = "cd " + ShellQuote(mLaunch->Path().string()) + " && " + Command(arguments) +
                                   " >/dev/null 2>" + ShellQuote(mOut.File("stderr")) + " & echo $! >" +
                                   ShellQuote(mOut.File("pid")) + "; wait $!; echo $? >" +
                                   ShellQuote(mOut.File("code.part")) + "; date +%s%N >" + ShellQuote(mOut.File("end")) +
                                   "; mv " + ShellQuote(mOut.File("code.part")) + " " + ShellQuote(mOut.File("code"));
        mStarted = std::thread([script] { Shell("sh -c " + ShellQuote(script)); });
        for (int i = 0; i < 1000 && Pid() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The process id of the started program (0 before it runs).
    long Pid() const { return std::atol(PloxTest::ReadFileBytes(mOut.File("pid")).c_str()); }
    bool HasEnded() const { return std::filesystem::exists(mOut.File("code")); }
    // Waits at most `seconds` for the started program to end; its exit code, or -1 when it still
    // runs.
    int WaitForEnd(double seconds)
    {
        for (int i = 0; i < int(seconds * 100.0) && !HasEnded(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!HasEnded())
            return -1;
        if (mStarted.joinable())
            mStarted.join();
        return std::atoi(PloxTest::ReadFileBytes(mOut.File("code")).c_str());
    }
    // Sends the started program the signal (TERM, INT, HUP...) and notes the time it was sent.
    void SendSignal(const std::string& name) const
    {
        Shell("date +%s%N >" + ShellQuote(mOut.File("signal")) + "; kill -" + name + " " + std::to_string(Pid()));
    }
    // The processor time the started program has used so far, in seconds (all its threads).
    double ProcessorSeconds() const
    {
        // /proc/<pid>/stat: the 14th and 15th fields (user and system time in clock ticks),
        // counted after the command name in parentheses, which may hold blanks.
        const std::string stat = PloxTest::ReadFileBytes("/proc/" + std::to_string(Pid()) + "/stat");
        const std::size_t end = stat.rfind(')');
        if (end == std::string::npos)
            return 0.0;
        std::istringstream fields(stat.substr(end + 2));
        std::string field;
        long long ticks = 0;
        for (int index = 3; index <= 15 && fields >> field; ++index)
            if (index >= 14)
                ticks += std::atoll(field.c_str());
        return double(ticks) / ClockTicksPerSecond();
    }

    const PloxTest::TempDir& Home() const { return *mHome; }
    const PloxTest::TempDir& Launch() const { return *mLaunch; }
    std::string UserDataFolder() const { return mHome->File("data/Nemtrax Olvun/Tesk Vorl"); }
    std::string SettingsFile() const { return mHome->File("config/NemtraxOlvun/Krespol/registry.dat"); }
    std::string LogText() const { return PloxTest::ReadFileBytes(UserDataFolder() + "/LogFile.txt"); }

    // Runs the program with the arguments and waits for its end; `whileRunning` is shell text.
    int Run(const std::string& arguments, const std::string& whileRunning = "")
    {
        const std::string script =
            "cd " + ShellQuote(mLaunch->Path().string()) + " && " + Command(arguments) + " >/dev/null 2>" +
            ShellQuote(mOut.File("stderr")) + " & pid=$!; " + whileRunning +
            " wait $pid; echo $? >" + ShellQuote(mOut.File("code")) + "; date +%s%N >" + ShellQuote(mOut.File("end")) +
            "; [ -z \"$watchdog\" ] || kill $watchdog 2>/dev/null; true";
        const int shell = std::system(("sh -c " + ShellQuote(script)).c_str());
        EXPECT_EQ(shell, 0) << script;
        return std::atoi(PloxTest::ReadFileBytes(mOut.File("code")).c_str());
    }

    // The next runs find no display at all: no X11 or Wayland display, no driver asked for.
    void WithoutDisplay()
    {
        mUnset = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
        mDisplay.clear();
    }

    // The next runs open their window on the X display named (no display of another kind).
    // The toolkit's desktop-bus client keeps a buffer there to the end of the process, as the
    // sound probe's does (see WithTheSystemsSoundProbe).
    void OnDisplay(const std::string& name)
    {
        mUnset = "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
        mDisplay = "DISPLAY=" + ShellQuote(name) + " " + SystemLeaksOption();
    }

    // The next runs open sound as a player's system does: through the sound system's own driver,
    // here asked for a device that does not exist, so the program probes, fails and plays on
    // without sound (the same slow failing probe a machine without a sound card makes).
    // A system library that probe loads keeps a buffer to the end of the process: the leak
    // checker is told so (tests/support/system-leaks.supp), as it must not pass our own leaks.
    void WithTheSystemsSoundProbe()
    {
        mAudio = "SDL_AUDIODRIVER=alsa AUDIODEV=plox-no-such-device " + SystemLeaksOption();
    }

    // The next runs open sound as a player's machine does with nothing asked for: SDL picks the
    // system's sound driver and probes it (on a machine without a sound card the probe fails).
    void WithTheSystemsOwnSoundChoice()
    {
        WithTheSystemsSoundProbe();
        mAudio = mAudio.substr(mAudio.find("LSAN_OPTIONS="));
        mUnset += " -u SDL_AUDIODRIVER -u AUDIODEV";
    }

    // The next runs start through `launcher`, which is given the command that starts the program
    // (shell text) and gives the shell text to run instead; it must end by replacing itself with
    // that command (exec), so that the process id is the program's.
    void Through(std::function<std::string(const std::string&)> launcher) { mLauncher = std::move(launcher); }

    std::string StandardError() const { return PloxTest::ReadFileBytes(mOut.File("stderr")); }

    // Shell text: waits (at most `seconds`) until the log holds the text.
    std::string WaitForLog(const std::string& text, int seconds) const
    {
        return "n=0; while [ $n -lt " + std::to_string(seconds * 10) + " ] && ! grep -q " + ShellQuote(text) + " " +
               ShellQuote(UserDataFolder() + "/LogFile.txt") + " 2>/dev/null; do sleep 0.1; n=$((n+1)); done; ";
    }
    // Shell text: waits (at most `seconds`) until the log holds the text or the program has ended.
    std::string WaitForLogWhileRunning(const std::string& text, int seconds) const
    {
        return "n=0; while [ $n -lt " + std::to_string(seconds * 10) + " ] && kill -0 $pid 2>/dev/null && ! grep -q " +
               ShellQuote(text) + " " + ShellQuote(UserDataFolder() + "/LogFile.txt") +
               " 2>/dev/null; do sleep 0.1; n=$((n+1)); done; ";
    }
    // Shell text: waits (at most `seconds`) until the program catches SIGTERM (its handler is
    // installed), as /proc shows it.
    static std::string WaitForSigtermHandler(int seconds)
    {
        return "n=0; while [ $n -lt " + std::to_string(seconds * 100) +
               " ]; do m=$(awk '/^SigCgt/{print $2}' /proc/$pid/status 2>/dev/null); "
               "[ -n \"$m\" ] && [ $((0x$m & 0x4000)) -ne 0 ] && break; sleep 0.01; n=$((n+1)); done; ";
    }
    // Shell text: waits (at most `seconds`) until the log file exists.
    std::string WaitForLogFile(int seconds) const
    {
        return "n=0; while [ $n -lt " + std::to_string(seconds * 100) + " ] && [ ! -e " +
               ShellQuote(UserDataFolder() + "/LogFile.txt") + " ]; do sleep 0.01; n=$((n+1)); done; ";
    }
    // Shell text: waits (at most `seconds`) until the file exists.
    static std::string WaitForFile(const std::string& path, int seconds)
    {
        return "n=0; while [ $n -lt " + std::to_string(seconds * 10) + " ] && [ ! -e " + ShellQuote(path) +
               " ]; do sleep 0.1; n=$((n+1)); done; ";
    }
    // Shell text: sends the signal and notes the time it was sent.
    std::string Signal(const std::string& name) const
    {
        // A program that ignores the signal is killed 20 s later, so the test ends either way.
        return "date +%s%N >" + ShellQuote(mOut.File("signal")) + "; kill -" + name +
               " $pid; (sleep 20; kill -KILL $pid 2>/dev/null) & watchdog=$!; ";
    }
    // Milliseconds from the signal to the end of the program.
    long long MillisecondsToEnd() const
    {
        const long long sent = std::atoll(PloxTest::ReadFileBytes(mOut.File("signal")).c_str());
        const long long ended = std::atoll(PloxTest::ReadFileBytes(mOut.File("end")).c_str());
        return (ended - sent) / 1000000;
    }

private:
    // The leak checker's option that passes the system libraries' leaks
    // (tests/support/system-leaks.supp), never our own. The file is found through the source
    // folder the test program names (a path from the compiler may be relative to the build's
    // folder, and ctest runs a program in another one).
    static std::string SystemLeaksOption()
    {
        const char* source = std::getenv("PLOX_SOURCE_DIR");
        const std::filesystem::path leaks =
            std::filesystem::path(source != nullptr ? source : ".") / "tests/support/system-leaks.supp";
        return "LSAN_OPTIONS=" + ShellQuote("suppressions=" + leaks.string());
    }
    static int Shell(const std::string& command) { return std::system(command.c_str()); }
    static double ClockTicksPerSecond()
    {
        static const double ticks = []
        {
            PloxTest::TempDir folder;
            Shell("getconf CLK_TCK >" + ShellQuote(folder.File("ticks")));
            const double value = std::atof(PloxTest::ReadFileBytes(folder.File("ticks")).c_str());
            return value > 0.0 ? value : 100.0;
        }();
        return ticks;
    }

    // The program with the arguments in the run's environment.
    std::string Command(const std::string& arguments) const
    {
        const std::string command = mUnset + " HOME=" + ShellQuote(mHome->Path().string()) +
                                    " XDG_DATA_HOME=" + ShellQuote(mHome->File("data")) + " XDG_CONFIG_HOME=" +
                                    ShellQuote(mHome->File("config")) + " " + mAudio + " " + mDisplay + " " +
                                    ShellQuote(mProgram) + " " + arguments;
        return mLauncher ? mLauncher(command) : command;
    }

    std::string mProgram;
    // Shared with the other starts made beside this one (AnotherStart).
    std::shared_ptr<PloxTest::TempDir> mHome;
    std::shared_ptr<PloxTest::TempDir> mLaunch;
    PloxTest::TempDir mOut;
    std::string mUnset = "env";
    std::string mDisplay = "SDL_VIDEODRIVER=dummy";
    std::string mAudio = "SDL_AUDIODRIVER=dummy";
    std::function<std::string(const std::string&)> mLauncher;
    std::thread mStarted;
};

// A point of the game's picture (1024 x 768), wherever the window shows it.
struct GamePoint
{
    int x;
    int y;
};

// A shown top-level window of a display: its id, where its client area shows on the screen, and
// its title.
struct ShownWindow
{
    unsigned long id = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string name;
    bool operator==(const ShownWindow&) const = default;
};

// Runs a command on the display; its standard output (empty when the command fails).
inline std::string OutputOn(const PloxTest::VirtualDisplay& display, const std::string& command)
{
    const PloxTest::TempDir folder;
    if (display.Run(command + " >" + ShellQuote(folder.File("out")) + " 2>/dev/null") != 0)
        return {};
    return PloxTest::ReadFileBytes(folder.File("out"));
}

// The windows in a list of shown top-level windows, one a line: "id x y width height name" (as
// the other client of the tests prints them), in the list's order.
inline std::vector<ShownWindow> ReadShownWindows(const std::string& list)
{
    std::vector<ShownWindow> windows;
    std::istringstream lines(list);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream fields(line);
        ShownWindow window;
        if (fields >> window.id >> window.x >> window.y >> window.width >> window.height)
        {
            std::getline(fields >> std::ws, window.name);
            windows.push_back(window);
        }
    }
    return windows;
}

// The number of pixels in the rectangle (screen pixels) that differ between the two screens,
// leaving out those within `spareX` and `spareY` of a point (the cursor drawn at the pointer).
inline int ChangedPixels(const PloxTest::VirtualDisplay::Screen& before,
                         const PloxTest::VirtualDisplay::Screen& after, int left, int top, int width,
                         int height, int spareX = 0, int spareY = 0, int pointX = -10000, int pointY = -10000)
{
    if (before.pixels.empty() || after.pixels.empty() || before.width != after.width ||
        before.height != after.height)
        return 0;
    int changed = 0;
    for (int y = std::max(top, 0); y < std::min(top + height, after.height); ++y)
        for (int x = std::max(left, 0); x < std::min(left + width, after.width); ++x)
            if (std::abs(x - pointX) > spareX || std::abs(y - pointY) > spareY)
                changed += before.At(x, y) != after.At(x, y) ? 1 : 0;
    return changed;
}

// The share of the screen's pixels that are not black.
inline double LitShare(const PloxTest::VirtualDisplay::Screen& screen)
{
    if (screen.pixels.empty())
        return 0.0;
    const auto lit = std::count_if(screen.pixels.begin(), screen.pixels.end(), [](std::uint32_t p) { return p != 0; });
    return static_cast<double>(lit) / static_cast<double>(screen.pixels.size());
}

inline bool HaveSampleData()
{
    return std::filesystem::exists(SampleDataFolder() + "/Properties.pak") &&
           std::filesystem::exists(SampleDataFolder() + "/2dGame/data/Game.pak");
}

} // namespace GameAppTest

#endif
