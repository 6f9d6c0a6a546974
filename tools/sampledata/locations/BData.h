#pragma once

#include "../SamplePictures.h"

#include <string>
#include <utility>
#include <vector>

// The temple entrance, the story's second location, on the sample data: its scene with every clip
// and description record the scene loader and the script bind (the gate, the two snakes and their
// eye sockets, the stone places, the wall's hiding place, the trunk, the statue, the trace, the
// items, glows, signs, the bat's layer, the pointers), its hidden-object scene, string table,
// critical-moment scene and the second cutscene, named as they sit under "properties\\". The
// pictures are those of the group "EntranceGame", which the generator makes from the resource
// table (each shows its own name), and the pictures of the clickable objects below.
std::vector<std::pair<std::string, std::string>> EntrancePropertyFiles();

// The label of a picture of the search behind the gate: the word of its list entry; false for any
// other picture.
bool EntrancePictureLabel(const std::string& name, std::string& label);

// The size of an entrance picture that is not of the default size; false for any other.
bool EntrancePictureSize(const std::string& name, int& width, int& height);

// The pictures of the entrance's clickable objects, which the resource table does not name: the
// id its clip shows, the object's name written on it, its size (the object's area), and whether
// it is the way out.
struct EntranceObjectPicture
{
    std::string id;
    std::string label;
    int width;
    int height;
    bool exit;
};
std::vector<EntranceObjectPicture> EntranceObjectPictures();

// The kind of an entrance picture the scene shows over a clickable area: the items as they lie
// and sit in their sockets, and what the statue, the trunk, the wall, the snakes and the signs
// show over their areas; false for any other picture.
bool EntrancePictureKind(const std::string& name, PictureKind& kind);
