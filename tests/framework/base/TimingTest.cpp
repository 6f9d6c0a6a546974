/*
 * Covers the stopwatch, the update nesting counter, the processor speed and the section profiler.
 * The profiler tests mostly swap in a cycle counter of their own, so times come out as exact
 * numbers, while tests on real time sleep and check lower bounds. The profiler and the nesting
 * counter keep their state outside any object, so the tests reset them to stay independent of one
 * another.
 */
#include "framework/base/CpuSpeed.h"
#include "framework/base/PerfProfiler.h"
#include "framework/base/PrecisionTimer.h"
#include "framework/base/UpdateNesting.h"
#include "platform/Threads.h"

#include <gtest/gtest.h>

namespace
{

using Plox::PerfProfiler;

TEST(PrecisionTimerTest, RunningAndStoppedDurations)
{
    Plox::PrecisionTimer timer;
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(timer.GetDuration(), 0.0);
    timer.Start();
    Platform::SleepMs(15);
    const double running = timer.GetDuration();
    // Only a lower bound is possible, as a sleep may last longer than asked.
    EXPECT_GE(running, 15.0);
    EXPECT_TRUE(timer.IsRunning());
    Platform::SleepMs(5);
    timer.Stop();
    const double stopped = timer.GetDuration();
    EXPECT_GE(stopped, running + 5.0);
    Platform::SleepMs(5);
    // Time passed after Stop must not be added.
    EXPECT_EQ(timer.GetDuration(), stopped);
    timer.Stop(); // stopping again changes nothing
    EXPECT_EQ(timer.GetDuration(), stopped);
}

// The flag reads the other way round than one may expect: false adds a level and true removes one.
// Removing at 0 has no effect, so the two additions that follow still count up to 2.
TEST(UpdateNestingTest, NeverGoesBelowZero)
{
    Plox::ResetUpdateNesting();
    Plox::ChangeUpdateNesting(true);
    EXPECT_EQ(Plox::GetUpdateNesting(), 0);
    Plox::ChangeUpdateNesting(false);
    Plox::ChangeUpdateNesting(false);
    EXPECT_EQ(Plox::GetUpdateNesting(), 2);
    Plox::ChangeUpdateNesting(true);
    EXPECT_EQ(Plox::GetUpdateNesting(), 1);
    Plox::ResetUpdateNesting();
    EXPECT_EQ(Plox::GetUpdateNesting(), 0);
}

TEST(CpuSpeedTest, MeasurementIsPositiveAndCached)
{
    EXPECT_GT(Plox::MeasureCpuSpeed(), 0);
    const int64_t speed = Plox::GetCpuSpeed();
    EXPECT_GT(speed, 0);
    // Two fresh measurements would hardly agree to the last cycle, so equal values show that the
    // first one is kept.
    EXPECT_EQ(Plox::GetCpuSpeed(), speed);
    EXPECT_EQ(Plox::GetCpuSpeedMHz(), speed / 1000000);
}

// A cycle counter the test sets by hand.
uint64_t gFakeCycles = 0;
uint64_t FakeCycles()
{
    return gFakeCycles;
}

// A cycle counter that moves on by 1 at each reading.
uint64_t gTickingCycles = 0;
uint64_t TickingCycles()
{
    return gTickingCycles++;
}

class PerfProfilerTest : public ::testing::Test
{
protected:
    // Clock, records and running state are shared by the whole process.
    // RealCounterGivesPositiveTimes sets no clock and depends on the real one being in place
    // again.
    void SetUp() override { PerfProfiler::Reset(); }
    void TearDown() override { PerfProfiler::Reset(); }

