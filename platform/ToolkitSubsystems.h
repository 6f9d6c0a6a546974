#pragma once

// Platform-internal: the toolkit's subsystems started and stopped under one lock, for the window,
// display, 3-D and sound modules of this folder. Nothing outside platform/ includes this.
//
// The toolkit counts the holds on its subsystems (and on the event queue every one of them takes)
// without a lock of its own, and the sound system's end runs on a thread of its own
// (AudioDevice.cpp): every start and stop of a subsystem in this folder goes through here.

#include <cstdint>

namespace Platform
{

// Starts the subsystems `flags` names (one more hold each); 0 on success, as the toolkit says.
int StartToolkitSubsystem(std::uint32_t flags);
// Gives back a hold StartToolkitSubsystem took.
void StopToolkitSubsystem(std::uint32_t flags);

} // namespace Platform
