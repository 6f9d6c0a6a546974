#pragma once

#include "../SamplePictures.h"

#include <string>
#include <utility>
#include <vector>

// The camp, the story's first location, on the sample data: its scene with every clip and
// description record the scene loader binds (tent, excavation and chest objects, birds, sky,
// minigame pointer and exit arrow), its hidden-object scene, string table, critical-moment scene
// and opening cutscene, named as they sit under "properties\\". The pictures are those of the
// groups "CampGame" and "RotateGame", which the generator makes from the resource table (each
// shows its own name).
std::vector<std::pair<std::string, std::string>> CampPropertyFiles();

// The size of a camp picture that is not of the default size; false for any other.
bool CampPictureSize(const std::string& name, int& width, int& height);

// The name a camp picture shows when it is not its id's; false for any other.
bool CampPictureLabel(const std::string& name, std::string& label);
// The kind of a camp picture the search has a player click: its things to find, drawn as things to
// click; false for any other picture.
bool CampPictureKind(const std::string& name, PictureKind& kind);

// The pictures of the camp's clickable objects, which the resource table does not name: the id
// its clip shows, the object's name written on it, its size (the object's area), and whether it
// is the way out of the camp.
struct CampObjectPicture
{
    std::string id;
    std::string label;
    int width;
    int height;
    bool exit;
};
std::vector<CampObjectPicture> CampObjectPictures();
