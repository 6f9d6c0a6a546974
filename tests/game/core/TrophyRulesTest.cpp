/*
 * Drives the trophy classes with scripted statistics events and checks what state each one ends
 * in. A table supplies each case with a maker, a list of events and the expected end state. One
 * test walks the table, building a fresh trophy per case and a fresh record per event, so only the
 * trophy itself carries state from step to step. The remaining tests cover what the table cannot:
 * log lines, the story location table, records without a name, counters at the int limit, and the
 * route from a profile's collector to points and the announcement queue.
 */
#include "TrophyTestSupport.h"

#include "game/core/GameStatsCollector.h"
#include "game/core/NewTrophyQueue.h"
#include "game/core/ProgressTrophies.h"
#include "game/core/TimeTrophies.h"

#include <functional>
#include <limits>

using namespace CoreTest;

namespace
{
using Event = void (StatsListener::*)(sLevelInfo&);

// One statistics event on a record of the screen class, with the record's fields as the test sets them.
struct ScriptStep
{
    // A pointer to a listener method, called on the trophy through its base class, so one script
    // type serves every trophy class.
    Event event;
    const char* level;
    // Runs on the record just before the event. Left empty, the record carries nothing but its
    // class name.
    std::function<void(sLevelInfo&)> fill = {};
};

// The value is captured by copy, because the returned function runs long after this call's
// parameter is gone. The helpers below do the same.
std::function<void(sLevelInfo&)> Time(float seconds)
{
    return [seconds](sLevelInfo& level) { level.mfTime = seconds; };
}
std::function<void(sLevelInfo&)> ListTime(float seconds)
{
    return [seconds](sLevelInfo& level) { level.mfListTime = seconds; };
}
std::function<void(sLevelInfo&)> Observables(int found, int num)
{
    return [found, num](sLevelInfo& level)
    {
        level.miObservablesFound = found;
        level.miObservablesNum = num;
    };
}
std::function<void(sLevelInfo&)> Traces(int found, int num, bool unfinished)
{
    return [found, num, unfinished](sLevelInfo& level)
    {
        level.miTracesFound = found;
        level.miTracesNum = num;
        level.mbUnfinished = unfinished;
    };
}
std::function<void(sLevelInfo&)> Unfinished(float seconds)
{
    return [seconds](sLevelInfo& level)
    {
        level.mfTime = seconds;
        level.mbUnfinished = true;
    };
}
std::function<void(sLevelInfo&)> Resets(int count)
{
    return [count](sLevelInfo& level) { level.miResets = count; };
}

// The counters a case expects at the end; -1 where the class has no such counter or it does
// not matter.
struct Expected
{
    bool finished;
    bool failed;
    // Compared in every case, unlike occurs, so a -1 here passes only for a trophy that TotalOf
    // does not know.
    int total;
    int occurs = -1;
};

struct RuleCase
{
    const char* name;
    // A factory and not a trophy, because several cases share one maker and each needs its counts
    // to start afresh.
    std::function<boost::shared_ptr<TrophyBase>()> make;
    std::vector<ScriptStep> script;
    Expected expected;
};

// Reads the count through whichever class family the trophy belongs to. A trophy of none of them
// gives -1, which fails any case expecting a real count.
int TotalOf(TrophyBase& trophy)
{
    if (auto* p = dynamic_cast<ProgressTrophy*>(&trophy))
        return p->GetTotal();
    if (auto* s = dynamic_cast<TimeSumTrophy*>(&trophy))
        return s->GetTotal();
    if (auto* e = dynamic_cast<TimeEachTrophy*>(&trophy))
        return e->GetTotal();
    return -1;
}

// Same approach for the chances left, which only these three classes are asked for.
int OccursOf(TrophyBase& trophy)
{
    if (auto* f = dynamic_cast<FishTrophy*>(&trophy))
        return f->GetOccurs();
    if (auto* e = dynamic_cast<EMUTTrophy*>(&trophy))
        return e->GetOccurs();
    if (auto* l = dynamic_cast<ELUTTrophy*>(&trophy))
        return l->GetOccurs();
    return -1;
}

// The lambda keeps its own copies of the arguments and builds a new T from them at each call, so a
// maker can be stored and called any number of times.
template <class T, class... Args> std::function<boost::shared_ptr<TrophyBase>()> Maker(Args... args)
{
    return [=] { return boost::shared_ptr<TrophyBase>(new T(args...)); };
}

const Event kObservable = &StatsListener::ObservableFound;
const Event kTrace = &StatsListener::TraceFound;
const Event kReset = &StatsListener::Reset;
const Event kLevelEnd = &StatsListener::LevelEnd;
const Event kCorrectMove = &StatsListener::CorrectMove;
const Event kWrongMove = &StatsListener::IncorrectMove;
const Event kGoodItem = &StatsListener::CorrectItemAction;
const Event kBadItem = &StatsListener::IncorrectItemAction;
const Event kStageStart = &StatsListener::MinigameLevelStart;
const Event kStageWon = &StatsListener::MinigameLevelWon;
const Event kStageLost = &StatsListener::MinigameLevelFailed;
const Event kGameWon = &StatsListener::MinigameWon;
const Event kGameLost = &StatsListener::MinigameFailed;
const Event kListDone = &StatsListener::HoListCompleted;
const Event kListDropped = &StatsListener::HoListAbandoned;

const char* const kLoc = "TLocationA";
const char* const kSliders = "SlidersMinigame";
const char* const kTrap = "TrapMiniGame";
// Plays two parts: the board whose moves the memo cases count, and a story location (index 2 in
// the table checked below), which lets a speed case end a level on it.
const char* const kMemo = "TMemoBoard";
const char* const kFish = "TwoMatchingMinigame";
const char* const kLab = "TLabirynth";
const char* const kRiddle = "TRiddleGame";
const char* const kWheels = "TMinigameWheels2D";

// The first maker argument is the trophy's points; the collector test below sees them arrive in
// the profile. Goals are 2 or 3 where a class takes one, so a few steps reach them, and times sit
// just below or exactly on a limit to pin down which side the limit itself belongs to.
std::vector<RuleCase> Cases()
{
    // Goal 3, with finds on different levels adding up. Leaving a level with 2 of 3 found drops
    // the count, so two finds, that exit and one more find end at 1. Exits with 0 of 0 or 4 of 4
    // leave the count alone.
    const auto arch = Maker<ArchTrophy>(1, std::string("TROPHIES_ARCH1"), 3);
    // A bad use clears the count without failing the trophy: two good, one bad and one good end at
    // 1, still open.
    const auto maya = Maker<MayaTrophy>(1, std::string("TROPHIES_MAYA1"), 3);
    // Failing freezes the count. One trace, then an unfinished exit with 1 of 2 found, then
    // another trace still gives 1.
    const auto traces = Maker<TracesTrophy>(1, 3);
    // Goal 2, counting only an exact, case-sensitive match of the class name. After a restart the
    // trophy is failed and the next win is not added, so win, restart, win ends at 1.
    const auto sliders = Maker<SlidersTrophy>(1, 2);
    // A win of another game neither counts nor harms: of the three wins in the first script only
    // the two on kTrap make up the total.
    const auto trap = Maker<AAFATrophy>(1, 2);
    // Counts moves, not games, and only on the board named in the last argument. A wrong move on
    // kLoc is ignored, while one on kMemo fails the trophy for good.
    const auto memo = Maker<NoMistakeTrophy>(1, std::string("TROPHIES_CRYS"), 3, std::string(kMemo));
    // Goal 2 with 4 chances, and each stage win spends a chance whether or not it counts. Win,
    // start, wrong move, win goes from 1 back to 0 and stays there, with 2 chances left, because
    // the block lasts until the next stage start. Once finished, the trophy stays finished and
    // does not fail, even with its count at 0 and 1 chance left.
    const auto fish = Maker<FishTrophy>(1, 2, 4);
    // Limit 100 on the summed time, goal 2. 40 and 59 give 99 and finish. 60 and 40 give exactly
    // 100, which clears both count and sum, so the following 99 stands alone as a count of 1.
    const auto speed = Maker<SpeedTrophy>(1, std::string("TROPHIES_RUNNER"), 100.0f, 2);
    // Also limits the sum, but reaching it is final: 100 + 150 = 250 finishes, whereas 200 + 100 =
    // 300 fails and clears the count.
    const auto wheel = Maker<AMUTTrophy>(1, 300.0f, 2);
    // Limit 120 for each win by itself, goal 2, 3 chances. Every play of this game spends a
    // chance, won or lost. Lost, won, lost leaves 0 chances with one win still needed, so it
    // fails; a single loss leaves 2 chances for 2 wins, which is still enough.
    const auto lab = Maker<EMUTTrophy>(1, std::string("TROPHIES_LABIRYNTH"), std::string(kLab), 120.0f, 2, 3);
    // The same scheme, but fed by stage events instead of whole-game ones. Won, lost, won uses all
    // 3 chances and still finishes; two losses leave 1 chance for 2 wins and fail.
    const auto riddle = Maker<ELUTTrophy>(1, 80.0f, 2, 3);
    // One list under 60 is enough. Slow or dropped lists cost nothing: 90, a dropped list and then
    // 59 finishes.
    const auto hunter = Maker<HoUnderTimeTrophy>(1, 60.0f);
    // Each list is measured alone, as 10 and 299 finish although together they exceed 300. Unlike
    // hunter, a slow or abandoned list is final and clears the count.
    const auto hunters = Maker<AllHoUnderTimeTrophy>(1, 300.0f, 2);
    return {
        {"arch: observables finish",
         arch,
         {{kObservable, kLoc}, {kObservable, "X"}, {kObservable, kLoc}},
         {true, false, 3}},
        {"arch: a location left with observables unfound starts over",
         arch,
         {{kObservable, kLoc},
          {kObservable, kLoc},
          {kLevelEnd, kLoc, Observables(2, 3)},
          {kObservable, kLoc}},
         {false, false, 1}},
        {"arch: a location without observables keeps the count",
         arch,
         {{kObservable, kLoc}, {kLevelEnd, kLoc, Observables(0, 0)}, {kLevelEnd, kLoc, Observables(4, 4)}},
         {false, false, 1}},
        {"maya: a failed use starts over",
         maya,
         {{kGoodItem, kLoc}, {kGoodItem, kLoc}, {kBadItem, kLoc}, {kGoodItem, kLoc}},
         {false, false, 1}},
        {"maya: uses in a row finish",
         maya,
         {{kGoodItem, kLoc}, {kGoodItem, kLoc}, {kGoodItem, kLoc}},
         {true, false, 3}},
        {"traces: found traces finish",
         traces,
         {{kTrace, kLoc}, {kTrace, kLoc}, {kTrace, kLoc}},
         {true, false, 3}},
        {"traces: an unfinished level with traces left fails and keeps the count",
         traces,
         {{kTrace, kLoc}, {kLevelEnd, kLoc, Traces(1, 2, true)}, {kTrace, kLoc}},
         {false, true, 1}},
        {"traces: levels without traces or with all found keep it",
         traces,
         {{kTrace, kLoc}, {kLevelEnd, kLoc, Traces(0, 0, false)}, {kLevelEnd, "Y", Traces(2, 2, false)}},
         {false, false, 1}},
        {"sliders: wins finish", sliders, {{kGameWon, kSliders}, {kGameWon, kSliders}}, {true, false, 2}},
        {"sliders: a restart fails even after wins",
         sliders,
         {{kGameWon, kSliders}, {kReset, kSliders}, {kGameWon, kSliders}},
         {false, true, 1}},
        {"sliders: leaving it unsolved fails", sliders, {{kGameLost, kSliders}}, {false, true, 0}},
        {"sliders: other levels and longer names are not it",
         sliders,
         {{kReset, kLoc},
          {kGameLost, "SlidersMinigame2"},
          {kGameWon, "SlidersMinigame2"},
          {kGameWon, "slidersminigame"}},
         {false, false, 0}},
        {"trap: wins finish",
         trap,
         {{kGameWon, kTrap}, {kGameWon, kSliders}, {kGameWon, kTrap}},
         {true, false, 2}},
        {"trap: a restart fails", trap, {{kGameWon, kTrap}, {kReset, kTrap}}, {false, true, 1}},
        {"trap: leaving it unsolved fails", trap, {{kGameLost, kTrap}}, {false, true, 0}},
        {"memo: correct moves finish",
         memo,
         {{kCorrectMove, kMemo}, {kWrongMove, kLoc}, {kCorrectMove, kMemo}, {kCorrectMove, kMemo}},
         {true, false, 3}},
        {"memo: a wrong move in it fails",
         memo,
         {{kCorrectMove, kMemo}, {kWrongMove, kMemo}},
         {false, true, 1}},
        {"memo: a restart of it fails", memo, {{kReset, kMemo}}, {false, true, 0}},
        {"memo: leaving it unsolved fails", memo, {{kGameLost, kMemo}}, {false, true, 0}},
        {"fish: clean stages finish",
         fish,
         {{kStageStart, kFish}, {kStageWon, kFish}, {kStageStart, kFish}, {kStageWon, kFish}},
         {true, false, 2, 2}},
        {"fish: a wrong move blocks its stage and starts the count over",
         fish,
         {{kStageStart, kFish},
          {kStageWon, kFish},
          {kStageStart, kFish},
          {kWrongMove, kFish},
          {kStageWon, kFish}},
         {false, false, 0, 2}},
        {"fish: a wrong move in another game also starts over",
         fish,
         {{kStageStart, kFish},
          {kStageWon, kFish},
          {kWrongMove, kLoc},
          {kStageStart, kFish},
          {kStageWon, kFish}},
         {false, false, 1, 2}},
        {"fish: stages after a restart do not count",
         fish,
         {{kStageWon, kFish, Resets(1)}},
         {false, false, 0, 3}},
        {"fish: stage wins of other games use chances up until too few are left",
         fish,
         {{kStageWon, kLab}, {kStageWon, kLab}, {kStageWon, kLab}, {kStageWon, kFish}},
         {false, true, 0, 0}},
        {"fish: a finished trophy still drops its count on a wrong move",
         fish,
         {{kStageWon, kFish},
          {kStageStart, kFish},
          {kStageWon, kFish},
          {kWrongMove, kFish},
          {kStageWon, kLab}},
         {true, false, 0, 1}},
        {"speed: completed story locations under the sum finish",
         speed,
         {{kLevelEnd, kLoc, Time(40.0f)}, {kLevelEnd, kMemo, Time(59.0f)}},
         {true, false, 2}},
        {"speed: unfinished ends and other levels are ignored",
         speed,
         {{kLevelEnd, kLoc, Unfinished(10.0f)},
          {kLevelEnd, "TLocationC", Time(10.0f)},
          {kLevelEnd, "TLocationL", Time(10.0f)}},
         {false, false, 1}},
        {"speed: reaching the limit starts the count and the sum over",
         speed,
         {{kLevelEnd, kLoc, Time(60.0f)},
          {kLevelEnd, "TLocationB", Time(40.0f)},
          {kLevelEnd, "TLocationK", Time(99.0f)}},
         {false, false, 1}},
        {"wheel: quick wins finish",
         wheel,
         {{kGameWon, kWheels, Time(100.0f)}, {kGameWon, kWheels, Time(150.0f)}},
         {true, false, 2}},
        {"wheel: a sum reaching the limit fails",
         wheel,
         {{kGameWon, kWheels, Time(200.0f)}, {kGameWon, kWheels, Time(100.0f)}},
         {false, true, 0}},
        {"wheel: leaving it unsolved fails",
         wheel,
         {{kGameLost, kWheels}, {kGameWon, kLoc, Time(1.0f)}},
         {false, true, 0}},
        {"labyrinth: quick wins finish",
         lab,
         {{kGameWon, kLab, Time(50.0f)}, {kGameWon, kLab, Time(119.0f)}},
         {true, false, 2, 1}},
        {"labyrinth: one slow win fails",
         lab,
         {{kGameWon, kLab, Time(50.0f)}, {kGameWon, kLab, Time(120.0f)}},
         {false, true, 0, 1}},
        {"labyrinth: too few chances left fails",
         lab,
         {{kGameLost, kLab}, {kGameWon, kLab, Time(10.0f)}, {kGameLost, kLab}},
         {false, true, 0, 0}},
        {"labyrinth: one lost play leaves enough chances",
         lab,
         {{kGameLost, kLab}, {kGameLost, kRiddle}},
         {false, false, 0, 2}},
        {"riddle: levels won quickly finish",
         riddle,
         {{kStageWon, kRiddle, Time(10.0f)}, {kStageLost, kRiddle}, {kStageWon, kRiddle, Time(79.0f)}},
         {true, false, 2, 0}},
        {"riddle: a slow level fails", riddle, {{kStageWon, kRiddle, Time(80.0f)}}, {false, true, 0, 2}},
        {"riddle: too many lost levels fail",
         riddle,
         {{kStageLost, kRiddle}, {kStageLost, kRiddle}},
         {false, true, 0, 1}},
        {"riddle: whole-game events are not its",
         riddle,
         {{kGameLost, kRiddle}, {kStageLost, kLab}},
         {false, false, 0, 3}},
        {"hunter: a list at the limit starts over",
         hunter,
         {{kListDone, kLoc, ListTime(60.0f)}},
         {false, false, 0}},
        {"hunter: a quick list finishes",
         hunter,
         {{kListDone, kLoc, ListTime(90.0f)}, {kListDropped, kLoc}, {kListDone, kLoc, ListTime(59.0f)}},
         {true, false, 1}},
        {"hunters: quick lists finish",
         hunters,
         {{kListDone, kLoc, ListTime(10.0f)}, {kListDone, "B", ListTime(299.0f)}},
         {true, false, 2}},
        {"hunters: a list at the limit fails",
         hunters,
         {{kListDone, kLoc, ListTime(300.0f)}},
         {false, true, 0}},
        {"hunters: an abandoned list fails",
         hunters,
         {{kListDone, kLoc, ListTime(1.0f)}, {kListDropped, kLoc}},
         {false, true, 0}},
    };
}

class TrophyRulesTest : public TrophyFixture
{
};

TEST_F(TrophyRulesTest, ScriptedEventsFinishOrFailEachClass)
{
    for (const RuleCase& c : Cases())
    {
        // All cases share the expectations below, so the case name is what tells a failure's
        // origin.
        SCOPED_TRACE(c.name);
        const boost::shared_ptr<TrophyBase> trophy = c.make();
        for (const ScriptStep& step : c.script)
        {
            // Built anew for each step, so fields filled for one event cannot leak into the next.
            sLevelInfo level = Level(step.level);
            if (step.fill)
                step.fill(level);
            ((*trophy).*step.event)(level);
        }
        EXPECT_EQ(trophy->IsFinished(), c.expected.finished);
        EXPECT_EQ(trophy->IsFailed(), c.expected.failed);
        EXPECT_EQ(TotalOf(*trophy), c.expected.total);
        if (c.expected.occurs != -1)
        {
            EXPECT_EQ(OccursOf(*trophy), c.expected.occurs);
        }
    }
}

TEST_F(TrophyRulesTest, TracesAreLogged)
{
    // With a goal of 5 the single trace cannot finish the trophy before the failure checked at the
    // end.
    TracesTrophy trophy(1, 5);
    sLevelInfo level = Level("TLocationE");
    trophy.TraceFound(level);
    EXPECT_TRUE(Logged("Trace spoted!"));
    level.miTracesFound = 1;
    level.miTracesNum = 1;
    trophy.LevelEnd(level);
    EXPECT_TRUE(Logged("All traces found in 'TLocationE'"));
    // Raising only the total turns the same record from 1 of 1 into 1 of 3, the exit that must
    // fail the trophy.
    level.miTracesNum = 3;
    trophy.LevelEnd(level);
    EXPECT_TRUE(Logged("NOT all traces found in 'TLocationE' : 1"));
    EXPECT_TRUE(trophy.IsFailed());
}

TEST_F(TrophyRulesTest, StoryLocationTableIsExact)
{
    // An entry's position is its expected index. TMemoBoard takes the third place, and TLocationC
    // is not in the table.
    const char* names[] = {"TLocationA", "TLocationB", "TMemoBoard", "TLocationD",
                           "TLocationE", "TLocationF", "TLocationG", "TLocationH",
                           "TLocationI", "TLocationJ", "TLocationK", "TLocationL"};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(SpeedTrophy::StoryLocationIndex(names[i]), i);
    // Near misses: a shorter name, a longer one and another letter case would slip through a
    // prefix or case-blind comparison.
    for (const char* other : {"TLocationC", "TLocation", "TLocationAA", "tlocationa", ""})
        EXPECT_EQ(SpeedTrophy::StoryLocationIndex(other), -1) << other;
    EXPECT_EQ(SpeedTrophy::StoryLocationIndex(nullptr), -1);
}

// A record without a class name matches no minigame and counts as no story location.
TEST_F(TrophyRulesTest, RecordsWithoutAClassNameMatchNothing)
{
    // With goals of 1, a single event counted by mistake would already show in the totals.
    SlidersTrophy sliders(1, 1);
    SpeedTrophy speed(1, "S", 100.0f, 1);
    sLevelInfo level;
    sliders.MinigameWon(level);
    speed.LevelEnd(level);
    EXPECT_EQ(sliders.GetTotal(), 0);
    EXPECT_EQ(speed.GetTotal(), 0);
}

// Chances loaded at the bottom of the int range from an edited file stay defined.
TEST_F(TrophyRulesTest, ChancesAtTheIntLimitStayDefined)
{
    // One more lost play would take the chances below the smallest int, and signed overflow is
    // undefined. The count must therefore stay where it is, and the trophy fails because so few
    // chances cannot reach the goal.
    EMUTTrophy lab(1, "L", kLab, 120.0f, std::numeric_limits<int>::max(), std::numeric_limits<int>::min());
    sLevelInfo level = Level(kLab);
    lab.MinigameFailed(level);
    EXPECT_EQ(lab.GetOccurs(), std::numeric_limits<int>::min());
    EXPECT_TRUE(lab.IsFailed());
}

// The profile's statistics collector carries the events of a screen to its trophies.
TEST_F(TrophyRulesTest, TheProfilesCollectorDrivesItsTrophies)
{
    boost::shared_ptr<SlidersTrophy> sliders(new SlidersTrophy(40, 2));
    sliders->SetID(4);
    mProfile->AddTrophy(sliders);
    // Done after the trophy is added, so that the collector's events reach it.
    mProfile->RebuildStatsListeners();
    FakeScreen screen(kSliders, 12);
    GameStatsCollector& stats = *mProfile->GetStats();
    // Gives the collector the screen whose class name the trophy matches; the MinigameEnd calls
    // name no game themselves.
    stats.LevelStart(screen);
    stats.MinigameEnd(true);
    stats.MinigameEnd(true);
    EXPECT_TRUE(sliders->IsFinished());
    // The second win reaches the goal of 2, which pays the trophy's 40 points, records its ID 4 as
    // the newest and queues one announcement.
    EXPECT_EQ(mProfile->GetPoints(), 40);
    EXPECT_EQ(mProfile->GetNewestTrophy(), 4);
    EXPECT_EQ(NewTrophyQueue().size(), 1u);
}
} // namespace
