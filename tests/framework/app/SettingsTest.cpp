/*
 * Tests how the application loads its settings from a registry-like store, keeps them in members
 * and writes them back. Most tests seed app.store, call LoadSettings, check the members, then call
 * SaveSettings and look at the store again. Others go through the typed read and write calls,
 * whose names are relative to mRegistryKey. The last test leaves the test store aside: a forked
 * child saves through Plox::PloxAppBase and exits, and this process loads what it left.
 */
#include "AppTestSupport.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace
{

using AppTest::TestApp;

constexpr const char* kKey = "SOFTWARE\\TestCo\\Game";

class SettingsTest : public ::testing::Test
{
protected:
    // The key must be set before any settings call, since with an empty key reads and writes fail.
    SettingsTest() { app.mRegistryKey = "TestCo\\Game"; }
    TestApp app;
};

TEST_F(SettingsTest, LoadedValuesAreTakenAsTheyStandAndWrittenBack)
{
    // Volumes are stored in hundredths and are not limited to 100 on loading: 150 becomes 1.5 and
    // comes back as 150.
    app.store.SetInt(kKey, "MusicVolume", 150);
    app.store.SetInt(kKey, "SfxVolume", 29);
    app.store.SetInt(kKey, "Muted", 3);
    // Any value but the plain 0 and 1 shows the rule here: 7 counts as full screen, and the save
    // turns it into 1.
    app.store.SetInt(kKey, "ScreenMode", 7);
    // A negative coordinate as an unsigned 32-bit value: 0xFFFFFFF6 is 2^32 - 10, so it must be
    // read as signed to give -10.
    app.store.SetInt(kKey, "PreferredX", 0xFFFFFFF6u);
    app.store.SetInt(kKey, "PreferredY", 20);
    app.store.SetInt(kKey, "CustomCursors", 1);
    app.store.SetInt(kKey, "InProgress", 1);
    app.LoadSettings();
    EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 1.5);
    EXPECT_DOUBLE_EQ(app.GetSfxVolume(), 0.29);
    EXPECT_EQ(app.GetMuteCount(), 3);
    EXPECT_FALSE(app.mWindowed);
    EXPECT_EQ(app.mPreferredX, -10);
    EXPECT_EQ(app.mPreferredY, 20);
    EXPECT_TRUE(app.mCustomCursorsEnabled);
    // An InProgress of 1 found at the load means that the previous run never reached its save. The
    // load then sets the mark for this run, and the save clears it to 0.
    EXPECT_FALSE(app.mPreviousRunEndedCleanly);
    EXPECT_EQ(app.store.GetInt(kKey, "InProgress"), 1);

    app.SaveSettings();
    EXPECT_EQ(app.store.GetInt(kKey, "MusicVolume"), 150);
    // 0.29 x 100 is 28.999... in binary: the value must not creep down.
    EXPECT_EQ(app.store.GetInt(kKey, "SfxVolume"), 29);
    // The mute count of 3 is not kept: the save writes just whether the player has muted, as 0 or
    // 1.
    EXPECT_EQ(app.store.GetInt(kKey, "Muted"), 1);
    EXPECT_EQ(app.store.GetInt(kKey, "ScreenMode"), 1);
    EXPECT_EQ(app.store.GetInt(kKey, "PreferredX"), -10);
    EXPECT_EQ(app.store.GetInt(kKey, "CustomCursors"), 1);
    EXPECT_EQ(app.store.GetInt(kKey, "InProgress"), 0);
    // Never seeded, yet the save writes it with its default.
    EXPECT_EQ(app.store.GetInt(kKey, "WaitForVSync"), 0);
    // The exact order of the application's writes. The first InProgress comes from the load and
    // everything after it from the save, where the mark is cleared after the values before it have
    // been written. The seeding through SetInt does not appear in this list.
    EXPECT_EQ(app.store.writes, (std::vector<std::string>{"InProgress", "MusicVolume", "SfxVolume", "Muted",
                                                          "ScreenMode", "PreferredX", "PreferredY",
                                                          "CustomCursors", "InProgress", "WaitForVSync"}));
}

