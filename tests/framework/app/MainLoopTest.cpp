#include "AppTestSupport.h"

#include "framework/graphics/DDImage.h"
#include "framework/scene/GameClock.h"
#include "framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace
{

using AppTest::TestApp;

// An application whose loop has settled into its normal pace, with the
// loading completion handled (so the catch-up limit applies).
class SettledLoop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.MarkLoadingHandled();
        app.RunUntilSleeps(20);
    }

    // Updates run from now until the clock next sleeps.
    int UpdatesUntilNextSleep()
    {
        const int before = app.GetUpdateCount();
        app.RunUntilSleeps(1);
        return app.GetUpdateCount() - before;
    }

    TestApp app;
};

TEST_F(SettledLoop, RunsOneUpdatePerTenMilliseconds)
{
    const int before = app.GetUpdateCount();
    app.RunUntil(app.clock.now + 1000);
    EXPECT_NEAR(app.GetUpdateCount() - before, 100, 1);
    // Every sleep fills the rest of a period: no busy loop, no oversleeping.
    for (std::size_t i = 20; i < app.clock.sleeps.size(); ++i)
        EXPECT_LE(app.clock.sleeps[i], 10u);
}

TEST_F(SettledLoop, AFiveSecondStallCatchesUpTwentyUpdatesThenKeepsThePace)
{
    app.clock.Advance(5000);
    // The owed time is capped at 200 ms: exactly twenty updates before the
    // loop sleeps again.
    EXPECT_EQ(UpdatesUntilNextSleep(), 20);
    const int before = app.GetUpdateCount();
    app.RunUntil(app.clock.now + 500);
    EXPECT_NEAR(app.GetUpdateCount() - before, 50, 1);
}

TEST_F(SettledLoop, CatchUpDrawsAfterTheLimitOfUpdates)
{
    struct Case
    {
        double speed;
        int limit;
    };
    for (const Case& c : {Case{1.0, 10}, Case{2.0, 20}, Case{0.5, 5}, Case{1.25, 13}})
    {
        SCOPED_TRACE(c.speed);
        app.mSpeed = c.speed;
        EXPECT_EQ(app.GetCatchUpLimit(), c.limit);
        app.RunUntilSleeps(5);
        app.drawsAtUpdate.clear();
        app.clock.Advance(5000);
        const int start = app.GetUpdateCount();
        app.RunUntilSleeps(1);
        // 200 ms owed at this speed's period.
        EXPECT_EQ(app.GetUpdateCount() - start, static_cast<int>(200.0 / (10.0 / c.speed)));
        // Draws come between the updates: the pass that reaches the limit
        // draws instead of updating.
        std::vector<int> gaps;
        int last = start;
        for (int at : app.drawsAtUpdate)
        {
            gaps.push_back(at - last);
            last = at;
        }
        ASSERT_FALSE(gaps.empty());
        EXPECT_EQ(*std::max_element(gaps.begin(), gaps.end()), c.limit - 1);
    }
}

TEST(MainLoopTest, BeforeTheLoadingCompletionIsHandledNoCatchUpLimitApplies)
{
    TestApp app;
    app.RunUntilSleeps(20);
    app.drawsAtUpdate.clear();
    app.clock.Advance(5000);
    const int start = app.GetUpdateCount();
    app.RunUntilSleeps(1);
    EXPECT_EQ(app.GetUpdateCount() - start, 20);
    // Every update was run before the first draw.
    ASSERT_FALSE(app.drawsAtUpdate.empty());
    EXPECT_EQ(app.drawsAtUpdate.front(), start + 20);
}

TEST(MainLoopTest, ResetTimingWithHoldDropsTheOwedTimeForASecond)
{
    TestApp app;
    app.MarkLoadingHandled();
    app.RunUntilSleeps(20);
    // A modal popup held the loop for five seconds, then reset the timing.
    app.clock.Advance(5000);
    app.ResetTiming(true);
    int start = app.GetUpdateCount();
    app.RunUntilSleeps(1);
    EXPECT_LE(app.GetUpdateCount() - start, 1);
    // Within the following second a short stall is not caught up either.
    app.clock.Advance(150);
    start = app.GetUpdateCount();
    app.RunUntilSleeps(1);
    EXPECT_EQ(app.GetUpdateCount() - start, 1);
    // After it, owed time counts again.
    app.RunUntil(app.clock.now + 1000);
    app.clock.Advance(150);
    start = app.GetUpdateCount();
    app.RunUntilSleeps(1);
    EXPECT_NEAR(app.GetUpdateCount() - start, 15, 1);
}

