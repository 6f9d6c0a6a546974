#pragma once

#include "game/core/StatsListener.h"
#include "game/core/Trophy.h"

#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/shared_ptr.hpp>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class GameStatsCollector;

// Everything the game keeps about one player between runs: play time, points, the location to
// resume, the player's screen and sound settings, the trophies, the introductions already seen
// and an open store of named text variables in which locations, minigames and the notebook keep
// their progress. The profile is the main listener of its own statistics collector. Its two files
// are written and read by ProfileFiles.
class PlayerProfile : public StatsListener
{
public:
    PlayerProfile();
    ~PlayerProfile() override;
    PlayerProfile(const PlayerProfile&) = delete;
    PlayerProfile& operator=(const PlayerProfile&) = delete;

    // Installs the class names of the story locations that can be resumed: a null-terminated
    // array that outlives its use. Until then no location is one.
    static void SetLocationNames(const char* const* names);
    // Whether the class name is one of the installed story locations.
    static bool IsStoryLocation(const std::string& className);

    void CreateStats();
    boost::shared_ptr<GameStatsCollector> GetStats() const { return mStats; }

    float GetActiveTime() const { return mfActiveTime; }
    void AddActiveTime(float seconds) { mfActiveTime += seconds; }
    int GetPoints() const { return miPoints; }
    void SetPoints(int points) { miPoints = points; }
    void AddPoints(int points) { miPoints += points; }

    std::string GetFileName() const { return mFileName; }
    void SetFileName(const std::string& name) { mFileName = name; }
    std::wstring GetPlayerName() const { return mPlayerName; }
    void SetPlayerName(const std::wstring& name) { mPlayerName = name; }

    bool IsFullscreen() const { return mbFullscreen; }
    void SetFullscreen(bool on) { mbFullscreen = on; }
    bool IsCustomCursor() const { return m_customCursor; }
    void SetCustomCursor(bool on) { m_customCursor = on; }
    float GetSoundVolume() const { return mfSoundVolume; }
    void SetSoundVolume(float volume) { mfSoundVolume = volume; }
    float GetMusicVolume() const { return mfMusicVolume; }
    void SetMusicVolume(float volume) { mfMusicVolume = volume; }

    // The id of the trophy announced last in this run (-1 when none); not stored.
    int GetNewestTrophy() const { return miNewestTrophy; }
    void SetNewestTrophy(int id) { miNewestTrophy = id; }

    // Records the class name as the location to resume when it is one of the story locations,
    // and then saves the profile when it is the current one. Defined with the profile's files
    // (ProfileFiles.cpp), like ResetProgress.
    void SetCurrentLocation(const std::string& className);
    std::string GetCurrentLocation() const { return msCurLocation; }

    bool HasCompletedGame(const std::string& name) const;
    void AddCompletedGame(const std::string& name);
    const std::vector<std::string>& GetCompletedGames() const { return m_completedGames; }

    // Index of the last trophy with the id, -1 when none.
    int FindTrophy(int id) const;
    void AddTrophy(const boost::shared_ptr<Trophy>& trophy);
    void AddTrophyIfMissing(const boost::shared_ptr<Trophy>& trophy);
    const std::vector<boost::shared_ptr<Trophy>>& GetTrophies() const { return mTrophies; }
    // Takes every trophy the test picks out of the list, keeping the others in order; the taken
    // ones stop hearing the statistics at once.
    void RemoveTrophiesIf(const std::function<bool(const Trophy&)>& test);

    // The end of the story: variables and the location to resume are dropped, the saved location
    // state is deleted and the profile is saved again. Points, play time, trophies, completed
    // introductions, settings and wide strings stay.
    void ResetProgress();

    // Named variables. The typed getters give the default when the key is missing, and also when
    // the stored text does not convert (a hand-edited file), which is logged once per key.
    void SetVar(const std::string& key, const std::string& text);
    std::string GetVar(const std::string& key, const std::string& defaultText) const;
    void SetVarInt(const std::string& key, int value);
    int GetVarInt(const std::string& key, int defaultValue) const;
    void SetVarBool(const std::string& key, bool value);
    bool GetVarBool(const std::string& key, bool defaultValue) const;
    void SetVarFloat(const std::string& key, float value);
    float GetVarFloat(const std::string& key, float defaultValue) const;
    const std::map<std::string, std::string>& GetVars() const { return m_vars; }

    void SetWideString(const std::string& key, const std::wstring& text);
    std::wstring GetWideString(const std::string& key, const std::wstring& defaultText) const;
    std::map<std::string, std::wstring>& WideStrings() { return mWideStrings; }
    const std::map<std::string, std::wstring>& WideStrings() const { return mWideStrings; }

    // A screen started: a story location becomes the location to resume.
    void LevelStart(sLevelInfo& level) override;

    // Empties the collector's listeners, adds every trophy in order and makes this profile the
    // main listener.
    void RebuildStatsListeners();

    // The body of the profile file's "profile" item; the player name, the file name and the wide
    // strings are not part of it.
    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::make_nvp("mfActiveTime", mfActiveTime);
        ar& boost::serialization::make_nvp("miPoints", miPoints);
        ar& boost::serialization::make_nvp("msCurLocation", msCurLocation);
        ar& boost::serialization::make_nvp("mbFullscreen", mbFullscreen);
        ar& boost::serialization::make_nvp("mfSoundVolume", mfSoundVolume);
        ar& boost::serialization::make_nvp("mfMusicVolume", mfMusicVolume);
        ar& boost::serialization::make_nvp("m_customCursor", m_customCursor);
        ar& boost::serialization::make_nvp("mTrophies", mTrophies);
        ar& boost::serialization::make_nvp("m_completedGames", m_completedGames);
        ar& boost::serialization::make_nvp("m_vars", m_vars);
        RebuildStatsListeners();
    }

private:
    template <class T> T GetTypedVar(const std::string& key, T defaultValue) const;

    float mfActiveTime = 0.0f;
    int miPoints = 0;
    std::string msCurLocation = "None";
    std::string mFileName;
    std::wstring mPlayerName = L"Player";
    bool mbFullscreen = true;
    // Every save copies the application's setting first and every load reads it.
    bool m_customCursor = false;
    float mfSoundVolume = 1.0f;
    float mfMusicVolume = 1.0f;
    int miNewestTrophy = -1;
    boost::shared_ptr<GameStatsCollector> mStats;
    std::vector<boost::shared_ptr<Trophy>> mTrophies;
    std::vector<std::string> m_completedGames;
    std::map<std::string, std::string> m_vars;
    std::map<std::string, std::wstring> mWideStrings;
    // Keys whose text did not convert, so each is logged once.
    mutable std::set<std::string> mBadVarsLogged;
};

// The current profile: empty when none is loaded.
boost::shared_ptr<PlayerProfile> GetCurrentProfile();
void SetCurrentProfile(const boost::shared_ptr<PlayerProfile>& profile);
void ClearCurrentProfile();

// With a current profile: records the name as done / asks whether it is; without one: nothing
// and false.
void MarkGameCompleted(const std::string& name);
bool IsGameCompleted(const std::string& name);
