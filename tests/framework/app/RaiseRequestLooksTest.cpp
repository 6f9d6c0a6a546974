// The running copy looks for requests to come to the front twenty times a second, all the time it
// runs. Ten thousand entries with a request's name that are no requests (folders) must not make
// each look read them all: what can never be a request is cleaned away, and a look that finds the
// folder unchanged reads nothing.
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
#include <memory>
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

} // namespace
