/*
 * Defines the process-wide switch variables and a reset that puts them back to their initial
 * values.
 */
#include "framework/app/DeveloperSwitches.h"

namespace Plox
{

bool gbCutsceneSwitch = false;
std::string gCutsceneSwitchFile;
bool gbHOSwitch = false;
std::string gHOSwitchText;

void ResetDeveloperSwitches()
{
    gbCutsceneSwitch = false;
    gCutsceneSwitchFile.clear();
    gbHOSwitch = false;
    gHOSwitchText.clear();
}

} // namespace Plox
