#pragma once

#include "../SamplePictures.h"
#include "../locations/LocationObjectPicture.h"

#include <string>
#include <utility>
#include <vector>

// The memo board, location C, on the sample data: its scene (the gate's clip, the jewel and
// dragging layers, the holes, the chink with its crystal, the crystal's slot, the launcher, the
// accept and reset buttons, the exit to location D, the glows and the stage signs) and its
// string table with the tutorial texts, named as they sit under "properties\\". The pictures are
// those of the group "MemoGame", made from the resource table.
std::vector<std::pair<std::string, std::string>> MemoPropertyFiles();

// The size of a picture of the group that is not of the default size: the gate, the jewels and
// the buttons at the sizes the scene is laid out for; false for any other name.
bool MemoPictureSize(const std::string& name, int& width, int& height);
// The kind of a picture of the group where its name does not tell it: the jewels are what the
// player picks up, the gate what they sit in; false for any other name.
bool MemoPictureKind(const std::string& name, PictureKind& kind);
// The label a picture of the group shows in place of its name: a jewel, too small for "ITEM1" in
// letters 12 pixels high, shows "IT1", the chink's crystal "Crystal", the accept button "ACCEPT"
// (the word the tutorial calls it by); false for any other name.
bool MemoPictureLabel(const std::string& name, std::string& label);

// The gate's picture: the stone with its seventeen holes drawn where the rules put them (each
// hole's offset from the gate's middle), so the holes show wherever the gate lies; null for any
// other name.
ImageLib::ImagePtr MemoPicture(const std::string& name);

// The pictures of the board's clickable things that the resource table does not name: the
// crystal's slot and the launcher the crystal brings out, each showing its object's name.
std::vector<LocationObjectPicture> MemoObjectPictures();

// The group's particle effects, which all use the sample particle: manifest lines for inside
// the group's "Resources" element.
std::string MemoParticleResources(const std::string& particleFile);
