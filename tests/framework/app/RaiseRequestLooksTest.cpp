// The running copy looks for requests to come to the front twenty times a second, all the time it
// runs. Ten thousand entries with a request's name that are no requests (folders) must not make
// each look read them all: what can never be a request is cleaned away, and a look that finds the
// folder unchanged reads nothing. Tens of thousands of other entries must not keep a new request
// from being found within a few looks (a second start waits four seconds for its answer).
#include "framework/app/RaiseRequest.h"

#include "platform/HeldFolder.h"
#include "platform/InstanceLock.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;

class RaiseRequestLooksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(mUser);
        ASSERT_EQ(mLock->AcquireFolder(User(), "game.lock"), Platform::InstanceLock::Result::Acquired);
        Platform::HoldFolder(mLock);
    }
    void TearDown() override { Platform::ReleaseHeldFolder(*mLock); }

    std::string User() const { return mUser.string() + "/"; }
    fs::path Requests() const { return mUser / "BringToFront"; }
    // The folders with a request's name (16 hexadecimal digits) in the requests' folder.
    std::size_t FoldersOfTheRequestForm() const
    {
        std::size_t count = 0;
        for (const auto& entry : fs::directory_iterator(Requests()))
            count += entry.is_directory() && entry.path().stem().string().size() == 16 ? 1 : 0;
        return count;
    }

    // Eight second starts leave their requests at once (wherever their names fall in the folder's
    // order, each must be found); the looks it takes until all are taken (1000 when they are not).
    std::size_t LooksUntilStartsAreTaken(RaiseRequest::Watch& watch) const
    {
        std::set<std::string> requests;
        for (int start = 0; start < 8; ++start)
            requests.insert(RaiseRequest::Leave(User()));
        EXPECT_EQ(requests.size(), 8u);
        EXPECT_EQ(requests.count(""), 0u);
        std::set<std::string> taken;
        std::size_t looks = 0;
        while (taken.size() < requests.size() && looks < 1000)
        {
            for (const std::string& request : watch.TakeWaiting(User()))
                taken.insert(request);
            ++looks;
        }
        EXPECT_EQ(taken, requests) << "after " << looks << " looks";
        return looks;
    }

    PloxTest::TempDir mDir;
    const fs::path mUser = mDir.Path() / "user";
    const std::shared_ptr<Platform::InstanceLock> mLock = std::make_shared<Platform::InstanceLock>();
};

