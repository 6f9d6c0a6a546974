/*
 * Gives the abstract screen interface's virtual destructor its out-of-line definition.
 */
#include "game/minigames/trap/TrapEffects.h"

TrapEffects::~TrapEffects() = default;
