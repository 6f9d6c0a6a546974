#pragma once

#include "framework/base/ImageLib.h"

#include <string>
#include <utility>
#include <vector>

// The most wheels a stage of the sample has ("MaxWheels"): the first stage has four and each
// solved stage adds one, so the game is won after kWheelsMaxWheels - 3 stages.
inline constexpr int kWheelsMaxWheels = 5;
inline constexpr int kWheelsStages = kWheelsMaxWheels - 3;

// The wheels sample: the screen's scene (both backgrounds, location D's fires and location K's
// lava, the table with five arms, the centre colours, the eyes and the signs of a solved stage,
// the click areas and the tuning values with "MaxWheels") and its string table with the
// tutorial texts, named as they sit under "properties\\".
std::vector<std::pair<std::string, std::string>> WheelsPropertyFiles();

// The pictures of the group "WheelsMinigame2D" at the sizes the scene is laid out for; false for
// any other name.
bool WheelsPictureSize(const std::string& name, int& width, int& height);

// The group's particle effects, which all use the sample particle: manifest lines for inside
// the group's "Resources" element.
std::string WheelsParticleResources(const std::string& particleFile);

// The pictures that show the game's colours: the wheel, its four quarters each painted in one of
// the four colours with the colour's word, so the quarter a wheel turns towards the middle of the
// table shows which colour it stands at; and the middle's colours, each painted in its colour with
// its word. Null for any other name.
ImageLib::ImagePtr WheelsPicture(const std::string& name);
