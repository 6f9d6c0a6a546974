#pragma once

#include <string>
#include <utility>
#include <vector>

// The notebook's data files, named as they sit under "properties\\": its scene with the map of the
// eight chapters and the 25 location icons, and its string table.
std::vector<std::pair<std::string, std::string>> NotebookPropertyFiles();

// The size of a generated notebook picture (the map, icons, bookmarks, arrows and sketches);
// false for a name that is not one of them.
bool NotebookPictureSize(const std::string& name, int& width, int& height);

// The words a notebook picture shows instead of its name: its two close areas say what they do
// (a player who missed the tutorial's last step had no other way to learn it); false for any
// other picture.
bool NotebookPictureLabel(const std::string& name, std::string& label);
