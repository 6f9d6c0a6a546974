#pragma once

#include <initializer_list>
#include <string>
#include <vector>

// Pieces of the sample locations' scene and string-table files, written the same way by each.

// A picture element showing the image of the id.
std::string ScenePicture(const std::string& id);
// A clip at (x, y) holding the content.
std::string SceneClip(const std::string& name, int x, int y, const std::string& content = "");
// An empty clip at the root's origin for each item that a location brings in or creates there and
// whose clip the root lacks: the item's delegate takes it (the inventory, or the item at its own
// place, draws the item).
std::string CarriedItemClips(const std::string& root, std::initializer_list<const char*> items);
// The description record of a clickable area: its size and hint.
std::string SceneAreaRecord(const std::string& record, int width, int height, const std::string& hint);
// The description record of an item whose one picture serves as texture, icon and lying picture.
std::string SceneItemRecord(const std::string& record, const std::string& id);
// Scene texts whose value is their own id, so a player (and a test) sees which one showed.
std::string SceneTexts(std::initializer_list<const char*> ids);
std::string SceneTexts(const std::vector<std::string>& ids);
// A whole scene file: its library, clip tree and variables.
std::string SceneFileXml(const std::string& name, const std::string& library, const std::string& root,
                         const std::string& variables);
// A critical moment's scene: the picture in a clip of the name at the screen's centre, shown for
// five seconds or until a click.
std::string CriticalSceneXml(const std::string& name, const std::string& clip, const std::string& picture);
// A string table whose texts are their own ids.
std::string StringTableXml(std::initializer_list<const char*> ids);
std::string StringTableXml(const std::vector<std::string>& ids);
