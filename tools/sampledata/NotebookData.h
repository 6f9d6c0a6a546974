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
