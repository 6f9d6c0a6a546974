#pragma once

#include <string>

// The words on the resource table's pictures that a location draws where a thing takes its clicks
// (a gate's stone, a statue, a padlock, a sign), on the HUD's buttons over every location, on the
// minigames' pieces and on the menus' buttons, in place of their ids: a player reads what the
// thing is. False for any other picture.
bool ThingPictureWords(const std::string& name, std::string& label);
