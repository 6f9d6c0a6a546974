#include "tests/game/story/TwoMatchingStage.h"

#include "game/minigames/twomatching/TwoMatchingGame.h"
#include "game/minigames/twomatching/TwoMatchingMinigame.h"
#include "framework/widgets/ButtonEx.h"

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
        // A player waits for each fish to take clicks: while the tutorial points at one fish only
        // that one does, and a cleared level stays on the board (its pair gone to the slot, its
        // fish no longer buttons of the screen) until the next level's fish come, after the
        // tutorial's last message and a pause. The pair is read from the level shown at each look.
        for (int which = 0; which < 2; ++which)
        {
            const Plox::ButtonEx* fish = nullptr;
            const auto fishTakesClicks = [&game, &fish, which]
            {
                int first = 0;
                int second = 0;
                if (!game.GetBoard() || !game.GetBoard()->GetShownLevel() ||
                    !game.GetBoard()->FindMatchingPair(first, second))
                    return false;
                const auto& elems = game.GetBoard()->GetShownLevel()->elems;
                const auto& button = elems.at(std::size_t(which == 0 ? first : second)).button;
                fish = button.get();
                return button && button->GetParent() != nullptr && StoryPlayer::TakesClicks(*button);
            };
            if (!player.PlayUntil(fishTakesClicks, 8.0f))
            {
                // The tutorial's last message waits for a click before the next fish come; the
                // round's click at the lower right corner left it shown, a click aside closes it.
                if (game.IsMessageBoxShowing() || game.IsMessageShowing())
                    player.ClickAside();
                break;
            }
            player.ClickWidget(*fish);
            player.Play(0.1f);
        }
        player.Play(6.0f);
    }
}

} // namespace Story
