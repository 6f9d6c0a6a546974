/*
 * Ticks the queued commands in the order they were pushed and drops those that are done. Update
 * runs Step, which ticks first and erases afterwards, and then takes out the commands queued by
 * RemoveCommand. The Add methods build a command and pass it to PushCommand, so the caller gets
 * the same shared pointer the queue holds.
 */
#include "framework/scene/TCommandManager.h"

#include <algorithm>

void TCommandManager::Step(float dt)
{
    // Commands pushed by callbacks during this loop sit behind the first n and
    // wait for the next update.
    const size_t n = mCommands.size();
    for (size_t i = 0; i < n; ++i)
    {
        // A local reference: the sequence may grow (and move) inside the call.
        const CommandPtr command = mCommands[i];
        if (command && command->IsAlive())
            command->Update(dt);
    }
    // Runs backwards, so an erase shifts only entries already looked at. Null entries go here too.
    for (size_t i = n; i-- > 0;)
    {
        if (i >= mCommands.size())
            continue;
        const CommandPtr& command = mCommands[i];
        if (!command || command->IsFinished())
            mCommands.erase(mCommands.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void TCommandManager::Update(float dt)
{
    Step(dt);
    for (size_t i = mPendingRemovals.size(); i-- > 0;)
    {
        // A command that Step has already erased is not found and is passed over. One that was
        // pushed twice loses only its first entry for each queued removal.
        const auto found = std::find(mCommands.begin(), mCommands.end(), mPendingRemovals[i]);
        if (found != mCommands.end())
            mCommands.erase(found);
    }
    mPendingRemovals.clear();
}

TCommandManager::CommandPtr TCommandManager::PushCommand(const CommandPtr& command)
{
    mCommands.push_back(command);
    return command;
}

// Nothing is erased here, because a callback may call this while Step walks the queue by index. A
// command queued between updates still gets one more tick.
void TCommandManager::RemoveCommand(const CommandPtr& command)
{
    mPendingRemovals.push_back(command);
}

// The action runs on every tick of the duration: 1 second in steps of 0.25 gives four calls, and a
// duration of 0 gives one.
TCommandManager::CommandPtr TCommandManager::AddCommand(const TCommand::Action& action, float duration,
                                                        float delay)
{
    return PushCommand(CommandPtr(new TCommand(action, duration, delay, true)));
}

TCommandManager::CommandPtr TCommandManager::AddUpdateCommand(const TCommand::TickCallback& perTick,
                                                              float duration, float delay)
{
    return PushCommand(CommandPtr(new TCommand(perTick, duration, delay, true)));
}

TCommandManager::CommandPtr TCommandManager::AddCommandWithStops(const TCommand::TickCallback& perTick,
                                                                 float runLength, float stopLength,
                                                                 float duration, float delay)
{
    // The constructor wants duration and delay before the two phase lengths, the reverse of this
    // method's order. All four are floats, so a mix-up would still compile.
    return PushCommand(
        CommandPtr(new TCommandWithStops(perTick, duration, delay, runLength, stopLength, true)));
}

TCommandManager::CommandPtr TCommandManager::AddUpdateCounterCommand(const TCommand::Action& action,
                                                                     int32_t updatesToSkip, float delay)
{
    return PushCommand(CommandPtr(new TCommandUpdateCounter(action, updatesToSkip, delay, true)));
}
