#pragma once

#include <boost/shared_ptr.hpp>

class GamesBase;
class MenuHost;
class ScreenHost;

// A new trophy room for the menu to push.
boost::shared_ptr<GamesBase> CreateTrophyRoomScreen(ScreenHost* host, MenuHost* menuHost);