TEST_F(SettingsTest, MutedThreeNeedsThreeUnmutes)
{
    app.store.SetInt(kKey, "Muted", 3);
    app.LoadSettings();
    // Each call takes one from the loaded count, 3, 2, 1, so the sound stays muted until the
    // third. The extra call below finds 0 and must not take the count below it.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(app.IsMuted());
        app.UnmuteAudio(false);
    }
    EXPECT_FALSE(app.IsMuted());
    app.UnmuteAudio(false);
    EXPECT_EQ(app.GetMuteCount(), 0);
}

TEST_F(SettingsTest, ValuesOfTheWrongTypeLeaveTheDefaults)
{
    // Both values are text where a number is expected. They are passed over without being
    // converted, so the volume stays 0.85 and not 0.5, and the load still counts as done.
    app.store.SetString(kKey, "WaitForVSync", "1");
    app.store.SetString(kKey, "MusicVolume", "50");
    app.LoadSettings();
    EXPECT_FALSE(app.mWaitForVSync);
    EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.85);
    EXPECT_TRUE(app.mSettingsLoaded);
}

TEST_F(SettingsTest, ScreenSaverModeLeavesInProgressAloneUntilTheSave)
{
    app.mScreenSaverMode = true;
    app.LoadSettings();
    // Nothing seeded InProgress and this load did not write it, so GetInt gives its answer for an
    // absent value, -12345.
    EXPECT_EQ(app.store.GetInt(kKey, "InProgress"), -12345);
    app.SaveSettings();
    EXPECT_EQ(app.store.GetInt(kKey, "InProgress"), 0);
}

TEST_F(SettingsTest, NamesWithABackslashGoToASubkey)
{
    ASSERT_TRUE(app.WriteRegistryString("Test3D\\RuntimeError", "bad driver"));
    // The part before the backslash becomes a subkey of the application's key. The store's map
    // holds paths and names in capitals, so the lookup has to use them too.
    EXPECT_EQ(app.store.values.count({"SOFTWARE\\TESTCO\\GAME\\TEST3D", "RUNTIMEERROR"}), 1u);
    std::string text;
    ASSERT_TRUE(app.ReadRegistryString("Test3D\\RuntimeError", text));
    EXPECT_EQ(text, "bad driver");
    // The key name is relative to the application's own key, and the values under it go with it.
    EXPECT_TRUE(app.DeleteRegistryKey(L"Test3D"));
    EXPECT_FALSE(app.ReadRegistryString("Test3D\\RuntimeError", text));
}

TEST_F(SettingsTest, TextValuesUpTo1023BytesRead)
{
    std::string text;
    ASSERT_TRUE(app.WriteRegistryString("Long", std::string(1023, 'x')));
    ASSERT_TRUE(app.ReadRegistryString("Long", text));
    EXPECT_EQ(text.size(), 1023u);
    ASSERT_TRUE(app.WriteRegistryString("Longer", std::string(1024, 'y')));
    // The write of 1024 bytes succeeds; it is the read that refuses it. A refused read leaves the
    // caller's text alone, so it still has the 1023 characters of the read before.
    EXPECT_FALSE(app.ReadRegistryString("Longer", text));
    EXPECT_EQ(text.size(), 1023u);
    // The text ends at its first NUL.
    ASSERT_TRUE(app.WriteRegistryString("Nul", std::string("ab\0cd", 5)));
    // The explicit length of 5 keeps the NUL and the bytes after it in the written string, so the
    // shortening to two characters happens on the way through the settings.
    ASSERT_TRUE(app.ReadRegistryString("Nul", text));
    EXPECT_EQ(text, "ab");
}

TEST_F(SettingsTest, TypedReadsCheckTheType)
{
    // A value no write below uses, so that a failed read which touched its output would show.
    int number = 7;
    bool flag = false;
    ASSERT_TRUE(app.WriteRegistryString("Text", "12"));
    EXPECT_FALSE(app.ReadRegistryInt("Text", number));
    EXPECT_EQ(number, 7);
    ASSERT_TRUE(app.WriteRegistryBool("Flag", true));
    ASSERT_TRUE(app.ReadRegistryBool("Flag", flag));
    EXPECT_TRUE(flag);
    const std::uint8_t bytes[3] = {1, 2, 3};
    ASSERT_TRUE(app.WriteRegistryData("Blob", bytes, 3));
    std::uint8_t out[8] = {};
    // Goes in as the room in the buffer, 8, and comes out as the number of bytes read, 3.
    std::size_t size = sizeof out;
    ASSERT_TRUE(app.ReadRegistryData("Blob", out, size));
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(out[2], 3);
    // Two bytes cannot take the three stored ones: the read fails instead of handing back a part.
    std::size_t tiny = 2;
    EXPECT_FALSE(app.ReadRegistryData("Blob", out, tiny));
    EXPECT_FALSE(app.ReadRegistryData("Flag", out, size));
}

