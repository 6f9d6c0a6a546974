#pragma once

#include "framework/base/ImageLib.h"

#include <string>
#include <utility>
#include <vector>

// The stone board sample: its scene ("SceneWheels.xml": the board's place, the flies, the bat
// and the HUD) with its string table ("localized\D.xml", the start hint), and its pictures, which the resource id table does not name: the background, the
// three monuments, the four middle symbols, and for each board of four, five and six stones the
// stones' four pictures (one column, two rows: a half step above a whole one) and their button
// highlights. They go with the wheels' group "WheelsMinigame2D", which location D holds.
std::vector<std::pair<std::string, std::string>> StonesPropertyFiles();

// One generated picture of the group: its resource id, its file in the game pack, its picture
// and the rows of cels it holds.
struct StonesPicture
{
    std::string id;
    std::string path;
    ImageLib::ImagePtr picture;
    int rows = 1;
};
std::vector<StonesPicture> StonesPictures();

// Manifest lines for inside the group's "Resources" element: the pictures above and the
// particles of the flies and the wins, which use the sample particle.
std::string StonesResources(const std::vector<StonesPicture>& pictures, const std::string& particleFile);
