#pragma once

#include <string>
#include <utility>
#include <vector>

// The main menu's data files, named as they sit under "properties\\": the menu, options and
// profile-chooser scenes, the credits cutscene and the menu's string tables. Every button shows
// what it does, so the generated screens can be played by looking at them.
std::vector<std::pair<std::string, std::string>> MenuPropertyFiles();

// The size of a picture of the menu screens; false for other pictures.
bool MenuPictureSize(const std::string& name, int& width, int& height);
