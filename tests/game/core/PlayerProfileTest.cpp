/*
 * Checks the player profile in memory and in its files. Variables are stored as text and converted
 * on reading, so some tests look at both forms. The tests on completed games, locations and
 * resetting go through the current profile, because the global helpers and the automatic save act
 * only on that one. Saves are queued on a writer thread, so the queue is flushed before a test
 * looks for a newly saved file.
 */
#include "CoreTestSupport.h"

#include "framework/base/BackgroundWrites.h"
#include "game/core/ProfileFiles.h"

#include <filesystem>

using namespace CoreTest;

namespace
{
// The closing null marks the end, as SetLocationNames is given no count.
const char* const kStoryLocations[] = {"TLocationA", "TLocationB", "TMemoBoard", "TLocationD", nullptr};

using PlayerProfileTest = CoreFixture;

TEST_F(PlayerProfileTest, FreshProfileHasTheDefaults)
{
    PlayerProfile profile;
    EXPECT_EQ(profile.GetPlayerName(), L"Player");
    EXPECT_EQ(profile.GetCurrentLocation(), "None");
    EXPECT_TRUE(profile.IsFullscreen());
    EXPECT_FLOAT_EQ(profile.GetSoundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(profile.GetMusicVolume(), 1.0f);
    EXPECT_EQ(profile.GetPoints(), 0);
    // As with FindTrophy, -1 means that there is no trophy.
    EXPECT_EQ(profile.GetNewestTrophy(), -1);
    EXPECT_TRUE(profile.GetTrophies().empty());
    EXPECT_TRUE(profile.GetCompletedGames().empty());
    EXPECT_TRUE(profile.GetVars().empty());
    EXPECT_TRUE(profile.GetStats());
}

TEST_F(PlayerProfileTest, TypedVariablesStoreTextAndReadItBack)
{
    PlayerProfile profile;
    // The default 7 is given only while the key is missing; once -3 is stored, the same call
    // returns -3.
    EXPECT_EQ(profile.GetVarInt("k", 7), 7);
    profile.SetVarInt("k", -3);
    EXPECT_EQ(profile.GetVar("k", ""), "-3");
    EXPECT_EQ(profile.GetVarInt("k", 7), -3);
    profile.SetVarBool("b", true);
    EXPECT_EQ(profile.GetVar("b", ""), "1");
    EXPECT_TRUE(profile.GetVarBool("b", false));
    profile.SetVarBool("b", false);
    EXPECT_EQ(profile.GetVar("b", ""), "0");
    EXPECT_TRUE(profile.GetVarBool("missing", true));
    profile.SetVarFloat("f", 0.1f);
    EXPECT_EQ(profile.GetVar("f", ""), "0.100000001"); // nine significant digits
    // Nine significant digits are enough to bring any float back unchanged, so the comparison can
    // be exact.
    EXPECT_EQ(profile.GetVarFloat("f", 0.0f), 0.1f);
    EXPECT_EQ(profile.GetVar("missing", "dflt"), "dflt");
    profile.SetWideString("w", L"żółw");
    EXPECT_EQ(profile.GetWideString("w", L""), L"żółw");
    EXPECT_EQ(profile.GetWideString("x", L"none"), L"none");
}

// A hand-edited value that does not convert gives the default and one log line per key.
TEST_F(PlayerProfileTest, UnconvertibleTextGivesTheDefaultAndLogsOnce)
{
    // The whole text has to convert: "12x" is not read as 12, and 99999999999 is above the int
    // limit of 2147483647. Only "2" gives a number.
    for (const char* text : {"", "abc", "12x", "99999999999", "true", "2"})
    {
        PlayerProfile profile;
        profile.SetVar("v", text);
        const int i = profile.GetVarInt("v", 42);
        const bool b = profile.GetVarBool("v", true);
        if (std::string(text) == "2")
        {
            EXPECT_EQ(i, 2);
        }
        else
        {
            EXPECT_EQ(i, 42) << text;
        }
        EXPECT_TRUE(b) << text;
    }
    PlayerProfile fresh;
    fresh.SetVar("n", "nope");
    // Drops earlier lines, so that the count covers just the two reads below.
    mLog.clear();
    EXPECT_FLOAT_EQ(fresh.GetVarFloat("n", 2.5f), 2.5f);
    EXPECT_FLOAT_EQ(fresh.GetVarFloat("n", 2.5f), 2.5f);
    EXPECT_EQ(mLog.size(), 1u);
}

TEST_F(PlayerProfileTest, CompletedNamesAreExactAndAppended)
{
    // With no current profile the mark goes nowhere. The size of 2 further down, after two more
    // marks, shows that this one was not kept for later.
    MarkGameCompleted("HOTutorial");
    EXPECT_FALSE(IsGameCompleted("HOTutorial"));
    auto profile = MakeCurrent("");
    MarkGameCompleted("HOTutorial");
    MarkGameCompleted("HOTutorial");
    // Marking a name twice adds it twice; the list does not drop duplicates.
    EXPECT_EQ(profile->GetCompletedGames().size(), 2u);
    EXPECT_TRUE(IsGameCompleted("HOTutorial"));
    // Neither another case nor a mere beginning of the name counts as a match.
    EXPECT_FALSE(IsGameCompleted("hotutorial"));
    EXPECT_FALSE(IsGameCompleted("HOTutoria"));
}

TEST_F(PlayerProfileTest, FindTrophySearchesFromTheEnd)
{
    PlayerProfile profile;
    profile.AddTrophy(boost::shared_ptr<Trophy>(new TestTrophy(4, 0, "")));
    profile.AddTrophy(boost::shared_ptr<Trophy>(new TestTrophy(9, 0, "")));
    profile.AddTrophy(boost::shared_ptr<Trophy>(new TestTrophy(4, 0, "")));
    // Id 4 is at index 0 and index 2, and the search from the end meets index 2 first.
    EXPECT_EQ(profile.FindTrophy(4), 2);
    EXPECT_EQ(profile.FindTrophy(9), 1);
    EXPECT_EQ(profile.FindTrophy(5), -1);
    profile.AddTrophyIfMissing(boost::shared_ptr<Trophy>(new TestTrophy(9, 0, "")));
    // Id 9 is already there, so the list stays at three; the missing id 5 then makes it four.
    EXPECT_EQ(profile.GetTrophies().size(), 3u);
    profile.AddTrophyIfMissing(boost::shared_ptr<Trophy>(new TestTrophy(5, 0, "")));
    EXPECT_EQ(profile.GetTrophies().size(), 4u);
}

TEST_F(PlayerProfileTest, OnlyStoryLocationsBecomeTheLocationToResume)
{
    PlayerProfile::SetLocationNames(kStoryLocations);
    auto current = MakeCurrent("Profile_01");
    FakeScreen minigame("SlidersMinigame", 1);
    FakeScreen location("TLocationB", 2);

    // The level starts below change the location by way of the stats, so the listeners are put in
    // place first.
    current->RebuildStatsListeners();
    current->GetStats()->LevelStart(minigame);
    // The minigame is not in the list of story locations, so the location stays as it was and no
    // save follows.
    EXPECT_EQ(current->GetCurrentLocation(), "None");
    EXPECT_FALSE(std::filesystem::exists(mDir.File("Profile_01.xml")));
    current->GetStats()->LevelStart(location);
    EXPECT_EQ(current->GetCurrentLocation(), "TLocationB");
    // The save is queued for the writer thread; whoever reads the files waits for it first.
    FlushBackgroundWrites();
    EXPECT_TRUE(std::filesystem::exists(mDir.File("Profile_01.xml")));

    // A profile that is not current records the location and saves nothing.
    PlayerProfile other;
    other.SetFileName("Profile_02");
    other.SetCurrentLocation("TMemoBoard");
    EXPECT_EQ(other.GetCurrentLocation(), "TMemoBoard");
    // The name differs from "TLocationA" in case, so it is ignored and the last valid location
    // stays.
    other.SetCurrentLocation("tlocationa");
    EXPECT_EQ(other.GetCurrentLocation(), "TMemoBoard");
    EXPECT_FALSE(std::filesystem::exists(mDir.File("Profile_02.xml")));
}

TEST_F(PlayerProfileTest, ResetProgressKeepsPointsTimeTrophiesAndTheFiles)
{
    auto profile = MakeCurrent("Profile_03");
    profile->SetPoints(300);
    profile->AddActiveTime(60.0f);
    profile->AddTrophy(boost::shared_ptr<Trophy>(new TestTrophy(1, 2, "")));
    profile->AddCompletedGame("Trophy");
    profile->SetVar("TLocationA_stage", "4");
    profile->SetWideString("NOTEBOOK_NOTE_0_CONTENT", L"tekst");
    ASSERT_TRUE(SaveProfileIfActive());
    // A location save written by hand, so that its removal by the reset can be seen.
    mDir.Write("Profile_03.locsave", "state");

    profile->ResetProgress();
    EXPECT_TRUE(profile->GetVars().empty());
    // A reset leaves the location empty, not "None" as in a new profile.
    EXPECT_EQ(profile->GetCurrentLocation(), "");
    EXPECT_FALSE(std::filesystem::exists(mDir.File("Profile_03.locsave")));

    // Drops the profile from memory, so that the values below can come only from the files.
    ClearCurrentProfile();
    ASSERT_TRUE(LoadProfileFiles("Profile_03"));
    const auto loaded = GetCurrentProfile();
    EXPECT_EQ(loaded->GetPoints(), 300);
    EXPECT_FLOAT_EQ(loaded->GetActiveTime(), 60.0f);
    EXPECT_EQ(loaded->GetTrophies().size(), 1u);
    EXPECT_EQ(loaded->GetCompletedGames().size(), 1u);
    // The save before the reset still held TLocationA_stage, so an empty list here shows that the
    // reset itself was written to the file.
    EXPECT_TRUE(loaded->GetVars().empty());
    EXPECT_EQ(loaded->GetCurrentLocation(), "");
    // Wide strings are kept apart from the plain variables and survive the reset.
    EXPECT_EQ(loaded->GetWideString("NOTEBOOK_NOTE_0_CONTENT", L""), L"tekst");
}
} // namespace
