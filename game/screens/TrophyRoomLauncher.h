#pragma once

#include <boost/shared_ptr.hpp>

class GamesBase;
class MenuHost;
class ScreenHost;

// The trophy room the menu opens; empty while the game has none.
boost::shared_ptr<GamesBase> CreateTrophyRoomScreen(ScreenHost* host, MenuHost* menuHost);
