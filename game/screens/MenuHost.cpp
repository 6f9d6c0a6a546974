/*
 * Defines MenuHost's virtual destructor out of line, in one place.
 */
#include "game/screens/MenuHost.h"

MenuHost::~MenuHost() = default;
