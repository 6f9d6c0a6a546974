#pragma once

#include <string>

// A picture of a location's clickable object or item that the resource table does not name: the id
// its clip shows, the name written on it, its size and whether it is an item, a way out, a thing
// or scenery (something to look at that takes no click where it is drawn). A picture with a
// `turned` name shows it upside down in its lower half, for a thing the scene turns half round.
struct LocationObjectPicture
{
    enum Kind
    {
        Thing,
        Item,
        Exit,
        Scenery,
    };
    std::string id;
    std::string label;
    int width;
    int height;
    Kind kind;
    std::string turned = {};
};