TEST_F(SettingsTest, AFailedWriteIsReportedAsAFailure)
{
    app.store.failWrites = true;
    EXPECT_FALSE(app.WriteRegistryInt("MusicVolume", 10));
    EXPECT_FALSE(app.WriteRegistryString("CurrentProfilePath", "x"));
}

TEST(SettingsWithoutKeyTest, AnEmptyKeySwitchesTheSettingsOff)
{
    TestApp app;
    // This is the path an empty key would lead to. If the load did not stop at the empty key, it
    // would find this 10 and the volume would be 0.1 instead of 0.85.
    app.store.SetInt("SOFTWARE\\", "MusicVolume", 10);
    int number = 0;
    EXPECT_FALSE(app.WriteRegistryInt("MusicVolume", 10));
    EXPECT_FALSE(app.ReadRegistryInt("MusicVolume", number));
    // The list is emptied even though the call fails, so a caller never goes on with old names.
    std::vector<std::string> names{"stale"};
    EXPECT_FALSE(app.EnumRegistrySubkeys("Profiles", names));
    EXPECT_TRUE(names.empty());
    app.LoadSettings();
    EXPECT_TRUE(app.mSettingsLoaded);
    EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.85);
    EXPECT_TRUE(app.store.writes.empty());
}

TEST(SettingsWithoutKeyTest, UnmutingOnlyTheAutomaticShareKeepsThePlayersMute)
{
    TestApp app;
    app.mRegistryKey = "TestCo\\Game";
    // One mute by the player. Going inactive adds an automatic one and coming back removes just
    // that, which leaves a total of 1 with an automatic share of 0.
    app.MuteAudio(false);
    app.mActive = false;
    app.UpdateActiveState();
    app.mActive = true;
    app.UpdateActiveState();
    EXPECT_TRUE(app.IsMuted());
    EXPECT_EQ(app.GetMuteCount(), 1);
    EXPECT_EQ(app.GetAutoMuteCount(), 0);
    app.SaveSettings();
    EXPECT_EQ(app.store.GetInt(kKey, "Muted"), 1);

    // Muted only automatically: saved as not muted.
    app.UnmuteAudio(false);
    // The player's count is back at 0, so the mute seen below comes from minimising alone and must
    // not be saved as the player's choice.
    app.mMinimized = true;
    app.UpdateActiveState();
    EXPECT_TRUE(app.IsMuted());
    app.SaveSettings();
    EXPECT_EQ(app.store.GetInt(kKey, "Muted"), 0);
}

// The settings file of the platform store outlives the application object
// and its process.
TEST(SettingsFileTest, SettingsSurviveARestartInANewProcess)
{
    // Forked, so the child writes where this process reads.
    GTEST_FLAG_SET(death_test_style, "fast");
    // Runs in the child process. _Exit skips destructors and exit handlers, so whatever the parent
    // reads must have reached the file by the end of RequestShutdown. The exit code 3 tells a
    // missing settings store from a good run.
    const auto firstRun = []
    {
        Plox::PloxAppBase app;
        app.mRegistryKey = "PloxTest\\Restart";
        app.LoadSettings();
        app.ApplyMusicVolume(0.4);
        app.MuteAudio(false);
        app.mWindowed = true;
        app.mPreferredX = 33;
        app.RequestShutdown();
        std::_Exit(app.GetSettingsStore() != nullptr ? 0 : 3);
    };
    EXPECT_EXIT(firstRun(), ::testing::ExitedWithCode(0), "");

    // A new object in the parent process, which has none of the child's memory: the values below
    // can come from the file alone.
    Plox::PloxAppBase app;
    app.mRegistryKey = "PloxTest\\Restart";
    app.LoadSettings();
    EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.4);
    EXPECT_EQ(app.GetMuteCount(), 1);
    EXPECT_TRUE(app.mWindowed);
    EXPECT_EQ(app.mPreferredX, 33);
    // The first run saved at its shutdown: it ended cleanly.
    EXPECT_TRUE(app.mPreviousRunEndedCleanly);
}

} // namespace
