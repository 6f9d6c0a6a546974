/*
 * Holds the out-of-line definition of the host interface's virtual destructor.
 */
#include "game/screens/StartupHost.h"

StartupHost::~StartupHost() = default;
