#pragma once

#include "LocationObjectPicture.h"

#include <string>
#include <utility>
#include <vector>

// Location K, the halls of the figures, on the sample data: the three hall scenes with every clip,
// particle, fader, balloon and description record the set-up and the handlers address (K1's
// postuments, pylons with their lightning, gate, paintings, secret doors with their sliding
// pictures, ornaments, 22 decorations and essence sources, and the places of the four figures;
// K2's and K3's altars, heads, gates, targets, bridges and ways back), the nine item records, the
// string tables, the critical-moment scene and the halls' cutscene (Cutscene8), named as they sit
// under "properties\\". The pictures are those of the group "MacroKGame" (each shows its own
// name) and the objects' own pictures below.
std::vector<std::pair<std::string, std::string>> LocationKPropertyFiles();

// The size of a picture of location K that is not of the default size; false for any other.
bool LocationKPictureSize(const std::string& name, int& width, int& height);

// The pictures of location K's clickable objects and items, which the resource table does not name.
std::vector<LocationObjectPicture> LocationKPictures();

// The group's particle effects, which all use the sample particle: manifest lines for inside the
// group's "Resources" element.
std::string LocationKParticleResources(const std::string& particleFile);
