#pragma once

#include <string>

// The words a location's clickable thing shows on its picture, made from the name its scene gives
// the thing when that name is a programmer's ("F1Gate", "D1GotoD2", "TENT_CHEST", "Eye_Green"):
// the thing in plain words with a capital first ("Gate", "Way to D2", "Tent chest", "Green eye").
// A scene's own prefix goes; a number stays ("Fire 3"), as it tells things of one screen apart.
// Words already plain ("Gold key") come back as they are.
std::string ThingWords(const std::string& name);
