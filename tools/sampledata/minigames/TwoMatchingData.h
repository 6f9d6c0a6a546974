#pragma once

#include <string>
#include <utility>
#include <vector>

// The two-matching sample: the screen's scene (background, top, board, three slots), its string
// table with the tutorial texts, and the level scenes of the four copies ("First" of location D,
// "Second" of location E, "Third" and "Fourth"), two or three small levels each, every level with
// one pair, named as they sit under "properties\\".
std::vector<std::pair<std::string, std::string>> TwoMatchingPropertyFiles();

// The pictures of the group "TwoMatchingMinigame" at the sizes the scene is laid out for (the
// element pictures wide enough to show their long names); false for any other name.
bool TwoMatchingPictureSize(const std::string& name, int& width, int& height);

// The group's particle effects, which all use the sample particle: manifest lines for inside
// the group's "Resources" element.
std::string TwoMatchingParticleResources(const std::string& particleFile);
