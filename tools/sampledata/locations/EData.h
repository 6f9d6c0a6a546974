#pragma once

#include "LocationObjectPicture.h"

#include <string>
#include <utility>
#include <vector>

// Location E on the sample data: its five scenes (the clearing E1, the stream E2, the room of the
// statues E3, the searches E4 and E5) with every clip, description record and text the scene
// loader and the handlers address, the five string tables, the two critical-moment scenes and
// cutscene 4, named as they sit under "properties\\". The pictures are those of the group
// "MacroEGame" (each shows its own name) and the objects' and items' own pictures below.
std::vector<std::pair<std::string, std::string>> LocationEPropertyFiles();

// The size of a picture of location E that is not of the default size; false for any other.
bool LocationEPictureSize(const std::string& name, int& width, int& height);
// The label a picture of location E shows in place of its name: the clearing's signs, small enough
// to lie side by side under a gate, show "Grn1", "Red1", "Blu1" and "Blu2"; false for any other.
bool LocationEPictureLabel(const std::string& name, std::string& label);

// The pictures of location E's clickable objects and items, which the resource table does not name.
std::vector<LocationObjectPicture> LocationEPictures();

// The group's particle effects, which all use the sample particle: manifest lines for inside the
// group's "Resources" element.
std::string LocationEParticleResources(const std::string& particleFile);
