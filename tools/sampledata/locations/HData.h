#pragma once

#include "../SamplePictures.h"
#include "LocationObjectPicture.h"

#include <string>
#include <utility>
#include <vector>

// Location H on the sample data: its three scenes (the stalactite cave H1, the chest hall H2, the
// gate hall H3) with every clip, description record, scene variable and text the scene loader and
// the handlers address, the three string tables, the critical-moment scene, cutscene 6 and the
// pipes scene of the third chest, named as they sit under "properties\\". The pictures are those
// of the group "MacroHGame" (each shows its own name) and the objects' own pictures below.
std::vector<std::pair<std::string, std::string>> LocationHPropertyFiles();

// The size of a picture of location H that is not of the default size; false for any other.
bool LocationHPictureSize(const std::string& name, int& width, int& height);

// The pictures of location H's clickable objects and items, which the resource table does not name.
std::vector<LocationObjectPicture> LocationHPictures();

// The kind and the words of the gem gate's pictures, which show where the gate takes its clicks:
// its seal and its frame of keyholes, things to click. False for any other picture.
bool LocationHPictureKind(const std::string& name, PictureKind& kind);
bool LocationHPictureLabel(const std::string& name, std::string& label);

