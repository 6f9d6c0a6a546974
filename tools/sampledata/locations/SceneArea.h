#pragma once

#include "LocationObjectPicture.h"
#include "SceneXml.h"

#include <span>
#include <string>

// One clickable area of a location's scene: where it is, its description record and whether it is
// a way out (drawn red).
struct SceneArea
{
    const char* name;
    const char* record;
    int x;
    int y;
    int width;
    int height;
    bool exit;
};

// The description record of each area, with the words the hints give the area's name as its
// click text; a record several areas share is written once.
std::string SceneAreaRecords(std::span<const SceneArea> areas, std::span<const TextWords> hints);
// The area's own picture as the location lists it: the id, the area's name written on it, the
// area's size, and a way out or a thing.
LocationObjectPicture SceneAreaPicture(const SceneArea& area, const std::string& id);
