/*
 * Implements the player's data store and holds the pointer to the current profile that the rest of
 * the game asks for. Variables are kept as text, and the typed getters convert them anew on each
 * read. Trophies stand both in the profile's list and among the listeners of its statistics
 * collector, so a change to the list has to reach both: AddTrophy does this for one trophy,
 * RebuildStatsListeners for the whole list.
 */
#include "game/core/PlayerProfile.h"

#include "framework/base/BackgroundWrites.h"
#include "framework/base/Log.h"
#include "game/core/GameStatsCollector.h"
#include "game/core/LevelInfo.h"

#include <boost/lexical_cast.hpp>

#include <cstring>

namespace
{
const char* const* gLocationNames = nullptr;
boost::shared_ptr<PlayerProfile> gCurrentProfile;
} // namespace

PlayerProfile::PlayerProfile()
{
    // The collector has to exist from the start, because AddTrophy uses mStats without a check.
    CreateStats();
}

PlayerProfile::~PlayerProfile() = default;

void PlayerProfile::SetLocationNames(const char* const* names)
{
    gLocationNames = names;
}

bool PlayerProfile::IsStoryLocation(const std::string& className)
{
    if (gLocationNames == nullptr)
        return false;
    for (const char* const* name = gLocationNames; *name != nullptr; ++name)
        if (className == *name)
            return true;
    return false;
}

void PlayerProfile::CreateStats()
{
    // An existing collector is kept, so repeated calls do not lose its state.
    if (!mStats)
        mStats.reset(new GameStatsCollector);
}

bool PlayerProfile::HasCompletedGame(const std::string& name) const
{
    for (const std::string& done : m_completedGames)
        if (done == name)
            return true;
    return false;
}

void PlayerProfile::AddCompletedGame(const std::string& name)
{
    m_completedGames.push_back(name);
}

int PlayerProfile::FindTrophy(int id) const
{
    // Runs from the back, so of two trophies with the same id the later one is found. The index is
    // signed so that the loop can end below 0.
    for (int i = static_cast<int>(mTrophies.size()) - 1; i >= 0; --i)
        if (mTrophies[static_cast<std::size_t>(i)] && mTrophies[static_cast<std::size_t>(i)]->GetID() == id)
            return i;
    return -1;
}

void PlayerProfile::AddTrophy(const boost::shared_ptr<Trophy>& trophy)
{
    mTrophies.push_back(trophy);
    mStats->AddListener(trophy);
}

void PlayerProfile::AddTrophyIfMissing(const boost::shared_ptr<Trophy>& trophy)
{
    if (trophy && FindTrophy(trophy->GetID()) < 0)
        AddTrophy(trophy);
}

void PlayerProfile::RemoveTrophiesIf(const std::function<bool(const Trophy&)>& test)
{
    // Empty entries are removed too, and are sorted out before the test is called, so it always
    // gets a real trophy.
    std::erase_if(mTrophies,
                  [&test](const boost::shared_ptr<Trophy>& trophy) { return !trophy || test(*trophy); });
    // The collector was given the removed trophies as listeners as well; rebuilding from the
    // shortened list takes them out there.
    RebuildStatsListeners();
}

void PlayerProfile::SetVar(const std::string& key, const std::string& text)
{
    m_vars[key] = text;
}

std::string PlayerProfile::GetVar(const std::string& key, const std::string& defaultText) const
{
    const auto found = m_vars.find(key);
    return found != m_vars.end() ? found->second : defaultText;
}

template <class T> T PlayerProfile::GetTypedVar(const std::string& key, T defaultValue) const
{
    const auto found = m_vars.find(key);
    if (found == m_vars.end())
        return defaultValue;
    try
    {
        // The whole text must convert: as an int "12" gives 12, while "1.5" or "12 " throws and
        // leads to the default. As a bool "1" and "0" convert, but "true" does not.
        return boost::lexical_cast<T>(found->second);
    }
    catch (const boost::bad_lexical_cast&)
    {
        if (mBadVarsLogged.insert(key).second)
            WriteLog("Zmienna profilu '%s' ma niepoprawną wartość '%s'", key.c_str(), found->second.c_str());
        return defaultValue;
    }
}

void PlayerProfile::SetVarInt(const std::string& key, int value)
{
    m_vars[key] = boost::lexical_cast<std::string>(value);
}

int PlayerProfile::GetVarInt(const std::string& key, int defaultValue) const
{
    return GetTypedVar<int>(key, defaultValue);
}

void PlayerProfile::SetVarBool(const std::string& key, bool value)
{
    m_vars[key] = boost::lexical_cast<std::string>(value);
}

bool PlayerProfile::GetVarBool(const std::string& key, bool defaultValue) const
{
    return GetTypedVar<bool>(key, defaultValue);
}

void PlayerProfile::SetVarFloat(const std::string& key, float value)
{
    m_vars[key] = boost::lexical_cast<std::string>(value);
}

float PlayerProfile::GetVarFloat(const std::string& key, float defaultValue) const
{
    return GetTypedVar<float>(key, defaultValue);
}

void PlayerProfile::SetWideString(const std::string& key, const std::wstring& text)
{
    mWideStrings[key] = text;
}

std::wstring PlayerProfile::GetWideString(const std::string& key, const std::wstring& defaultText) const
{
    const auto found = mWideStrings.find(key);
    return found != mWideStrings.end() ? found->second : defaultText;
}

void PlayerProfile::LevelStart(sLevelInfo& level)
{
    // The class name may be null, and a std::string must not be built from a null pointer, so
    // empty text stands in for it.
    SetCurrentLocation(level.msClassName != nullptr ? level.msClassName : "");
}

void PlayerProfile::RebuildStatsListeners()
{
    CreateStats();
    // Clearing comes first because serialize calls this on saving as well as on loading; otherwise
    // the same trophies would be added again each time.
    mStats->ClearListeners();
    for (const auto& trophy : mTrophies)
        mStats->AddListener(trophy);
    mStats->SetMainListener(this);
}

boost::shared_ptr<PlayerProfile> GetCurrentProfile()
{
    // The caller gets its own shared pointer, so the profile stays alive while it is in use even
    // if another becomes current.
    return gCurrentProfile;
}

// A profile stops being the current one only after its queued saves are on the disk: whatever
// comes next (another profile, a deletion, the end of the program) finds its files complete.
void SetCurrentProfile(const boost::shared_ptr<PlayerProfile>& profile)
{
    FlushBackgroundWrites();
    gCurrentProfile = profile;
}

void ClearCurrentProfile()
{
    // As in SetCurrentProfile, the queued saves must be finished before the pointer is dropped.
    FlushBackgroundWrites();
    gCurrentProfile.reset();
}

void MarkGameCompleted(const std::string& name)
{
    if (const auto profile = GetCurrentProfile())
        profile->AddCompletedGame(name);
}

bool IsGameCompleted(const std::string& name)
{
    const auto profile = GetCurrentProfile();
    // Without a profile the test ends before HasCompletedGame is called.
    return profile && profile->HasCompletedGame(name);
}
