/*
 * Checks how the statistics collector keeps a record for each screen, counts events on the current
 * one, logs them and passes them to its listeners. Starting a level makes its record current, and
 * removing a minigame started on top of a location makes the location's record current again, so
 * the order of these calls decides where later events count. The tests compare the record, the
 * captured log and the events the listeners heard. The last two go through the current profile,
 * whose trophies are the listeners.
 */
#include "CoreTestSupport.h"

#include "game/core/GameStats.h"

using namespace CoreTest;

namespace
{
// Counts every event it hears, by slot.
class CountingListener : public StatsListener
{
public:
    void ObservableFound(sLevelInfo& l) override { Hear("Observable", l); }
    void TraceFound(sLevelInfo& l) override { Hear("Trace", l); }
    void Reset(sLevelInfo& l) override { Hear("Reset", l); }
    void LevelEnd(sLevelInfo& l) override { Hear("LevelEnd", l); }
    void LevelStart(sLevelInfo& l) override { Hear("LevelStart", l); }
    void IncorrectMove(sLevelInfo& l) override { Hear("IncorrectMove", l); }
    void CorrectMove(sLevelInfo& l) override { Hear("CorrectMove", l); }
    void CorrectItemAction(sLevelInfo& l) override { Hear("CorrectItemAction", l); }
    void IncorrectItemAction(sLevelInfo& l) override { Hear("IncorrectItemAction", l); }
    void MinigameLevelStart(sLevelInfo& l) override { Hear("MinigameLevelStart", l); }
    void MinigameLevelFailed(sLevelInfo& l) override { Hear("MinigameLevelFailed", l); }
    void MinigameLevelWon(sLevelInfo& l) override { Hear("MinigameLevelWon", l); }
    void MinigameFailed(sLevelInfo& l) override { Hear("MinigameFailed", l); }
    void MinigameWon(sLevelInfo& l) override { Hear("MinigameWon", l); }
    void HoListCompleted(sLevelInfo& l) override { Hear("HoListCompleted", l); }
    void HoListAbandoned(sLevelInfo& l) override { Hear("HoListAbandoned", l); }

