#pragma once

#include <string>

namespace Plox
{
class Font;
class Image;
} // namespace Plox

// The font and images every trophy-room row draws with, shared by all trophies. Each is owned
// by the resource manager and may be null; a null image is not drawn, a null font leaves the
// context's font in place.
struct TrophyRowArt
{
    Plox::Font* mListFont = nullptr;
    Plox::Image* mBarBackground = nullptr;
    Plox::Image* mBar = nullptr;
    Plox::Image* mFailSign = nullptr;
    Plox::Image* mOkSign = nullptr;
};

// The process-wide set; empty until the loaders run.
TrophyRowArt& GetTrophyRowArt();

// The loaders read the application's resource manager; without an application (or with an
// unknown id) the entry becomes null.
// "FONT_LARGE_FONT", or "FONT_DEFAULT" when the manager does not know it. Called by the trophy room.
void LoadTrophyListFont();
// "IMAGE_TROP_BAR_BKG", "IMAGE_TROP_BAR", "IMAGE_TROP_FAIL_SIGN" and "IMAGE_TROP_OK_SIGN"; called
// once the common resources are loaded.
void LoadTrophyBarBackground();
void LoadTrophyBar();
void LoadTrophyFailSign();
void LoadTrophyOkSign();

// The image of a loaded image resource, null when the id is unknown or not loaded, or when there
// is no application.
Plox::Image* FindTrophyImage(const std::string& id);
