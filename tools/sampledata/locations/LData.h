#pragma once

#include "../SamplePictures.h"
#include "LocationObjectPicture.h"

#include <string>
#include <utility>
#include <vector>

// Location L, the yard at the end of the story, on the sample data: the yard L1 with every clip,
// fader, description record and text the scene set-up and the handlers address (the toolbox, the
// doormat and its lifted second place, the first doors with their locks, the fence, the figures,
// the chest, the second doors with their handle, the minigame pointers' places and the rat), its
// string table, cutscenes 9 and 10 and the pipes' board of the chest, named as they sit under
// "properties\\". The pictures are those of the group "MacroLGame" (each shows its own name) and
// the objects' own pictures below.
std::vector<std::pair<std::string, std::string>> LocationLPropertyFiles();

// The size of a picture of location L that is not of the default size; false for any other.
bool LocationLPictureSize(const std::string& name, int& width, int& height);

// The kind and the words of a picture of the group that its id would not give well (the handle set
// on the second doors and turned as they open is scenery with words of its own); false for any other.
bool LocationLPictureKind(const std::string& name, PictureKind& kind);
bool LocationLPictureLabel(const std::string& name, std::string& label);

// The pictures of location L's clickable objects and items, which the resource table does not name.
std::vector<LocationObjectPicture> LocationLPictures();
