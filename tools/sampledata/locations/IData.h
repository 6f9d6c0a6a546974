#pragma once

#include "../SamplePictures.h"
#include "LocationObjectPicture.h"

#include <string>
#include <utility>
#include <vector>

// Location I on the sample data: its three scenes (the hall I1, the cliff I2, the lake I3) with every
// clip and description record the scene loader and the handlers address, its two hidden-object
// scenes, the three string tables, the critical-moment scene, cutscene 7 and the pipes' scene of
// the door to I3, named as they sit under "properties\\". The pictures are those of the group
// "MacroIGame" (each shows its own name) and the objects' own pictures below.
std::vector<std::pair<std::string, std::string>> LocationIPropertyFiles();

// The label of a picture of I3's two searches: the word of its list entry; false for any other
// picture.
bool LocationIPictureLabel(const std::string& name, std::string& label);
// The kind of the location's pictures that show a thing a player clicks: the roots and the thick
// root a blade cuts, and the searches' things to find, things to click. False for any other picture.
bool LocationIPictureKind(const std::string& name, PictureKind& kind);

// The size of a picture of location I that is not of the default size; false for any other.
bool LocationIPictureSize(const std::string& name, int& width, int& height);

// The pictures of location I's clickable objects and items, which the resource table does not name.
std::vector<LocationObjectPicture> LocationIPictures();

// The resource entries of the particles location I's ambient effects add, all drawn from the
// sample particle description `particleFile`.
std::string LocationIParticleResources(const std::string& particleFile);
