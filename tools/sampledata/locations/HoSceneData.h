#pragma once

#include <string>
#include <vector>

// One thing to find in a location's hidden-object scene: the text its list shows, its kind, its
// picture and where it lies.
struct HoSceneElement
{
    const char* text;
    const char* kind;
    const char* picture;
    int x;
    int y;
};

// A location's hidden-object scene file: its background, the clips the location binds (the HUD,
// the items, the list, and any further empty layers named in `layers`) and the numbered elements
// with their texts, kinds and pictures; each element's record gives it the words of its text ("A
// bone."). The list of names is one row (a column of one), so it fits
// the HUD's hidden-object bar.
// The label of a thing's picture: the word its list shows, so a player matches the two. False when
// `picture` is none of the elements' pictures.
bool HoElementPictureLabel(const std::vector<HoSceneElement>& elements, const std::string& picture,
                           std::string& label);

// Whether `picture` is one of the elements' pictures: a thing the search has a player click, drawn
// as a thing to click.
bool IsHoElementPicture(const std::vector<HoSceneElement>& elements, const std::string& picture);

std::string HoSceneXml(const std::string& sceneName, const std::string& background,
                       const std::vector<HoSceneElement>& elements, const std::vector<std::string>& layers = {});
