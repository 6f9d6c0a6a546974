#pragma once

namespace Platform
{

// The requests to end the program that come from outside its window: SIGTERM
// (the desktop's session end, a service manager, `kill`), SIGINT (Ctrl+C in a
// terminal) and SIGHUP (the terminal went away). Once installed, such a signal
// only raises a flag; the main loop takes it and ends the program the orderly
// way, saving what the player would lose.
//
// Installs the handlers (once; before the toolkit starts, so it keeps them).
void InstallTerminationSignals();

// True once after each request (the flag is cleared by reading it).
bool TakeTerminationRequest();

// True while a request waits to be taken (the flag stays): a long step that cannot answer the
// request itself looks here to stop early and leave it to the main loop.
bool TerminationRequested();

// The number of the last signal that asked to end the program (0: none).
int LastTerminationSignal();

} // namespace Platform
