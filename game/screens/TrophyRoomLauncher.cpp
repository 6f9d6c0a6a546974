#include "game/screens/TrophyRoomLauncher.h"

#include "game/core/GamesBase.h"

boost::shared_ptr<GamesBase> CreateTrophyRoomScreen(ScreenHost* /*host*/, MenuHost* /*menuHost*/)
{
    return {};
}
