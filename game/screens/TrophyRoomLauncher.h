#pragma once

#include <boost/shared_ptr.hpp>

class GamesBase;
class MenuHost;
class ScreenHost;

// A new trophy room for the menu to push.
boost::shared_ptr<GamesBase> CreateTrophyRoomScreen(ScreenHost* host, MenuHost* menuHost);

// What the HUD's trophy button does: a new trophy room pushed over the owner once it has faded
// out, the HUD's timer paused until the room is removed. Returns the room.
boost::shared_ptr<GamesBase> OpenTrophyRoomFrom(GamesBase& owner, MenuHost* menuHost);
