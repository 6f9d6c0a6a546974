/*
 * Puts the state that the core tests share through globals back to its start before and after each
 * test, captures the log, and makes a new profile current on request.
 */
#include "CoreTestSupport.h"

#include "framework/base/Log.h"
#include "framework/base/UserDataDir.h"
#include "game/core/GameCoreState.h"
#include "game/core/ProfileArchives.h"

#include "framework/archive/ExportKey.h"

#include <algorithm>

PLOX_EXPORT_CLASS(CoreTest::TestTrophy, "TestTrophy")

namespace CoreTest
{
void CoreFixture::SetUp()
{
    ResetGameCoreState();
    ClearCurrentProfile();
    SetProfileHost(nullptr);
    PlayerProfile::SetLocationNames(nullptr);
    SetUserDataDir(mDir.Path().string());
    SetLogSink([this](const char* line) { mLog.emplace_back(line); });
}

void CoreFixture::TearDown()
{
    ResetGameCoreState();
    // The sink captures this fixture, so it has to be gone before the fixture is.
    SetLogSink({});
    ClearCurrentProfile();
    SetProfileHost(nullptr);
    PlayerProfile::SetLocationNames(nullptr);
    SetUserDataDir("");
}

bool CoreFixture::Logged(const std::string& line) const
{
    // Only a whole line matches, not a part of one.
    return std::find(mLog.begin(), mLog.end(), line) != mLog.end();
}

boost::shared_ptr<PlayerProfile> CoreFixture::MakeCurrent(const std::string& fileName)
{
    boost::shared_ptr<PlayerProfile> profile(new PlayerProfile);
    profile->SetFileName(fileName);
    SetCurrentProfile(profile);
    return profile;
}
} // namespace CoreTest
