#include "CoreTestSupport.h"

#include "framework/base/BackgroundWrites.h"
#include "framework/base/StringHelpers.h"
#include "game/core/ProfileFiles.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace CoreTest;

namespace
{
class ProfileFilesTest : public CoreFixture
{
protected:
    // A profile with everything set: variables out of order, wide strings with Polish and other
    // letters beyond Latin-1, a player name, completed names and two trophies.
    boost::shared_ptr<PlayerProfile> MakeFullProfile()
    {
        auto profile = MakeCurrent("");
        profile->AddActiveTime(1234.5f);
        profile->SetPoints(4711);
        profile->SetCurrentLocation("TLocationB"); // not a story location here: stays "None"
        profile->SetPlayerName(L"Zażółć\U0001F600<&\""); // as long as the name entry allows
        profile->SetVar("zeta", "last");
        profile->SetVarInt("alpha", -3);
        profile->SetVarFloat("mid", 0.1f);
        profile->SetVarBool("Beta", true);
        profile->SetWideString("NOTEBOOK_NOTE_1_CONTENT", L"Łódź & <ćma>\nnowa linia");
        profile->SetWideString("NOTEBOOK_NOTE_0_CONTENT", L"\u0416\u0443\u043a");
        profile->AddCompletedGame("HOTutorial");
        profile->AddCompletedGame("HOTutorial");
        profile->AddCompletedGame("TrophyTutorial");
        profile->AddTrophy(boost::shared_ptr<Trophy>(new TestTrophy(3, 7, "desc <three>")));
        profile->AddTrophy(boost::shared_ptr<Trophy>(new TestTrophy(11, 0, "")));
        return profile;
    }

    std::string Read(const std::string& path) const { return PloxTest::ReadFileBytes(path); }

    // Saves a pair named "Old" with 1 point, then changes the current profile to "New" with 2.
    void SaveOldPairThenChange(const std::string& name)
    {
        auto profile = MakeCurrent("");
        profile->SetPlayerName(L"Old");
        profile->SetPoints(1);
        ASSERT_TRUE(SaveProfileFiles(name));
        profile->SetPlayerName(L"New");
        profile->SetPoints(2);
    }

    // Loading gives the changed profile whole: the new name with the new points.
    void ExpectNewPairLoads(const std::string& name)
    {
        ClearCurrentProfile();
        ASSERT_TRUE(LoadProfileFiles(name));
        EXPECT_EQ(GetCurrentProfile()->GetPlayerName(), L"New");
        EXPECT_EQ(GetCurrentProfile()->GetPoints(), 2);
    }

