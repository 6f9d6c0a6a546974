#pragma once

#include "framework/base/ImageLib.h"

#include <cstdint>
#include <string>

// The generated pictures of the sample data. Every picture a player can see carries its own
// resource name, so a screen built from sample data shows what is where.

// A framed rectangle in a colour of its own (from the name), with a diagonal so orientation
// shows and the name written across its middle in white on a dark band, as large as fits.
ImageLib::ImagePtr NamedPicture(const std::string& name, int width, int height);

// One colour everywhere with the name written over it; each pixel keeps the picture's alpha, so
// a picture whose alpha decides where it is hit is hit exactly as before the name was written.
ImageLib::ImagePtr NamedSolid(const std::string& name, int width, int height, std::uint32_t argb);

// Writes the name across the middle of a picture (a dark band, white letters), keeping every
// pixel's alpha.
void WriteName(ImageLib::Image& image, const std::string& name);

// The least width (at least `width`) at which the name fits on a picture in the smallest letters.
int WidthToShowName(const std::string& name, int width);

// One colour everywhere, no name: for alpha masks, which are never seen on their own.
ImageLib::ImagePtr Solid(int width, int height, std::uint32_t argb);
