#pragma once

#include "framework/graphics/Color.h"

#include <string>

namespace Plox
{
class XMLAttributes;
}

// One picture of the splash list: the file, its three times in seconds, where it is drawn and
// the background colour around it.
struct SplashEntry
{
    std::string path;
    float fadeIn = 0.0f;
    float fadeOut = 0.0f;
    float stay = 0.0f;
    int posX = 0;
    int posY = 0;
    Plox::Color colour{0, 0, 0, 255};
};

// Reads an entry from the attributes of a "Splashscreen" element. "FadeIn", "FadeOut", "Stay",
// "PosX" and "PosY" must be whole numbers (times may have a fraction and must not be negative);
// "R", "G" and "B" are 0 when absent or empty. False, with the reason in `error`, when an
// attribute is missing or not a number.
bool ParseSplashEntry(const Plox::XMLAttributes& attributes, SplashEntry& entry, std::string& error);