    bool LoggedPart(const std::string& part) const
    {
        for (const std::string& line : mLog)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
};

// Stands for the process being killed at the point a fault is injected.
struct Killed
{
};

// Faults stay installed for one test only.
struct ScopedFaults
{
    explicit ScopedFaults(const Platform::ReplaceFaults& faults) { Platform::SetReplaceFaultsForTests(faults); }
    ~ScopedFaults() { Platform::SetReplaceFaultsForTests({}); }
};

TEST_F(ProfileFilesTest, SavedProfileLoadsBackWithEveryMemberNameAndOrder)
{
    SetProfileHost(&mHost);
    mHost.windowed = false;
    auto saved = MakeFullProfile();
    ASSERT_TRUE(SaveProfileFiles("Profile_03"));
    EXPECT_EQ(saved->GetFileName(), "Profile_03");
    // The application's settings were copied in before writing.
    EXPECT_FLOAT_EQ(saved->GetMusicVolume(), 0.5f);
    EXPECT_TRUE(saved->IsFullscreen());

    ClearCurrentProfile();
    mHost.music = 0.0f;
    mHost.sound = 0.0f;
    mHost.cursors = false;
    ASSERT_TRUE(LoadProfileFiles("Profile_03"));
    const auto loaded = GetCurrentProfile();
    ASSERT_TRUE(loaded);
    EXPECT_NE(loaded, saved);
    EXPECT_EQ(loaded->GetFileName(), "Profile_03");
    EXPECT_FLOAT_EQ(loaded->GetActiveTime(), 1234.5f);
    EXPECT_EQ(loaded->GetPoints(), 4711);
    EXPECT_EQ(loaded->GetCurrentLocation(), "None");
    EXPECT_TRUE(loaded->IsFullscreen());
    EXPECT_FLOAT_EQ(loaded->GetSoundVolume(), 0.25f);
    EXPECT_FLOAT_EQ(loaded->GetMusicVolume(), 0.5f);
    EXPECT_TRUE(loaded->IsCustomCursor());
    EXPECT_EQ(loaded->GetPlayerName(), saved->GetPlayerName());
    EXPECT_EQ(loaded->GetVars(), saved->GetVars());
    EXPECT_EQ(loaded->WideStrings(), saved->WideStrings());
    EXPECT_EQ(loaded->GetCompletedGames(), saved->GetCompletedGames());
    EXPECT_FLOAT_EQ(loaded->GetVarFloat("mid", 0.0f), 0.1f);
    ASSERT_EQ(loaded->GetTrophies().size(), 2u);
    const auto* first = dynamic_cast<TestTrophy*>(loaded->GetTrophies()[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mId, 3);
    EXPECT_EQ(first->mTotal, 7);
    EXPECT_EQ(first->mDesc, "desc <three>");
    EXPECT_EQ(loaded->FindTrophy(11), 1);
    // The settings of the profile went to the application; the mode already matched.
    EXPECT_FLOAT_EQ(mHost.music, 0.5f);
    EXPECT_FLOAT_EQ(mHost.sound, 0.25f);
    EXPECT_TRUE(mHost.cursors);
    EXPECT_EQ(mHost.modeSwitches, 0);
    EXPECT_EQ(mHost.queueClears, 1);

    // The loaded trophies listen to the loaded profile's statistics.
    FakeScreen screen("TLocationA", 1);
    loaded->GetStats()->LevelStart(screen);
    loaded->GetStats()->ObservableFound();
    EXPECT_EQ(first->mObservables, 1);
}

TEST_F(ProfileFilesTest, FilesKeepTheElementNamesOrderAndSortedMaps)
{
    auto profile = MakeFullProfile();
    ASSERT_TRUE(SaveProfileFiles("Profile_01"));
    const std::string text = Read(mDir.File("Profile_01.xml"));
    const char* order[] = {"<boost_serialization signature=\"serialization::archive\"",
                           "<profile ",
                           "<mfActiveTime>",
                           "<miPoints>4711</miPoints>",
                           "<msCurLocation>None</msCurLocation>",
                           "<mbFullscreen>",
                           "<mfSoundVolume>",
                           "<mfMusicVolume>",
                           "<m_customCursor>",
                           "<mTrophies ",
                           "class_name=\"TestTrophy\"",
                           "<m_completedGames ",
                           "<m_vars ",
                           "<first>Beta</first>",
                           "<first>alpha</first>",
                           "<first>mid</first>",
                           "<first>zeta</first>",
                           "</profile>",
                           "</boost_serialization>"};
    std::size_t at = 0;
    for (const char* part : order)
    {
        const std::size_t found = text.find(part, at);
        ASSERT_NE(found, std::string::npos) << part;
        at = found;
    }
    const std::string wide = Read(mDir.File("Profile_01_wide_strings.xml"));
    std::size_t name = wide.find("<name>Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87");
    ASSERT_NE(name, std::string::npos);
    const std::size_t note0 = wide.find("<first>NOTEBOOK_NOTE_0_CONTENT</first>", name);
    const std::size_t note1 = wide.find("<first>NOTEBOOK_NOTE_1_CONTENT</first>", name);
    EXPECT_NE(wide.find("<wide_strings", name), std::string::npos);
    ASSERT_NE(note0, std::string::npos);
    ASSERT_NE(note1, std::string::npos);
    EXPECT_LT(note0, note1);
}

TEST_F(ProfileFilesTest, FilesArePrivateToTheUser)
{
    MakeFullProfile();
    ASSERT_TRUE(SaveProfileFiles("Profile_01"));
    for (const char* name : {"Profile_01.xml", "Profile_01_wide_strings.xml"})
    {
        const auto perms = std::filesystem::status(mDir.File(name)).permissions();
        EXPECT_EQ(perms & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << name;
    }
    // No temporary or kept copy is left beside them.
    std::vector<Platform::DirEntry> entries;
    ASSERT_TRUE(Platform::ListDirectory(mDir.Path().string(), "*", entries));
    EXPECT_EQ(entries.size(), 2u);
}

TEST_F(ProfileFilesTest, LoadWithoutWideStringsKeepsThePreviousProfileAndFolder)
{
    MakeFullProfile();
    ASSERT_TRUE(SaveProfileFiles("Profile_02"));
    std::filesystem::remove(mDir.File("Profile_02_wide_strings.xml"));
    const auto previous = MakeCurrent("Profile_09");
    previous->SetPoints(5);
    SetProfileHost(&mHost);
    const std::string folder = Platform::GetCurrentDirectory();

    EXPECT_FALSE(LoadProfileFiles("Profile_02"));
    EXPECT_EQ(GetCurrentProfile(), previous);
    EXPECT_EQ(previous->GetPoints(), 5);
    EXPECT_EQ(Platform::GetCurrentDirectory(), folder);
    EXPECT_EQ(mHost.queueClears, 0);
    EXPECT_FLOAT_EQ(mHost.music, 0.5f);
    EXPECT_FALSE(LoadProfileFiles("Profile_77"));
    EXPECT_EQ(GetCurrentProfile(), previous);
}

// Damaged and hostile files: each load fails with its log line and changes nothing.
TEST_F(ProfileFilesTest, DamagedFilesAreRefusedWithALogLine)
{
    MakeFullProfile();
    ASSERT_TRUE(SaveProfileFiles("Good"));
    const std::string profile = Read(mDir.File("Good.xml"));
    const std::string wide = Read(mDir.File("Good_wide_strings.xml"));
    auto replaced = [](std::string text, const std::string& from, const std::string& to)
    {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        return text;
    };
    struct Case
    {
        const char* what;
        std::string profile;
        std::string wide;
        const char* line;
    };
    const std::string cut = profile.substr(0, profile.find("</boost_serialization>"));
    const Case cases[] = {
        {"empty profile file", "", wide, "Load failed"},
        {"not XML", "garbage", wide, "Load failed"},
        {"ends before its closing element", cut, wide, "Load failed"},
        {"cut in the middle", profile.substr(0, profile.size() / 2), wide, "Load failed"},
        {"huge count", replaced(profile, "<count>2</count>", "<count>4000000000</count>"), wide,
         "Load failed"},
        {"count beyond the text", replaced(profile, "<count>2</count>", "<count>900</count>"), wide,
         "Load failed"},
        {"unknown class", replaced(profile, "class_name=\"TestTrophy\"", "class_name=\"NoSuchTrophy\""), wide,
         "Load failed"},
        {"abstract class", replaced(profile, "class_name=\"TestTrophy\"", "class_name=\"Trophy\""), wide,
         "Load failed"},
        {"future library", replaced(profile, "version=\"", "version=\"9"), wide, "Load failed"},
        {"points not a number", replaced(profile, "<miPoints>4711", "<miPoints>many"), wide, "Load failed"},
        {"wrong element", replaced(profile, "<miPoints>4711</miPoints>", "<points>4711</points>"), wide,
         "Load failed"},
        {"end tag longer than its element", replaced(profile, "</msCurLocation>", "</msCurLocationAndMore>"),
         wide, "Load failed"},
        {"wrong top-level end tag", replaced(profile, "</profile>", "</profiles>"), wide, "Load failed"},
        {"wide file not UTF-8", profile, replaced(wide, "Za", "Z\xFF"), "Load failed - wide strings"},
        {"wide file cut", profile, wide.substr(0, wide.size() - 30), "Load failed - wide strings"},
        {"wide count beyond the text", profile, replaced(wide, "<count>2</count>", "<count>99999</count>"),
         "Load failed - wide strings"},
        {"wide key beyond a byte", profile, replaced(wide, "NOTEBOOK_NOTE_0", "NOTEBOOK_\xC5\x81"),
         "Load failed - wide strings"},
    };
    const auto previous = MakeCurrent("Previous");
    for (const Case& c : cases)
    {
        mLog.clear();
        mDir.Write("Bad.xml", c.profile);
        mDir.Write("Bad_wide_strings.xml", c.wide);
        EXPECT_FALSE(LoadProfileFiles("Bad")) << c.what;
        EXPECT_TRUE(Logged(c.line)) << c.what;
        EXPECT_EQ(GetCurrentProfile(), previous) << c.what;
    }
    // The good pair still loads.
    EXPECT_TRUE(LoadProfileFiles("Good"));
}

TEST_F(ProfileFilesTest, FailedRenameKeepsTheOldPairByteIdentical)
{
    auto profile = MakeFullProfile();
    ASSERT_TRUE(SaveProfileFiles("Profile_04"));
    const std::string oldProfile = Read(mDir.File("Profile_04.xml"));
    const std::string oldWide = Read(mDir.File("Profile_04_wide_strings.xml"));
    profile->SetPoints(1);
    profile->SetVar("new", "value");

    // A folder in the place of the wide-strings file makes its rename fail after the profile
    // file has been replaced; the profile file must come back.
    std::filesystem::remove(mDir.File("Profile_04_wide_strings.xml"));
    std::filesystem::create_directories(mDir.File("Profile_04_wide_strings.xml") + "/inside");
    mLog.clear();
    EXPECT_FALSE(SaveProfileFiles("Profile_04"));
    EXPECT_TRUE(Logged("Save failed"));
    EXPECT_EQ(Read(mDir.File("Profile_04.xml")), oldProfile);
    std::vector<Platform::DirEntry> entries;
    ASSERT_TRUE(Platform::ListDirectory(mDir.Path().string(), "*", entries));
    EXPECT_EQ(entries.size(), 2u);

    std::filesystem::remove_all(mDir.File("Profile_04_wide_strings.xml"));
    mDir.Write("Profile_04_wide_strings.xml", oldWide);
    // A read-only folder refuses the temporaries (not for a user who may write anywhere).
    std::filesystem::permissions(mDir.Path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const bool folderReadOnly = !std::ofstream(mDir.File("probe")).is_open();
    std::filesystem::remove(mDir.File("probe"));
    if (folderReadOnly)
    {
        EXPECT_FALSE(SaveProfileFiles("Profile_04"));
        EXPECT_EQ(Read(mDir.File("Profile_04.xml")), oldProfile);
        EXPECT_EQ(Read(mDir.File("Profile_04_wide_strings.xml")), oldWide);
    }
    std::filesystem::permissions(mDir.Path(), std::filesystem::perms::owner_all);
    EXPECT_TRUE(SaveProfileFiles("Profile_04"));
    EXPECT_NE(Read(mDir.File("Profile_04.xml")), oldProfile);
}

TEST_F(ProfileFilesTest, SaveIfActiveNeedsACurrentProfileWithAFileName)
{
    EXPECT_FALSE(SaveProfileIfActive());
    EXPECT_FALSE(SaveProfileFiles("Profile_01"));
    MakeCurrent("");
    EXPECT_FALSE(SaveProfileIfActive());
    std::vector<Platform::DirEntry> entries;
    ASSERT_TRUE(Platform::ListDirectory(mDir.Path().string(), "*", entries));
    EXPECT_TRUE(entries.empty());
    GetCurrentProfile()->SetFileName("Profile_05");
    EXPECT_TRUE(SaveProfileIfActive());
    EXPECT_TRUE(std::filesystem::exists(mDir.File("Profile_05.xml")));
}

TEST_F(ProfileFilesTest, LoadingSwitchesTheScreenModeOnlyWhenItDiffers)
{
    SetProfileHost(&mHost);
    mHost.windowed = false; // full screen
    MakeCurrent("Profile_06");
    ASSERT_TRUE(SaveProfileIfActive());
    ASSERT_TRUE(LoadProfileFiles("Profile_06"));
    EXPECT_EQ(mHost.modeSwitches, 0);
    mHost.windowed = true;
    ASSERT_TRUE(LoadProfileFiles("Profile_06"));
    EXPECT_EQ(mHost.modeSwitches, 1);
    EXPECT_FALSE(mHost.windowed);
}

TEST_F(ProfileFilesTest, DeleteRemovesTheThreeFilesAndSkipsMissingOnes)
{
    MakeCurrent("Profile_07");
    ASSERT_TRUE(SaveProfileIfActive());
    mDir.Write("Profile_07.locsave", "state");
    mDir.Write("Profile_08.xml", "other");
    EXPECT_TRUE(DeleteProfileFiles("Profile_07"));
    EXPECT_FALSE(std::filesystem::exists(mDir.File("Profile_07.xml")));
    EXPECT_FALSE(std::filesystem::exists(mDir.File("Profile_07_wide_strings.xml")));
    EXPECT_FALSE(std::filesystem::exists(mDir.File("Profile_07.locsave")));
    EXPECT_TRUE(std::filesystem::exists(mDir.File("Profile_08.xml")));
    EXPECT_TRUE(DeleteProfileFiles("Profile_07"));
}

TEST_F(ProfileFilesTest, LoadingAndSavingRebuildTheNotebook)
{
    SetProfileHost(&mHost);
    mHost.notebook.reset(new Plox::NotebookInfo);
    const char* chapters[] = {"1"};
    const char* places[] = {"A", "B"};
    mHost.notebook->AddChapters(chapters, 1);
    mHost.notebook->AddLocations("1", places, 2);
    MakeCurrent("Profile_10");
    mHost.notebook->MarkLocationDiscovered("B");
    mHost.notebook->AddNote(2, "B", "trace", L"ślad");
    ASSERT_TRUE(SaveProfileIfActive());

    auto other = MakeCurrent("");
    mHost.notebook->LoadFromProfile();
    EXPECT_TRUE(mHost.notebook->GetNotes().empty());
    ASSERT_TRUE(LoadProfileFiles("Profile_10"));
    ASSERT_EQ(mHost.notebook->GetNotes().size(), 1u);
    EXPECT_EQ(mHost.notebook->GetNotes()[0].text, L"ślad");
    EXPECT_TRUE(mHost.notebook->GetLocations()[1].discovered);
}
// A name longer than the name entry allows (a hand-edited or hostile file) is cut to it on load,
// for the menu's list of slots too; a null trophy entry is dropped, so nothing later meets it.
TEST_F(ProfileFilesTest, OverlongNamesAreCutAndNullTrophiesDroppedOnLoad)
{
    auto profile = MakeCurrent("");
    profile->SetPlayerName(std::wstring(100000, L'\u0119'));
    profile->AddTrophy(boost::shared_ptr<Trophy>(new TestTrophy(3, 7, "kept")));
    profile->AddTrophy(boost::shared_ptr<Trophy>());
    ASSERT_TRUE(SaveProfileFiles("Profile_11"));
    ClearCurrentProfile();

    std::wstring listed;
    ASSERT_TRUE(ReadProfilePlayerName("Profile_11", listed));
    EXPECT_EQ(listed, std::wstring(kMaxPlayerNameLength, L'\u0119'));
    mLog.clear();
    ASSERT_TRUE(LoadProfileFiles("Profile_11"));
    const auto loaded = GetCurrentProfile();
    EXPECT_EQ(loaded->GetPlayerName(), std::wstring(kMaxPlayerNameLength, L'\u0119'));
    EXPECT_TRUE(LoggedPart("100000")) << "the cut is logged";
    ASSERT_EQ(loaded->GetTrophies().size(), 1u);
    EXPECT_EQ(loaded->GetTrophies()[0]->GetID(), 3);
    EXPECT_TRUE(LoggedPart("1 pustych trofeów"));
    // Saved again, the pair holds only what was kept.
    ASSERT_TRUE(SaveProfileIfActive());
    EXPECT_LT(Read(mDir.File("Profile_11_wide_strings.xml")).size(), 1000u);
}

// Every refusal of a pair says why: a profile file over the size limit, a wide-strings file over
// its own, a profile file without its wide-strings companion.
TEST_F(ProfileFilesTest, RefusedPairsAreLoggedWithTheirReason)
{
    MakeFullProfile();
    ASSERT_TRUE(SaveProfileFiles("Good"));
    const auto previous = MakeCurrent("Previous");
    struct Case
    {
        const char* what;
        const char* file;
        std::uintmax_t size;
        const char* reason;
    };
    const Case cases[] = {
        {"profile over 16 MB", "Good.xml", (16u << 20) + 1, "above the limit"},
        {"wide strings over 4 MB", "Good_wide_strings.xml", (4u << 20) + 1, "above the limit"},
        {"wide strings missing", "Good_wide_strings.xml", 0, "missing beside its profile file"},
    };
    for (const Case& c : cases)
    {
        const std::string path = mDir.File(c.file);
        const std::string saved = Read(path);
        if (c.size == 0)
            std::filesystem::remove(path);
        else
            std::filesystem::resize_file(path, c.size);
        mLog.clear();
        EXPECT_FALSE(LoadProfileFiles("Good")) << c.what;
        EXPECT_TRUE(LoggedPart(path)) << c.what;
        EXPECT_TRUE(LoggedPart(c.reason)) << c.what;
        EXPECT_EQ(GetCurrentProfile(), previous) << c.what;
        mDir.Write(c.file, saved);
    }
    // Nothing to refuse, nothing logged: a slot never saved.
    mLog.clear();
    EXPECT_FALSE(LoadProfileFiles("Profile_99"));
    EXPECT_TRUE(mLog.empty());
    EXPECT_TRUE(LoadProfileFiles("Good"));
}

// A save killed between the renames of the two files leaves the new profile file beside the old
// wide-strings file; loading still gives the whole new pair, and the next save tidies up.
TEST_F(ProfileFilesTest, SaveKilledBetweenTheRenamesLoadsAsAWholePair)
{
    SaveOldPairThenChange("Profile_12");
    {
        Platform::ReplaceFaults faults;
        faults.afterRename = [](std::size_t renamed)
        {
            if (renamed == 0)
                throw Killed();
        };
        ScopedFaults scoped(faults);
        EXPECT_THROW(SaveProfileFiles("Profile_12"), Killed);
    }
    std::wstring listed;
    ASSERT_TRUE(ReadProfilePlayerName("Profile_12", listed));
    EXPECT_EQ(listed, L"New");
    ExpectNewPairLoads("Profile_12");

    ASSERT_TRUE(SaveProfileIfActive());
    EXPECT_FALSE(std::filesystem::exists(mDir.File("Profile_12.pair")));
    ClearCurrentProfile();
    ASSERT_TRUE(LoadProfileFiles("Profile_12"));
    EXPECT_EQ(GetCurrentProfile()->GetPoints(), 2);
}

// A save that repeats the pair on the disk leaves both files as they are (no journal, no
// rename); one change of either file replaces the pair through the journal as always.
TEST_F(ProfileFilesTest, RepeatedSaveLeavesThePairAsItIs)
{
    auto profile = MakeCurrent("");
    profile->SetPoints(7);
    ASSERT_TRUE(SaveProfileFiles("Profile_15"));
    const auto inode = [this](const char* name)
    {
        struct stat info
        {
        };
        return ::stat(mDir.File(name).c_str(), &info) == 0 ? info.st_ino : 0;
    };
    const auto profileInode = inode("Profile_15.xml");
    const auto wideInode = inode("Profile_15_wide_strings.xml");
    ASSERT_TRUE(SaveProfileFiles("Profile_15"));
    EXPECT_EQ(inode("Profile_15.xml"), profileInode);
    EXPECT_EQ(inode("Profile_15_wide_strings.xml"), wideInode);

    profile->SetPlayerName(L"Other");
    {
        // The journal is written, so a kill between the renames still loads the new pair.
        Platform::ReplaceFaults faults;
        faults.afterRename = [](std::size_t) { throw Killed(); };
        ScopedFaults scoped(faults);
        EXPECT_THROW(SaveProfileFiles("Profile_15"), Killed);
    }
    EXPECT_TRUE(std::filesystem::exists(mDir.File("Profile_15.pair")));
    EXPECT_EQ(inode("Profile_15.xml"), profileInode);
    ClearCurrentProfile();
    ASSERT_TRUE(LoadProfileFiles("Profile_15"));
    EXPECT_EQ(GetCurrentProfile()->GetPlayerName(), L"Other");
    EXPECT_EQ(GetCurrentProfile()->GetPoints(), 7);
}

// The save queued as a location starts reaches the disk on the writer thread: every reader sees
// it, a save made after it lands after it, and a queued save killed during its renames still
// loads as a whole pair.
TEST_F(ProfileFilesTest, QueuedSaveIsSeenByEveryReaderAndKeepsItsOrder)
{
    const auto pointsOnDisk = []
    {
        ClearCurrentProfile();
        EXPECT_TRUE(LoadProfileFiles("Profile_16"));
        return GetCurrentProfile() ? GetCurrentProfile()->GetPoints() : -1;
    };
    auto profile = MakeCurrent("Profile_16");
    profile->SetPoints(3);
    ASSERT_TRUE(QueueProfileSaveIfActive());
    EXPECT_FALSE(Read(ProfileFilePath("Profile_16")).empty());
    EXPECT_EQ(pointsOnDisk(), 3);

    GetCurrentProfile()->SetPoints(4);
    ASSERT_TRUE(QueueProfileSaveIfActive());
    GetCurrentProfile()->SetPoints(5);
    ASSERT_TRUE(SaveProfileIfActive());
    EXPECT_EQ(pointsOnDisk(), 5);

    GetCurrentProfile()->SetPoints(6);
    {
        Platform::ReplaceFaults faults;
        faults.afterRename = [](std::size_t) { throw Killed(); };
        ScopedFaults scoped(faults);
        ASSERT_TRUE(QueueProfileSaveIfActive());
        FlushBackgroundWrites();
    }
    EXPECT_TRUE(Logged("Save failed"));
    EXPECT_EQ(pointsOnDisk(), 6);
    EXPECT_TRUE(std::filesystem::exists(mDir.File("Profile_16.pair")));
    // Without a current profile nothing is queued.
    ClearCurrentProfile();
    EXPECT_FALSE(QueueProfileSaveIfActive());
}

// Where the folder holds no hard links, a failed second rename cannot put the first file back:
// the save fails, and the pair loads whole (the new one) all the same.
TEST_F(ProfileFilesTest, FailedRenameWithoutHardLinksStillLoadsAWholePair)
{
    SaveOldPairThenChange("Profile_13");
    const std::string wide = mDir.File("Profile_13_wide_strings.xml");
    const std::string oldWide = Read(wide);
    std::filesystem::remove(wide);
    std::filesystem::create_directories(wide + "/inside");
    {
        Platform::ReplaceFaults faults;
        faults.withoutHardLinks = true;
        ScopedFaults scoped(faults);
        EXPECT_FALSE(SaveProfileFiles("Profile_13"));
    }
    std::filesystem::remove_all(wide);
    mDir.Write("Profile_13_wide_strings.xml", oldWide);
    ExpectNewPairLoads("Profile_13");
}

// A damaged journal (it is written whole, so only a hostile or broken disk makes one) is
// skipped with a log line, and the two files load.
TEST_F(ProfileFilesTest, DamagedJournalIsSkippedForTheTwoFiles)
{
    auto profile = MakeCurrent("");
    profile->SetPoints(5);
    ASSERT_TRUE(SaveProfileFiles("Profile_14"));
    for (const std::string& journal : {std::string("PLOXPAIR"), std::string("garbage"), std::string()})
    {
        mDir.Write("Profile_14.pair", journal);
        mLog.clear();
        ASSERT_TRUE(LoadProfileFiles("Profile_14"));
        EXPECT_EQ(GetCurrentProfile()->GetPoints(), 5);
        EXPECT_TRUE(LoggedPart("Profile_14.pair"));
    }
    EXPECT_TRUE(DeleteProfileFiles("Profile_14"));
    EXPECT_FALSE(std::filesystem::exists(mDir.File("Profile_14.pair")));
}

// A journal alone in its slot (a save with a location state cut short after its journal, and the
// slot's three files deleted since) belongs to no profile, as the slot holds none: the slot is not
// listed, and the new player it is given starts with nothing of the journal, no location state
// among it.
TEST_F(ProfileFilesTest, AJournalAloneInItsSlotIsNoProfileAndHandsNothingToTheNextOne)
{
    auto old = MakeCurrent("");
    old->SetPlayerName(L"Old");
    old->SetPoints(7);
    ASSERT_TRUE(SaveProfileFiles("Profile_01"));
    {
        Platform::ReplaceFaults faults;
        faults.afterRename = [](std::size_t) { throw Killed(); };
        ScopedFaults scoped(faults);
        EXPECT_THROW(SaveProfileWithLocationState("Profile_01", "the old player's location"), Killed);
    }
    for (const char* file : {"Profile_01.xml", "Profile_01_wide_strings.xml", "Profile_01.locsave"})
        std::filesystem::remove(mDir.File(file));
    ASSERT_TRUE(std::filesystem::exists(mDir.File("Profile_01.pair")));

    std::wstring listed;
    EXPECT_FALSE(ReadProfilePlayerName("Profile_01", listed)) << "listed as " << Plox::WideToNarrow(listed);
    std::string state;
    EXPECT_FALSE(ReadInterruptedLocationState("Profile_01", state)) << state;

    auto fresh = MakeCurrent("");
    fresh->SetPlayerName(L"New");
    ASSERT_TRUE(SaveProfileFiles("Profile_01"));
    EXPECT_FALSE(std::filesystem::exists(mDir.File("Profile_01.locsave")))
        << "the journal's state was taken over";
    EXPECT_FALSE(std::filesystem::exists(mDir.File("Profile_01.pair")));
    EXPECT_FALSE(ReadInterruptedLocationState("Profile_01", state));
    ClearCurrentProfile();
    ASSERT_TRUE(LoadProfileFiles("Profile_01"));
    EXPECT_EQ(GetCurrentProfile()->GetPlayerName(), L"New");
    EXPECT_EQ(GetCurrentProfile()->GetPoints(), 0);
}

// A file set aside takes the first free "<file>.unreadable", "<file>.unreadable2", ... name and
// never overwrites an earlier set-aside file, however many there are (a dangling link counts as
// taken: renaming over it would lose it).
TEST_F(ProfileFilesTest, SetAsideTakesTheFirstFreeNameAndKeepsEveryEarlierOne)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> taken; // suffixes after ".unreadable" already present
        bool danglingFirst;             // ".unreadable" is a link to nothing
        std::string expected;
    };
    std::vector<std::string> thousand{""};
    for (int n = 2; n <= 1000; ++n)
        thousand.push_back(std::to_string(n));
    const std::vector<Case> cases = {
        {"none taken", {}, false, ""},
        {"two taken", {"", "2"}, false, "3"},
        {"a gap", {"", "3"}, false, "2"},
        {"a dangling link", {}, true, "2"},
        {"a thousand taken", thousand, false, "1001"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string folder = mDir.File("aside");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        const std::string path = folder + "/Profile_15.locsave";
        for (const std::string& suffix : c.taken)
            std::ofstream(path + ".unreadable" + suffix) << "earlier " << suffix;
        if (c.danglingFirst)
            std::filesystem::create_symlink(folder + "/nowhere", path + ".unreadable");
        std::ofstream(path) << "refused";

        std::string keptAs;
        ASSERT_TRUE(SetAsideFile(path, keptAs));
        EXPECT_EQ(keptAs, path + ".unreadable" + c.expected);
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(Read(keptAs), "refused");
        for (const std::string& suffix : c.taken)
            ASSERT_EQ(Read(path + ".unreadable" + suffix), "earlier " + suffix) << "overwritten: " << suffix;
        if (c.danglingFirst)
        {
            EXPECT_TRUE(std::filesystem::is_symlink(path + ".unreadable"));
        }
    }
}
} // namespace
