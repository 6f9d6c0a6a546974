#pragma once

#include "../SamplePictures.h"
#include "LocationObjectPicture.h"

#include <string>
#include <utility>
#include <vector>

// Location G on the sample data: its two scenes (the dungeon G1 and the cenote G2) with every clip,
// description record, text and variable the scene loader and the handlers address, the two string
// tables, the critical-moment scene and cutscene 5, named as they sit under "properties\\". The
// pictures are those of the group "DungeonGame" (each shows its own name) and the objects' own
// pictures below.
std::vector<std::pair<std::string, std::string>> LocationGPropertyFiles();

// The size of a picture of location G that is not of the default size; false for any other.
bool LocationGPictureSize(const std::string& name, int& width, int& height);

// The words a picture of location G's group shows instead of its id, where the id reads as nothing
// to a player; false for any other picture.
bool LocationGPictureLabel(const std::string& name, std::string& label);
// The kind of the dungeon's and the cenote's own pictures that show a thing a player clicks or uses
// an item on, where it takes its clicks (the wheel, the rock, the lever, the planks, the raft):
// things to click. False for any other picture.
bool LocationGPictureKind(const std::string& name, PictureKind& kind);

// The pictures of location G's clickable objects and items, which the resource table does not name.
std::vector<LocationObjectPicture> LocationGPictures();

// The particle effects location G's scenes name, as manifest lines of its group (all show the
// sample particle).
std::string LocationGParticleResources(const std::string& particleFile);
