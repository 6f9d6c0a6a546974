#pragma once

#include "framework/base/ImageLib.h"

#include <string>
#include <utility>
#include <vector>

// The HUD bar's data files, named as they sit under "properties\\": the layout "Menu.xml" with
// its mode and transition clips, and a decorations scene describing three fish jumps.
std::vector<std::pair<std::string, std::string>> HudPropertyFiles();

// The size of a HUD picture, and extra attributes of its manifest line (the bat's two cels);
// false for an id the HUD does not show. HUD pictures show their own names.
bool HudPicture(const std::string& id, int& width, int& height, std::string& attributes);

// The see-through part of a HUD picture, in its pixels: the hidden-object bar is a frame round the
// list of things to find, which the location draws below the HUD, the message box's portrait
// leaves the inventory's cells below it clear, and the time bar lights only the part that shows
// time left; false for a picture without one.
bool HudPictureWindow(const std::string& id, int& x, int& y, int& width, int& height);

// The torch the camp's shed gives, as the HUD shows it once the player holds it: a slot of the HUD
// with the torch in it, its flame up and its handle in an item's gold, and its name across it;
// null for any other id.
ImageLib::ImagePtr HudTorchPicture(const std::string& id);
