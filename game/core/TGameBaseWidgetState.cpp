// The screen's own part of a saved location: its three flags and its commands.

#include "game/core/TGameBaseWidget.h"

#include "framework/archive/BinaryIArchive.h"
#include "framework/archive/BinaryOArchive.h"
#include "framework/scene/TCommand.h"

#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/vector.hpp>

#include <vector>

void TGameBaseWidget::SaveWidgetState(Plox::BinaryOArchive& ar)
{
    ar << mbPaused << mbReloading << mbExiting;
    // The lists go by value: the archive's pointer tracking then writes a command that sits in
    // both lists once and reads it back as one object.
    const std::vector<CommandPtr> commands = mCommands.GetCommands();
    const std::vector<CommandPtr> removals = mCommands.GetPendingRemovals();
    ar << commands << removals;
}

void TGameBaseWidget::LoadWidgetState(Plox::BinaryIArchive& ar)
{
    bool paused = false;
    bool reloading = false;
    bool exiting = false;
    std::vector<CommandPtr> commands;
    std::vector<CommandPtr> removals;
    ar >> paused >> reloading >> exiting;
    ar >> commands >> removals;
    // Everything was read: only now does the screen take it.
    mbPaused = paused;
    mbReloading = reloading;
    mbExiting = exiting;
    mCommands = TCommandManager();
    for (const CommandPtr& command : commands)
        mCommands.PushCommand(command);
    for (const CommandPtr& command : removals)
        mCommands.RemoveCommand(command);
}
