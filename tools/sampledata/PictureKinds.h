#pragma once

#include "SamplePictures.h"

#include <string>

// The kind of a generated picture, from its resource id and size: what the game does with the
// picture decides how the sample data draws it (a button blue, an item gold, a way out red, a
// full-screen picture as a flat background, ...).
PictureKind KindOfPicture(const std::string& id, int width, int height);

// Whether the picture is one of the mouse pointer's (the game's pointer slots).
bool IsPointerPicture(const std::string& id);
