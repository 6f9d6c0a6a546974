// A request file is claimed by moving it to the name of a taken request: of two claims of one
// name, from two threads each with its own descriptor of the folder, exactly one succeeds; and a
// claim never succeeds without moving the file to a name that was free. A request is left only as
// a file made anew: never over whatever has its name already.
#include "platform/FileClaim.h"
#include "platform/Subfolder.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace
{

namespace fs = std::filesystem;

// One claim, through a descriptor of the folder of its own.
bool Claim(const fs::path& folder, const std::string& from, const std::string& to)
{
    // If the folder cannot be opened, && skips the rename and the result reads as a failed claim.
    Platform::Subfolder opened;
    return opened.Open(folder.parent_path().string(), folder.filename().string(), false) &&
           Platform::ClaimByRenaming(opened, from, to);
}

void WriteClaimFile(const fs::path& path, const std::string& bytes)
{
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a claim or a folder listing can look at it.
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(FileClaimTest, OfTwoClaimsOfOneNameAtOnceExactlyOneSucceeds)
{
    const PloxTest::TempDir dir;
    // One try may miss the moment when both threads collide, so the race is run many times. Each
    // round has its own name, since a .taken file left from the round before would make both
    // claims fail.
    for (int round = 0; round < 200; ++round)
    {
        const std::string name = "r" + std::to_string(round);
        WriteClaimFile(dir.Path() / (name + ".request"), "");
        std::atomic<int> ready{0};
        std::atomic<int> claimed{0};
        const auto claimer = [&]
        {
            // Each thread spins until the other has arrived, so the claims start nearly together.
            // Without this the first could be done before the second thread had even started.
            ++ready;
            while (ready.load() < 2)
            {
            }
            // The counter is atomic so that no addition is lost: if both claims succeeded, a plain
            // int could still end at 1 and hide it.
            claimed += Claim(dir.Path(), name + ".request", name + ".taken") ? 1 : 0;
        };
        std::thread first(claimer);
        std::thread second(claimer);
        first.join();
        second.join();
        ASSERT_EQ(claimed.load(), 1) << "round " << round;
        EXPECT_TRUE(fs::exists(dir.Path() / (name + ".taken")));
        EXPECT_FALSE(fs::exists(dir.Path() / (name + ".request")));
    }
}

TEST(FileClaimTest, AClaimSucceedsOnlyByMovingTheFileToAFreeName)
{
    struct Case
    {
        const char* what;
        // Prepares the folder before the claim under test, which is always from a.request to
        // a.taken.
        std::function<void(const fs::path&)> plant;
        bool claimed;
    };
    const Case cases[] = {
        {"a waiting request", [](const fs::path& folder) { WriteClaimFile(folder / "a.request", ""); }, true},
        {"a request claimed already",
         [](const fs::path& folder)
         {
             WriteClaimFile(folder / "a.request", "");
             // A fatal assertion only returns from this lambda; ASSERT_NO_FATAL_FAILURE around the
             // call to plant is what ends the test.
             ASSERT_TRUE(Claim(folder, "a.request", "a.taken"));
         },
         false},
        {"no request", [](const fs::path&) {}, false},
        {"the taken name held by another file",
         [](const fs::path& folder)
         {
             WriteClaimFile(folder / "a.request", "");
             // A plain POSIX rename would silently replace this file, and the other request would
             // be lost.
             WriteClaimFile(folder / "a.taken", "another request's");
         },
         false},
        {"the taken name a second name of the request",
         [](const fs::path& folder)
         {
             WriteClaimFile(folder / "a.request", "");
             // When both names are links to one file, POSIX rename does nothing and still reports
             // success. A claim that trusted that result would return true while a.request stayed
             // in place.
             fs::create_hard_link(folder / "a.request", folder / "a.taken");
         },
         false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        const PloxTest::TempDir dir;
        ASSERT_NO_FATAL_FAILURE(test.plant(dir.Path()));
        // Taken after plant, so it holds the folder as the claim finds it; a refused claim must
        // leave exactly this.
        const auto before = PloxTest::FolderEntries(dir.Path());
        EXPECT_EQ(Claim(dir.Path(), "a.request", "a.taken"), test.claimed);
        if (!test.claimed)
            EXPECT_EQ(PloxTest::FolderEntries(dir.Path()), before)
                << "a claim that failed changed the folder";
        else
            EXPECT_FALSE(fs::exists(dir.Path() / "a.request"));
    }
}

TEST(FileClaimTest, ANewFileIsMadeOnlyWhereNothingHasTheName)
{
    struct Case
    {
        const char* what;
        // Receives the folder for the request and a second one beside it, where the planted links
        // point.
        std::function<void(const fs::path& folder, const fs::path& elsewhere)> plant;
        bool made;
    };
    // The link rows matter because an ordinary creating open follows a link: it would open
    // precious.txt, or make the missing target in the other folder. Making the file exclusively
    // fails on any existing name, even a link to nothing.
    const Case cases[] = {
        {"nothing", [](const fs::path&, const fs::path&) {}, true},
        {"another start's request",
         [](const fs::path& folder, const fs::path&) { WriteClaimFile(folder / "a.request", ""); }, false},
        {"a file with words in it",
         [](const fs::path& folder, const fs::path&) { WriteClaimFile(folder / "a.request", "words"); },
         false},
        {"a link to a file elsewhere",
         [](const fs::path& folder, const fs::path& elsewhere)
         { fs::create_symlink(elsewhere / "precious.txt", folder / "a.request"); },
         false},
        {"a link to a name where nothing is",
         [](const fs::path& folder, const fs::path& elsewhere)
         { fs::create_symlink(elsewhere / "made-by-the-claim.txt", folder / "a.request"); },
         false},
        {"a folder",
         [](const fs::path& folder, const fs::path&) { fs::create_directory(folder / "a.request"); }, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        const PloxTest::TempDir dir;
        const fs::path folder = dir.Path() / "requests";
        const fs::path elsewhere = dir.Path() / "elsewhere";
        fs::create_directories(folder);
        fs::create_directories(elsewhere);
        WriteClaimFile(elsewhere / "precious.txt", "the user's own words");
        test.plant(folder, elsewhere);
        const auto before = PloxTest::FolderEntries(dir.Path());
        // Adding or removing an entry renews a folder's modification time, so this can also catch
        // a file that was made and deleted again, which a listing taken afterwards misses.
        const auto changedBefore = fs::last_write_time(folder);
        Platform::Subfolder opened;
        ASSERT_TRUE(opened.Open(dir.Path().string(), "requests", false));
        EXPECT_EQ(Platform::CreateNewEmptyFile(opened, "a.request"), test.made);
        if (test.made)
        {
            // symlink_status looks at the name itself; status would follow a link and accept a
            // regular file behind it.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "a.request")));
            EXPECT_EQ(PloxTest::ReadFileBytes((folder / "a.request").string()), "");
            // Only the bits for group and others are tested, and all of them must be off.
            EXPECT_EQ(fs::status(folder / "a.request").permissions() &
                          (fs::perms::group_all | fs::perms::others_all),
                      fs::perms::none);
            // A file that was made changes the folder, so the checks below hold only for refusals.
            continue;
        }
        EXPECT_EQ(PloxTest::FolderEntries(dir.Path()), before) << "made over what had the name";
        EXPECT_EQ(fs::last_write_time(folder), changedBefore);
    }
}

} // namespace
