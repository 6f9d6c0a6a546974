#pragma once

#include <string>

namespace Plox
{

// Set by the developer switches of the command line and read by the game's
// start-up and its screens; they live for the whole process.
// "/cutscene": play this cutscene file first.
extern bool gbCutsceneSwitch;
extern std::string gCutsceneSwitchFile;
// "/HO": the text after the switch is kept, not used further.
extern bool gbHOSwitch;
extern std::string gHOSwitchText;

// Clears the four (for tests).
void ResetDeveloperSwitches();

} // namespace Plox
