// Game paths resolve to files on disk without regard to letter case. Folder listings are kept
// between look-ups, so a name missing from an old folder costs no new listing: these cases prove
// that a file added later is still found, in an old folder and in one just changed.
#include "framework/base/DiskPath.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace DiskPathTests
{

namespace fs = std::filesystem;

TEST(DiskPathTest, FilesAddedAfterAMissAreFound)
{
    struct Case
    {
        const char* what;
        bool oldFolder; // the folder's time set an hour back before the first look-up
    };
    const Case cases[] = {{"folder changed an hour ago", true}, {"folder changed just now", false}};
    for (const Case& c : cases)
    {
        Plox::ClearDiskPathCache();
        PloxTest::TempDir dir;
        dir.Write("Data/Present.TXT", "here");
        const fs::path folder = dir.Path() / "Data";
        if (c.oldFolder)
            fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::hours(1));
        const std::string base = dir.Path().string();

        EXPECT_EQ(Plox::ResolveDiskPath(base + "\\data\\present.txt"), base + "/Data/Present.TXT") << c.what;
        // A miss answers the path as asked.
        EXPECT_EQ(Plox::ResolveDiskPath(base + "/data/later.png"), base + "/data/later.png") << c.what;
        EXPECT_EQ(Plox::ResolveDiskPath(base + "/data/later.png"), base + "/data/later.png") << c.what;

        dir.Write("Data/Later.PNG", "new");
        EXPECT_EQ(Plox::ResolveDiskPath(base + "/data/later.png"), base + "/Data/Later.PNG") << c.what;
        EXPECT_EQ(Plox::ResolveDiskPath(base + "/DATA/PRESENT.txt"), base + "/Data/Present.TXT") << c.what;
    }
    Plox::ClearDiskPathCache();
}

} // namespace DiskPathTests
