/*
 * Turns what happens on screens into counters and times in per-screen records, and passes the
 * events on to listeners. LevelStart makes a screen's record current, and events that name no
 * screen go to that record, so they have no effect until a level has started. Methods that change
 * the record do so before they call FanOut, so listeners read the new values. Records stay in the
 * instance map after their screen is removed; the active list decides which one is current.
 */
#include "game/core/GameStatsCollector.h"

#include "framework/base/Log.h"
#include "game/core/StatsListener.h"
#include "game/core/StatsScreen.h"

#include <algorithm>

namespace
{
// Keeps a null class name away from the %s conversions of the log calls.
const char* NameOf(const char* className)
{
    return className != nullptr ? className : "";
}
} // namespace

GameStatsCollector::GameStatsCollector() = default;
GameStatsCollector::~GameStatsCollector() = default;

void GameStatsCollector::FanOut(Event event, sLevelInfo& level, bool listedNeedMain)
{
    // A listener may rebuild the list while it is told (the profile saves itself when a story
    // location starts), so the walk runs over the list as it was.
    const auto listeners = mListeners;
    // The listeners share one record by reference, so a change the main listener makes to it is
    // seen by the listed ones after it.
    if (mMainListener != nullptr)
        (mMainListener->*event)(level);
    else if (listedNeedMain)
        return;
    // The test is needed because AddListener stores an empty pointer like any other.
    for (const auto& listener : listeners)
        if (listener)
            ((*listener).*event)(level);
}

void GameStatsCollector::LevelStart(StatsScreen& screen)
{
    // Goes by the screen's address, while the record below is looked up by instance number.
    // Without this test a second start would list the record twice, and one LevelRemove would
    // leave an entry behind.
    if (FindActiveIndex(screen) >= 0)
    {
        WriteLog("Error : Second call of LevelStart !");
        return;
    }
    const int instance = screen.GetStatsInstance();
    auto found = mLevels.find(instance);
    if (found != mLevels.end())
    {
        // A screen that is shown again continues its old record, with the counts and times
        // gathered so far.
        mCurrent = found->second;
    }
    else
    {
        auto level = boost::shared_ptr<sLevelInfo>(new sLevelInfo);
        level->msClassName = screen.GetClassName();
        level->mpScreen = &screen;
        level->miInstance = instance;
        mLevels.emplace(instance, level);
        mCurrent = level;
    }
    mActive.push_back(mCurrent);
    // The local pointer keeps the record alive and the log line on the right level even if a
    // listener changes mCurrent. The other event methods hold one for the same reason.
    const boost::shared_ptr<sLevelInfo> level = mCurrent;
    FanOut(&StatsListener::LevelStart, *level);
    WriteLog("LevelEvent : %s on '%s' '%d'", "LevelStart", NameOf(level->msClassName), level->miInstance);
}

void GameStatsCollector::LevelRemove(StatsScreen& screen)
{
    const boost::shared_ptr<sLevelInfo> level = FindLevelInfo(screen);
    if (!level)
    {
        WriteLog("Error : LevelRemove called on non-indexed level '%s' !", NameOf(screen.GetClassName()));
        return;
    }
    WriteLog("LevelEvent : LevelRemove on '%s' '%d' after %d sec ", NameOf(level->msClassName),
             level->miInstance, static_cast<int>(level->mfTime));
    // Only the active entry goes; the record stays in mLevels for a later LevelStart. Listeners
    // are not told of a removal.
    const auto active = std::find(mActive.begin(), mActive.end(), level);
    if (active != mActive.end())
        mActive.erase(active);
    // With A and then B active, removing B makes A current again, while removing A leaves B
    // current. Once the active list is empty there is no current record.
    mCurrent.reset();
    if (!mActive.empty())
        mCurrent = mActive.back();
}

void GameStatsCollector::LevelEnd(StatsScreen& screen, bool finished)
{
    // Works on the record of the given screen, which need not be the current one; a screen already
    // removed is still found.
    const boost::shared_ptr<sLevelInfo> level = FindLevelInfo(screen);
    if (!level)
    {
        WriteLog("Error : LevelEnd called on non-indexed level '%s' !", NameOf(screen.GetClassName()));
        return;
    }
    WriteLog("LevelEvent : LevelEnd on '%s' '%d' after %d sec ", NameOf(level->msClassName),
             level->miInstance, static_cast<int>(level->mfTime));
    if (finished)
        level->miResets += 1;
    level->mbUnfinished = !finished;
    FanOut(&StatsListener::LevelEnd, *level);
}

void GameStatsCollector::Reset()
{
    if (!mCurrent)
        return;
    const boost::shared_ptr<sLevelInfo> level = mCurrent;
    level->miResets += 1;
    LogLevelEvent("Reset");
    FanOut(&StatsListener::Reset, *level);
}

