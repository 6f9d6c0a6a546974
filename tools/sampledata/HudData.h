#pragma once

#include <string>
#include <utility>
#include <vector>

// The HUD bar's data files, named as they sit under "properties\\": the layout "Menu.xml" with
// its mode and transition clips, and a decorations scene describing three fish jumps.
std::vector<std::pair<std::string, std::string>> HudPropertyFiles();

// The size of a HUD picture, and extra attributes of its manifest line (the bat's two cels);
// false for an id the HUD does not show. HUD pictures show their own names.
bool HudPicture(const std::string& id, int& width, int& height, std::string& attributes);