TEST(MainLoopTest, TheLoadingThrottleSleepsTwiceTheWorkCappedAt250)
{
    struct Case
    {
        std::uint32_t work;
        std::uint32_t sleep;
    };
    for (const Case& c : {Case{10, 20}, Case{200, 250}, Case{100, 200}})
    {
        SCOPED_TRACE(c.work);
        TestApp app;
        app.SetLoadingThrottle(true);
        app.RunUntilSleeps(5);
        app.workPerUpdate = c.work;
        app.RunOneDueUpdate();
        // The pass that ran the update slept once, for the throttle.
        ASSERT_EQ(app.clock.sleeps.size(), 1u);
        EXPECT_EQ(app.clock.sleeps[0], c.sleep);
    }
}

// The loading thread that ends while the main thread works (its completion is handled at the next
// update) leaves nothing to make room for: the pass rests no longer for it.
TEST(MainLoopTest, TheLoadingThrottleRestsOnlyWhileTheLoadingThreadRuns)
{
    struct App : TestApp
    {
        void TickWidgetsAndAudio() override
        {
            TestApp::TickWidgetsAndAudio();
            if (endLoadingInUpdate)
                SetLoadingDone();
        }
        bool endLoadingInUpdate = false;
    };
    for (const bool ends : {false, true})
    {
        SCOPED_TRACE(ends ? "the loading thread ends in the update" : "the loading thread runs on");
        App app;
        app.SetLoadingThrottle(true);
        app.RunUntilSleeps(5);
        app.workPerUpdate = 40;
        app.endLoadingInUpdate = ends;
        app.RunOneDueUpdate();
        EXPECT_EQ(app.clock.sleeps, ends ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{80});
        EXPECT_TRUE(app.IsLoadingThrottled()) << "handled only at the next update";
        if (ends)
        {
            app.RunUntilSleeps(1);
            EXPECT_FALSE(app.IsLoadingThrottled());
        }
    }
}

// On the machine's clock the throttle's rest ends as the loading thread ends, however long it
// was to be.
TEST(LoadingThreadTest, TheThrottlesRestEndsWhenTheLoadingThreadEnds)
{
    struct App : TestApp
    {
        void LoadingThreadBody() override { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }
    } app;
    app.SetClock(nullptr);
    app.LaunchLoadingThread();
    // A rest of ten minutes: the test would time out had it not ended with the thread.
    app.RestForLoading(600000);
    EXPECT_TRUE(app.IsLoadingDone());
    app.JoinLoadingThread();
}

TEST(MainLoopTest, WithoutSleepPermissionTheStepReturnsFalseInsteadOfSleeping)
{
    TestApp app;
    // The first step draws (an update is pending at start); the second would
    // sleep for the whole period.
    EXPECT_TRUE(app.RunTimingStep(false));
    EXPECT_FALSE(app.RunTimingStep(false));
    EXPECT_TRUE(app.clock.sleeps.empty());
    EXPECT_TRUE(app.RunTimingStep(true));
    EXPECT_EQ(app.clock.sleeps, std::vector<std::uint32_t>{10});
}

TEST(MainLoopTest, EveryUpdateWritesTheGameClock)
{
    TestApp app;
    app.RunUntilSleeps(30);
    const Plox::GameClock& clock = Plox::GameClock::Instance();
    EXPECT_EQ(clock.GetTimeMs(), app.GetUpdateCount() * 10);
    EXPECT_FLOAT_EQ(clock.GetSeconds(), app.GetUpdateCount() * 0.01f);
}

