#pragma once

#include "framework/base/ImageLib.h"

#include <string>
#include <utility>
#include <vector>

// The main menu's data files, named as they sit under "properties\\": the menu, options and
// profile-chooser scenes, the credits cutscene and the menu's string tables. Every button shows
// what it does, so the generated screens can be played by looking at them.
std::vector<std::pair<std::string, std::string>> MenuPropertyFiles();

// The words a sign's picture shows (the answers of the questions, the name entry's and the profile
// chooser's OK and cancel, the in-game menu's and the options' exit): false for other pictures.
bool MenuSignWords(const std::string& name, std::string& words);

// The size of a picture of the menu screens; false for other pictures.
bool MenuPictureSize(const std::string& name, int& width, int& height);

// A menu picture drawn with more than its name: the profiles' list panel with a box where each of
// its rows lies (the rows are buttons the player clicks, drawn only when chosen); null for others.
ImageLib::ImagePtr MenuPicture(const std::string& name);
