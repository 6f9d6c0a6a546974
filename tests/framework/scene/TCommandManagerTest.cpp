/*
 * Drives the command manager with fixed time steps and checks in which update each callback runs
 * and how much time it receives. A command waits out its delay, runs for its duration, then calls
 * its finish callbacks and leaves the list. Most timed tests log events as text through a shared
 * recorder. Steps such as 0.125 are exact in binary, so their sums meet the phase limits without
 * rounding.
 */
#include "framework/scene/TCommandManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Records what a command does, update by update.
struct Recorder
{
    std::vector<std::string> events;
    int update = 0;

    // The returned callbacks keep a pointer to this recorder, so it must stay in place while
    // commands can still call them. The update number is read at the time of the call, not when
    // the callback is made.
    TCommand::Action Action(const std::string& name)
    {
        return [this, name] { events.push_back(std::to_string(update) + ":" + name); };
    }
    TCommand::TickCallback Tick()
    {
        return [this](float dt) { events.push_back(std::to_string(update) + ":tick " + std::to_string(dt)); };
    }
    // The counter carries on across calls, so a test can stop to check or cancel and still see
    // running update numbers.
    void Run(TCommandManager& manager, float dt, int updates)
    {
        for (int i = 0; i < updates; ++i)
        {
            ++update;
            manager.Update(dt);
        }
    }
};

// Builds the same text as Recorder::Tick, so expected and recorded times are compared after
// rounding to six decimals.
std::string Tick(int update, float dt)
{
    return std::to_string(update) + ":tick " + std::to_string(dt);
}

} // namespace

TEST(TCommandManager, DelayedCallRunsOnceWhenTheDelayEnds)
{
    TCommandManager manager;
    Recorder r;
    // The second argument is the duration and the third the delay. Two steps of 0.2 reach 0.4 and
    // do nothing; the third reaches 0.6 and passes 0.5. With no duration, the action and the
    // finish callback share that update.
    auto command = manager.AddCommand(r.Action("act"), 0.0f, 0.5f);
    command->AddOnFinish(r.Action("fin"));
    r.Run(manager, 0.2f, 2);
    EXPECT_TRUE(r.events.empty());
    EXPECT_EQ(manager.GetCommands().size(), 1u);
    r.Run(manager, 0.2f, 1);
    EXPECT_EQ(r.events, (std::vector<std::string>{"3:act", "3:fin"}));
    EXPECT_TRUE(manager.GetCommands().empty());
}

TEST(TCommandManager, UpdateCommandTicksSumToItsDuration)
{
    TCommandManager manager;
    Recorder r;
    auto command = manager.AddUpdateCommand(r.Tick(), 1.0f, 0.25f);
    command->AddOnFinish(r.Action("fin"));
    // Update 2 ends the delay of 0.25 exactly, leaving a tick of 0 for the run. Updates 3 to 10
    // then give eight ticks of 0.125, which make up the duration of 1.
    std::vector<std::string> expected{Tick(2, 0.0f)};
    for (int u = 3; u <= 10; ++u)
        expected.push_back(Tick(u, 0.125f));
    expected.push_back("10:fin");
    r.Run(manager, 0.125f, 10);
    EXPECT_EQ(r.events, expected);
    EXPECT_TRUE(manager.GetCommands().empty());
}

TEST(TCommandManager, ActionRunsOnceForEveryUpdateOfTheRunPhase)
{
    const struct
    {
        float step;
        int updates;
        // A duration of 0.375 takes three steps of 0.125, and further updates add no calls. One
        // step of 0.5 covers it whole and still calls once.
        int calls;
    } cases[] = {{0.125f, 3, 3}, {0.125f, 5, 3}, {0.5f, 1, 1}, {0.5f, 3, 1}};
    for (const auto& c : cases)
    {
        TCommandManager manager;
        int calls = 0;
        manager.AddCommand([&] { ++calls; }, 0.375f, 0.0f);
        for (int i = 0; i < c.updates; ++i)
            manager.Update(c.step);
        EXPECT_EQ(calls, c.calls) << c.step << " x " << c.updates;
    }
}

TEST(TCommandManager, CommandWithStopsFollowsItsRunAndStopPhases)
{
    TCommandManager manager;
    Recorder r;
    auto command = manager.AddCommandWithStops(r.Tick(), 0.25f, 0.5f, 0.5f, 0.0f);
    command->AddOnFinish(r.Action("fin"));
    r.Run(manager, 0.125f, 9);
    // Updates 1 and 2 fill the run phase of 0.25. The stop of 0.5 lasts through updates 3 to 6,
    // and the last of them ends it with a tick of 0. Only run time counts towards the total of
    // 0.5, so the command finishes in update 8.
    EXPECT_EQ(r.events, (std::vector<std::string>{Tick(1, 0.125f), Tick(2, 0.125f), Tick(6, 0.0f),
                                                  Tick(7, 0.125f), Tick(8, 0.125f), "8:fin"}));
    EXPECT_TRUE(manager.GetCommands().empty());
}

TEST(TCommandManager, CommandWithStopsChargesTheDelayOvershootToTheFirstRun)
{
    TCommandManager manager;
    Recorder r;
    manager.AddCommandWithStops(r.Tick(), 0.25f, 0.5f, 1.0f, 0.125f);
    // Update 1 ends the delay 0.125 early and runs 0.125, which the first run phase
    // pays: only 0.125 of update 2 falls into it, and update 3 is in the stop phase.
    r.Run(manager, 0.25f, 3);
    EXPECT_EQ(r.events, (std::vector<std::string>{Tick(1, 0.125f), Tick(2, 0.125f)}));
}

