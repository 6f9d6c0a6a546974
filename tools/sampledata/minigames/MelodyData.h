#pragma once

#include "../SamplePictures.h"

#include <string>
#include <utility>
#include <vector>

// The stalactite melody sample: the scene "SceneH_Order.xml" (eight stalactites with their click
// areas, three basins, the three short melodies, the tutorial texts) and the string table
// "Order.xml", named as they sit under "properties\\".
std::vector<std::pair<std::string, std::string>> MelodyPropertyFiles();

// The pictures of the scene at the sizes it is laid out for; false for any other name.
bool MelodyPictureSize(const std::string& name, int& width, int& height);
// The stalactites are what the player clicks; false for any other name.
bool MelodyPictureKind(const std::string& name, PictureKind& kind);

// Where a sound of the sample lies: each stalactite's note has a tone of its own, every other
// sound the common one.
std::string MelodySoundPath(const std::string& name, const std::string& common);
// The notes' sound files (without ".wav") and their tone periods in samples.
std::vector<std::pair<std::string, int>> MelodyNoteSounds();

// The melody's particle effects: manifest lines for inside the group's "Resources" element. The
// burst of a right strike and that of a wrong one have description files of their own (the
// sample burst in green and in red, beside the sample particle); the rest use `particleFile`.
extern const char* const kMelodyRightParticleFile;
extern const char* const kMelodyWrongParticleFile;
std::string MelodyParticleResources(const std::string& particleFile);