    // Stores the event with the instance of the record it came with, such as "Trace@5", so that
    // one comparison of the list checks kind, record and order together.
    void Hear(const char* event, sLevelInfo& level)
    {
        heard.push_back(std::string(event) + "@" + std::to_string(level.miInstance));
    }
    std::vector<std::string> heard;
};

class GameStatsCollectorTest : public CoreFixture
{
protected:
    GameStatsCollector mStats;
    // Handed over as a plain pointer, while mListed goes into the collector's list as a shared
    // pointer; the tests compare what reaches each of the two.
    CountingListener mMain;
    boost::shared_ptr<CountingListener> mListed{new CountingListener};
    // The instances 5 and 6 tell the two screens apart in the expected events and log lines.
    FakeScreen mLocation{"TLocationA", 5};
    FakeScreen mMinigame{"SlidersMinigame", 6};
};

TEST_F(GameStatsCollectorTest, MinigameOnTopReturnsTheRecordToTheLocation)
{
    mStats.SetMainListener(&mMain);
    mStats.AddListener(mListed);
    mStats.LevelStart(mLocation);
    // The location is not removed first, so the minigame's record lies on top of it.
    mStats.LevelStart(mMinigame);
    EXPECT_EQ(mStats.GetCurrent()->miInstance, 6);
    // The time goes to the minigame, the current record. The log line for its removal shows whole
    // seconds, 12 for 12.9.
    mStats.AddLevelTime(12.9f);
    mStats.LevelRemove(mMinigame);
    ASSERT_TRUE(mStats.GetCurrent());
    EXPECT_EQ(mStats.GetCurrent()->miInstance, 5);
    // The location is current again, so this one counts for it and the minigame stays at 0.
    mStats.ObservableFound();
    EXPECT_EQ(mStats.FindLevelInfo(mLocation)->miObservablesFound, 1);
    EXPECT_EQ(mStats.FindLevelInfo(mMinigame)->miObservablesFound, 0);
    const std::vector<std::string> expected = {
        "LevelEvent : LevelStart on 'TLocationA' '5'", "LevelEvent : LevelStart on 'SlidersMinigame' '6'",
        "LevelEvent : LevelRemove on 'SlidersMinigame' '6' after 12 sec ",
        "LevelEvent : Observable on 'TLocationA' '5'"};
    EXPECT_EQ(mLog, expected);
    // LevelRemove has a line in the log but is not told to the listeners.
    EXPECT_EQ(mMain.heard, (std::vector<std::string>{"LevelStart@5", "LevelStart@6", "Observable@5"}));
    EXPECT_EQ(mListed->heard, mMain.heard);

    // Removed and added again, the minigame continues its record.
    mStats.LevelStart(mMinigame);
    EXPECT_FLOAT_EQ(mStats.GetCurrent()->mfTime, 12.9f);
    // The time is kept for the first stage as well as in total, and starting again clears neither.
    EXPECT_FLOAT_EQ(mStats.GetCurrent()->mfStageTimes[0], 12.9f);
}

TEST_F(GameStatsCollectorTest, RefusedCallsLogTheirErrorsAndTellNobody)
{
    mStats.SetMainListener(&mMain);
    mStats.LevelStart(mLocation);
    mLog.clear();
    // The location is already current, so a second start is refused. The minigame was never
    // started, so the collector has no record of it to remove or end.
    mStats.LevelStart(mLocation);
    mStats.LevelRemove(mMinigame);
    mStats.LevelEnd(mMinigame, true);
    EXPECT_EQ(mLog,
              (std::vector<std::string>{"Error : Second call of LevelStart !",
                                        "Error : LevelRemove called on non-indexed level 'SlidersMinigame' !",
                                        "Error : LevelEnd called on non-indexed level 'SlidersMinigame' !"}));
    // The one event is the first LevelStart; the refused calls are logged but told to nobody.
    EXPECT_EQ(mMain.heard.size(), 1u);
    EXPECT_EQ(mStats.GetCurrent()->miInstance, 5);
}

TEST_F(GameStatsCollectorTest, CountersAndEventsOfTheCurrentRecord)
{
    // Without a record nothing is counted, logged or told.
    mStats.SetMainListener(&mMain);
    mStats.ObservableFound();
    mStats.HoListDone(true, 1.0f);
    EXPECT_TRUE(mMain.heard.empty());
    EXPECT_TRUE(mLog.empty());

    mStats.LevelStart(mLocation);
    // Drops the traces of LevelStart, so that the expected lists begin with the calls below.
    mLog.clear();
    mMain.heard.clear();
    mStats.LevelEnd(mLocation, true);
    mStats.LevelEnd(mLocation, false);
    mStats.Reset();
    mStats.TraceFound();
    mStats.Move(true);
    mStats.Move(false);
    mStats.ItemAction(true);
    mStats.ItemAction(false);
    mStats.MinigameLevelStart();
    mStats.MinigameLevelEnd(true);
    mStats.MinigameLevelEnd(false);
    mStats.MinigameEnd(true);
    mStats.MinigameEnd(false);
    mStats.HoListDone(false, 31.5f);
    mStats.HoListDone(true, 2.0f);
    // This call shows up neither in the events nor in the log lines expected below.
    mStats.MinigameTimeUp();
    mStats.SetObservablesNum(8);
    mStats.SetTracesNum(3);
    const sLevelInfo& level = *mStats.GetCurrent();
    EXPECT_EQ(level.miResets, 2);
    EXPECT_TRUE(level.mbUnfinished);
    EXPECT_EQ(level.miTracesFound, 1);
    EXPECT_EQ(level.miObservablesNum, 8);
    EXPECT_EQ(level.miTracesNum, 3);
    // The time is that of the completed list; the 31.5 seconds of the abandoned one are not added
    // to it.
    EXPECT_FLOAT_EQ(level.mfListTime, 2.0f);
    // Both LevelEnd calls are heard as the same event, whatever their flag says. For the other
    // paired calls the flag chooses the event, as with CorrectMove for true and IncorrectMove for
    // false.
    EXPECT_EQ(mMain.heard,
              (std::vector<std::string>{"LevelEnd@5", "LevelEnd@5", "Reset@5", "Trace@5", "CorrectMove@5",
                                        "IncorrectMove@5", "CorrectItemAction@5", "IncorrectItemAction@5",
                                        "MinigameLevelStart@5", "MinigameLevelWon@5", "MinigameLevelFailed@5",
                                        "MinigameWon@5", "MinigameFailed@5", "HoListAbandoned@5",
                                        "HoListCompleted@5"}));
    // The log is not a copy of the events: the minigame and list calls are told to the listener
    // without a line, while the two setters at the end write a line and tell nobody.
    EXPECT_EQ(mLog, (std::vector<std::string>{
                        "LevelEvent : LevelEnd on 'TLocationA' '5' after 0 sec ",
                        "LevelEvent : LevelEnd on 'TLocationA' '5' after 0 sec ",
                        "LevelEvent : Reset on 'TLocationA' '5'", "LevelEvent : Trace on 'TLocationA' '5'",
                        "LevelEvent : Correct move on 'TLocationA' '5'",
                        "LevelEvent : Incorrect move on 'TLocationA' '5'",
                        "LevelEvent : Correct item action on 'TLocationA' '5'",
                        "LevelEvent : Incorrect item action on 'TLocationA' '5'",
                        "SetObservablesNum : 8 in 'TLocationA'", "SetTracesNum : 3 in 'TLocationA'"}));
}

TEST_F(GameStatsCollectorTest, WithoutAMainListenerSomeEventsSkipTheList)
{
    mStats.AddListener(mListed);
    mStats.LevelStart(mLocation);
    mStats.MinigameLevelStart();
    mStats.MinigameLevelEnd(true);
    mStats.MinigameLevelEnd(false);
    mStats.ObservableFound();
    // Of the three minigame calls only the failed level reaches the list here; LevelStart and
    // Observable need no main listener.
    EXPECT_EQ(mListed->heard,
              (std::vector<std::string>{"LevelStart@5", "MinigameLevelFailed@5", "Observable@5"}));
}

TEST_F(GameStatsCollectorTest, ReportFunctionsNeedACurrentProfile)
{
    // The collector belongs to the current profile. Without one, the report functions below return
    // without logging anything.
    EXPECT_FALSE(GetGameStats());
    ReportMoveToStats(true);
    ReportMinigameEvent();
    ReportMinigameResult(true);
    ReportMinigameEnd(false);
    ReportHoListDone(true, 3.0f);
    ReportStatsEvent();
    EXPECT_TRUE(mLog.empty());

    auto profile = MakeCurrent("");
    auto trophy = boost::shared_ptr<TestTrophy>(new TestTrophy(1, 0, ""));
    profile->AddTrophy(trophy);
    // The listeners are rebuilt after the trophy has been added, so that it hears the events
    // below.
    profile->RebuildStatsListeners();
    ASSERT_EQ(GetGameStats(), profile->GetStats());
    GetGameStats()->LevelStart(mLocation);
    ReportMinigameEvent();
    ReportHoListDone(true, 3.0f);
    // ReportMinigameEvent reaches the trophy as MinigameLevelStart, the event this counter counts;
    // the LevelStart of the location does not add to it.
    EXPECT_EQ(trophy->mLevelStarts, 1);
    EXPECT_FLOAT_EQ(GetGameStats()->GetCurrent()->mfListTime, 3.0f);
}

// The profile saves itself while it hears LevelStart, which rebuilds the listener list the
// collector is walking.
TEST_F(GameStatsCollectorTest, ListenersMayBeRebuiltWhileTheyAreTold)
{
    // A null pointer ends the list of names. The screen's name has to be in it for the profile to
    // take the screen as its current location.
    const char* const names[] = {"TLocationA", nullptr};
    PlayerProfile::SetLocationNames(names);
    auto profile = MakeCurrent("Profile_01");
    for (int id = 0; id < 8; ++id)
        profile->AddTrophy(boost::shared_ptr<Trophy>(new TestTrophy(id, 0, "")));
    profile->RebuildStatsListeners();
    profile->GetStats()->LevelStart(mLocation);
    EXPECT_EQ(profile->GetCurrentLocation(), "TLocationA");
    profile->GetStats()->ObservableFound();
    // Each of the eight trophies must have heard the event exactly once: a listener lost in the
    // rebuild would show 0 here, and one entered twice would show 2.
    for (const auto& trophy : profile->GetTrophies())
        EXPECT_EQ(static_cast<TestTrophy&>(*trophy).mObservables, 1);
}
} // namespace
