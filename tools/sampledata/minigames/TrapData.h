#pragma once

#include "framework/base/ImageLib.h"

#include <string>
#include <utility>
#include <vector>

// The trap board sample: the screen's scene (board layers, stage posts, lever, arrow places and
// the texts), its string table, and three small solvable stages for each of the level sets "H",
// "I" and "L", named as they sit under "properties\\".
std::vector<std::pair<std::string, std::string>> TrapPropertyFiles();

// The pictures of the group "TrapMiniGame" at the sizes the scene's board is laid out for (cells
// of 96 pixels); false for any other name.
bool TrapPictureSize(const std::string& name, int& width, int& height);

// The group's particle effects, which all use the sample particle: manifest lines for inside
// the group's "Resources" element.
std::string TrapParticleResources(const std::string& particleFile);

// The pictures that say what each cell of the board is: the floor (two stone tones, "Floor"), the
// exit column ("Exit"), the lever ("Restart lever"), the explorer ("Hero"), the figures by what
// they do ("Figure" to push, "Rock" that stops fire, "Wall", "Crystal"), the fire figure ("Fire")
// with its mouth on the side it shoots from, the dead-end sign ("Stuck"). The explorer and the
// fire figure, which the board turns, write their words along each edge. Null for any other name.
ImageLib::ImagePtr TrapPicture(const std::string& name);
