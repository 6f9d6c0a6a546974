#pragma once

#include <functional>

namespace Plox
{

// Values a part of the program keeps for the whole run of the process: first-run flags, small
// random sources of their own. A real run of the game starts them fresh; a second application
// started in the same process (tests do so) would find them used and take another course than
// the first. Each such part registers how its values go back to their start, and
// ResetProcessValues runs every registered reset.
// Registers a reset (at static initialisation: the result initialises a flag); always true.
bool RegisterProcessValuesReset(std::function<void()> reset);
void ResetProcessValues();

} // namespace Plox
