/*
 * Checks the log file's life: lines kept before it opens, the move of the previous run's log,
 * writing with time stamps, and closing. WriteLog reaches the file only through a sink that
 * InstallAsLogSink sets, while WriteLine goes to the log object directly. The sink and the user
 * data folder are shared by the whole process, so the fixture resets both around each test.
 */
#include "framework/app/LogFile.h"

#include "framework/base/Log.h"
#include "framework/base/UserDataDir.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace
{

// The log's lines without their time stamps, which must each be "[seconds] ".
std::string WithoutTimes(const std::string& text)
{
    // The pattern takes a stamp such as "[  0.012] " at the start of a line, and $1 puts back the
    // line end it matched. A stamp of another form stays in the text, so the comparison with the
    // plain lines fails.
    static const std::regex stamp(R"((^|\n)\[ *[0-9]+\.[0-9]{3}\] )");
    return std::regex_replace(text, stamp, "$1");
}

class LogFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetLogSink({});
        SetUserDataDir(dir.Path().string());
    }
    void TearDown() override
    {
        // The sink goes first, so nothing can still be logging through it when the folder setting
        // is cleared.
        SetLogSink({});
        SetUserDataDir("");
    }

    std::string LogPath() const { return dir.File("LogFile.txt"); }

    PloxTest::TempDir dir;
};

TEST_F(LogFileTest, InstalledFileReceivesEachLineWithANewline)
{
    Plox::LogFile log;
    ASSERT_TRUE(log.Open());
    log.InstallAsLogSink();
    WriteLog("Loading ended");
    WriteLog("Can't load font '%s'", "FONT_MENU");
    log.Close();
    EXPECT_EQ(WithoutTimes(PloxTest::ReadFileBytes(LogPath())), "Loading ended\nCan't load font 'FONT_MENU'\n");
    EXPECT_FALSE(HasLogSink()) << "closing removes the sink it installed";
    // With the sink gone this line has nowhere to go, and the second read shows the file
    // unchanged.
    WriteLog("after close");
    EXPECT_EQ(WithoutTimes(PloxTest::ReadFileBytes(LogPath())), "Loading ended\nCan't load font 'FONT_MENU'\n");
}

TEST_F(LogFileTest, NothingIsWrittenWithoutAnInstalledSink)
{
    {
        Plox::LogFile log;
        ASSERT_TRUE(log.Open());
        // Opening creates the file but does not route WriteLog to it, so the file is there and
        // empty.
        WriteLog("not routed here");
    }
    EXPECT_EQ(PloxTest::ReadFileBytes(LogPath()), "");
}

TEST_F(LogFileTest, OpeningKeepsThePreviousRunsLogAndOpensOnlyOnce)
{
    dir.Write("LogFile.txt", "old run\n");
    dir.Write("LogFile.old.txt", "older run\n");
    Plox::LogFile log;
    ASSERT_TRUE(log.Open());
    // The refused second call must also leave the files alone. Moving the log again would put this
    // run's file over "old run", which the last check still expects.
    EXPECT_FALSE(log.Open()) << "already open";
    log.WriteLine("new run");
    log.Close();
    EXPECT_EQ(WithoutTimes(PloxTest::ReadFileBytes(LogPath())), "new run\n");
    EXPECT_EQ(PloxTest::ReadFileBytes(dir.File("LogFile.old.txt")), "old run\n");
}

// The program opens its log only once it knows no other copy of it runs: what was said before
// comes first in the file; a log closed unopened writes nothing.
TEST_F(LogFileTest, LinesBeforeTheOpeningComeFirstAndAreDroppedWhenItNeverOpens)
{
    {
        Plox::LogFile log;
        log.WriteLine("FATAL ERROR: Invalid command line parameter: -bogus");
        // Closing a log that was not opened drops its waiting line, yet the same object can be
        // opened afterwards and starts with an empty file.
        log.Close();
        ASSERT_TRUE(log.Open());
        log.WriteLine("opened after a close");
    }
    EXPECT_EQ(WithoutTimes(PloxTest::ReadFileBytes(LogPath())), "opened after a close\n");
    Plox::LogFile log;
    // Five lines more than the bound are offered and five are dropped, but the first one must
    // survive. The line written after the opening is not bound by the limit, which makes
    // kMaxEarlyLines + 1 in the file.
    for (std::size_t i = 0; i < Plox::LogFile::kMaxEarlyLines + 5; ++i)
        log.WriteLine(i == 0 ? "Cannot work in /nowhere" : "more");
    ASSERT_TRUE(log.Open());
    log.WriteLine("Main menu shown");
    const std::string text = WithoutTimes(PloxTest::ReadFileBytes(LogPath()));
    EXPECT_EQ(text.rfind("Cannot work in /nowhere\nmore\n", 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::ptrdiff_t(Plox::LogFile::kMaxEarlyLines + 1))
        << "the early lines up to the bound, then the line after the opening";
    // "Main menu shown" has 15 characters, and its line end makes 16.
    EXPECT_EQ(text.substr(text.size() - 16), "Main menu shown\n");
}

TEST_F(LogFileTest, EachLineIsOnDiskAtOnceWithTheTimeSinceStart)
{
    Plox::LogFile log;
    ASSERT_TRUE(log.Open());
    log.WriteLine("Main menu shown");
    // Read while the file is still open: nothing waits in a buffer for the close.
    const std::string text = PloxTest::ReadFileBytes(LogPath());
    // The whole file must match, so it holds exactly this one line. The leading 0 means less than
    // a second has passed since the time the stamps count from.
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\[ *0\.[0-9]{3}\] Main menu shown\n)"))) << text;
}

TEST_F(LogFileTest, WithoutAUserDataFolderNoFileIsOpened)
{
    SetUserDataDir("");
    Plox::LogFile log;
    EXPECT_FALSE(log.Open());
    EXPECT_FALSE(log.IsOpen());
    // A folder named in the call does not help if it does not exist: the open fails rather than
    // making the folder.
    EXPECT_FALSE(log.Open(dir.File("missing") + "/"));
}

TEST_F(LogFileTest, DestructionRemovesTheSink)
{
    {
        // The inner scope destroys the log without a Close, so the destructor alone has to take
        // the sink away. A sink left behind would lead the WriteLog below to an object that is
        // gone.
        Plox::LogFile log;
        ASSERT_TRUE(log.Open());
        log.InstallAsLogSink();
        EXPECT_TRUE(HasLogSink());
    }
    EXPECT_FALSE(HasLogSink());
    WriteLog("no crash after the file is gone");
}

} // namespace