// A speed (a playback's + and -, the developer's slow motion) changes how often the updates come on
// the wall clock, never the game time one update stands for.
TEST(MainLoopTest, TheSpeedPacesTheUpdatesButLeavesTheGameTimeOfAnUpdate)
{
    for (const double speed : {2.0, 0.5, 0.25})
    {
        SCOPED_TRACE(speed);
        TestApp app;
        app.mSpeed = speed;
        app.RunUntilSleeps(30);
        const std::uint32_t start = app.clock.now;
        const int before = app.GetUpdateCount();
        app.RunUntil(start + 1000);
        EXPECT_NEAR(app.GetUpdateCount() - before, 100 * speed, 1) << "updates in a second of the wall clock";
        const Plox::GameClock& clock = Plox::GameClock::Instance();
        EXPECT_FLOAT_EQ(clock.GetUpdatePeriodMs(), 10.0f);
        EXPECT_EQ(clock.GetTimeMs(), app.GetUpdateCount() * 10);
        EXPECT_FLOAT_EQ(clock.GetSeconds(), app.GetUpdateCount() * 0.01f);
    }
}

TEST(MainLoopTest, DisplaySyncFactorAndPeriod)
{
    TestApp app;
    double period = 0;
    float factor = 0;
    app.mDisplayRate = 100;
    app.Period(true, period, factor);
    EXPECT_EQ(factor, 1.0f);
    EXPECT_DOUBLE_EQ(period, 10.0);
    app.mDisplayRate = 60;
    app.Period(true, period, factor);
    EXPECT_FLOAT_EQ(factor, 1000.0f / 600.0f);
    app.mSpeed = 2.0;
    app.Period(false, period, factor);
    EXPECT_DOUBLE_EQ(period, 5.0);
    EXPECT_EQ(factor, 1.0f);
}

// A display that times the frames itself: each present waits for the display for the given time.
class PacedDisplayApp : public TestApp
{
public:
    void PresentFrame(const Plox::TRect<int>* rects, std::size_t count) override
    {
        clock.Advance(presentMs);
        ++presents;
        TestApp::PresentFrame(rects, count);
    }

    std::uint32_t presentMs = 0;
    int presents = 0;
};

// With the display timing the frames, the first update after a present runs at once and each
// further one needs three quarters of a period (cut to whole milliseconds): at 100 Hz a present
// that took 18 ms leaves 7.8 ms after the first update, enough for a second one every frame (with
// a whole period needed, the second update would come only when the rest had piled up).
TEST(MainLoopTest, DisplaySyncRunsAFurtherUpdateAfterThreeQuartersOfAPeriod)
{
    struct Case
    {
        std::uint32_t presentMs;
        int updatesPerPresent;
    };
    for (const Case& c : {Case{10, 1}, Case{18, 2}})
    {
        SCOPED_TRACE(c.presentMs);
        PacedDisplayApp app;
        app.mVSyncRequested = true;
        app.mPhysicallyWindowed = false;
        app.mDisplayRate = 100;
        app.presentMs = c.presentMs;
        app.MarkLoadingHandled();
        bool updated = false;
        for (int i = 0; i < 50; ++i)
        {
            app.mForceDraw = true;
            app.StepApp(updated);
        }
        const int updates = app.GetUpdateCount();
        const int presents = app.presents;
        for (int i = 0; i < 400; ++i)
        {
            app.mForceDraw = true;
            app.StepApp(updated);
        }
        ASSERT_FALSE(app.mVSyncBroken);
        ASSERT_GT(app.presents - presents, 20);
        // The window may cut one frame's updates in two.
        EXPECT_NEAR(app.GetUpdateCount() - updates, c.updatesPerPresent * (app.presents - presents),
                    c.updatesPerPresent);
    }
}

