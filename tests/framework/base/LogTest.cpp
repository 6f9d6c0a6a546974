/*
 * Covers the two text outputs: log lines formatted and handed to a replaceable sink, and trace
 * lines written in turn to two files in the user data folder. Both keep process-wide state, so the
 * fixtures reset it before and after each test.
 */
#include "framework/base/Log.h"
#include "framework/base/TraceFile.h"
#include "framework/base/UserDataDir.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{

class LogTest : public ::testing::Test
{
protected:
    void SetUp() override { SetLogSink({}); }
    // The sink made by Capture holds a pointer to this fixture, so it must be gone before the
    // fixture is destroyed.
    void TearDown() override { SetLogSink({}); }

    void Capture()
    {
        SetLogSink([this](const char* line) { lines.emplace_back(line); });
    }

    std::vector<std::string> lines;
};

TEST_F(LogTest, WithoutASinkNothingIsWritten)
{
    EXPECT_FALSE(HasLogSink());
    // The formatted text is returned even when nobody receives it.
    EXPECT_STREQ(WriteLog("Loading ended"), "Loading ended");
    // A sink set later must not be handed the earlier line.
    Capture();
    EXPECT_TRUE(lines.empty());
}

TEST_F(LogTest, FormatsEachCallIntoOneLine)
{
    Capture();
    WriteLog("%s", "Can't load image 'IMAGE_X'");
    WriteLog("mParticleSystem [0x%02X] = %d", 4, 1);
    WriteLog("Nie mogę dodać klipu %s do %s", "a", "_root");
    EXPECT_EQ(lines, (std::vector<std::string>{"Can't load image 'IMAGE_X'", "mParticleSystem [0x04] = 1",
                                               "Nie mogę dodać klipu a do _root"}));
}

TEST_F(LogTest, LinesAreCutTo511Bytes)
{
    Capture();
    WriteLog("%s", std::string(600, 'x').c_str());
    // A line of exactly 511 bytes is the longest that passes whole.
    WriteLog("%s", std::string(511, 'y').c_str());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(511, 'x'));
    EXPECT_EQ(lines[1], std::string(511, 'y'));
}

TEST_F(LogTest, NullFormatWritesNothing)
{
    Capture();
    EXPECT_EQ(WriteLog(nullptr), nullptr);
    // Trace text must not reach the log sink either.
    TraceString("Nie można odnaleźć dźwięku: 12");
    EXPECT_TRUE(lines.empty());
}

TEST_F(LogTest, LinesFromSeveralThreadsArriveWhole)
{
    // The captured list has no lock of its own, so this test relies on WriteLog calling the sink
    // for one line at a time.
    Capture();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [t]
            {
                for (int i = 0; i < 200; ++i)
                    WriteLog("thread %d line %d", t, i);
            });
    for (std::thread& thread : threads)
        thread.join();
    // Four threads with 200 lines each; a lost line would lower the count.
    ASSERT_EQ(lines.size(), 800u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.rfind("thread ", 0), 0u) << line;
}

class TraceFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Resetting first makes the test start at the first file, whatever was traced before.
        ResetTraceFiles();
        SetUserDataDir(dir.Path().string());
    }
    void TearDown() override
    {
        ResetTraceFiles();
        SetUserDataDir("");
    }

    PloxTest::TempDir dir;
};

TEST_F(TraceFileTest, AlternatesBetweenTwoFilesOfAboutAHundredKilobytes)
{
    const std::string chunk(1000, 'a');
    for (int i = 0; i < 100; ++i)
        TraceLine(chunk); // 100000 bytes of text: still the first file
    TraceLine("b");       // reaches 100001: the first file closes
    TraceLine("c");       // starts the second file
    // Each of the 100 long lines takes 1000 bytes plus a newline, and "b" adds two bytes, giving
    // 100102. The newlines do not count towards the limit.
    EXPECT_EQ(PloxTest::ReadFileBytes(dir.File("trace1.txt")).size(), 100u * 1001u + 2u);
    // The second file is still in use, so it is read after the reset.
    ResetTraceFiles();
    EXPECT_EQ(PloxTest::ReadFileBytes(dir.File("trace2.txt")), "c\n");

    // After a reset the first file starts again, truncated.
    TraceLine("d");
    ResetTraceFiles();
    EXPECT_EQ(PloxTest::ReadFileBytes(dir.File("trace1.txt")), "d\n");
}

} // namespace
