#pragma once

#include <string>
#include <utility>
#include <vector>

// The main menu's data files, named as they sit under "properties\\": the menu, options and
// profile-chooser scenes, the credits cutscene and the menu's string tables. Every clip the game looks up by
// name carries a label with that name, so the generated screens show what each element is.
std::vector<std::pair<std::string, std::string>> MenuPropertyFiles();
