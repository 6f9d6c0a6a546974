#include "framework/app/LogFile.h"

#include "framework/base/Log.h"
#include "framework/base/UserDataDir.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{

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
    EXPECT_EQ(PloxTest::ReadFileBytes(LogPath()), "Loading ended\nCan't load font 'FONT_MENU'\n");
    EXPECT_FALSE(HasLogSink()) << "closing removes the sink it installed";
    WriteLog("after close");
    EXPECT_EQ(PloxTest::ReadFileBytes(LogPath()), "Loading ended\nCan't load font 'FONT_MENU'\n");
}

TEST_F(LogFileTest, NothingIsWrittenWithoutAnInstalledSink)
{
    {
        Plox::LogFile log;
        ASSERT_TRUE(log.Open());
        WriteLog("not routed here");
    }
    EXPECT_EQ(PloxTest::ReadFileBytes(LogPath()), "");
}

TEST_F(LogFileTest, OpeningTruncatesAnOldLogAndOnlyOnce)
{
    dir.Write("LogFile.txt", "old run\n");
    Plox::LogFile log;
    ASSERT_TRUE(log.Open());
    EXPECT_FALSE(log.Open()) << "already open";
    log.WriteLine("new run");
    log.Close();
    EXPECT_EQ(PloxTest::ReadFileBytes(LogPath()), "new run\n");
}

TEST_F(LogFileTest, WithoutAUserDataFolderNoFileIsOpened)
{
    SetUserDataDir("");
    Plox::LogFile log;
    EXPECT_FALSE(log.Open());
    EXPECT_FALSE(log.IsOpen());
    EXPECT_FALSE(log.Open(dir.File("missing") + "/"));
}

TEST_F(LogFileTest, DestructionRemovesTheSink)
{
    {
        Plox::LogFile log;
        ASSERT_TRUE(log.Open());
        log.InstallAsLogSink();
        EXPECT_TRUE(HasLogSink());
    }
    EXPECT_FALSE(HasLogSink());
    WriteLog("no crash after the file is gone");
}

} // namespace
