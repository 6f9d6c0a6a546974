/*
 * Builds the HUD for a given game screen, handing it the stored menu host, and registers such a
 * builder for the process.
 */
#include "game/screens/TMenuWidgetSpawner.h"

#include "game/screens/TMenuWidget.h"

#include <new>

boost::shared_ptr<TMenuIntereface> TMenuWidgetSpawner::Spawn(GamesBase& screen)
{
    TMenuWidget* hud = new (std::nothrow) TMenuWidget(&screen, mMenuHost);
    return boost::shared_ptr<TMenuIntereface>(hud);
}

void TMenuWidgetSpawner::Install(MenuHost* menuHost)
{
    SetMenuSpawner(boost::shared_ptr<TMenuSpawner>(new TMenuWidgetSpawner(menuHost)));
}
