/*
 * Fetches the font and images of the trophy rows from the application's resource manager into one
 * shared set. Each loader overwrites its entry, with null when nothing is found, so a failed
 * reload leaves no earlier pointer behind.
 */
#include "game/core/TrophyRowArt.h"

#include "framework/app/PloxAppBase.h"
#include "framework/resources/ResourceManager.h"

namespace
{
Plox::ResourceManager* Manager()
{
    Plox::PloxAppBase* app = Plox::GetApp();
    return app != nullptr ? app->GetResourceManager() : nullptr;
}
} // namespace

TrophyRowArt& GetTrophyRowArt()
{
    // Created on the first call with null entries, so a row drawn before the loaders run still
    // gets a valid set.
    static TrophyRowArt art;
    return art;
}

Plox::Image* FindTrophyImage(const std::string& id)
{
    Plox::ResourceManager* manager = Manager();
    return manager != nullptr ? manager->FindImage(id).GetImage() : nullptr;
}

void LoadTrophyListFont()
{
    Plox::ResourceManager* manager = Manager();
    Plox::Font* font = nullptr;
    if (manager != nullptr)
    {
        font = manager->FindFont("FONT_LARGE_FONT");
        if (font == nullptr)
            font = manager->FindFont("FONT_DEFAULT");
    }
    GetTrophyRowArt().mListFont = font;
}

void LoadTrophyBarBackground()
{
    GetTrophyRowArt().mBarBackground = FindTrophyImage("IMAGE_TROP_BAR_BKG");
}

void LoadTrophyBar()
{
    GetTrophyRowArt().mBar = FindTrophyImage("IMAGE_TROP_BAR");
}

void LoadTrophyFailSign()
{
    GetTrophyRowArt().mFailSign = FindTrophyImage("IMAGE_TROP_FAIL_SIGN");
}

void LoadTrophyOkSign()
{
    GetTrophyRowArt().mOkSign = FindTrophyImage("IMAGE_TROP_OK_SIGN");
}
