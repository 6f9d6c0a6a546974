#include "game/screens/TrophyRoomLauncher.h"

#include "game/screens/HudScreenLauncher.h"
#include "game/screens/TTrophyRoom.h"

boost::shared_ptr<GamesBase> CreateTrophyRoomScreen(ScreenHost* host, MenuHost* menuHost)
{
    boost::shared_ptr<TTrophyRoom> room(new TTrophyRoom(host, menuHost));
    room->mSelf = room;
    return room;
}

boost::shared_ptr<GamesBase> OpenTrophyRoomFrom(GamesBase& owner, MenuHost* menuHost)
{
    const boost::shared_ptr<GamesBase> room = CreateTrophyRoomScreen(owner.GetHost(), menuHost);
    OpenScreenOverOwner(owner, menuHost, room);
    return room;
}
