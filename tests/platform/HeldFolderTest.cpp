// The folder a copy locked for its player's files takes the copy's writes through the lock's
// descriptor: while its name leads elsewhere (the folder moved away and a link to another user's
// folder put at its name) nothing lands anywhere; once the name leads to it again, writes go on;
// and a write under way when the name changes ends in the held folder.
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/HeldFolder.h"
#include "platform/InstanceLock.h"
#include "platform/Paths.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace
{

using PloxTest::ReadFileBytes;
using PloxTest::FolderEntries;

// A user data folder locked and held as the game holds it, and another user's folder beside it.
class HeldFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mDir.Write("other/Profile_01.xml", "another player's profile");
        mDir.Write("other/Profile_01.locsave", "another player's location");
        StartAnew();
    }
    void TearDown() override
    {
        Platform::SetReplaceFaultsForTests({});
        Platform::ReleaseHeldFolder(*mLock);
    }

    // The folder moved away, a link to the other user's folder at its name.
    void SwapForLink()
    {
        std::filesystem::rename(mUser, mMoved);
        std::filesystem::create_directory_symlink(mOther, mUser);
    }
    void PutBack()
    {
        std::filesystem::remove(mUser);
        std::filesystem::rename(mMoved, mUser);
    }
    std::string InUser(const std::string& name) const { return (mUser / name).string(); }
    // An empty folder at the name, locked and held afresh.
    void StartAnew()
    {
        Platform::ReleaseHeldFolder(*mLock);
        std::filesystem::remove_all(mUser);
        std::filesystem::remove_all(mMoved);
        std::filesystem::create_directory(mUser);
        ASSERT_EQ(mLock->AcquireFolder(mUser.string(), "game.lock"), Platform::InstanceLock::Result::Acquired);
        Platform::HoldFolder(mLock);
    }

    PloxTest::TempDir mDir;
    const std::filesystem::path mUser = mDir.Path() / "user";
    const std::filesystem::path mMoved = mDir.Path() / "user.moved";
    const std::filesystem::path mOther = mDir.Path() / "other";
    const std::shared_ptr<Platform::InstanceLock> mLock = std::make_shared<Platform::InstanceLock>();
};

