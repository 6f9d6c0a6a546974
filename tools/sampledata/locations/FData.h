#pragma once

#include "LocationObjectPicture.h"
#include "../SamplePictures.h"

#include <string>
#include <utility>
#include <vector>

// Location F on the sample data: its scene F1 (the chamber of the masks, the stairs, the lockers,
// the chest and the gate) with every clip, description record, text and fish variable the scene
// loader and the handlers address, its string table and its critical-moment scene, named as they
// sit under "properties\\". The pictures are those of the group "MacroFGame" (each shows its own
// name) and the objects' and items' own pictures below.
std::vector<std::pair<std::string, std::string>> LocationFPropertyFiles();

// The size of a picture of location F that is not of the default size; false for any other.
bool LocationFPictureSize(const std::string& name, int& width, int& height);

// The kind and the words of a picture of location F's own resources that differs from its id's
// (the web and the chest green where they take clicks, the stairs and the chest named in words);
// false for any other.
bool LocationFPictureKind(const std::string& name, PictureKind& kind);
bool LocationFPictureLabel(const std::string& name, std::string& label);

// The pictures of location F's clickable objects and items, which the resource table does not name.
std::vector<LocationObjectPicture> LocationFPictures();
