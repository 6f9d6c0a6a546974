// A player in the camp while the game's user data folder is moved away and a link to another
// user's folder put at its name: the camp's save reaches only the folder the game locked. A save
// made while the name leads elsewhere lands nowhere and the player is told in words; once the
// folder is back at its name, the refused save is made and the next save lands in it too; and a
// save under way when the name is swapped ends whole in the locked folder. Saves that fail
// otherwise (the disk full, the folder not writable) are told once for each run of failures, in
// words that say why, and once more when a save works again; the last good save stays whole.
#include "framework/base/BackgroundWrites.h"
#include "framework/base/StringHelpers.h"
#include "framework/base/UserDataDir.h"
#include "platform/AtomicFile.h"

#include "support/TempDir.h"
#include "tests/game/app/TextsById.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace SavesHeldFolder
{

using PloxTest::FolderEntries;

class SavesHeldFolderTest : public Story::StoryPlayer
{
protected:
    void TearDown() override
    {
        Platform::SetReplaceFaultsForTests({});
        // A test that stopped half way leaves the folder at its name for the tests after it.
        const bool wasAway = IsAway();
        PutBack();
        // The game takes the folder up again at its next look; the run's log is read from there.
        if (wasAway && app)
        {
            EXPECT_TRUE(PlayUntil([] { return !GetUserDataDir().empty(); }, 5.0f))
                << "the folder put back is not taken up again";
        }
        StoryPlayer::TearDown();
    }

    // A new player in the camp; the other user's folder holds its own player's files.
    void EnterCamp()
    {
        ASSERT_NO_FATAL_FAILURE(EnterTheCampAsANewPlayer(3.0f));
        mUser = std::filesystem::path(GetUserDataDir()).parent_path();
        mMoved = mUser.string() + ".moved";
        mDir.Write("Profile_01.xml", "another player's profile");
        mDir.Write("Profile_01.locsave", "another player's location");
    }
    // The folder moved away and a link to the other user's folder put at its name.
    void SwapForLink()
    {
        std::filesystem::remove_all(mMoved);
        std::filesystem::rename(mUser, mMoved);
        std::filesystem::create_directory_symlink(mDir.Path(), mUser);
    }
    // The folder moved away, nothing put at its name.
    void MoveAway() { std::filesystem::rename(mUser, mMoved); }
    bool IsAway() const
    {
        return !mMoved.empty() && std::filesystem::exists(mMoved) &&
               (std::filesystem::is_symlink(mUser) || !std::filesystem::exists(std::filesystem::symlink_status(mUser)));
    }
    void PutBack()
    {
        if (!IsAway())
            return;
        if (std::filesystem::is_symlink(mUser))
            std::filesystem::remove(mUser);
        std::filesystem::rename(mMoved, mUser);
    }
    // What a folder holds but its log, which the game writes all along.
    static std::map<std::string, std::string> SavesIn(const std::filesystem::path& folder)
    {
        auto entries = FolderEntries(folder);
        entries.erase("LogFile.txt");
        entries.erase("LogFile.old.txt");
        return entries;
    }
    // Plays until every save asked for has run and the game has looked at how it went.
    void SavesDone()
    {
        FlushBackgroundWrites();
        Play(1.5f);
    }
    // The folder comes back and the player does nothing more: the camp's save the folder missed
    // (its state files differ from `before`, those of the save before it) is made in it.
    void ExpectTheCampSavedOnceTheFolderIsBack(const std::map<std::string, std::string>& before)
    {
        PutBack();
        EXPECT_TRUE(PlayUntil(
            [&]
            {
                FlushBackgroundWrites();
                return StateFilesIn(mUser) != before;
            },
            10.0f))
            << "the save the folder missed was not made once it was back";
        const auto after = StateFilesIn(mUser);
        ASSERT_EQ(after.size(), 1u);
        EXPECT_NE(after.begin()->second.find("TLocationA::"), std::string::npos);
    }
    // The message boxes shown so far with the words of `id`.
    std::size_t BoxesSaying(const std::string& id) const
    {
        const std::wstring words = GameAppTest::TextOfId(*app, nullptr, id);
        std::size_t count = 0;
        for (const auto& box : app->dialogs.boxes)
            count += box.text == words ? 1 : 0;
        return count;
    }

    PloxTest::TempDir mDir; // the other user's folder
    std::filesystem::path mUser;
    std::filesystem::path mMoved;
};

TEST_F(SavesHeldFolderTest, ASaveWhileTheNameLeadsElsewhereLandsNowhereAndTheNextLandsOnceTheFolderIsBack)
{
    ASSERT_NO_FATAL_FAILURE(EnterCamp());
    const auto theirs = FolderEntries(mDir.Path());
    const auto ours = SavesIn(mUser);
    ASSERT_EQ(BoxesSaying("USER_DATA_FOLDER_LOST"), 0u);

    // The swap comes just before the player's Yes to leaving for the main menu, which saves the
    // camp: mostly before the game's once-a-second look at its folder (as when the fault was
    // seen), now and then after it; the player sees the same either way.
    QuitThroughInGameMenu([this] { SwapForLink(); });
    FlushBackgroundWrites();
    EXPECT_TRUE(PlayUntil([this] { return BoxesSaying("USER_DATA_FOLDER_LOST") > 0; }, 5.0f))
        << "the player is not told that the game cannot save";
    EXPECT_EQ(FolderEntries(mDir.Path()), theirs) << "the save went into the other user's folder";
    EXPECT_EQ(SavesIn(mMoved), ours) << "a save was made where the player cannot find it";

    PutBack();
    ASSERT_TRUE(PlayUntil([] { return !GetUserDataDir().empty(); }, 5.0f)) << "the folder back is not taken up again";
    ContinueFromMainMenu();
    QuitThroughInGameMenu();
    FlushBackgroundWrites();
    const auto states = StateFilesIn(mUser);
    ASSERT_EQ(states.size(), 1u) << "the camp is not saved once the folder is back";
    EXPECT_NE(states.begin()->second.find("TLocationA::"), std::string::npos);
    EXPECT_EQ(FolderEntries(mDir.Path()), theirs);
    EXPECT_EQ(BoxesSaying("USER_DATA_FOLDER_LOST"), 1u) << "told once, for the one time the folder went";
    // The refused save is in the log, which stayed in the game's folder.
    const std::string log = PloxTest::ReadFileBytes((mUser / "LogFile.txt").string());
    EXPECT_NE(log.find("is no longer the one this copy started in"), std::string::npos) << log;
    EXPECT_NE(log.find("saving goes on"), std::string::npos) << log;
}

TEST_F(SavesHeldFolderTest, ASaveUnderWayWhenTheNameIsSwappedEndsWholeInTheLockedFolder)
{
    ASSERT_NO_FATAL_FAILURE(EnterCamp());
    const auto theirs = FolderEntries(mDir.Path());
    const std::string logBefore = PloxTest::ReadFileBytes((mUser / "LogFile.txt").string());
    // The name is swapped between the renames that put the profile and the camp's state in place:
    // after the first file of the set that holds the state.
    bool stateInSet = false;
    bool swapped = false;
    Platform::ReplaceFaults faults;
    faults.diskFullFor = [&](const std::string& path)
    {
        stateInSet = stateInSet || std::filesystem::path(path).extension() == ".locsave";
        return false;
    };
    faults.afterRename = [&](std::size_t index)
    {
        if (stateInSet && index == 0 && !swapped)
        {
            SwapForLink();
            swapped = true;
        }
    };
    Platform::SetReplaceFaultsForTests(faults);
    QuitThroughInGameMenu();
    FlushBackgroundWrites();
    Platform::SetReplaceFaultsForTests({});
    ASSERT_TRUE(swapped) << "no save of the profile with the camp's state";

    EXPECT_EQ(FolderEntries(mDir.Path()), theirs) << "a part of the save went into the other user's folder";
    const auto states = StateFilesIn(mMoved);
    ASSERT_EQ(states.size(), 1u) << "the camp's state is not in the locked folder";
    EXPECT_NE(states.begin()->second.find("TLocationA::"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(mMoved / "Profile_01.xml"));
    EXPECT_TRUE(std::filesystem::exists(mMoved / "Profile_01_wide_strings.xml"));
    // This save was made, whole: the state above is its own, not one an earlier save left.
    const std::string log = PloxTest::ReadFileBytes((mMoved / "LogFile.txt").string());
    EXPECT_EQ(CountIn(log, "Zapisano stan gry!"), CountIn(logBefore, "Zapisano stan gry!") + 1) << log;
    EXPECT_EQ(CountIn(log, "Save failed"), CountIn(logBefore, "Save failed")) << log;
}

TEST_F(SavesHeldFolderTest, FailedSavesAreToldOnceWithTheirReasonAndSavingAgainIsTold)
{
    struct Refusal
    {
        const char* what;
        std::function<void(Platform::ReplaceFaults&)> make;
        const char* told;
    };
    const auto every = [](const std::string&) { return true; };
    const Refusal refusals[] = {
        {"a full disk", [&](Platform::ReplaceFaults& faults) { faults.diskFullFor = every; }, "SAVE_FAILED_DISK_FULL"},
        {"a folder that may not be written", [&](Platform::ReplaceFaults& faults) { faults.unwritableFor = every; },
         "SAVE_FAILED_NO_PERMISSION"},
    };
    ASSERT_NO_FATAL_FAILURE(EnterCamp());
    std::size_t againTold = 0;
    for (const Refusal& refusal : refusals)
    {
        SCOPED_TRACE(refusal.what);
        const auto before = SavesIn(mUser);
        ASSERT_FALSE(before.empty());
        ASSERT_EQ(BoxesSaying(refusal.told), 0u);
        Platform::ReplaceFaults faults;
        refusal.make(faults);
        Platform::SetReplaceFaultsForTests(faults);

        // Leaving for the main menu saves the camp: the save fails and the player is told why.
        QuitThroughInGameMenu();
        SavesDone();
        EXPECT_EQ(BoxesSaying(refusal.told), 1u) << "the player is not told why the game could not save";
        // Back in the camp, whose entry saves again: that save fails too, and is not told again.
        ContinueFromMainMenu();
        SavesDone();
        EXPECT_EQ(BoxesSaying(refusal.told), 1u) << "told again within one run of failed saves";
        EXPECT_EQ(BoxesSaying("SAVING_WORKS_AGAIN"), againTold);
        EXPECT_EQ(SavesIn(mUser), before) << "the last good save did not stay whole";

        // Saving works again: the next save is made and told.
        Platform::SetReplaceFaultsForTests({});
        QuitThroughInGameMenu();
        SavesDone();
        EXPECT_EQ(BoxesSaying("SAVING_WORKS_AGAIN"), ++againTold) << "the player is not told that saving works again";
        EXPECT_NE(SavesIn(mUser), before) << "the save after the failures was not made";
        EXPECT_EQ(BoxesSaying(refusal.told), 1u);
        ContinueFromMainMenu();
    }
    const std::string log = PloxTest::ReadFileBytes((mUser / "LogFile.txt").string());
    EXPECT_NE(log.find("No space left on device"), std::string::npos) << log;
    EXPECT_NE(log.find("Permission denied"), std::string::npos) << log;
}

TEST_F(SavesHeldFolderTest, ALocationSaveRefusedWhileTheFolderIsAwayIsMadeOnceTheFolderIsBack)
{
    // The camp saved once (the player left it for the main menu) and played again for a while.
    ASSERT_NO_FATAL_FAILURE(EnterCamp());
    QuitThroughInGameMenu();
    SavesDone();
    const auto states = StateFilesIn(mUser);
    ASSERT_EQ(states.size(), 1u);
    ContinueFromMainMenu();
    Play(2.0f);

    // The folder goes just before the player's Yes to leaving for the main menu, which saves the
    // camp (its time played since the entry with it): the save is refused.
    QuitThroughInGameMenu([this] { MoveAway(); });
    SavesDone();
    ASSERT_EQ(StateFilesIn(mMoved), states) << "the save was not refused";

    // The folder comes back; the player does nothing more, and the refused save is made.
    ASSERT_NO_FATAL_FAILURE(ExpectTheCampSavedOnceTheFolderIsBack(states));
    // Told when the folder went, and when the save was made.
    EXPECT_EQ(BoxesSaying("USER_DATA_FOLDER_LOST"), 1u);
    EXPECT_TRUE(PlayUntil([this] { return BoxesSaying("SAVING_WORKS_AGAIN") == 1; }, 5.0f));
    // What comes back from the main menu is the camp as it was saved last.
    ContinueFromMainMenu();
    EXPECT_NE(Location(), nullptr);
}

TEST_F(SavesHeldFolderTest, ASaveMadeWhileTheGameKnowsTheFolderIsAwayIsMadeOnceTheFolderIsBack)
{
    // The camp saved, then played again for a while.
    ASSERT_NO_FATAL_FAILURE(EnterCamp());
    QuitThroughInGameMenu();
    SavesDone();
    ContinueFromMainMenu();
    Play(2.0f);
    SavesDone();
    const auto states = StateFilesIn(mUser);
    ASSERT_EQ(states.size(), 1u);

    // The folder goes, and the game sees it go (the player is told); only then does the player
    // leave the camp for the main menu, which saves it (its time played since the entry with it):
    // the save has no folder to go to, and is kept.
    MoveAway();
    ASSERT_TRUE(PlayUntil(
        [this] { return GetUserDataDir().empty() && BoxesSaying("USER_DATA_FOLDER_LOST") == 1; }, 5.0f))
        << "the game does not see the folder go";
    QuitThroughInGameMenu();
    SavesDone();
    ASSERT_EQ(StateFilesIn(mMoved), states) << "a save reached the folder while it was away";

    // The folder comes back; the player does nothing more, and the kept save is made.
    ASSERT_NO_FATAL_FAILURE(ExpectTheCampSavedOnceTheFolderIsBack(states));
    EXPECT_EQ(BoxesSaying("USER_DATA_FOLDER_LOST"), 1u);
    const std::string log = PloxTest::ReadFileBytes((mUser / "LogFile.txt").string());
    EXPECT_NE(log.find("Saved now what could not be saved before"), std::string::npos) << log;
}

} // namespace SavesHeldFolder
