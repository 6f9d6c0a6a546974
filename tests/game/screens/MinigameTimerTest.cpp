#include "game/screens/MinigameTimer.h"

#include <gtest/gtest.h>

namespace
{
// A timer driven update by update on a clock of 0.01 s steps.
struct TimerRun
{
    // Runs updates until the time is up or the count is spent; answers the updates run.
    int RunUntilTimeUp(int limit)
    {
        for (int i = 1; i <= limit; ++i)
        {
            now += 0.01f;
            if (timer.Step(now) == MinigameTimer::StepResult::TimeUp)
            {
                ++timeUps;
                return i;
            }
        }
        return limit;
    }
    void Run(int count) { RunUntilTimeUp(count); }

    MinigameTimer timer;
    float now = 0.0f;
    int timeUps = 0;
};
} // namespace

TEST(MinigameTimerTest, FillsInASecondThenCountsAMinuteDownOnce)
{
    TimerRun run;
    run.timer.BeginFill();
    EXPECT_TRUE(run.timer.IsFilling());
    EXPECT_FLOAT_EQ(run.timer.GetFillTarget(), 1.0f);
    EXPECT_FLOAT_EQ(run.timer.GetTotalTime(), 60.0f);
    run.Run(99);
    EXPECT_TRUE(run.timer.IsFilling());
    run.Run(2);
    EXPECT_FALSE(run.timer.IsFilling());
    EXPECT_TRUE(run.timer.IsCounting());
    EXPECT_FLOAT_EQ(run.timer.GetProgress(), 1.0f);
    EXPECT_TRUE(run.timer.IsFullAndRunning());
    EXPECT_NEAR(run.timer.GetTimeLeft(run.now), 60.0f, 0.02f);

    const int updates = run.RunUntilTimeUp(7000);
    EXPECT_EQ(run.timeUps, 1);
    // 6000 steps of 1/6000 in float: a few steps either way.
    EXPECT_NEAR(updates, 6000, 5);
    EXPECT_FLOAT_EQ(run.timer.GetProgress(), 0.0f);
    EXPECT_FALSE(run.timer.IsCounting());
    EXPECT_FLOAT_EQ(run.timer.GetTimeLeft(run.now), 0.0f);
    EXPECT_EQ(run.timer.Step(run.now + 0.01f), MinigameTimer::StepResult::Idle);
    EXPECT_EQ(run.RunUntilTimeUp(500), 500);
    EXPECT_EQ(run.timeUps, 1);
}

TEST(MinigameTimerTest, PausesNestAndFreezeTheBarAndTheTimeLeft)
{
    TimerRun run;
    run.timer.BeginFill();
    run.Run(150);
    run.Run(1000);
    const float left = run.timer.GetTimeLeft(run.now);
    const float progress = run.timer.GetProgress();
    EXPECT_EQ(run.timer.Pause(run.now), 1);
    EXPECT_EQ(run.timer.Pause(run.now), 2);
    run.Run(6000 + 100);
    EXPECT_EQ(run.timeUps, 0);
    EXPECT_FLOAT_EQ(run.timer.GetProgress(), progress);
    EXPECT_FLOAT_EQ(run.timer.GetTimeLeft(run.now), left);
    EXPECT_EQ(run.timer.Resume(run.now), 1);
    run.Run(100);
    EXPECT_FLOAT_EQ(run.timer.GetTimeLeft(run.now), left) << "still one pause held";
    EXPECT_EQ(run.timer.Resume(run.now), 0);
    EXPECT_EQ(run.timer.Resume(run.now), 0) << "a resume without a pause changes nothing";
    EXPECT_NEAR(run.timer.GetTimeLeft(run.now), left, 1e-3f);
    run.Run(100);
    EXPECT_NEAR(run.timer.GetTimeLeft(run.now), left - 1.0f, 0.02f);
    EXPECT_LT(run.timer.GetProgress(), progress);
}

TEST(MinigameTimerTest, FillTargetIsTheBarsValueOrTheWholeBar)
{
    struct Case
    {
        float progress;
        float target;
    };
    for (const Case& c : {Case{0.0f, 1.0f}, Case{0.4f, 0.4f}, Case{1.0f, 1.0f}})
    {
        MinigameTimer timer;
        timer.SetProgress(c.progress);
        timer.BeginFill();
        EXPECT_FLOAT_EQ(timer.GetFillTarget(), c.target) << c.progress;
        EXPECT_FLOAT_EQ(timer.GetProgress(), 0.0f);
    }
    // A restart fills the whole bar from where it stands.
    MinigameTimer timer;
    timer.SetProgress(0.3f);
    timer.RestartFill();
    EXPECT_FLOAT_EQ(timer.GetFillTarget(), 1.0f);
    EXPECT_FLOAT_EQ(timer.GetProgress(), 0.3f);
    EXPECT_TRUE(timer.IsFilling());
}

TEST(MinigameTimerTest, FillEndingWhilePausedStartsTheMinuteFrozen)
{
    // A minigame begins its timer during the HUD's mode switch, which holds a pause.
    TimerRun run;
    run.timer.Pause(run.now);
    run.timer.BeginFill();
    run.Run(120);
    EXPECT_TRUE(run.timer.IsCounting());
    EXPECT_FLOAT_EQ(run.timer.GetTimeLeft(run.now), 60.0f);
    run.Run(300);
    EXPECT_FLOAT_EQ(run.timer.GetProgress(), 1.0f);
    run.timer.Resume(run.now);
    EXPECT_FLOAT_EQ(run.timer.GetTimeLeft(run.now), 60.0f);
}

TEST(MinigameTimerTest, ALaterSecondPauseKeepsTheTimeOfTheFirst)
{
    // The HUD's menu pauses the timer, and a message shown seconds later pauses it again: the
    // minute stands still from the first pause, so the seconds between the two are not lost.
    TimerRun run;
    run.timer.BeginFill();
    run.Run(150);
    run.Run(1000);
    const float left = run.timer.GetTimeLeft(run.now);
    run.timer.Pause(run.now);
    run.Run(500);
    run.timer.Pause(run.now);
    EXPECT_FLOAT_EQ(run.timer.GetTimeLeft(run.now), left);
    run.Run(300);
    run.timer.Resume(run.now);
    run.Run(200);
    run.timer.Resume(run.now);
    EXPECT_NEAR(run.timer.GetTimeLeft(run.now), left, 1e-3f);
    run.Run(100);
    EXPECT_NEAR(run.timer.GetTimeLeft(run.now), left - 1.0f, 0.02f);
}
