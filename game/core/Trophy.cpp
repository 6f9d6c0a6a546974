/*
 * Holds the defaulted destructor of the trophy interface, defined out of line.
 */
#include "game/core/Trophy.h"

Trophy::~Trophy() = default;