// A frame is drawn at most once per refresh of the display (a whole millisecond count, as the
// display gives it), while the updates keep their 10 ms step: at 60 Hz the frame owed after an
// update 10 ms after the last present waits for the next update. A demo being recorded (its
// playback draws after every update) and a display of 100 Hz keep a frame after every update; so
// does a loop driven by a test's clock unless it asks for the display's pace.
TEST(MainLoopTest, FramesComeAtMostOncePerRefreshWhileUpdatesKeepTheirStep)
{
    struct Case
    {
        const char* what;
        int displayRate;
        bool followsDisplay;
        bool recording;
        int framesPerSecond;
    };
    const Case cases[] = {
        {"60 Hz", 60, true, false, 50},
        {"75 Hz", 75, true, false, 50},
        {"100 Hz", 100, true, false, 100},
        {"60 Hz, a demo recorded", 60, true, true, 100},
        {"60 Hz, the test's own pace", 60, false, false, 100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TestApp app;
        app.mDisplayRate = c.displayRate;
        app.mDrawsFollowDisplayRate = c.followsDisplay;
        app.MarkLoadingHandled();
        app.RunUntilSleeps(20);
        app.mRecordingDemo = c.recording;
        const int updates = app.GetUpdateCount();
        const int presents = app.mDrawCount;
        const std::uint32_t end = app.clock.now + 1000;
        bool updated = false;
        for (int guard = 0; app.clock.now < end && guard < 100000; ++guard)
        {
            // Something to show after every update.
            app.mForceDraw = true;
            app.StepApp(updated);
        }
        app.mRecordingDemo = false;
        EXPECT_NEAR(app.GetUpdateCount() - updates, 100, 1);
        EXPECT_NEAR(app.mDrawCount - presents, c.framesPerSecond, 1);
    }
}

TEST(MainLoopTest, ThreeFastCheckpointsTurnDisplaySyncOff)
{
    TestApp app;
    app.mVSyncRequested = true;
    app.mPhysicallyWindowed = false;
    app.mDisplayRate = 100;
    // The display claims 100 Hz but presents at once: a hundred updates take
    // far less than 800 ms, and after three such checkpoints in a row the
    // display no longer times the frames.
    bool updated = false;
    for (int i = 0; i < 5000 && !app.mVSyncBroken; ++i)
    {
        app.mForceDraw = true;
        app.clock.Advance(1);
        app.StepApp(updated);
    }
    EXPECT_TRUE(app.mVSyncBroken);
    EXPECT_GE(app.GetUpdateCount(), 300);
}

TEST(MainLoopTest, WhilePausedOrStoppedNoUpdateRuns)
{
    TestApp app;
    app.RunUntilSleeps(3);
    const int before = app.GetUpdateCount();
    app.mSpeed = 0.0;
    bool updated = false;
    for (int i = 0; i < 50; ++i)
    {
        app.clock.Advance(10);
        app.StepApp(updated);
    }
    EXPECT_EQ(app.GetUpdateCount(), before);
}

TEST(MainLoopTest, AnInactiveApplicationOnlyPumps)
{
    TestApp app;
    app.mActive = false;
    bool updated = false;
    for (int i = 0; i < 50; ++i)
    {
        app.clock.Advance(10);
        EXPECT_TRUE(app.StepApp(updated));
        EXPECT_EQ(app.GetStepState(), TestApp::kStepTiming);
    }
    EXPECT_EQ(app.GetUpdateCount(), 0);
}

// Inactive (another window has the focus) or minimised, with nothing queued, a pass of the loop
// waits for the window's next event, a tenth of a second at most: it came straight back, and the
// loop spun a whole core. A pass that still has records to hand on does not wait.
TEST(MainLoopTest, AnInactiveOrMinimisedApplicationWaitsForTheWindowsNextEvent)
{
    for (const bool minimised : {false, true})
    {
        SCOPED_TRACE(minimised ? "minimised" : "inactive");
        TestApp app;
        if (minimised)
            app.mMinimized = true;
        else
            app.mActive = false;
        bool updated = false;
        const std::uint32_t start = app.clock.now;
        for (int i = 0; i < 10; ++i)
            app.StepApp(updated);
        EXPECT_EQ(app.clock.sleeps, std::vector<std::uint32_t>(10, 100u));
        EXPECT_EQ(app.clock.now - start, 1000u);
        EXPECT_EQ(app.GetUpdateCount(), 0);

        app.clock.sleeps.clear();
        app.MainWindowProc(Plox::kMainWindow, Plox::InputMessage::KeyDown, 'A', 1);
        app.MainWindowProc(Plox::kMainWindow, Plox::InputMessage::KeyDown, 'B', 1);
        app.StepApp(updated);
        EXPECT_TRUE(app.clock.sleeps.empty()) << "a pass with a record left waited";
        for (int i = 0; i < 5 && app.clock.sleeps.empty(); ++i)
            app.StepApp(updated);
        EXPECT_EQ(app.clock.sleeps, std::vector<std::uint32_t>{100u});
    }
}

TEST(MainLoopTest, PresentsArePacedWhileTheLoadingThreadRuns)
{
    TestApp app;
    app.SetLoadingThrottle(true);
    app.mForceDraw = true;
    const std::uint32_t start = app.clock.now;
    app.mNextPresentAllowed = start;
    ASSERT_TRUE(app.DrawFrame());
    // A quick draw still waits max(duration, 15) + 35 ms for the next one.
    EXPECT_EQ(app.mNextPresentAllowed, start + 50);
    app.mForceDraw = true;
    app.mUpdatedSinceDraw = true;
    EXPECT_FALSE(app.DrawFrame());
    EXPECT_FALSE(app.mUpdatedSinceDraw);
    // A value in the past becomes now.
    app.clock.Advance(500);
    app.mForceDraw = true;
    ASSERT_TRUE(app.DrawFrame());
    EXPECT_EQ(app.mNextPresentAllowed, app.clock.now);
}

TEST(MainLoopTest, AHeartbeatPresentsOncePerSecondWithoutChanges)
{
    TestApp app;
    const int draws = app.mDrawCount;
    app.RunUntil(app.clock.now + 3050);
    EXPECT_EQ(app.mDrawCount - draws, 3);
}

// The heartbeat of a still screen names the whole frame as changed, so the display sends on only
// what differs from the frame it last presented (nothing, on a still screen) instead of scaling
// and sending the whole frame every second. Without a screen image it is a whole present.
TEST(MainLoopTest, AHeartbeatNamesTheWholeFrameForTheDisplayToNarrow)
{
    TestApp app;
    std::vector<std::pair<std::vector<Plox::TRect<int>>, bool>> presents;
    app.SetPresentWatcher([&](const std::vector<Plox::TRect<int>>& parts, bool whole) { presents.emplace_back(parts, whole); });
    app.RunUntil(app.clock.now + 1050);
    ASSERT_FALSE(presents.empty());
    EXPECT_TRUE(presents.back().second) << "no screen image: the whole frame";

    std::unique_ptr<Plox::DDImage> target = static_cast<Plox::DisplayImageHost&>(app).CreateImage();
    target->Create(200, 100);
    app.GetWidgetManager()->SetTargetImage(target.get());
    presents.clear();
    app.RunUntil(app.clock.now + 2050);
    app.GetWidgetManager()->SetTargetImage(nullptr);
    ASSERT_EQ(presents.size(), 2u);
    for (const auto& [parts, whole] : presents)
    {
        EXPECT_FALSE(whole);
        ASSERT_EQ(parts.size(), 1u);
        EXPECT_EQ(parts[0], Plox::TRect<int>(0, 0, 200, 100));
    }
}

TEST(DeferredDeleteTest, AnObjectScheduledInANestedStepWaitsForItsOwnLevel)
{
    TestApp app;
    std::vector<std::string> deleted;
    struct Tracked
    {
        std::vector<std::string>* log;
        std::string name;
        ~Tracked() { log->push_back(name); }
    };
    app.mStepNesting = 1;
    app.ScheduleDeleteObject(new Tracked{&deleted, "outer"});
    app.mStepNesting = 2;
    app.ScheduleDeleteObject(new Tracked{&deleted, "inner"});
    app.mStepNesting = 3;
    app.FlushDeferredDeletes();
    EXPECT_TRUE(deleted.empty());
    app.mStepNesting = 2;
    app.FlushDeferredDeletes();
    EXPECT_EQ(deleted, std::vector<std::string>{"inner"});
    app.mStepNesting = 1;
    app.FlushDeferredDeletes();
    EXPECT_EQ(deleted, (std::vector<std::string>{"inner", "outer"}));
}

TEST(DeferredDeleteTest, ADestructorMayScheduleMore)
{
    TestApp app;
    int deleted = 0;
    app.ScheduleDelete(
        [&]
        {
            ++deleted;
            app.ScheduleDelete([&] { ++deleted; });
        });
    app.FlushDeferredDeletes();
    EXPECT_EQ(deleted, 2);
}

TEST(LoadingThreadTest, CompletionIsHandledOnTheMainThreadInTheNextUpdate)
{
    struct App : TestApp
    {
        void LoadingThreadBody() override { SetLoadedCount(GetLoadedCount() + 3); }
        void LoadingDone() override { doneOnMain = std::this_thread::get_id() == mainId; }
        std::thread::id mainId = std::this_thread::get_id();
        bool doneOnMain = false;
    } app;
    app.SetLoadingTotal(2);
    EXPECT_EQ(app.GetLoadingProgress(), 0.0);
    app.LaunchLoadingThread();
    EXPECT_TRUE(app.IsLoadingThrottled());
    app.JoinLoadingThread();
    EXPECT_TRUE(app.IsLoadingDone());
    EXPECT_EQ(app.GetLoadingProgress(), 1.0);
    EXPECT_FALSE(app.IsLoadingHandled());
    app.RunUntilSleeps(2);
    EXPECT_TRUE(app.IsLoadingHandled());
    EXPECT_TRUE(app.doneOnMain);
    EXPECT_FALSE(app.IsLoadingThrottled());
}

TEST(LoadingThreadTest, AShutdownRequestFromTheLoaderEndsTheLoopOnTheMainThread)
{
    struct App : TestApp
    {
        void LoadingThreadBody() override
        {
            RequestShutdown();
            ShowFatalError("group failed");
        }
    } app;
    app.LaunchLoadingThread();
    app.JoinLoadingThread();
    // Nothing happened on the loader: the request is only a flag, the popup
    // waits for the main thread.
    EXPECT_FALSE(app.IsShutdown());
    EXPECT_TRUE(app.dialogs.boxes.empty());
    bool updated = false;
    for (int i = 0; i < 10 && !app.IsShutdown(); ++i)
        app.StepApp(updated);
    EXPECT_TRUE(app.IsShutdown());
    ASSERT_EQ(app.dialogs.boxes.size(), 1u);
    EXPECT_EQ(app.dialogs.boxes[0].caption, L"FATAL ERROR");
    EXPECT_EQ(app.dialogs.boxes[0].text, L"group failed");
    EXPECT_FALSE(app.StepApp(updated));
}

// A group that fails on the loader thread after a pass showed the boxes waiting for it, and before
// the pass's timing step: the timing step shows the failure's box before the shutdown the failure
// asks for (after it, no box is shown).
TEST(LoadingThreadTest, ALoaderFailureAfterThePassShowedItsBoxesStillShowsItsBox)
{
    struct App : TestApp
    {
        void LoadingThreadBody() override
        {
            EXPECT_FALSE(LoadGroupWithExtract("Empty", [](Plox::ResourceManager*) { return false; }));
        }
    } app;
    app.LaunchLoadingThread();
    app.JoinLoadingThread();
    EXPECT_TRUE(app.dialogs.boxes.empty()) << "the loader showed a box of its own";
    // The rest of the pass after its boxes were shown.
    app.RunTimingStep(true);
    EXPECT_TRUE(app.IsShutdown());
    ASSERT_EQ(app.dialogs.boxes.size(), 1u);
    EXPECT_EQ(app.dialogs.boxes[0].caption, L"FATAL ERROR");
}

// Run ends at the shutdown request and writes the settings it read; settings never read are
// defaults, which would replace the player's (a start-up that failed before reading them).
TEST(RunTest, RunEndsWhenTheShutdownIsRequestedAndSavesOnlySettingsItRead)
{
    struct App : TestApp
    {
        void TickWidgetsAndAudio() override
        {
            TestApp::TickWidgetsAndAudio();
            if (GetUpdateCount() == 50)
                RequestShutdown();
        }
    };
    for (const bool read : {true, false})
    {
        SCOPED_TRACE(read ? "settings read" : "settings never read");
        App app;
        app.mRegistryKey = "Test\\Run";
        if (read)
            app.LoadSettings();
        app.Run();
        EXPECT_EQ(app.GetUpdateCount(), 50);
        EXPECT_TRUE(app.IsLoadingDone());
        EXPECT_EQ(app.store.GetInt("SOFTWARE\\Test\\Run", "InProgress"), read ? 0 : -12345);
        EXPECT_EQ(app.store.GetInt("SOFTWARE\\Test\\Run", "MusicVolume"), read ? 85 : -12345);
    }
}

} // namespace
