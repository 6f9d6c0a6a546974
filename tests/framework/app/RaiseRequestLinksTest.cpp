// The folder of the requests to come to the front ("BringToFront" in the user data folder) made a
// link to a folder elsewhere: neither a second start nor the running copy makes, reads or removes
// anything there. The clean-up of the requests left by killed starts removes only requests' files,
// only in a folder this copy holds.
#include "framework/app/RaiseRequest.h"

#include "platform/HeldFolder.h"
#include "platform/InstanceLock.h"

#include "support/TempDir.h"
#include "support/UntouchedFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace
{

namespace fs = std::filesystem;

// Names of the request form, as the starts make them.
constexpr const char* kWaitingRequest = "0123456789abcdef";
constexpr const char* kTakenRequest = "fedcba9876543210";
constexpr const char* kAnsweredRequest = "00000000deadbeef";

class RaiseRequestLinksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(mUser);
        // Another folder of the user's, with files of every kind a minute or more old.
        mElsewhere.Write("precious.txt", "the user's own words", 300);
        mElsewhere.Write("notes.doc", "more of them", 300);
        mElsewhere.Write(std::string(kWaitingRequest) + ".request", "", 300);
        mElsewhere.Write(std::string(kTakenRequest) + ".taken", "", 300);
        mElsewhere.Write(std::string(kAnsweredRequest) + ".answered", "", 300);
    }
    void TearDown() override
    {
        if (mLock->IsHeld())
            Platform::ReleaseHeldFolder(*mLock);
    }

    // The user data folder as the program names it (with a separator at its end).
    std::string User() const { return mUser.string() + "/"; }
    // The link planted at the name of the requests' folder; the folder elsewhere is noted after.
    void PlantLink()
    {
        fs::create_directory_symlink(mElsewhere.Path(), mUser / "BringToFront");
        mElsewhere.Note();
    }
    // The folder locked and held, as the running copy holds it.
    void Hold()
    {
        ASSERT_EQ(mLock->AcquireFolder(User(), "game.lock"), Platform::InstanceLock::Result::Acquired);
        Platform::HoldFolder(mLock);
    }

    PloxTest::TempDir mDir;
    const fs::path mUser = mDir.Path() / "user";
    PloxTest::UntouchedFolder mElsewhere{mDir.Path() / "elsewhere"};
    const std::shared_ptr<Platform::InstanceLock> mLock = std::make_shared<Platform::InstanceLock>();
};

// Each step of a second start, which never holds the folder: leaving a request, looking for its
// answer, taking it back, forgetting it. Requests' files of the same names wait elsewhere.
TEST_F(RaiseRequestLinksTest, ASecondStartMakesSeesAndRemovesNothingThroughTheLink)
{
    PlantLink();
    EXPECT_EQ(RaiseRequest::Leave(User()), "") << "a request was left elsewhere";
    EXPECT_EQ(mElsewhere.Changes(), "") << "after the request was left";
    EXPECT_FALSE(RaiseRequest::IsAnswered(User(), kAnsweredRequest))
        << "an answer elsewhere was taken for one";
    EXPECT_FALSE(RaiseRequest::Withdraw(User(), kWaitingRequest)) << "a request elsewhere was taken back";
    EXPECT_EQ(mElsewhere.Changes(), "") << "after a request was taken back";
    RaiseRequest::Forget(User(), kTakenRequest);
    RaiseRequest::Forget(User(), kAnsweredRequest);
    EXPECT_EQ(mElsewhere.Changes(), "") << "after requests were forgotten";
    EXPECT_FALSE(fs::exists(mUser / "BringToFront.request"));
}

// The running copy looks for requests between its frames and answers the ones it took: through
// the link it neither lists the folder elsewhere nor takes or answers what waits there.
TEST_F(RaiseRequestLinksTest, TheRunningCopyNeitherListsNorTakesAnythingThroughTheLink)
{
    ASSERT_NO_FATAL_FAILURE(Hold());
    PlantLink();
    RaiseRequest::Watch watch;
    for (int look = 0; look < 3; ++look)
        EXPECT_TRUE(watch.TakeWaiting(User()).empty()) << "a request elsewhere was taken";
    EXPECT_EQ(watch.EntriesRead(), 0u);
    RaiseRequest::Answer(User(), kTakenRequest);
    EXPECT_EQ(mElsewhere.Changes(), "");
}

// The clean-up at the start: in a screen saver's start (which holds no folder) and in a copy that
// holds it, nothing is removed or listed through the link.
TEST_F(RaiseRequestLinksTest, TheCleanUpOfStaleRequestsNeverFollowsTheLink)
{
    for (const bool held : {false, true})
    {
        SCOPED_TRACE(held ? "a copy that holds the folder" : "a start that holds no folder");
        if (held)
        {
            ASSERT_NO_FATAL_FAILURE(Hold());
        }
        if (!fs::is_symlink(mUser / "BringToFront"))
            PlantLink();
        else
            mElsewhere.Note();
        RaiseRequest::RemoveStale(User());
        EXPECT_EQ(mElsewhere.Changes(), "");
    }
}

// In the requests' own folder the clean-up removes the files of requests a minute old (and what
// has a request's name but cannot be one: a folder, a link, never what the link leads to); every
// other name stays, and so do fresh requests. A start that holds no folder cleans nothing.
TEST_F(RaiseRequestLinksTest, TheCleanUpRemovesOnlyOldRequestsOnlyInAHeldFolder)
{
    const fs::path requests = mUser / "BringToFront";
    PloxTest::UntouchedFolder folder(requests);
    folder.Write("precious.txt", "the user's own words", 300);
    folder.Write("notes.request.txt", "not a request", 300);
    folder.Write("0123456789abcdeg.request", "not a request's name", 300);
    folder.Write("kept/inside.txt", "a folder's content", 300);
    folder.Write(std::string(kWaitingRequest) + ".request", "", 300);
    folder.Write(std::string(kTakenRequest) + ".taken", "", 300);
    folder.Write(std::string(kAnsweredRequest) + ".answered", "", 300);
    folder.Write("1111111111111111.request", "", 0);
    fs::create_directory(requests / "2222222222222222.request");
    fs::create_directory_symlink(mElsewhere.Path(), requests / "3333333333333333.request");
    mElsewhere.Note();

    const auto before = PloxTest::FolderEntries(requests);
    RaiseRequest::RemoveStale(User());
    EXPECT_EQ(PloxTest::FolderEntries(requests), before) << "a start that holds no folder removed a file";

    ASSERT_NO_FATAL_FAILURE(Hold());
    RaiseRequest::RemoveStale(User());
    const auto left = PloxTest::FolderEntries(requests);
    const std::map<std::string, std::string> expected = {
        {"precious.txt", "the user's own words"},
        {"notes.request.txt", "not a request"},
        {"0123456789abcdeg.request", "not a request's name"},
        {"kept", "<folder>"},
        {"kept/inside.txt", "a folder's content"},
        {"1111111111111111.request", ""},
    };
    EXPECT_EQ(left, expected);
    EXPECT_EQ(mElsewhere.Changes(), "");
}

} // namespace