// Each way the game changes its folder: with the folder swapped for a link nothing changes
// anywhere and each refusal is counted; with the folder back each change is made in it.
TEST_F(HeldFolderTest, NothingLandsThroughALinkAtTheFoldersNameAndWritesGoOnOnceItIsBack)
{
    struct Case
    {
        const char* what;
        std::function<bool()> change;
    };
    const Case cases[] = {
        {"a file written in one step",
         [this]
         {
             const std::string bytes = "our profile";
             return Platform::WriteFileAtomically(InUser("Profile_01.xml"), bytes.data(), bytes.size());
         }},
        {"a set of files replaced as one",
         [this]
         {
             return Platform::ReplaceFiles(
                 {{InUser("Profile_01.xml"), "our profile"}, {InUser("Profile_01.locsave"), "our location"}});
         }},
        {"a file in a subfolder made on the way",
         [this]
         {
             const std::string bytes = "picture";
             return Platform::MakeFolderPath(InUser("_screenshots"), 0700) &&
                    Platform::WriteFileAtomically(InUser("_screenshots/image1.png"), bytes.data(), bytes.size());
         }},
        {"a file deleted", [this] { return Platform::DeleteFile(InUser("Profile_01.locsave")); }},
        {"a file renamed",
         [this]
         { return Platform::RenameFile(InUser("Profile_01.xml"), InUser("Profile_01.xml.unreadable")); }},
        {"a folder made", [this] { return Platform::CreateDirectory(InUser("sub"), 0700); }},
        {"a file made anew and written (the log)",
         [this]
         {
             std::FILE* file = Platform::CreateFileForWriting(InUser("LogFile.txt"));
             if (file == nullptr)
                 return false;
             const bool written = std::fputs("Main menu shown\n", file) >= 0;
             return std::fclose(file) == 0 && written;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Our own files, for the changes that need some.
        ASSERT_TRUE(Platform::ReplaceFiles(
            {{InUser("Profile_01.xml"), "our old profile"}, {InUser("Profile_01.locsave"), "our old location"}}));
        const auto ours = FolderEntries(mUser);
        const auto theirs = FolderEntries(mOther);

        SwapForLink();
        const std::uint64_t refusedBefore = Platform::HeldFolderRefusals();
        EXPECT_FALSE(c.change());
        EXPECT_GT(Platform::HeldFolderRefusals(), refusedBefore) << "the refusal is counted";
        EXPECT_EQ(FolderEntries(mOther), theirs) << "nothing lands in the link's target";
        EXPECT_EQ(FolderEntries(mMoved), ours) << "nor in the folder moved away";

        PutBack();
        EXPECT_TRUE(c.change());
        EXPECT_NE(FolderEntries(mUser), ours) << "the change is made in the folder back at its name";
        EXPECT_EQ(FolderEntries(mOther), theirs);
        StartAnew();
    }
}

// The reason of a refused write names the folder and the file; and while the name leads elsewhere
// no file reads as already holding what a save would write, not even where the folder at the name
// holds those very bytes (a save that repeats the last one would count as made).
TEST_F(HeldFolderTest, ARefusedWriteSaysWhyAndTheFolderReadsAsHoldingNothing)
{
    const std::string bytes = "our profile";
    ASSERT_TRUE(Platform::WriteFileAtomically(InUser("Profile_01.xml"), bytes.data(), bytes.size()));
    ASSERT_TRUE(Platform::FilesHoldContent({{InUser("Profile_01.xml"), bytes}}));
    mDir.Write("other/Profile_01.xml", bytes);
    std::filesystem::permissions(mOther / "Profile_01.xml",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    SwapForLink();
    std::string error;
    EXPECT_FALSE(Platform::WriteFileAtomically(InUser("Profile_01.xml"), bytes.data(), bytes.size(), &error));
    EXPECT_NE(error.find(mUser.string()), std::string::npos) << error;
    EXPECT_NE(error.find("is no longer the one this copy holds"), std::string::npos) << error;
    EXPECT_NE(error.find("Profile_01.xml"), std::string::npos) << error;
    EXPECT_FALSE(Platform::FilesHoldContent({{InUser("Profile_01.xml"), bytes}}));
    PutBack();
    EXPECT_TRUE(Platform::FilesHoldContent({{InUser("Profile_01.xml"), bytes}}));
}

// The name changes while a set of files is being replaced: what is renamed into place goes into
// the held folder whatever the name leads to by then, and a set whose contents were still being
// written when the name went elsewhere is not put in place at all. The other user's folder never
// changes.
TEST_F(HeldFolderTest, AWriteUnderWayWhenTheNameChangesNeverReachesTheOtherFolder)
{
    struct Case
    {
        const char* what;
        bool duringRenames;
        bool saved;
    };
    for (const Case& c : {Case{"between the renames", true, true}, Case{"while the contents are written", false, false}})
    {
        SCOPED_TRACE(c.what);
        StartAnew();
        const auto theirs = FolderEntries(mOther);
        const auto ours = FolderEntries(mUser);

        bool swapped = false;
        Platform::ReplaceFaults faults;
        const auto swapOnce = [&]
        {
            if (!swapped)
                SwapForLink();
            swapped = true;
        };
        if (c.duringRenames)
            faults.afterRename = [&](std::size_t) { swapOnce(); };
        else
            faults.diskFullFor = [&](const std::string&)
            {
                swapOnce();
                return false;
            };
        Platform::SetReplaceFaultsForTests(faults);
        const bool saved = Platform::ReplaceFiles({{InUser("Profile_01.xml"), "our profile"},
                                                   {InUser("Profile_01_wide_strings.xml"), "our name"},
                                                   {InUser("Profile_01.locsave"), "our location"}});
        Platform::SetReplaceFaultsForTests({});
        ASSERT_TRUE(swapped);
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(FolderEntries(mOther), theirs) << "the other user's folder is left as it was";
        if (c.saved)
        {
            EXPECT_EQ(ReadFileBytes((mMoved / "Profile_01.xml").string()), "our profile");
            EXPECT_EQ(ReadFileBytes((mMoved / "Profile_01_wide_strings.xml").string()), "our name");
            EXPECT_EQ(ReadFileBytes((mMoved / "Profile_01.locsave").string()), "our location");
        }
        else
        {
            EXPECT_EQ(FolderEntries(mMoved), ours) << "no file nor temporary is left in the held folder";
        }
        PutBack();
    }
}

} // namespace
