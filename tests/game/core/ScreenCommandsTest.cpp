/*
 * Exercises the work a screen keeps going over time: cancellable commands, named timers, looped
 * and delayed sounds, and a pointer move along a path. A test starts something on a TestScreen,
 * usually advances the clock with Update, then reads the screen's own lists or what the host
 * recorded. One update step is 10 ms, so 50 steps bring a one-second mouse move to its middle.
 * Sounds in the host are indexed in the order they were successfully played. The mouse tests share
 * a start that leaves the move half done, and each then ends it in a different way.
 */
#include "ScreenTestSupport.h"

#include "framework/scene/Path.h"

namespace ScreenTest
{
namespace
{
using ScreenCommandsTest = ScreenFixture;

// Both commands would be due well within the 30 steps (0.3 s), so a zero count for the first one
// can only come from Unload cancelling it. The plain command still runs after Unload.
TEST_F(ScreenCommandsTest, UnloadCancelsScreenCommandsButNotPlainOnes)
{
    TestScreen& screen = Push();
    int screenRuns = 0;
    int plainRuns = 0;
    int finishRuns = 0;
    auto command = screen.AddScreenCommand([&screenRuns] { ++screenRuns; }, 0.0f, 0.1f);
    command->AddOnFinish([&finishRuns] { ++finishRuns; });
    screen.AddCommand([&plainRuns] { ++plainRuns; }, 0.1f);
    EXPECT_EQ(screen.GetScreenCommands().size(), 1u);
    screen.Unload();
    EXPECT_TRUE(screen.GetScreenCommands().empty());
    Update(30);
    EXPECT_EQ(screenRuns, 0);
    EXPECT_EQ(finishRuns, 0) << "a cancelled command runs no finish callbacks";
    EXPECT_EQ(plainRuns, 1);
}

TEST_F(ScreenCommandsTest, FinishedCommandLeavesTheListAndCannotBeCancelled)
{
    TestScreen& screen = Push();
    int runs = 0;
    auto command = screen.AddScreenCommand([&runs] { ++runs; }, 0.0f, 0.02f);
    // The test drops its own shared pointer and keeps a weak one. If the screen or its manager
    // still held the finished command, the weak pointer would not expire.
    const boost::weak_ptr<TCommand> weak = command;
    command.reset();
    Update(5);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(screen.GetScreenCommands().empty());
    EXPECT_TRUE(weak.expired()) << "the list keeps no finished command alive";
    // An expired weak pointer is accepted and answered with false, so a caller may keep a handle
    // past the end of its command.
    EXPECT_FALSE(screen.CancelScreenCommand(weak));

    // A live one is cancelled once: it never runs.
    auto pending = screen.AddScreenCommand([&runs] { ++runs; }, 0.0f, 0.05f);
    EXPECT_TRUE(screen.CancelScreenCommand(pending));
    EXPECT_FALSE(screen.CancelScreenCommand(pending));
    Update(10);
    EXPECT_EQ(runs, 1);
    // A command of another manager is not the screen's.
    TCommandManager other;
    EXPECT_FALSE(screen.CancelScreenCommand(other.AddCommand([] {}, 0.0f, 0.0f)));
}

TEST_F(ScreenCommandsTest, NamedTimers)
{
    TestScreen& screen = Push();
    EXPECT_EQ(screen.GetTimerTime("none"), 0.0f);
    EXPECT_EQ(screen.TakeTimer("none"), 0.0f);
    // Setting the time of a name that was never started is ignored and creates no timer.
    screen.SetTimerTime("none", 3.0f);
    EXPECT_TRUE(screen.GetTimers().empty());
    screen.StartTimer("a");
    // The 2.5 s make the restart visible: starting "a" again has to bring the time back to 0.
    screen.SetTimerTime("a", 2.5f);
    screen.StartTimer("a");
    ASSERT_EQ(screen.GetTimers().size(), 1u) << "a restart adds no second timer";
    EXPECT_EQ(screen.GetTimerTime("a"), 0.0f);
    screen.SetTimerTime("a", 4.0f);
    // Taking a timer returns its time and removes it, so the next read gives 0 just as for an
    // unknown name.
    EXPECT_EQ(screen.TakeTimer("a"), 4.0f);
    EXPECT_EQ(screen.GetTimerTime("a"), 0.0f);
    EXPECT_TRUE(screen.GetTimers().empty());
}

TEST_F(ScreenCommandsTest, LoopedSoundsStopByNameInstanceOrAll)
{
    host.soundIds = {{"SND_RAIN", 3}, {"SND_WIND", 4}};
    TestScreen& screen = Push();
    // A name without an id in the host is refused and creates no sound, so index 0 below is the
    // first SND_RAIN.
    EXPECT_FALSE(screen.PlaySoundNamed("SND_NONE", 0, 1.0, true, -1.0f, false));
    EXPECT_TRUE(screen.PlaySoundNamed("SND_RAIN", 0, 1.0, true, -1.0f, false));
    EXPECT_TRUE(screen.PlaySoundNamed("SND_RAIN", 0, 1.0, true, -1.0f, false));
    EXPECT_TRUE(screen.PlaySoundNamed("SND_WIND", 0, 1.0, true, -1.0f, false));
    EXPECT_TRUE(screen.PlaySoundNamed("SND_WIND", 0, 1.0, false, -1.0f, false));
    EXPECT_EQ(screen.GetLoopedSoundCount(), 3u) << "one-shot sounds are not tracked";

    screen.StopSoundNamed("SND_RAIN", false);
    EXPECT_TRUE(host.sounds[0]->released);
    EXPECT_TRUE(host.sounds[1]->released) << "adjacent instances of the name are both stopped";
    EXPECT_FALSE(host.sounds[2]->released);
    EXPECT_EQ(screen.GetLoopedSoundCount(), 1u);

    // With the fade flag set, the instance leaves the screen's list at once but is not released by
    // this call; it only gets a fade step.
    screen.StopLoopedSoundInstance(host.sounds[2].get(), true);
    EXPECT_FALSE(host.sounds[2]->released) << "a faded instance releases itself";
    EXPECT_FLOAT_EQ(host.sounds[2]->fadeStep, 0.01f);
    EXPECT_EQ(screen.GetLoopedSoundCount(), 0u);
}

TEST_F(ScreenCommandsTest, StopAfterZeroStopsAtTheNextUpdateAndNegativePlaysOn)
{
    host.soundIds = {{"SND_A", 1}};
    TestScreen& screen = Push();
    screen.PlaySoundNamed("SND_A", 0, 1.0, true, 0.0f, false);
    screen.PlaySoundNamed("SND_A", 0, 1.0, true, -1.0f, false);
    Update(1);
    EXPECT_TRUE(host.sounds[0]->released);
    EXPECT_FALSE(host.sounds[1]->released);
    // Five seconds pass without a stop, so the negative value sets no time limit at all.
    Update(500);
    EXPECT_FALSE(host.sounds[1]->released);
    // Leaving the manager fades every looped sound out.
    host.manager.DetachChild(&screen);
    EXPECT_FLOAT_EQ(host.sounds[1]->fadeStep, 0.01f);
    EXPECT_EQ(screen.GetLoopedSoundCount(), 0u);
}

TEST_F(ScreenCommandsTest, InstancesTheSoundManagerTookBackAreLeftAlone)
{
    host.soundIds = {{"SND_A", 1}};
    TestScreen& screen = Push();
    screen.PlaySoundNamed("SND_A", 0, 1.0, true, 0.1f, false);
    screen.PlaySoundNamed("SND_A", 0, 1.0, true, -1.0f, false);
    // The manager reuses both channels: the instances are deleted under the screen.
    host.sounds[0].reset();
    host.sounds[1].reset();
    // The 20 steps (0.2 s) go past the first sound's stop time of 0.1 s, so the timed stop meets
    // an instance that no longer exists. The stop by name and the release of all sounds below meet
    // the same case.
    Update(20);
    screen.StopSoundNamed("SND_A", true);
    EXPECT_EQ(screen.GetLoopedSoundCount(), 0u);
    screen.PlaySoundNamed("SND_A", 0, 1.0, true, -1.0f, false);
    host.sounds[2].reset();
    screen.ReleaseLoopedSounds();
    EXPECT_EQ(screen.GetLoopedSoundCount(), 0u);
}

TEST_F(ScreenCommandsTest, DelayedSoundIsAScreenCommand)
{
    host.soundIds = {{"SND_A", 1}};
    TestScreen& screen = Push();
    screen.PlaySoundNamedDelayed(0.1f, "SND_A", 0, 1.0, false, -1.0f, false);
    screen.PlaySoundNamedDelayed(0.1f, "SND_NONE", 0, 1.0, false, -1.0f, false);
    // Two calls leave one command: the unknown name is turned down at the call, not when the delay
    // ends.
    EXPECT_EQ(screen.GetScreenCommands().size(), 1u);
    Update(20);
    EXPECT_EQ(host.played.size(), 1u);
}

// A straight path from (100, 200) to (300, 400).
class LinePathForTest : public Path
{
public:
    Plox::PloxVector2 GetPosition(float t) const override
    {
        return Plox::PloxVector2(100.0f + 200.0f * t, 200.0f + 200.0f * t);
    }
    float GetDuration() const override { return 1.0f; }
    Path* ClonePath() const override { return new LinePathForTest(*this); }
    Plox::TClipContent* Clone() const override { return nullptr; }
};

class MouseMoveTest : public ScreenFixture
{
protected:
    // Half of the one-second path is t = 0.5, which gives (200, 300). One step moves the pointer 2
    // units on each axis, hence the tolerance of 2.
    void Start(TestScreen& screen)
    {
        screen.StartMouseMove(boost::shared_ptr<Path>(new LinePathForTest), 1.0f);
        EXPECT_TRUE(host.mouseIgnored);
        Update(50);
        // Guards the back() calls below. A fatal assertion in a helper leaves only the helper, so
        // the calling test would still go on.
        ASSERT_FALSE(host.warps.empty());
        EXPECT_NEAR(host.warps.back().first, 200, 2);
        EXPECT_NEAR(host.warps.back().second, 300, 2);
        EXPECT_TRUE(host.confined) << "the pointer is held on the path";
    }
    void ExpectMouseFree()
    {
        EXPECT_FALSE(host.mouseIgnored);
        EXPECT_FALSE(host.confined);
    }
};

TEST_F(MouseMoveTest, EndsByItselfAndGivesTheMouseBack)
{
    TestScreen& screen = Push();
    Start(screen);
    // Together with the 50 steps in Start this makes 1.1 s, just past the end of the move.
    Update(60);
    ExpectMouseFree();
    EXPECT_FALSE(screen.IsMouseMoving());
    EXPECT_TRUE(screen.GetScreenCommands().empty());
}

TEST_F(MouseMoveTest, ScreenRemovedMidMoveLeavesTheMouseFree)
{
    TestScreen& screen = Push();
    Start(screen);
    host.manager.DetachChild(&screen);
    ExpectMouseFree();
    const std::size_t warps = host.warps.size();
    Update(10);
    EXPECT_EQ(host.warps.size(), warps);
}

TEST_F(MouseMoveTest, UnloadMidMoveLeavesTheMouseFree)
{
    TestScreen& screen = Push();
    Start(screen);
    screen.Unload();
    ExpectMouseFree();
    const std::size_t warps = host.warps.size();
    Update(10);
    EXPECT_EQ(host.warps.size(), warps);
}

TEST_F(MouseMoveTest, DestroyedMidMoveLeavesTheMouseFree)
{
    {
        TestScreen screen(&host);
        screen.StartMouseMove(boost::shared_ptr<Path>(new LinePathForTest), 1.0f);
        // This screen was never put into the manager, so the test drives the move by hand. The end
        // of the block then runs the destructor in mid-move.
        screen.MouseMoveStep(0.25f);
        EXPECT_TRUE(host.confined);
        EXPECT_TRUE(host.mouseIgnored);
    }
    ExpectMouseFree();
}

TEST_F(MouseMoveTest, RestartReplacesTheRunningMove)
{
    TestScreen& screen = Push();
    Start(screen);
    screen.StartMouseMove(boost::shared_ptr<Path>(new LinePathForTest), 1.0f);
    // One command, not two: the old move is cancelled. Its clean-up must not free the mouse that
    // the new move has already taken.
    EXPECT_EQ(screen.GetScreenCommands().size(), 1u);
    EXPECT_TRUE(host.mouseIgnored);
    // The new move starts from zero and needs its full second, whatever the old one had left.
    Update(110);
    ExpectMouseFree();
}
} // namespace
} // namespace ScreenTest
