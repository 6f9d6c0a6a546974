/*
 * Tests reading and writing the statistics file, Stats.dat, in the user data directory. The
 * fixture points that directory at a temporary folder, so each test decides what the file holds
 * before ReadStatistics or WriteStatistics runs. Both report failure by returning false, and a
 * refused file is deleted unless a demo is playing.
 */
#include "AppTestSupport.h"

#include "framework/app/StatisticsFile.h"
#include "framework/base/UserDataDir.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

class StatisticsFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The directory is a setting of the whole process. TearDown puts the old one back before
        // the temporary folder is destroyed, so later tests do not use a folder that is gone.
        saved = GetUserDataDir();
        SetUserDataDir(folder.Path().string() + "/");
    }
    void TearDown() override { SetUserDataDir(saved); }
    bool Exists() const { return std::filesystem::exists(folder.File("Stats.dat")); }

    PloxTest::TempDir folder;
    std::string saved;
};

TEST_F(StatisticsFileTest, AFileTheArchiveRefusesIsDeletedAtStart)
{
    AppTest::TestApp app;
    // Contents of 0, 26, 3 and 5 bytes. The explicit lengths keep the NUL bytes of the third, and
    // the size printed on a failure tells which one it was.
    const std::vector<std::string> bad = {"", "garbage that is no archive", std::string(3, '\0'),
                                          std::string("PLXA\x01", 5)};
    for (const std::string& bytes : bad)
    {
        folder.Write("Stats.dat", bytes);
        Plox::TStatistics statistics;
        EXPECT_FALSE(Plox::ReadStatistics(statistics));
        EXPECT_FALSE(Exists()) << bytes.size();
    }
}

TEST_F(StatisticsFileTest, AMissingFileIsCreatedAtTheEndAndAGoodOneRoundTrips)
{
    AppTest::TestApp app;
    Plox::TStatistics statistics;
    // Reading a missing file fails without creating one; the write below does that.
    EXPECT_FALSE(Plox::ReadStatistics(statistics));
    EXPECT_FALSE(Exists());
    ASSERT_TRUE(Plox::WriteStatistics(statistics));
    ASSERT_TRUE(Exists());
    const std::string bytes = PloxTest::ReadFileBytes(folder.File("Stats.dat"));
    EXPECT_FALSE(bytes.empty());
    EXPECT_TRUE(Plox::ReadStatistics(statistics));
    EXPECT_TRUE(Exists());
    // Written again, the file is the same.
    ASSERT_TRUE(Plox::WriteStatistics(statistics));
    EXPECT_EQ(PloxTest::ReadFileBytes(folder.File("Stats.dat")), bytes);
}

TEST_F(StatisticsFileTest, DuringPlaybackARefusedFileStays)
{
    AppTest::TestApp app;
    // ReadStatistics is not given the application, so the flag takes effect through the living
    // TestApp, which has to exist before the call.
    app.mPlayingDemo = true;
    folder.Write("Stats.dat", "");
    Plox::TStatistics statistics;
    EXPECT_FALSE(Plox::ReadStatistics(statistics));
    EXPECT_TRUE(Exists());
}

TEST_F(StatisticsFileTest, AWriteThatCannotHappenIsReportedNotThrown)
{
    AppTest::TestApp app;
    // A directory with the file's name stands in the way, so the file can be neither opened for
    // writing nor read.
    std::filesystem::create_directories(folder.File("Stats.dat"));
    Plox::TStatistics statistics;
    EXPECT_FALSE(Plox::WriteStatistics(statistics));
    EXPECT_FALSE(Plox::ReadStatistics(statistics));
}

} // namespace
