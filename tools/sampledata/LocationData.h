#pragma once

#include <string>

// The resource group "SampleLocation" of the sample take-and-use location: the pictures of its
// three items (each with a texture, an icon and a lay picture), the start-hint sound and the
// particle effects of picking up, floating and glimmering. The particle entries name no
// description file, so each gives a silent effect.
std::string SampleLocationResources(const std::string& sound);
