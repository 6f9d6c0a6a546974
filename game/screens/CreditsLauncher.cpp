#include "game/screens/CreditsLauncher.h"

#include "game/core/GamesBase.h"

boost::shared_ptr<GamesBase> CreateCreditsScreen(ScreenHost* /*host*/)
{
    return {};
}
