#pragma once

#include <string>
#include <utility>
#include <vector>

// A generated picture: where it goes in the game pack, the name it shows, its size.
struct SamplePicture
{
    std::string path;
    std::string name;
    int width;
    int height;
};

// The hidden-object sample: a hidden-object scene with four elements (two under one text), a
// scene of minigame pointers (one clip with a direction) and a location arrow, their pictures,
// which show their own names, and the tutorial's string table.
std::vector<std::pair<std::string, std::string>> HoGameFiles();
std::vector<SamplePicture> HoPictures();
// Named as they sit under "properties\\".
std::vector<std::pair<std::string, std::string>> HoPropertyFiles();
