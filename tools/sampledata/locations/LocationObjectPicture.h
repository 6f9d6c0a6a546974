#pragma once

#include <string>

// A picture of a location's clickable object or item that the resource table does not name: the id
// its clip shows, the name written on it, its size and whether it is an item, a way out, a thing,
// or scenery: a picture that shows in words the state of a puzzle and takes no click.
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
};
