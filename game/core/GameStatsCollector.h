#pragma once

#include "game/core/LevelInfo.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <vector>

class StatsListener;
class StatsScreen;

// The statistics of one profile: a record per screen object (by instance number), the record of
// the last started screen still shown, and the listeners every event goes to (first the main
// listener, the profile; then the trophies). Statistics are not saved.
class GameStatsCollector
{
public:
    GameStatsCollector();
    ~GameStatsCollector();

    // A screen was added: its record (new, or the one it had) becomes current and active.
    void LevelStart(StatsScreen& screen);
    // A screen was removed: its record leaves the active list; the last active one is current.
    void LevelRemove(StatsScreen& screen);
    // A location reported its end; finished clears the record's unfinished flag.
    void LevelEnd(StatsScreen& screen, bool finished);

    void Reset();
    void ObservableFound();
    void TraceFound();
    void Move(bool correct);
    void ItemAction(bool correct);
    void MinigameLevelStart();
    void MinigameLevelEnd(bool won);
    void MinigameEnd(bool won);
    void HoListDone(bool completed, float seconds);
    void MinigameTimeUp();
    void SetObservablesNum(int count);
    void SetTracesNum(int count);
    void AddLevelTime(float seconds);
    void LogLevelEvent(const char* event);

    boost::shared_ptr<sLevelInfo> FindLevelInfo(const StatsScreen& screen) const;
    int FindActiveIndex(const StatsScreen& screen) const;
    boost::shared_ptr<sLevelInfo> GetCurrent() const { return mCurrent; }

    void ClearListeners();
    void AddListener(const boost::shared_ptr<StatsListener>& listener);
    void SetMainListener(StatsListener* listener);

private:
    using Event = void (StatsListener::*)(sLevelInfo&);
    // Tells the main listener (when set), then the listed ones; with listedNeedMain the listed
    // ones hear of it only when a main listener is set.
    void FanOut(Event event, sLevelInfo& level, bool listedNeedMain = false);
    // FanOut with the current record; nothing without one.
    void TellCurrent(Event event, bool listedNeedMain = false);

    std::map<int, boost::shared_ptr<sLevelInfo>> mLevels;
    boost::shared_ptr<sLevelInfo> mCurrent;
    std::vector<boost::shared_ptr<sLevelInfo>> mActive;
    std::vector<boost::shared_ptr<StatsListener>> mListeners;
    StatsListener* mMainListener = nullptr;
};
