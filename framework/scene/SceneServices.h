#pragma once

#include <string>

namespace Plox
{
class Font;
class Image;
} // namespace Plox

// What the scene reader needs from the application above it: images and fonts
// by resource id, texts of the string table, and the screen size that screen
// alignment is measured against. The application installs its implementation
// once at start-up; tests install a double. Without one nothing is found and
// the screen is 1024 x 768.
class SceneServices
{
public:
    virtual ~SceneServices() = default;

    // Null when the id is empty or unknown; the resource manager keeps the image.
    virtual Plox::Image* FindImage(const std::string& id) = 0;
    // Whether a picture path (a name starting with '.') names a picture of the data. Looking up a
    // path that names none would leave the resources with an error, so names from saved files are
    // checked with this first.
    virtual bool NamesPicture(const std::string& /*path*/) { return true; }
    // The picture a saved scene names. An image is named by the file path it was read from (a
    // picture of a resource manifest too) or, when the program made it, by its id: by default
    // the name is looked up as an id.
    virtual Plox::Image* FindImageByName(const std::string& name) { return FindImage(name); }
    // Null when unknown; the resource manager keeps the font.
    virtual Plox::Font* FindFont(const std::string& id) = 0;
    // The string table's text of the id; false when the id is unknown.
    virtual bool LookupText(const std::string& id, std::wstring& text) = 0;
    virtual int GetScreenWidth() const { return 1024; }
    virtual int GetScreenHeight() const { return 768; }
};

// The installed services, or null. Installing does not take ownership.
void SetSceneServices(SceneServices* services);
SceneServices* GetSceneServices();

// A text of a scene file: longer than two characters and starting with "L#",
// the rest is a string-table id whose text is the result (the whole text when
// the id is unknown); any other text comes back unchanged.
std::wstring LocalizeSceneText(const std::wstring& text);
// The string-table text of the id, or false (no services, unknown id).
bool LookupSceneText(const std::string& id, std::wstring& text);