TEST_F(RaiseRequestLooksTest, TenThousandFoldersWithARequestsNameAreCleanedAndARequestIsStillTaken)
{
    fs::create_directories(Requests());
    for (int i = 0; i < 10000; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "%016x.request", i);
        fs::create_directory(Requests() / name);
    }
    // Names that are no requests' (the running copy leaves them alone), and a folder of the
    // request form that holds something.
    for (int i = 0; i < 50; ++i)
        fs::create_directory(Requests() / ("junk-" + std::to_string(i) + ".request"));
    mDir.Write("user/BringToFront/abcdefabcdefabcd.request/inside.txt", "kept");

    RaiseRequest::Watch watch;
    int looks = 0;
    std::uint64_t mostInALook = 0;
    while (FoldersOfTheRequestForm() > 1 && looks < 200)
    {
        const std::uint64_t before = watch.EntriesRead();
        EXPECT_TRUE(watch.TakeWaiting(User()).empty());
        mostInALook = std::max(mostInALook, watch.EntriesRead() - before);
        ++looks;
    }
    EXPECT_EQ(FoldersOfTheRequestForm(), 1u)
        << "the folders with a request's name stay after " << looks << " looks";
    EXPECT_LE(mostInALook, RaiseRequest::Watch::kEntriesPerLook);
    EXPECT_TRUE(fs::exists(Requests() / "junk-7.request"));
    EXPECT_TRUE(fs::exists(Requests() / "abcdefabcdefabcd.request/inside.txt"));

    // At rest: once the folder's last change is a moment old, a look reads no entry at all.
    const auto readByALook = [&]
    {
        const std::uint64_t before = watch.EntriesRead();
        watch.TakeWaiting(User());
        return watch.EntriesRead() - before;
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (readByALook() != 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (int look = 0; look < 20; ++look)
        ASSERT_EQ(readByALook(), 0u) << "look " << look << " of a folder at rest";

    const std::string request = RaiseRequest::Leave(User());
    ASSERT_FALSE(request.empty());
    std::vector<std::string> taken;
    for (int look = 0; look < 5 && taken.empty(); ++look)
        taken = watch.TakeWaiting(User());
    EXPECT_EQ(taken, std::vector<std::string>{request});
}

// Twenty thousand other entries lie in the folder, and the running copy has looked at it for a
// while; then second starts leave their requests. The system tells the looks of the new names:
// they are taken at the next look whatever lies there. Without the system's notices the folder is
// read again, from look to look, and names that cannot be a request's are passed over at once: a
// few looks still find them (entries of a request's form, which need a status query each, are
// read 256 a look then).
TEST_F(RaiseRequestLooksTest, ANewRequestIsFoundWithinAFewLooksBesideTwentyThousandOtherEntries)
{
    using Notices = RaiseRequest::Watch::Notices;
    constexpr int kOthers = 20000;
    const auto files = [](const fs::path& folder)
    {
        for (int i = 0; i < kOthers; ++i)
            std::ofstream(folder / ("saved-" + std::to_string(i) + ".txt"));
    };
    const auto answeredRequests = [](const fs::path& folder)
    {
        // Of a request's form: each needs a status query when it is read.
        for (int i = 0; i < kOthers; ++i)
        {
            char name[32];
            std::snprintf(name, sizeof name, "%016x.answered", i);
            std::ofstream(folder / name);
        }
    };
    // Without notices a reading may be under way when the requests come, and miss them: the next
    // one finds them.
    const std::size_t readingLooks =
        (kOthers + RaiseRequest::Watch::kNamesPerLook) / RaiseRequest::Watch::kNamesPerLook;
    struct Case
    {
        const char* what;
        Notices notices;
        std::function<void(const fs::path&)> plant;
        std::size_t mostLooks;
    };
    const Case cases[] = {
        {"files of other names, told", Notices::Used, files, 1},
        {"answered requests, told", Notices::Used, answeredRequests, 1},
        {"files of other names, read", Notices::Unused, files, 2 * readingLooks + 1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        fs::remove_all(Requests());
        fs::create_directories(Requests());
        test.plant(Requests());
        RaiseRequest::Watch watch(test.notices);
        // The running copy has looked at the folder for a while (ten seconds of its looks).
        for (int look = 0; look < 200; ++look)
            ASSERT_TRUE(watch.TakeWaiting(User()).empty());

        EXPECT_LE(LooksUntilStartsAreTaken(watch), test.mostLooks);
    }
}

// More names come at once than the system keeps notices of: it says that it left some untold, and
// the folder is read whole; the requests that came last, untold, are found within a few looks all
// the same.
TEST_F(RaiseRequestLooksTest, RequestsAmongMoreNewNamesThanTheSystemTellsOfAreFoundByAReading)
{
    long kept = 0;
    std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> kept;
    if (kept <= 0 || kept > 100000)
        GTEST_SKIP() << "the system keeps notices of " << kept << " names at once";
    fs::create_directories(Requests());
    RaiseRequest::Watch watch;
    ASSERT_TRUE(watch.TakeWaiting(User()).empty());
    ASSERT_TRUE(watch.TakeWaiting(User()).empty());

    const long others = kept + 1000;
    for (long i = 0; i < others; ++i)
        std::ofstream(Requests() / ("saved-" + std::to_string(i) + ".txt"));
    const std::size_t readingLooks = std::size_t(others) / RaiseRequest::Watch::kNamesPerLook + 1;
    EXPECT_LE(LooksUntilStartsAreTaken(watch), 4 * readingLooks);
}

} // namespace
