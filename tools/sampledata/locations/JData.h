#pragma once

#include "../SamplePictures.h"
#include "LocationObjectPicture.h"

#include <string>
#include <utility>
#include <vector>

// Location J, the hall of the statues, on the sample data: the hall J1 with every clip and
// description record the scene set-up and the handlers address (three reliefs, the gate with its
// two pictures and the minigame pointer's place, the trace, twelve statues with their glows and
// the places of the ten pieces, the pieces and the machete), the hidden-object scene behind the
// gate, the string table and the critical-moment scene, named as they sit under "properties\\".
// The pictures are those of the group "MacroJGame" (each shows its own name) and the objects' own
// pictures below.
std::vector<std::pair<std::string, std::string>> LocationJPropertyFiles();

// The size of a picture of location J that is not of the default size; false for any other.
bool LocationJPictureSize(const std::string& name, int& width, int& height);

// The pictures of location J's clickable objects and items, which the resource table does not name.
std::vector<LocationObjectPicture> LocationJPictures();

// The kind and the words of the search's things to find: things to click, with the words their
// list shows. False for any other picture.
bool LocationJPictureKind(const std::string& name, PictureKind& kind);
bool LocationJPictureLabel(const std::string& name, std::string& label);
