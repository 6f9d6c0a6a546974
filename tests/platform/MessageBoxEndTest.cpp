// A message box of the program on a private X display, shown by the program that the tests then
// end: a termination request (SIGTERM, SIGINT, SIGHUP) ends the wait for the box at once and takes
// the box away, and a program killed outright takes its box along. The process that shows the box
// killed or stopped ends the wait and takes its box along too, and where no such process can start
// no box shows at all. The box itself is the toolkit's; what is tested is that it never holds the
// program's end nor outlives it.
#include "support/ChildProcess.h"
#include "support/ShellQuote.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

namespace
{

using Clock = std::chrono::steady_clock;

int Shell(const std::string& command)
{
    return std::system(command.c_str());
}

bool WaitFor(const std::function<bool()>& done, double seconds)
{
    const auto end = Clock::now() + std::chrono::milliseconds(int(seconds * 1000.0));
    while (!done())
    {
        if (Clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class MessageBoxEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::system("command -v xwininfo >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no xwininfo to list the display's windows with";
        display = std::make_unique<PloxTest::VirtualDisplay>(800, 600);
        if (!display->IsRunning())
            GTEST_SKIP() << "no X virtual framebuffer (Xvfb) to run a display on";
    }
    void TearDown() override
    {
        EndHelper();
        display.reset();
    }
    // A helper the test could not end goes with its box, and so does the process that showed
    // the box for it (stopped, it stays); their files go for the next one.
    void EndHelper()
    {
        if (Pid() > 0 && !Ended() && Shell("kill -KILL " + std::to_string(Pid()) + " 2>/dev/null") != 0)
            ADD_FAILURE() << "the helper could not be ended";
        if (boxProcess > 0)
            Shell("kill -KILL -" + std::to_string(boxProcess) + " 2>/dev/null");
        boxProcess = 0;
        if (helper.joinable())
            helper.join();
        for (const char* file : {"pid", "code", "stderr"})
            std::filesystem::remove(files.File(file));
    }

    // Starts the helper that shows the box with the caption (and further arguments); its exit
    // status and standard error are written when it ends.
    void StartBox(const std::string& caption, const std::string& arguments = "")
    {
        const std::string script =
            "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 " +
            PloxTest::ShellQuote(PLOX_MESSAGE_BOX_HELPER) + " " + PloxTest::ShellQuote(caption) + " " +
            PloxTest::ShellQuote(kText) + " " + arguments + " >/dev/null 2>" +
            PloxTest::ShellQuote(files.File("stderr")) + " & echo $! >" + PloxTest::ShellQuote(files.File("pid")) +
            "; wait $!; echo $? >" + PloxTest::ShellQuote(files.File("code.part")) + "; mv " +
            PloxTest::ShellQuote(files.File("code.part")) + " " + PloxTest::ShellQuote(files.File("code"));
        helper = std::thread([this, script] { display->Run("sh -c " + PloxTest::ShellQuote(script)); });
        ASSERT_TRUE(WaitFor([this] { return Pid() > 0; }, 30)) << "the helper did not start";
    }
    long Pid() const { return std::atol(PloxTest::ReadFileBytes(files.File("pid")).c_str()); }
    // The process the helper started to show its box (0: none found), which leads its own
    // process group.
    long BoxProcess() const { return PloxTest::ChildProcessNamed(Pid(), "plox-message-box"); }
    bool Ended() const { return !PloxTest::ReadFileBytes(files.File("code")).empty(); }
    int Code() const { return std::atoi(PloxTest::ReadFileBytes(files.File("code")).c_str()); }
    std::string StandardError() const { return PloxTest::ReadFileBytes(files.File("stderr")); }
    // The number of the display's windows that carry the caption as their name.
    int WindowsNamed(const std::string& caption) const
    {
        const std::string list = files.File("windows");
        if (display->Run("xwininfo -root -tree >" + PloxTest::ShellQuote(list) + " 2>/dev/null") != 0)
            return -1;
        const std::string text = PloxTest::ReadFileBytes(list);
        const std::string name = "\"" + caption + "\"";
        int count = 0;
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1))
            ++count;
        return count;
    }

    std::unique_ptr<PloxTest::VirtualDisplay> display;
    static constexpr const char* kText = "Your progress cannot be saved.";
    PloxTest::TempDir files;
    std::thread helper;
    long boxProcess = 0;
};

TEST_F(MessageBoxEndTest, ATerminationRequestEndsTheWaitForTheBoxAtOnceAndTheBoxGoes)
{
    for (const char* signal : {"TERM", "INT", "HUP"})
    {
        SCOPED_TRACE(signal);
        const std::string caption = std::string("Plox notice SIG") + signal;
        ASSERT_NO_FATAL_FAILURE(StartBox(caption));
        ASSERT_TRUE(WaitFor([&] { return WindowsNamed(caption) > 0; }, 60)) << "no box came";
        const auto sent = Clock::now();
        EXPECT_EQ(Shell("kill -" + std::string(signal) + " " + std::to_string(Pid())), 0);
        const bool ended = WaitFor([this] { return Ended(); }, 20);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count();
        EXPECT_TRUE(ended) << "the box held the request";
        if (ended)
        {
            std::cout << "[ time     ] SIG" << signal << " to the end of the wait for a box: " << took << " ms\n";
            EXPECT_LT(took, 1000);
            EXPECT_EQ(Code(), 3) << "the wait ended otherwise than by the request";
        }
        EXPECT_TRUE(WaitFor([&] { return WindowsNamed(caption) == 0; }, 20)) << "the box stayed on the display";
        EndHelper();
    }
}

TEST_F(MessageBoxEndTest, AProgramKilledOutrightTakesItsBoxAlong)
{
    const std::string caption = "Plox notice of a killed program";
    ASSERT_NO_FATAL_FAILURE(StartBox(caption));
    ASSERT_TRUE(WaitFor([&] { return WindowsNamed(caption) > 0; }, 60)) << "no box came";
    EXPECT_EQ(Shell("kill -KILL " + std::to_string(Pid())), 0);
    ASSERT_TRUE(WaitFor([this] { return Ended(); }, 20));
    EXPECT_TRUE(WaitFor([&] { return WindowsNamed(caption) == 0; }, 20)) << "the box outlived its program";
}

// The process that shows the box killed outright (it leaves the box to the toolkit's own process,
// which would stay) or stopped (it answers nothing, even once the box is clicked): the wait ends
// as for a box that could not be shown, and the box goes.
TEST_F(MessageBoxEndTest, ABoxProcessKilledOrStoppedEndsTheWaitAndTakesItsBoxAlong)
{
    for (const char* signal : {"KILL", "STOP"})
    {
        SCOPED_TRACE(signal);
        const std::string caption = std::string("Plox notice of a box process sent SIG") + signal;
        ASSERT_NO_FATAL_FAILURE(StartBox(caption));
        ASSERT_TRUE(WaitFor([&] { return WindowsNamed(caption) > 0; }, 60)) << "no box came";
        boxProcess = BoxProcess();
        ASSERT_GT(boxProcess, 0) << "no process shows the box";
        const auto sent = Clock::now();
        EXPECT_EQ(Shell("kill -" + std::string(signal) + " " + std::to_string(boxProcess)), 0);
        const bool ended = WaitFor([this] { return Ended(); }, 20);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count();
        EXPECT_TRUE(ended) << "the wait for the box went on";
        if (ended)
        {
            std::cout << "[ time     ] SIG" << signal << " to the box process to the end of the wait: " << took
                      << " ms\n";
            EXPECT_LT(took, 5000);
            EXPECT_EQ(Code(), 1) << "the wait ended otherwise than as a box that could not be shown";
        }
        EXPECT_TRUE(WaitFor([&] { return WindowsNamed(caption) == 0; }, 20)) << "the box stayed on the display";
        EndHelper();
    }
}

// Where no process can be started to show the box (here: its file is missing, or may not be run),
// the program shows none itself (it would hold the program's end and outlive it): the call
// returns at once, and standard error says so, with what the box would have said.
TEST_F(MessageBoxEndTest, WhereNoBoxProcessCanStartNoBoxShowsAndStandardErrorSaysSo)
{
    // No one may run it (no mode bit for it): the superuser may not either.
    const std::string notRunnable = files.Write("not runnable", "#!/bin/sh\n");
    struct Case
    {
        const char* what;
        std::string file;
        const char* why;
    };
    for (const Case& c : {Case{"missing", files.File("missing"), "No such file or directory"},
                          Case{"not runnable", notRunnable, "Permission denied"}})
    {
        SCOPED_TRACE(c.what);
        const std::string caption = std::string("Plox notice without a box process, ") + c.what;
        const auto started = Clock::now();
        ASSERT_NO_FATAL_FAILURE(StartBox(caption, PloxTest::ShellQuote(c.file)));
        bool boxSeen = false;
        const bool ended = WaitFor(
            [&]
            {
                boxSeen = boxSeen || WindowsNamed(caption) > 0;
                return Ended();
            },
            30);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
        EXPECT_TRUE(ended) << "the call did not return";
        EXPECT_FALSE(boxSeen) << "a box showed";
        if (ended)
        {
            std::cout << "[ time     ] start to end without a box process: " << took << " ms\n";
            EXPECT_EQ(Code(), 1) << "the call answered otherwise than as a box that could not be shown";
            const std::string said = StandardError();
            EXPECT_NE(said.find("No message box could be shown"), std::string::npos) << said;
            EXPECT_NE(said.find(c.why), std::string::npos) << said;
            EXPECT_NE(said.find(caption + ": " + kText), std::string::npos) << said;
        }
        EndHelper();
    }
}

} // namespace