TEST(TCommandManager, UpdateCounterSkipsUpdatesThenRunsOnce)
{
    TCommandManager manager;
    Recorder r;
    manager.AddUpdateCounterCommand(r.Action("act"), 3);
    r.Run(manager, 0.01f, 6);
    // Three updates are skipped and the fourth runs the action; the step size plays no part.
    EXPECT_EQ(r.events, (std::vector<std::string>{"4:act"}));
    EXPECT_TRUE(manager.GetCommands().empty());
}

TEST(TCommandManager, CommandPushedDuringUpdateStartsInTheNextUpdate)
{
    TCommandManager manager;
    Recorder r;
    // The inner command has no delay or duration, yet it must wait: commands added during an
    // update join the list for the next one.
    manager.AddCommand(
        [&]
        {
            r.events.push_back("outer");
            manager.AddCommand(r.Action("inner"), 0.0f, 0.0f);
        },
        0.0f, 0.0f);
    r.Run(manager, 0.1f, 1);
    EXPECT_EQ(r.events, (std::vector<std::string>{"outer"}));
    EXPECT_EQ(manager.GetCommands().size(), 1u);
    r.Run(manager, 0.1f, 1);
    EXPECT_EQ(r.events, (std::vector<std::string>{"outer", "2:inner"}));
    EXPECT_TRUE(manager.GetCommands().empty());
}

TEST(TCommandManager, CancelKeepsTheFinishCallbacks)
{
    {
        // Still waiting: no call, the finish callbacks run when the delay runs out.
        TCommandManager manager;
        Recorder r;
        // The delay of 0.3 ends in update 2, at 0.4. Cancelling does not shorten the wait, it only
        // takes away the ticks.
        auto command = manager.AddUpdateCommand(r.Tick(), 1.0f, 0.3f);
        command->AddOnFinish(r.Action("fin"));
        command->Cancel();
        r.Run(manager, 0.2f, 3);
        EXPECT_EQ(r.events, (std::vector<std::string>{"2:fin"}));
        EXPECT_TRUE(manager.GetCommands().empty());
    }
    {
        // Running: the finish callbacks run in the next update.
        TCommandManager manager;
        Recorder r;
        auto command = manager.AddCommand(r.Action("act"), 1.0f, 0.0f);
        command->AddOnFinish(r.Action("fin"));
        r.Run(manager, 0.2f, 1);
        command->Cancel();
        r.Run(manager, 0.2f, 2);
        EXPECT_EQ(r.events, (std::vector<std::string>{"1:act", "2:fin"}));
        EXPECT_TRUE(manager.GetCommands().empty());
    }
}

TEST(TCommandManager, CallbackMayCancelItsOwnCommand)
{
    TCommandManager manager;
    // The callback owns a shared object that must outlive its own call.
    auto token = std::make_shared<int>(7);
    int seen = 0;
    // Declared before the call because the callback captures it by reference and uses it once it
    // has been assigned.
    TCommandManager::CommandPtr command;
    command = manager.AddUpdateCommand(
        [&, token](float)
        {
            command->Cancel();
            seen = *token; // still valid: the callback was moved out before the call
        },
        5.0f, 0.0f);
    int finished = 0;
    command->AddOnFinish([&] { ++finished; });
    // From here the callback holds the only reference to the token, so destroying the callback
    // early would free the value it reads.
    token.reset();
    manager.Update(0.1f);
    EXPECT_EQ(seen, 7);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(command->HasPerTick());
    EXPECT_TRUE(manager.GetCommands().empty());
}

TEST(TCommandManager, FinishCallbackAppendedWhileTheListRunsAlsoRuns)
{
    TCommandManager manager;
    std::vector<int> order;
    // An empty action is allowed; the command then only serves to run its finish callbacks.
    auto command = manager.AddCommand(TCommand::Action(), 0.0f, 0.0f);
    command->AddOnFinish(
        [&]
        {
            order.push_back(1);
            // Appending moves the list's storage while this callback runs.
            for (int i = 0; i < 16; ++i)
                command->AddOnFinish([&order, i] { order.push_back(10 + i); });
        });
    manager.Update(0.1f);
    // One call from the first callback and sixteen from those it added, the last pushing 10 + 15 =
    // 25.
    ASSERT_EQ(order.size(), 17u);
    EXPECT_EQ(order.front(), 1);
    EXPECT_EQ(order.back(), 25);
}

TEST(TCommandManager, RemovedCommandIsTickedOnceMoreThenErased)
{
    TCommandManager manager;
    int calls = 0;
    auto command = manager.AddCommand([&] { ++calls; }, 10.0f, 0.0f);
    auto other = manager.AddCommand(TCommand::Action(), 10.0f, 0.0f);
    manager.RemoveCommand(command);
    // Removing twice before an update is harmless: the command gets one more tick and is erased
    // once.
    manager.RemoveCommand(command);
    manager.Update(0.1f);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(manager.GetCommands().size(), 1u);
    EXPECT_EQ(manager.GetCommands()[0], other);
    EXPECT_TRUE(manager.GetPendingRemovals().empty());
    // The command is already gone, so this must not disturb the other one in the list.
    manager.RemoveCommand(command);
    manager.Update(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(manager.GetCommands().size(), 1u);
}

TEST(TCommandManager, DeadCommandIsErasedWithoutAnyCall)
{
    TCommandManager manager;
    int calls = 0;
    auto command = manager.AddCommand([&] { ++calls; }, 1.0f, 0.0f);
    command->AddOnFinish([&] { ++calls; });
    // Unlike Cancel, this also drops the finish callbacks.
    command->SetAlive(false);
    manager.Update(0.1f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(manager.GetCommands().empty());
}
