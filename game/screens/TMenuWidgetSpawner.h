#pragma once

#include "game/core/TMenuIntereface.h"

class MenuHost;

// Makes the HUD bar of every game screen. The game installs one as the process-wide spawner once
// the common resources are loaded.
class TMenuWidgetSpawner : public TMenuSpawner
{
public:
    // The in-game menus' settings dialogs reach the application through the menu host (may be
    // null).
    explicit TMenuWidgetSpawner(MenuHost* menuHost = nullptr) : mMenuHost(menuHost) {}

    // A new HUD for the screen; empty when it cannot be allocated.
    boost::shared_ptr<TMenuIntereface> Spawn(GamesBase& screen) override;

    // Installs a spawner of this kind as the process-wide one.
    static void Install(MenuHost* menuHost);

private:
    MenuHost* mMenuHost;
};