    static void At(uint64_t cycles) { gFakeCycles = cycles; }
};

// Outer runs from 110 to 230 and from 300 to 400, giving 120 + 100 = 220; the run from 310 to 320
// lies inside the second and adds a call but no time. The total is the span from Begin to End, 500
// - 100 = 400, gaps between sections included.
TEST_F(PerfProfilerTest, SectionAccounting)
{
    PerfProfiler::SetClock(FakeCycles, 1000); // one cycle is one millisecond
    At(100);
    PerfProfiler::Begin();
    ASSERT_TRUE(PerfProfiler::IsRunning());

    At(110);
    PerfProfiler::SectionBegin("Outer");
    At(120);
    PerfProfiler::SectionBegin("inner");
    At(150);
    PerfProfiler::SectionEnd("INNER"); // names match ignoring case
    EXPECT_TRUE(PerfProfiler::GetSections().empty()) << "records wait for the outermost end";
    At(160);
    PerfProfiler::SectionBegin("Inner");
    At(200);
    PerfProfiler::SectionEnd("inner");
    At(230);
    PerfProfiler::SectionEnd("Outer");
    // The outermost end has now moved both records over, and the three spellings of inner share
    // one entry.
    EXPECT_EQ(PerfProfiler::GetSections().size(), 2u);

    // A section entered again inside itself counts the call but one run.
    At(300);
    PerfProfiler::SectionBegin("Outer");
    At(310);
    PerfProfiler::SectionBegin("outer");
    At(320);
    PerfProfiler::SectionEnd("outer");
    At(400);
    PerfProfiler::SectionEnd("Outer");

    At(500);
    PerfProfiler::End();
    EXPECT_FALSE(PerfProfiler::IsRunning());

    const auto& sections = PerfProfiler::GetSections();
    ASSERT_EQ(sections.size(), 2u);
    const auto& outer = sections.at("OUTER");
    EXPECT_EQ(outer.calls, 3);
    EXPECT_EQ(outer.nesting, 0);
    EXPECT_EQ(outer.totalCycles, 220u); // 120 + 100
    EXPECT_EQ(outer.longestCycles, 120u);
    EXPECT_DOUBLE_EQ(outer.totalMs, 220.0);
    EXPECT_DOUBLE_EQ(outer.longestMs, 120.0);
    const auto& inner = sections.at("inner");
    EXPECT_EQ(inner.calls, 2);
    EXPECT_EQ(inner.totalCycles, 70u); // 30 + 40
    EXPECT_DOUBLE_EQ(inner.longestMs, 40.0);
    // The entry keeps the spelling it was first given. A plain byte order would put "Outer" first,
    // as capitals sort before small letters.
    EXPECT_EQ(sections.begin()->first, "inner") << "ordered ignoring case";
    // The fake counter stands still while records are written, so no overhead can show.
    EXPECT_EQ(PerfProfiler::GetOverheadCycles(), 0u);
    EXPECT_DOUBLE_EQ(PerfProfiler::GetTotalMs(), 400.0);

    // After End nothing is recorded; Begin starts afresh.
    PerfProfiler::SectionBegin("late");
    PerfProfiler::SectionEnd("late");
    EXPECT_EQ(PerfProfiler::GetSections().count("late"), 0u);
    PerfProfiler::Begin();
    EXPECT_TRUE(PerfProfiler::GetSections().empty());
}

// As each reading moves the counter on, the expected values depend on how many times the profiler
// reads it and in which order. Each flush costs one cycle, 4 - 3 and 7 - 6, which makes the
// overhead 2, and the section itself lasts 2 - 1 = 1.
TEST_F(PerfProfilerTest, OverheadIsLeftOutOfTheTotal)
{
    PerfProfiler::SetClock(TickingCycles, 1000);
    gTickingCycles = 0;
    PerfProfiler::Begin();           // reads 0
    PerfProfiler::SectionBegin("a"); // reads 1
    PerfProfiler::SectionEnd("a");   // reads 2, flush reads 3 and 4
    PerfProfiler::End();             // reads 5, flush reads 6 and 7
    EXPECT_EQ(PerfProfiler::GetOverheadCycles(), 2u);
    EXPECT_DOUBLE_EQ(PerfProfiler::GetTotalMs(), 3.0); // 5 - 2 - 0
    EXPECT_EQ(PerfProfiler::GetSections().at("a").totalCycles, 1u);
}

TEST_F(PerfProfilerTest, IdleProfilerRecordsNothing)
{
    PerfProfiler::SetClock(FakeCycles, 1000);
    PerfProfiler::SectionBegin("x");
    PerfProfiler::SectionEnd("x");
    PerfProfiler::Begin(true); // cleared but not started
    EXPECT_FALSE(PerfProfiler::IsRunning());
    PerfProfiler::SectionBegin("y");
    PerfProfiler::SectionEnd("y");
    // End without a running Begin has to be harmless and leave the records empty.
    PerfProfiler::End();
    EXPECT_TRUE(PerfProfiler::GetSections().empty());
}

TEST_F(PerfProfilerTest, RealCounterGivesPositiveTimes)
{
    PerfProfiler::Begin();
    PerfProfiler::SectionBegin("sleep");
    Platform::SleepMs(5);
    PerfProfiler::SectionEnd("sleep");
    PerfProfiler::End();
    // The bound lies well below the 5 ms slept, to leave room for error in the measured counter
    // rate.
    EXPECT_GT(PerfProfiler::GetSections().at("sleep").totalMs, 1.0);
    EXPECT_GE(PerfProfiler::GetTotalMs(), PerfProfiler::GetSections().at("sleep").totalMs);
}

} // namespace
