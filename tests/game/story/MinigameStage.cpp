/*
 * Drives the minigame screens through clicks, key presses and waits. The four board functions
 * share one shape: wait for the screen on top, then in a bounded loop clear trophies and prompts,
 * read the board afresh and make a move, until another screen is on top; `back` then confirms the
 * return. Because every step decides from the board's present state, an interruption costs a step
 * and not the plan, except on the trap board, whose pushes are a fixed list. The hidden-object
 * search works instead on a list of things taken at the start and ends when `done` says so. Fatal
 * assertions end only the function they stand in, so a caller has to check for them itself.
 */
#include "tests/game/story/MinigameStage.h"

#include "framework/widgets/ButtonEx.h"
#include "game/core/HOSubgame.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/PointingHint.h"
#include "game/minigames/hiddenmatching/HiddenMatchingElements.h"
#include "game/minigames/pipes/TRotateGame.h"
#include "game/minigames/sliders/SliderSolver.h"
#include "game/minigames/sliders/SlidersMinigame.h"
#include "game/minigames/trap/TrapMiniGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Story
{
namespace MinigameSteps
{

bool Pointing(const GamesBase& game)
{
    // The arrow may be null, which counts as not pointing.
    return game.GetHintArrow() && game.GetHintArrow()->IsShowing();
}

// Whether the minigame bar's time runs (its bar shows time left).
bool TimeRuns(StoryPlayer& player)
{
    const TMenuWidget* hud = player.Hud();
    return hud != nullptr && hud->GetTimeLeft() > 0.0f;
}

// Whether the minigame bar shows that the time is up: no time left, the finish button in.
bool TimeUpShown(StoryPlayer& player)
{
    const TMenuWidget* hud = player.Hud();
    // At exactly zero time left TimeRuns is already false, so the two checks never hold at once.
    return hud != nullptr && hud->GetTimeLeft() <= 0.0f && hud->IsEndButtonShown();
}

} // namespace MinigameSteps

using namespace MinigameSteps;

// Callers go back to the start of their step when this returns true, since the screen may have
// changed meanwhile. It returns a value, so its waits use EXPECT: a failed one is reported and the
// steps after it still run.
bool PutAwayTrophiesOnTop(StoryPlayer& player)
{
    // Read before the popup is put away, because afterwards nothing would tell that there was one.
    bool any = !player.TrophyShown().empty();
    player.PutAwayTrophyPopup();
    // rfind with position 0 matches only at the start of the text, so whatever follows these words
    // does not matter. The HUD must exist, as the next click goes to one of its buttons.
    if (player.Shown().rfind(L"You have won your first trophy", 0) == 0 && player.Hud() != nullptr)
    {
        // Remembered so that the way back is checked against this very screen and not just one of
        // the same class.
        GamesBase* screen = player.Top();
        player.ClickWidget(*player.Hud()->GetResetButton());
        EXPECT_TRUE(player.PlayUntil([&player] { return player.TopIs("TTrophyRoom"); }, 10.0f)) << player.StackNames();
        player.Play(2.0f);
        // 27 is the key code of Escape.
        player.PressKey(27);
        EXPECT_TRUE(player.PlayUntil([&player, screen] { return player.Top() == screen; }, 10.0f))
            << player.StackNames();
        player.Play(1.0f);
        any = true;
    }
    return any;
}

void PlayTrapBoard(StoryPlayer& player, const std::function<bool()>& back)
{
    TrapMiniGame* game = WaitForScreenOnTop<TrapMiniGame>(player);
    ASSERT_NE(game, nullptr);
    // Arrow buttons: 0 up, 1 down, 2 left, 3 right; -1 waits for the barrier to burn.
    const std::vector<std::vector<int>> stages = {{0, 3, 1, 3, 3, 3}, {3, 0, -1, 3, 3, 3}, {0, 0, 3, 3, 3, 1, 3}};
    // Returns once the board can take a push: no trophy, no talk, input unlocked, no shaking and
    // arrows present. It also returns when the screen has changed or its 40 tries are used up, so
    // the caller checks again before it clicks.
    const auto calm = [&player, game]
    {
        for (int i = 0; i < 40; ++i)
        {
            // The pointer is compared before anything is read through it, so a board that has left
            // the top is not asked for its state.
            if (TopScreenAs<TrapMiniGame>(player) != game)
                return;
            if (PutAwayTrophiesOnTop(player))
                continue;
            if (Talking(*game))
            {
                player.ClickGameAt(512, 100);
                player.Play(0.6f);
                continue;
            }
            if (game->IsInputLocked() || game->IsShaking() || game->GetArrows().empty())
            {
                player.Play(0.2f);
                continue;
            }
            return;
        }
    };
    for (std::size_t s = 0; s < stages.size() && TopScreenAs<TrapMiniGame>(player) == game; ++s)
    {
        for (const int arrow : stages[s])
        {
            if (arrow < 0)
            {
                player.Play(3.0f);
                continue;
            }
            // Called before each push, because the push before it may have locked the input or
            // brought up a prompt.
            calm();
            // Leaves the rest of this stage's pushes; the wait below then decides whether the play
            // goes on.
            if (TopScreenAs<TrapMiniGame>(player) != game || game->GetArrows().empty())
                break;
            player.ClickWidget(*game->GetArrows().at(std::size_t(arrow)));
            player.Play(0.6f);
        }
        // The list counts from 0 and the game's stages from 1: after the pushes of s = 0 the wait
        // lasts until GetStage() is above 1. The result is not checked here, as a board that got
        // stuck shows in the final wait for `back`.
        const int stage = int(s) + 1;
        player.PlayUntil([&player, game, stage]
                         { return TopScreenAs<TrapMiniGame>(player) != game || game->GetStage() > stage; },
                         12.0f);
        player.Play(1.0f);
    }
    ASSERT_TRUE(player.PlayUntil(back, 20.0f)) << player.StackNames();
    WaitForFadeIn(player);
}

void PlaySlidingBlocks(StoryPlayer& player, const std::function<bool()>& back)
{
    SlidersMinigame* game = WaitForScreenOnTop<SlidersMinigame>(player);
    ASSERT_NE(game, nullptr);
    std::wstring unmoved;
    // The cap of 400 steps keeps a board that makes no progress from holding the test for ever;
    // the wait for `back` then fails.
    for (int step = 0; step < 400 && TopScreenAs<SlidersMinigame>(player) == game; ++step)
    {
        if (PutAwayTrophiesOnTop(player))
            continue;
        // A text that a click aside does not close waits for the arrow it speaks of.
        const bool waitsForArrow = !player.Shown().empty() && player.Shown() == unmoved;
        // Holds the text seen at the last step. A new text differs from it and gets a click aside
        // first; if the same text is still there one step later, it is taken to wait for an arrow.
        unmoved = player.Shown();
        if (game->IsPointing() || waitsForArrow)
        {
            // Only the arrow pointed at takes a click.
            for (const auto& view : game->GetBlockViews())
                for (const auto& arrow : {view.back, view.forward})
                    if (arrow && (game->IsPointing() || player.Shown() == unmoved) && !player.Shown().empty())
                    {
                        // An arrow that takes no clicks now is still tried, through the call meant
                        // for refused clicks. Once a click has closed the text, the condition
                        // above skips the remaining arrows.
                        if (!StoryPlayer::TakesClicks(*arrow))
                            player.ClickRefusedWidget(*arrow);
                        else
                            player.ClickWidget(*arrow);
                        player.Play(0.2f);
                    }
            player.Play(1.0f);
            continue;
        }
        if (Talking(*game) || game->IsPrompt())
        {
            player.ClickGameAt(980, 600);
            player.Play(0.3f);
            continue;
        }
        if (!game->GetBoard() || game->GetBoard()->IsKeyOut())
        {
            player.Play(0.5f);
            continue;
        }
        // Solved again from the present board at each step, and only the first move is played, so
        // moves made during the tutorial or lost to a prompt cannot leave an outdated plan.
        const SliderSolution solution = FindSliderSolution(*game->GetBoard());
        if (!solution.found || solution.moves.empty())
        {
            player.Play(0.5f);
            continue;
        }
        const SliderMove& move = solution.moves.front();
        const auto& view = game->GetBlockViews().at(std::size_t(move.block));
        player.ClickWidget(move.forward ? *view.forward : *view.back);
        player.Play(0.8f);
    }
    ASSERT_TRUE(player.PlayUntil(back, 20.0f))
        << player.StackNames() << " pointing " << game->IsPointing() << " talking " << Talking(*game) << " prompt "
        << game->IsPrompt() << " message " << testing::PrintToString(player.Shown());
    WaitForFadeIn(player);
}

void PlayRotatingPipes(StoryPlayer& player, const std::function<bool()>& back)
{
    TRotateGame* game = WaitForScreenOnTop<TRotateGame>(player);
    ASSERT_NE(game, nullptr);
    std::wstring unmoved;
    for (int step = 0; step < 400 && TopScreenAs<TRotateGame>(player) == game; ++step)
    {
        if (PutAwayTrophiesOnTop(player))
            continue;
        // A text that a click aside does not close waits for the first pipe to be turned.
        const bool waitsForPipe = !player.Shown().empty() && player.Shown() == unmoved;
        unmoved = player.Shown();
        // With no pipes there is nothing to turn and front() would be invalid, so the step falls
        // through to the checks below.
        if ((game->IsPointing() || waitsForPipe) && !game->GetPipeButtons().empty())
        {
            player.ClickWidget(*game->GetPipeButtons().front());
            player.Play(0.3f);
            continue;
        }
        if (Talking(*game))
        {
            player.ClickGameAt(900, 120);
            player.Play(0.3f);
            continue;
        }
        if (game->GetGame().IsLevelDone() || game->GetPipeButtons().empty())
        {
            player.Play(0.5f);
            continue;
        }
        const int columns = game->GetGame().GetGrid().GetColumns();
        bool turned = false;
        for (const PipeCell& cell : game->GetGame().GetLevelDescription().HintPath())
        {
            // The buttons lie row by row: with 5 columns, the cell at row 2, column 3 has index 2
            // * 5 + 3 = 13.
            const std::size_t index = std::size_t(cell.row * columns + cell.column);
            // Picks the first cell along the path that the oil has not reached. It is turned once
            // per step and looked at again, so a pipe that needs three turns gets them in three
            // steps before the next one is touched.
            if (index < game->GetPipeButtons().size() && !game->IsOiled(index))
            {
                player.ClickWidget(*game->GetPipeButtons().at(index));
                player.Play(0.3f);
                turned = true;
                break;
            }
        }
        if (!turned)
            player.Play(0.5f);
    }
    ASSERT_TRUE(player.PlayUntil(back, 20.0f))
        << player.StackNames() << " talking " << Talking(*game) << " message " << testing::PrintToString(player.Shown())
        << " pipes " << game->GetPipeButtons().size();
    WaitForFadeIn(player);
}

void PlayHiddenMatchingBoard(StoryPlayer& player, const std::function<bool()>& back, MinigameClock clock)
{
    HiddenMatchingElements* game = WaitForScreenOnTop<HiddenMatchingElements>(player);
    ASSERT_NE(game, nullptr);
    for (int step = 0; step < 400 && TopScreenAs<HiddenMatchingElements>(player) == game; ++step)
    {
        if (PutAwayTrophiesOnTop(player))
            continue;
        // While the arrow points, the text is left alone and the step goes on to open a pair.
        if (Talking(*game) && !Pointing(*game))
        {
            player.ClickGameAt(980, 600);
            player.Play(0.3f);
            continue;
        }
        // The bar's minute, once it runs (after the tutorial), and the effect that runs along it
        // when it is over.
        if (clock == MinigameClock::RunsOut && !Pointing(*game) && TimeRuns(player))
        {
            // Set first so that the wait happens once only; it also lets the check after the loop
            // tell a clock that was waited out from one that never ran.
            clock = MinigameClock::Beaten;
            EXPECT_TRUE(player.PlayUntil([&player] { return TimeUpShown(player); }, 90.0f))
                << "the minigame bar does not show the time is up";
            player.Play(4.0f);
            continue;
        }
        std::map<int, std::vector<std::size_t>> byKind;
        // The element count stands for "none unmatched", since no index can reach it.
        std::size_t first = game->GetElements().size();
        for (std::size_t i = 0; i < game->GetElements().size(); ++i)
            if (!game->GetElements()[i]->mbMatched)
            {
                byKind[game->GetElements()[i]->miKind].push_back(i);
                first = std::min(first, i);
            }
        if (first == game->GetElements().size() || byKind[game->GetElements()[first]->miKind].size() < 2)
        {
            player.Play(0.5f);
            continue;
        }
        // Indices were added in rising order, so pair[0] is `first`. With unmatched kinds 4, 7 and
        // 4 at indices 1, 2 and 5, the clicks go to 1 and 5.
        const auto& pair = byKind[game->GetElements()[first]->miKind];
        player.ClickWidget(*game->GetElements()[pair[0]]->mButton);
        player.Play(0.3f);
        player.ClickWidget(*game->GetElements()[pair[1]]->mButton);
        player.Play(1.8f);
    }
    EXPECT_EQ(clock, MinigameClock::Beaten) << "the board was done before its time ran";
    ASSERT_TRUE(player.PlayUntil(back, 20.0f)) << player.StackNames();
    WaitForFadeIn(player);
}

// `done` is asked many times, also after it has first been true, so it must have no side effects
// and must stay true.
void PlayHiddenObjectSearch(StoryPlayer& player, HOSubgame& search, const std::function<bool()>& done)
{
    ASSERT_TRUE(player.PlayUntil([&search] { return search.IsEntered(); }, 5.0f)) << "the search opens";
    player.Play(1.0f);
    const auto closePrompts = [&player]
    {
        for (int i = 0; i < 4 && !player.Shown().empty(); ++i)
        {
            player.Play(0.5f);
            player.ClickGameAt(512, 300);
            player.Play(0.3f);
        }
    };
    // May be null when no tutorial points at a thing; the order is then just that of the
    // container.
    const boost::shared_ptr<Item> pointed = search.GetTutorialItem();
    std::vector<boost::shared_ptr<Item>> things;
    if (pointed)
        things.push_back(pointed);
    for (const auto& object : search.GetSubGame().mObjects->GetObjects())
        if (const auto item = boost::dynamic_pointer_cast<Item>(object); item && item != pointed)
            things.push_back(item);
    ASSERT_FALSE(things.empty()) << "the search shows its things";
    // Looks in the container as it is now, because `things` is a copy and keeps what has already
    // been found.
    const auto stillHidden = [&search](const boost::shared_ptr<Item>& thing)
    {
        const auto& objects = search.GetSubGame().mObjects->GetObjects();
        return thing->mbActive && std::find(objects.begin(), objects.end(), thing) != objects.end();
    };
    // A trophy's popup or message may come up meanwhile: it is put away, and the things still
    // hidden are clicked again.
    for (int pass = 0; pass < 3 && !done(); ++pass)
        for (const boost::shared_ptr<Item>& thing : things)
        {
            PutAwayTrophiesOnTop(player);
            closePrompts();
            if (done() || !stillHidden(thing))
                continue;
            player.ClickWidget(*thing->GetButton());
            player.Play(0.5f);
        }
    // Gives up this function's shared ownership of the things before the wait for the end.
    things.clear();
    // A trophy that shows at the end (a new player's first one waits for its hat) holds it.
    for (int i = 0; i < 20 && !done(); ++i)
    {
        PutAwayTrophiesOnTop(player);
        closePrompts();
        player.Play(0.5f);
    }
    ASSERT_TRUE(done())
        << "the search ends; message " << testing::PrintToString(player.Shown()) << " completed "
        << search.IsCompleted();
}

} // namespace Story