void GameStatsCollector::ObservableFound()
{
    if (!mCurrent)
        return;
    const boost::shared_ptr<sLevelInfo> level = mCurrent;
    level->miObservablesFound += 1;
    LogLevelEvent("Observable");
    FanOut(&StatsListener::ObservableFound, *level);
}

void GameStatsCollector::TraceFound()
{
    if (!mCurrent)
        return;
    const boost::shared_ptr<sLevelInfo> level = mCurrent;
    level->miTracesFound += 1;
    LogLevelEvent("Trace");
    FanOut(&StatsListener::TraceFound, *level);
}

void GameStatsCollector::Move(bool correct)
{
    LogLevelEvent(correct ? "Correct move" : "Incorrect move");
    TellCurrent(correct ? &StatsListener::CorrectMove : &StatsListener::IncorrectMove);
}

void GameStatsCollector::ItemAction(bool correct)
{
    LogLevelEvent(correct ? "Correct item action" : "Incorrect item action");
    TellCurrent(correct ? &StatsListener::CorrectItemAction : &StatsListener::IncorrectItemAction);
}

void GameStatsCollector::TellCurrent(Event event, bool listedNeedMain)
{
    if (!mCurrent)
        return;
    const boost::shared_ptr<sLevelInfo> level = mCurrent;
    FanOut(event, *level, listedNeedMain);
}

void GameStatsCollector::MinigameLevelStart()
{
    // With true, the listed listeners hear of the start only when a main listener is set. A won
    // level follows the same rule; a failed one reaches them regardless.
    TellCurrent(&StatsListener::MinigameLevelStart, true);
}

void GameStatsCollector::MinigameLevelEnd(bool won)
{
    if (won)
        TellCurrent(&StatsListener::MinigameLevelWon, true);
    else
        TellCurrent(&StatsListener::MinigameLevelFailed);
}

void GameStatsCollector::MinigameEnd(bool won)
{
    TellCurrent(won ? &StatsListener::MinigameWon : &StatsListener::MinigameFailed);
}

void GameStatsCollector::HoListDone(bool completed, float seconds)
{
    // Stored before the fan-out so that listeners can read the list's time from the record.
    if (mCurrent)
        mCurrent->mfListTime = seconds;
    TellCurrent(completed ? &StatsListener::HoListCompleted : &StatsListener::HoListAbandoned);
}

void GameStatsCollector::MinigameTimeUp() {}

void GameStatsCollector::SetObservablesNum(int count)
{
    if (!mCurrent)
        return;
    mCurrent->miObservablesNum = count;
    WriteLog("SetObservablesNum : %d in '%s'", count, NameOf(mCurrent->msClassName));
}

void GameStatsCollector::SetTracesNum(int count)
{
    if (!mCurrent)
        return;
    mCurrent->miTracesNum = count;
    WriteLog("SetTracesNum : %d in '%s'", count, NameOf(mCurrent->msClassName));
}

void GameStatsCollector::AddLevelTime(float seconds)
{
    if (!mCurrent)
        return;
    // Only the current record gains time; those of other active screens stand still.
    mCurrent->mfTime += seconds;
    // The stage index is never moved off 0; the guard keeps a stray value inside the table.
    const int stage = mCurrent->miStage;
    if (stage >= 0 && stage < static_cast<int>(std::size(mCurrent->mfStageTimes)))
        mCurrent->mfStageTimes[stage] += seconds;
}

void GameStatsCollector::LogLevelEvent(const char* event)
{
    if (!mCurrent)
        return;
    WriteLog("LevelEvent : %s on '%s' '%d'", event, NameOf(mCurrent->msClassName), mCurrent->miInstance);
}

boost::shared_ptr<sLevelInfo> GameStatsCollector::FindLevelInfo(const StatsScreen& screen) const
{
    const auto found = mLevels.find(screen.GetStatsInstance());
    return found != mLevels.end() ? found->second : boost::shared_ptr<sLevelInfo>();
}

int GameStatsCollector::FindActiveIndex(const StatsScreen& screen) const
{
    // The index follows the order in which the active levels were started.
    for (std::size_t i = 0; i < mActive.size(); ++i)
        if (mActive[i]->mpScreen == &screen)
            return static_cast<int>(i);
    return -1;
}

void GameStatsCollector::ClearListeners()
{
    mListeners.clear();
}

void GameStatsCollector::AddListener(const boost::shared_ptr<StatsListener>& listener)
{
    // There is no check for duplicates: a listener added twice is told of each event twice.
    mListeners.push_back(listener);
}

void GameStatsCollector::SetMainListener(StatsListener* listener)
{
    // Held as a plain pointer, so it must be replaced or set to null before the listener is
    // destroyed, or FanOut would call a dead object.
    mMainListener = listener;
}
