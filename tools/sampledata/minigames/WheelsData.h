#pragma once

#include <string>
#include <utility>
#include <vector>

// The wheels sample: the screen's scene (both backgrounds, location D's fires and location K's
// lava, the table with five arms, the centre colours, the eyes and the signs of a solved stage,
// the click areas and the tuning values with "MaxWheels" 5) and its string table with the
// tutorial texts, named as they sit under "properties\\".
std::vector<std::pair<std::string, std::string>> WheelsPropertyFiles();

// The pictures of the group "WheelsMinigame2D" at the sizes the scene is laid out for; false for
// any other name.
bool WheelsPictureSize(const std::string& name, int& width, int& height);

// The group's particle effects, which all use the sample particle: manifest lines for inside
// the group's "Resources" element.
std::string WheelsParticleResources(const std::string& particleFile);
