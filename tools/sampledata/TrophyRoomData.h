#pragma once

#include "framework/base/ImageLib.h"

#include <string>
#include <utility>
#include <vector>

// The nineteen trophies' texts: their name and description ids and a sample name and description
// (each short enough for one line of the trophy list, whose progress bar lies under the first
// line).
struct TrophyText
{
    const char* nameId;
    const char* descId;
    const char* name;
    const char* description;
};
const std::vector<TrophyText>& TrophyTexts();

// The size of a picture of the trophy room's rows and shelf: the icons, the progress bar and its
// frame, the signs and the glow; false for any other picture.
bool TrophyRoomPictureSize(const std::string& name, int& width, int& height);

// The pictures of the trophy room that are more than a plain picture of their kind: the progress
// bar, which lies in its frame as the rows place the two, and the glow that rims a trophy on the
// shelf; null for any other.
ImageLib::ImagePtr TrophyRoomPicture(const std::string& name);

// The trophy room's two scenes, named as they sit under "properties\\": the shelf with a place, a
// hover area (its size and the trophy's name as its hover words) for every trophy, the glow and the
// two button places; and the list with the button places. Every clip carries a label with its name.
std::vector<std::pair<std::string, std::string>> TrophyRoomPropertyFiles();
