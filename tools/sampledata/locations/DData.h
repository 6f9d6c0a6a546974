#pragma once

#include "../SamplePictures.h"
#include "LocationObjectPicture.h"

#include <string>
#include <utility>
#include <vector>

// Location D on the sample data: its three scenes (the hall D1, the chamber of the masks D2, the
// room of the paintings D3) with every clip and description record the scene loader and the
// handlers address, the three string tables, the critical-moment scene and cutscene 3, named as
// they sit under "properties\\". The pictures are those of the group "MacroDGame" (each shows its
// own name) and the objects' own pictures below.
std::vector<std::pair<std::string, std::string>> LocationDPropertyFiles();

// The size of a picture of location D that is not of the default size; false for any other.
bool LocationDPictureSize(const std::string& name, int& width, int& height);

// The pictures of location D's clickable objects and items, which the resource table does not name.
std::vector<LocationObjectPicture> LocationDPictures();

// The kind and the words of D3's panel pictures: each button's symbol a thing to click, with the
// word the list names it by; pressed, scenery that says so. False for any other picture.
bool LocationDPictureKind(const std::string& name, PictureKind& kind);
bool LocationDPictureLabel(const std::string& name, std::string& label);
