/*
 * Stands in for the application around a menu screen in tests: two hosts keep what they are asked
 * for in public fields, and a fixture advances the screen host's widgets on a clock moved by hand.
 * SetUp resets the shared game state and clock before it registers the fixture's folder and
 * profile host, and TearDown withdraws them while those members still exist. The menu host is
 * handed by a test to the screen it opens. It records a pushed screen without showing it, so a
 * test that needs the screen up inserts it into the manager itself.
 */
#pragma once

#include "framework/base/PakInterface.h"
#include "framework/base/UserDataDir.h"
#include "framework/scene/GameClock.h"
#include "support/GameClockUpdates.h"
#include "game/core/GameCoreState.h"
#include "game/core/ProfileHost.h"
#include "game/core/ScreenHost.h"
#include "game/screens/MenuHost.h"
#include "support/TempDir.h"
#include "tests/game/core/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace MenuTest
{
// Mounts the generated "Properties.pak" under "properties\\"; fails when the sample data has not
// been built. The caller unmounts (PakInterface::UnmountAll).
inline ::testing::AssertionResult MountSampleProperties()
{
    // getenv answers null for an unset variable, and a path must not be built from null, so the
    // pointer is tested first and a missing variable becomes an ordinary test failure.
    const char* binary = std::getenv("PLOX_BINARY_DIR");
    if (binary == nullptr)
        return ::testing::AssertionFailure() << "PLOX_BINARY_DIR is not set";
    const std::filesystem::path pak = std::filesystem::path(binary) / "sampledata" / "Properties.pak";
    // The second argument is the prefix under which the packed files are opened later, as in
    // "properties\\SceneF1.xml".
    if (!GetPakInterface()->AddPakFile(pak.string(), "properties\\"))
        return ::testing::AssertionFailure() << "build the sample_data target first";
    return ::testing::AssertionSuccess();
}

// The application as the menu sees it, recording every request.
class RecordingMenuHost : public MenuHost
{
public:
    // An unknown name leaves out untouched, so a default the caller put there beforehand survives
    // a false answer.
    bool ReadSettingText(const std::string& name, std::string& out) override
    {
        const auto found = settings.find(name);
        if (found == settings.end())
            return false;
        out = found->second;
        return true;
    }
    void WriteSettingText(const std::string& name, const std::string& text) override
    {
        settings[name] = text;
    }
    // Keeping the shared pointer holds the screen alive until the test clears the list, even when
    // nothing else refers to it.
    void PushScreenDeferred(const boost::shared_ptr<GamesBase>& screen) override { pushed.push_back(screen); }
    void PopScreenDeferred() override { ++pops; }
    void SaveAndQuit() override { ++quits; }
    void LoadStringTable(const std::string& path) override { tables.push_back(path); }
    std::wstring LookupText(const std::string&) override { return L""; }
    void ShowNotice(const std::wstring& text) override { notices.push_back(text); }
    void SelectMusicSet(const std::string& name) override { musicSets.push_back(name); }
    void PlayMusicTrack(int id) override { tracks.push_back(id); }
    Plox::Font* FindFont(const std::string&) override { return nullptr; }
    void SetMasterVolume(double volume) override { masterVolume = volume; }
    double GetMasterVolume() override { return masterVolume; }
    bool IsWindowedPossible() override { return windowedPossible; }
    int GetCursorNumber() const override { return cursor; }
    void SelectCursor(int number) override { cursor = number; }

    std::map<std::string, std::string> settings;
    std::vector<boost::shared_ptr<GamesBase>> pushed;
    int pops = 0;
    int quits = 0;
    std::vector<std::string> tables;
    std::vector<std::wstring> notices;
    std::vector<std::string> musicSets;
    std::vector<int> tracks;
    // Starts below zero so that "no volume was set" can be told from a volume set to 0.
    double masterVolume = -1.0;
    bool windowedPossible = true;
    int cursor = 0;
};

// The application's settings as profiles and the options dialog change them.
class RecordingProfileHost : public ProfileHost
{
public:
    float GetMusicVolume() const override { return music; }
    float GetSfxVolume() const override { return sound; }
    bool IsWindowed() const override { return windowed; }
    bool UsesCustomCursors() const override { return customCursors; }
    void ApplyMusicVolume(float volume) override { music = volume; }
    void ApplySoundVolume(float volume) override { sound = volume; }
    void SetCustomCursors(bool on) override { customCursors = on; }
    // Counts calls, not changes: setting the mode it already has still adds one, so a needless
    // switch shows up in the count.
    void SetWindowed(bool on) override
    {
        windowed = on;
        ++modeSwitches;
    }
    unsigned GetScreenModeSwitches() const override { return unsigned(modeSwitches); }
    boost::shared_ptr<Plox::NotebookInfo> GetNotebookInfo() override { return {}; }
    void ClearTrophyQueue() override {}

    float music = 0.85f;
    float sound = 0.85f;
    bool windowed = false;
    bool customCursors = false;
    int modeSwitches = 0;
};

// Every test starts with an empty user data folder, the game core's start state, and both
// recording hosts installed; the sound names used by the menu have ids.
class MenuFixture : public ::testing::Test
{
protected:
    // The shared state is reset before the test's folder and host are registered, so a test starts
    // from the same point whatever ran before it in the same process.
    void SetUp() override
    {
        ResetGameCoreState();
        Plox::GameClock::Instance().Reset();
        SetUserDataDir(folder.Path().string());
        SetProfileHost(&app);
        // The two ids differ so that a click and a hover can be told apart among the sounds
        // played.
        host.soundIds["SND_COMMON_MENUCLICK"] = 1;
        host.soundIds["SND_COMMON_GUI_OVER"] = 2;
    }
    void TearDown() override
    {
        // The registered host is a member of this fixture and is destroyed after TearDown, so the
        // global pointer is cleared first; left in place it would dangle into the next test.
        SetProfileHost(nullptr);
        SetUserDataDir("");
        Plox::GameClock::Instance().Reset();
        ResetGameCoreState();
    }

    // Updates of 0.01 s each.
    void Update(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            // The clock moves before the update runs, so the first update is at 0.01 s and
            // Update(50) covers about half a second. The widgets tick after the global update and
            // therefore see the new time.
            clock += 0.01f;
            PloxTest::RunUpdateAt(clock);
            host.manager.TickAllWidgets();
            host.manager.TickWidgetsFractional(1.0f);
        }
    }

    PloxTest::TempDir folder;
    ScreenTest::RecordingScreenHost host;
    RecordingMenuHost menuHost;
    RecordingProfileHost app;
    // Starts at zero together with the game clock that SetUp resets, and keeps growing across
    // Update calls, so time does not run backwards within a test.
    float clock = 0.0f;
};
} // namespace MenuTest
