#include "tests/game/story/TwoMatchingStage.h"

#include "game/minigames/twomatching/TwoMatchingGame.h"
#include "game/minigames/twomatching/TwoMatchingMinigame.h"

#include <gtest/gtest.h>

namespace Story
{
void PlayTwoMatchingGame(StoryPlayer& player)
{
    ASSERT_TRUE(player.PlayUntil([&player] { return TopScreenAs<TwoMatchingMinigame>(player) != nullptr; }, 20.0f))
        << player.StackNames();
    player.Play(2.0f);
    TwoMatchingMinigame& game = *TopScreenAs<TwoMatchingMinigame>(player);
    for (int round = 0; round < 16 && TopScreenAs<TwoMatchingMinigame>(player) == &game; ++round)
    {
        CloseGamePrompts(player, game);
        if (!game.GetBoard() || !game.GetBoard()->GetShownLevel())
        {
            player.Play(0.5f);
            continue;
        }
        int a = 0;
        int b = 0;
        if (game.GetBoard()->FindMatchingPair(a, b))
        {
            const auto& elems = game.GetBoard()->GetShownLevel()->elems;
            player.ClickWidget(*elems.at(std::size_t(a)).button);
            player.Play(0.1f);
            player.ClickWidget(*elems.at(std::size_t(b)).button);
        }
        player.Play(6.0f);
    }
}

} // namespace Story
