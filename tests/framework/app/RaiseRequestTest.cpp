#include "framework/app/RaiseRequest.h"

#include "platform/HeldFolder.h"
#include "platform/InstanceLock.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// A user data folder of the test's own, as the program names it (with a separator at its end),
// held as the running copy holds it.
class RaiseRequestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(lock->AcquireFolder(Folder(), "game.lock"), Platform::InstanceLock::Result::Acquired);
        Platform::HoldFolder(lock);
    }
    void TearDown() override { Platform::ReleaseHeldFolder(*lock); }

    std::string Folder() const { return folder.Path().string() + "/"; }
    // The files the requests left.
    std::set<std::string> FilesLeft() const
    {
        std::set<std::string> files;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(RaiseRequest::FolderIn(Folder()), error))
            files.insert(entry.path().filename().string());
        return files;
    }

    PloxTest::TempDir folder;
    const std::shared_ptr<Platform::InstanceLock> lock = std::make_shared<Platform::InstanceLock>();
    // The running copy's looks.
    RaiseRequest::Watch watch;
};

// The way of one request: left, taken by the running copy, answered; the start then sees the
// answer, cannot take the request back any more, and leaves nothing behind.
TEST_F(RaiseRequestTest, ARequestTakenAndAnsweredIsSeenAnsweredAndLeavesNothingBehind)
{
    const std::string request = RaiseRequest::Leave(Folder());
    ASSERT_FALSE(request.empty());
    EXPECT_FALSE(RaiseRequest::IsAnswered(Folder(), request));
    EXPECT_EQ(watch.TakeWaiting(Folder()), std::vector<std::string>{request});
    EXPECT_FALSE(RaiseRequest::IsAnswered(Folder(), request)) << "taken is not answered yet";
    EXPECT_TRUE(watch.TakeWaiting(Folder()).empty()) << "a request is taken once";
    RaiseRequest::Answer(Folder(), request);
    EXPECT_TRUE(RaiseRequest::IsAnswered(Folder(), request));
    EXPECT_FALSE(RaiseRequest::Withdraw(Folder(), request));
    RaiseRequest::Forget(Folder(), request);
    EXPECT_TRUE(FilesLeft().empty());
}

// Several starts wait at once, each with its own request. One gives up and takes back its own:
// the others still wait, are taken, and each answer belongs to its request alone.
TEST_F(RaiseRequestTest, AStartTakesBackItsOwnRequestOnlyAndEachAnswerIsItsRequestsAlone)
{
    const std::vector<std::string> requests = {RaiseRequest::Leave(Folder()), RaiseRequest::Leave(Folder()),
                                               RaiseRequest::Leave(Folder())};
    ASSERT_EQ(std::set<std::string>(requests.begin(), requests.end()).size(), 3u) << "one name each";
    EXPECT_TRUE(RaiseRequest::Withdraw(Folder(), requests[0]));
    EXPECT_FALSE(RaiseRequest::Withdraw(Folder(), requests[0])) << "taken back once";
    const std::vector<std::string> taken = watch.TakeWaiting(Folder());
    EXPECT_EQ(std::set<std::string>(taken.begin(), taken.end()), (std::set<std::string>{requests[1], requests[2]}));
    RaiseRequest::Answer(Folder(), requests[1]);
    EXPECT_FALSE(RaiseRequest::IsAnswered(Folder(), requests[0]));
    EXPECT_TRUE(RaiseRequest::IsAnswered(Folder(), requests[1]));
    EXPECT_FALSE(RaiseRequest::IsAnswered(Folder(), requests[2]));
}

// A start that gave up after the running copy took its request (and a start ended by a signal)
// forgets it: the running copy's answer then comes to nothing, and no file stays.
TEST_F(RaiseRequestTest, AnAnswerToAForgottenRequestLeavesNothing)
{
    const std::string request = RaiseRequest::Leave(Folder());
    ASSERT_EQ(watch.TakeWaiting(Folder()), std::vector<std::string>{request});
    EXPECT_FALSE(RaiseRequest::Withdraw(Folder(), request)) << "taken already";
    RaiseRequest::Forget(Folder(), request);
    RaiseRequest::Answer(Folder(), request);
    EXPECT_FALSE(RaiseRequest::IsAnswered(Folder(), request));
    EXPECT_TRUE(FilesLeft().empty());
}

// A start's request is its own: it is never left over a request already under its name (another
// start's, which would then be answered to both), and a name of another form is refused.
TEST_F(RaiseRequestTest, ARequestIsLeftOnlyUnderANameNoRequestHas)
{
    const std::string name = "0123456789abcdef";
    ASSERT_TRUE(RaiseRequest::LeaveAs(Folder(), name));
    EXPECT_FALSE(RaiseRequest::LeaveAs(Folder(), name)) << "left over another start's request";
    EXPECT_EQ(watch.TakeWaiting(Folder()), std::vector<std::string>{name});
    for (const std::string& other :
         {std::string("0123456789ABCDEF"), std::string("0123"), std::string("../x")})
        EXPECT_FALSE(RaiseRequest::LeaveAs(Folder(), other)) << other;
    EXPECT_EQ(FilesLeft(), (std::set<std::string>{name + ".taken"}));
}

// The files of starts killed while they waited go once they are old; those of starts that may
// still wait stay.
TEST_F(RaiseRequestTest, StaleRequestsGoAndFreshOnesStay)
{
    const std::string old = RaiseRequest::Leave(Folder());
    const std::string oldTaken = RaiseRequest::Leave(Folder());
    ASSERT_EQ(watch.TakeWaiting(Folder()).size(), 2u);
    RaiseRequest::Answer(Folder(), oldTaken);
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    for (const std::string& name : FilesLeft())
        fs::last_write_time(RaiseRequest::FolderIn(Folder()) + name, longAgo);
    const std::string fresh = RaiseRequest::Leave(Folder());
    RaiseRequest::RemoveStale(Folder());
    EXPECT_EQ(FilesLeft().size(), 1u);
    EXPECT_EQ(watch.TakeWaiting(Folder()), std::vector<std::string>{fresh}) << "the fresh one waits on";
}

} // namespace
