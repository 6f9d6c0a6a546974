// The sliding-blocks screen in the screen factory, as the locations open it by its class name.

#include "game/minigames/sliders/SlidersMinigame.h"

#include "game/screens/LocationFactory.h"

namespace
{
// The request's instance names the copy of the game (its progress key); the finish gets true
// when the game is won. The game has no leave of its own to report.
boost::shared_ptr<GamesBase> ConstructSliders(ScreenHost* host, const MinigameRequest& request)
{
    const boost::shared_ptr<SlidersMinigame> game(new SlidersMinigame(host, request.instance));
    if (request.onFinish)
    {
        const auto onFinish = request.onFinish;
        game->SetOnWin([onFinish] { onFinish(true); });
    }
    return game;
}

[[maybe_unused]] const bool kRegistered = RegisterSlidersMinigame();
} // namespace

bool RegisterSlidersMinigame()
{
    return RegisterMinigameClass(SlidersMinigame::kClassName, &ConstructSliders);
}
