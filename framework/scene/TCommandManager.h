#pragma once

#include <boost/serialization/access.hpp>

#include "framework/scene/TCommand.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <vector>

// The queue of timed commands of one screen (or of the application), ticked once
// per update. Commands are shared: the manager holds one reference, and whoever
// made a command may keep another to cancel it or add finish callbacks.
class TCommandManager
{
public:
    using CommandPtr = boost::shared_ptr<TCommand>;

    // Ticks every command, erases the finished ones, then the pending removals.
    void Update(float dt);

    // Appends the command; safe from callbacks running inside Update (the new
    // command is first ticked in the next update).
    CommandPtr PushCommand(const CommandPtr& command);
    // Queues the command for removal after the next update's step.
    void RemoveCommand(const CommandPtr& command);

    CommandPtr AddCommand(const TCommand::Action& action, float duration, float delay);
    CommandPtr AddUpdateCommand(const TCommand::TickCallback& perTick, float duration, float delay);
    CommandPtr AddCommandWithStops(const TCommand::TickCallback& perTick, float runLength, float stopLength,
                                   float duration, float delay);
    CommandPtr AddUpdateCounterCommand(const TCommand::Action& action, int32_t updatesToSkip,
                                       float delay = 0.0f);

    const std::vector<CommandPtr>& GetCommands() const { return mCommands; }
    const std::vector<CommandPtr>& GetPendingRemovals() const { return mPendingRemovals; }

private:
    void Step(float dt);

    std::vector<CommandPtr> mCommands;
    std::vector<CommandPtr> mPendingRemovals;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};
