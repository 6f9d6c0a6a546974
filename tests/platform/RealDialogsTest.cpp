#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{

// The number of windows on the display whose name holds `name`.
int CountWindowsNamed(const std::string& name)
{
    std::FILE* pipe = ::popen("xwininfo -root -tree 2>/dev/null", "r");
    if (pipe == nullptr)
        return -1;
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    ::pclose(pipe);
    int count = 0;
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1))
        ++count;
    return count;
}

// Shows a real message box on the display (from a helper program that a time
// limit ends) and finds it among the display's windows. Runs
// only when PLOX_REAL_WINDOW_MS is set, on a real or virtual X display:
//   SDL_VIDEODRIVER=x11 PLOX_REAL_WINDOW_MS=3000 xvfb-run -a test_platform
//       --gtest_filter=RealDialogsTest.*
TEST(RealDialogsTest, AMessageBoxShowsOnTheDisplay)
{
    const char* ms = std::getenv("PLOX_REAL_WINDOW_MS");
    if (ms == nullptr)
    {
        GTEST_SKIP() << "set PLOX_REAL_WINDOW_MS to show a real message box";
    }
    const int showFor = std::max(std::atoi(ms), 1000);
    const std::string caption = "Plox message box check";
    ASSERT_EQ(CountWindowsNamed(caption), 0);
    const std::string command = "timeout -s KILL " + std::to_string(showFor / 1000.0) + " \"" +
                                PLOX_MESSAGE_BOX_HELPER + "\" \"" + caption + "\" \"Zażółć gęślą jaźń\" &";
    ASSERT_EQ(std::system(command.c_str()), 0);

    bool shown = false;
    for (int i = 0; i < 50 && !shown; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        shown = CountWindowsNamed(caption) > 0;
    }
    EXPECT_TRUE(shown);
    // The time limit ends the helper and its box goes.
    bool gone = false;
    for (int i = 0; i < showFor / 100 + 50 && !gone; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        gone = CountWindowsNamed(caption) == 0;
    }
    EXPECT_TRUE(gone);
}

} // namespace
