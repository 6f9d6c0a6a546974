#pragma once

#include <string>

// The words on the resource table's pictures that a location draws where a thing takes its clicks
// (a gate's stone, a statue, a padlock, a sign), on the HUD's buttons over every location, on the
// minigames' pieces and on the menus' buttons, in place of their ids: a player reads what the
// thing is. False for any other picture.
bool ThingPictureWords(const std::string& name, std::string& label);

// Words made of an id for a picture drawn to be clicked that has none of its own: the parts that
// say what it shows, in small letters, a number apart ("IMAGE_DUNGEON_ROPE_ICO": "Rope",
// "IMAGE_ORDER_MG_STAL1": "Stal 1"), so that no such picture shows an id.
std::string WordsOfId(const std::string& name);
