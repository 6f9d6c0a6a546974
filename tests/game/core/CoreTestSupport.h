#pragma once

#include "game/core/GameStatsCollector.h"
#include "game/core/NotebookInfo.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileHost.h"
#include "game/core/StatsScreen.h"
#include "game/core/Trophy.h"

#include "support/TempDir.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/string.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CoreTest
{
// A concrete trophy with a few fields, exported as "TestTrophy", so profiles hold real
// polymorphic records.
class TestTrophy : public Trophy
{
public:
    TestTrophy() = default;
    TestTrophy(int id, int total, std::string desc) : mId(id), mTotal(total), mDesc(std::move(desc)) {}

    void DrawProgress(int, int, Plox::Graphics*) override {}
    void Announce() override {}
    std::wstring GetNameText() override { return L"test"; }
    int GetID() override { return mId; }
    void Fail() override { mFailed = true; }
    void Finish() override {}
    void ResetProgress() override { mTotal = 0; }
    void ObservableFound(sLevelInfo&) override { ++mObservables; }
    void MinigameLevelStart(sLevelInfo&) override { ++mLevelStarts; }

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::make_nvp("Trophy", boost::serialization::base_object<Trophy>(*this));
        ar& boost::serialization::make_nvp("iID", mId);
        ar& boost::serialization::make_nvp("iTotal", mTotal);
        ar& boost::serialization::make_nvp("sDesc", mDesc);
        ar& boost::serialization::make_nvp("bFailed", mFailed);
    }

    int mId = 0;
    int mTotal = 0;
    std::string mDesc;
    bool mFailed = false;
    int mObservables = 0;
    int mLevelStarts = 0;
};

// Records what the profile files ask of the application.
class FakeHost : public ProfileHost
{
public:
    float GetMusicVolume() const override { return music; }
    float GetSfxVolume() const override { return sound; }
    bool IsWindowed() const override { return windowed; }
    bool UsesCustomCursors() const override { return cursors; }
    void ApplyMusicVolume(float volume) override { music = volume; }
    void ApplySoundVolume(float volume) override { sound = volume; }
    void SetCustomCursors(bool on) override { cursors = on; }
    void SetWindowed(bool on) override
    {
        windowed = on;
        ++modeSwitches;
    }
    boost::shared_ptr<Plox::NotebookInfo> GetNotebookInfo() override { return notebook; }
    void ClearTrophyQueue() override { ++queueClears; }

    float music = 0.5f;
    float sound = 0.25f;
    bool windowed = true;
    bool cursors = true;
    int modeSwitches = 0;
    int queueClears = 0;
    boost::shared_ptr<Plox::NotebookInfo> notebook;
};

// A screen stand-in for the statistics.
class FakeScreen : public StatsScreen
{
public:
    FakeScreen(const char* name, int instance) : mName(name), mInstance(instance) {}
    const char* GetClassName() const override { return mName; }
    int GetStatsInstance() const override { return mInstance; }

private:
    const char* mName;
    int mInstance;
};

// Every test starts with no current profile, no host, the log captured and the user data folder
// in a fresh temporary folder; all of it is put back afterwards.
class CoreFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    bool Logged(const std::string& line) const;
    // A profile made current under a file name, with the host's settings.
    boost::shared_ptr<PlayerProfile> MakeCurrent(const std::string& fileName);

    PloxTest::TempDir mDir;
    FakeHost mHost;
    std::vector<std::string> mLog;
};
} // namespace CoreTest
