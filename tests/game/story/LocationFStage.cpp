#include "tests/game/story/LocationFStage.h"
#include "tests/game/story/RiddleStage.h"
#include "tests/game/story/TwoMatchingStage.h"
#include "tests/game/locations/DrawnItems.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/ObjectsContainer.h"
#include "game/locations/F/TLocationF.h"
#include "game/minigames/labyrinth/LabGeometry.h"
#include "game/minigames/labyrinth/TLabirynth.h"
#include "game/minigames/labyrinth/cLabArrow.h"
#include "game/minigames/labyrinth/cLabLevel.h"

#include <gtest/gtest.h>

namespace Story
{
// The player's steps in location F (a named namespace: the story program compiles its files in
// batches, where the other stages' file-local helpers share names with these).
namespace StageF
{
bool FReady(StoryPlayer& player)
{
    TLocationF* f = LocationF(player);
    return f != nullptr && f->IsSceneReady() && !f->IsPaused() && f->GetActiveSubGame() != nullptr;
}

void ClearFScreen(StoryPlayer& player);

// Waits until the chamber takes clicks again; a trophy's popup, which holds it still, is put
// away as a player does.
void WaitForF(StoryPlayer& player)
{
    for (int wait = 0; wait < 60 && !FReady(player); ++wait)
    {
        if (!player.TrophyShown().empty())
            ClearFScreen(player);
        else if (player.Hud() != nullptr && player.Hud()->IsVisible())
        {
            // The in-game menu is open (an Escape meant for the trophy room reached the chamber):
            // the player goes back to the game with its Continue button.
            player.ClickWidget(*player.Hud()->GetContinueButton());
        }
        else if (LocationF(player) != nullptr && LocationF(player)->IsSceneReady() && LocationF(player)->IsPaused())
        {
            // A trophy's popup that has shown still holds the chamber until a click.
            player.Play(1.0f);
            player.ClickGameAt(512, 300);
        }
        player.Play(0.5f);
    }
    ASSERT_TRUE(FReady(player)) << player.StackNames() << " ready "
                                << (LocationF(player) && LocationF(player)->IsSceneReady()) << " paused "
                                << (LocationF(player) && LocationF(player)->IsPaused()) << " hud "
                                << (player.Hud() ? player.Hud()->IsVisible() : -1) << " trophy "
                                << (player.Hud() ? player.Hud()->IsTemporarilyShown() : -1) << " blocking "
                                << (player.Hud() ? player.Hud()->IsBlocking() : -1) << " shown "
                                << testing::PrintToString(player.Shown());
}

// Clicks messages, trophy popups and the critical-moment picture away until none shows.
void ClearFScreen(StoryPlayer& player)
{
    for (int i = 0; i < 8; ++i)
    {
        if (!player.TrophyShown().empty() || player.Shown().rfind(L"You have won your first trophy", 0) == 0)
        {
            player.PutAwayTrophies([&player] { return FReady(player); });
            continue;
        }
        if (player.Shown().empty())
            return;
        player.ClickAside();
    }
}

// A mask clicked on its hook, and its half turn waited for.
void TurnMaskInF(StoryPlayer& player, int mask)
{
    ClearFScreen(player);
    TLocationF& f = *LocationF(player);
    const int before = f.miMaskState[mask - 1];
    player.ClickObject("F1MaskHook" + std::to_string(mask));
    EXPECT_NE(f.miMaskState[mask - 1], before) << "mask " << mask << " turned";
    ASSERT_TRUE(player.PlayUntil([&f, mask] { return !f.mbMaskTurning[mask - 1]; }, 4.0f));
    player.Play(0.3f);
}

// The masks turned, one click each, until they show the pattern.
void SetMaskPattern(StoryPlayer& player, int pattern)
{
    TLocationF& f = *LocationF(player);
    for (int mask = 1; mask <= 3; ++mask)
    {
        const int wanted = (pattern >> (3 - mask)) & 1;
        if (f.miMaskState[mask - 1] != wanted)
            TurnMaskInF(player, mask);
        if (testing::Test::HasFatalFailure())
            return;
    }
    ASSERT_EQ(f.miPattern, pattern);
}

// An item lying in the chamber, taken with a click on it; it goes to the inventory.
void TakeInF(StoryPlayer& player, const boost::shared_ptr<Item>& item, bool intoInventory = true)
{
    ASSERT_TRUE(item);
    ClearFScreen(player);
    // A player takes things once the inventory bar is back after a minigame or a search (the
    // search's finds go to its list instead).
    if (intoInventory)
    {
        ASSERT_TRUE(
            player.PlayUntil([&player] { return player.Location()->GetInventory()->mbActive; }, 5.0f));
    }
    player.ClickWidget(*item->GetButton());
    player.Play(0.5f);
}

// An item of the inventory carried to the thing and dropped on it.
void UseItemInF(StoryPlayer& player, const std::string& item, const std::string& target)
{
    ClearFScreen(player);
    if (const boost::shared_ptr<Item> held = player.Location()->GetHeldItem(); held && held->msName != item)
        player.RightClickGameAt(900, 120);
    player.UseItemOn(item, player.Object(target));
}

// Labyrinth level 1: its tutorial's prompts clicked away, an arrow down at the first turn and one
// to the left at the second (a click on a placed arrow turns it), then the start button.
void PlayLabyrinthLevel1(StoryPlayer& player)
{
    ASSERT_TRUE(player.PlayUntil(
        [&player]
        {
            TLabirynth* maze = TopScreenAs<TLabirynth>(player);
            return maze != nullptr && maze->GetLevel() != nullptr && maze->GetStartButton() != nullptr;
        },
        30.0f))
        << player.StackNames();
    player.Play(1.0f);
    TLabirynth& maze = *TopScreenAs<TLabirynth>(player);
    for (int i = 0; i < 10 && (maze.IsInputBlocked() || !player.Shown().empty()); ++i)
    {
        player.ClickGameAt(900, 120);
        player.Play(0.8f);
    }
    ASSERT_FALSE(maze.IsInputBlocked()) << "the tutorial ends with the input open";
    cLabLevel& level = *maze.GetLevel();
    const struct
    {
        int x;
        int y;
        std::uint8_t direction;
    } arrows[] = {{7, 2, kLabDown}, {7, 7, kLabLeft}};
    for (const auto& arrow : arrows)
    {
        for (int click = 0; click < 5; ++click)
        {
            const cLabArrow* placed = level.GetArrow(arrow.x, arrow.y);
            if (placed != nullptr && placed->mDirection == arrow.direction)
                break;
            player.ClickGameAt(level.GetOriginX() + 40.0f * float(arrow.x) + 20.0f,
                               level.GetOriginY() + 40.0f * float(arrow.y) + 20.0f);
            player.Play(0.2f);
        }
        ASSERT_NE(level.GetArrow(arrow.x, arrow.y), nullptr);
        ASSERT_EQ(level.GetArrow(arrow.x, arrow.y)->mDirection, arrow.direction);
    }
    player.ClickWidget(*maze.GetStartButton());
    ASSERT_TRUE(player.PlayUntil([&player] { return player.TopIs("TLocationG"); }, 60.0f)) << player.StackNames();
}
} // namespace StageF

TLocationF* LocationF(StoryPlayer& player)
{
    return dynamic_cast<TLocationF*>(player.App().GetTopScreen());
}

void PlayLocationFRiddle(StoryPlayer& player)
{
    using namespace StageF;
    WaitForF(player);
    if (testing::Test::HasFatalFailure())
        return;
    player.Play(1.0f);
    TLocationF& f = *LocationF(player);
    ClearFScreen(player);

    // The statue's observation, once.
    player.ClickObject("F1Figure");
    EXPECT_TRUE(player.WaitForTextOf("Observation1", 2.0f)) << testing::PrintToString(player.Shown());
    ClearFScreen(player);

    // The machete cuts the web.
    UseItemInF(player, "Machete", "F1Web");
    EXPECT_TRUE(player.WaitForTextOf("WebCutHint", 2.0f)) << testing::PrintToString(player.Shown());
    EXPECT_FALSE(player.Object("F1Web")->mbActive);
    EXPECT_TRUE(player.PlayUntil([&player] { return !GameAppTest::Drawn(player.App(), "IMAGE_MF_WEB"); }, 3.0f))
        << "the web's picture goes with the cut";
    player.RightClickGameAt(900, 120);

    // Locker 2 is out of reach until stairs 3 come out.
    player.ClickObject("F1Locker2");
    EXPECT_TRUE(player.WaitForTextOf("TooHighHint", 2.0f)) << testing::PrintToString(player.Shown());
    ClearFScreen(player);

    // Pattern 4: stairs 2 and 3 out; the riddle in locker 2 gives the oil.
    SetMaskPattern(player, 4);
    if (testing::Test::HasFatalFailure())
        return;
    EXPECT_FALSE(f.mbStairsOut[0]);
    EXPECT_TRUE(f.mbStairsOut[1]);
    EXPECT_TRUE(f.mbStairsOut[2]);
    player.ClickObject("F1Locker2");
    PlayRiddleChest(player, "F");
    if (testing::Test::HasFatalFailure())
        return;
    WaitForF(player);
    ASSERT_TRUE(player.PlayUntil([&player] { return player.InInventory("Oil") != nullptr; }, 10.0f))
        << player.StackNames();
    EXPECT_TRUE(f.mbMinigameWon[1]);

    // The rusty mask: the oil frees it.
    UseItemInF(player, "Oil", "F1MaskHook3");
    EXPECT_TRUE(player.WaitForTextOf("OiledHint", 2.0f)) << testing::PrintToString(player.Shown());
    EXPECT_TRUE(f.mbMaskOiled);
    ClearFScreen(player);
}

void PlayLocationFSilverKey(StoryPlayer& player)
{
    using namespace StageF;
    WaitForF(player);
    if (testing::Test::HasFatalFailure())
        return;
    TLocationF& f = *LocationF(player);
    ClearFScreen(player);
    // Pattern 1: stairs 1 and 2 out; the two-matching game in locker 1 gives the silver key.
    SetMaskPattern(player, 1);
    if (testing::Test::HasFatalFailure())
        return;
    EXPECT_TRUE(f.mbStairsOut[0]);
    player.ClickObject("F1Locker1");
    PlayTwoMatchingGame(player);
    if (testing::Test::HasFatalFailure())
        return;
    WaitForF(player);
    ASSERT_TRUE(player.PlayUntil([&player] { return LyingHere(player, "SilverKey") != nullptr; }, 10.0f));
    EXPECT_TRUE(f.mbMinigameWon[0]);
    const boost::shared_ptr<Item> key = LyingHere(player, "SilverKey");
    TakeInF(player, key);
    ASSERT_TRUE(player.PlayUntil([&player] { return player.InInventory("SilverKey") != nullptr; }, 5.0f))
        << "pickable " << key->mbPickable << " active " << key->mbActive << " clickable " << key->mbClickable
        << " at " << key->GetTransform()->GetAbsolutePosition().x << "," << key->GetTransform()->GetAbsolutePosition().y
        << " under " << player.WidgetUnder(key->GetTransform()->GetAbsolutePosition().x,
                                           key->GetTransform()->GetAbsolutePosition().y)
        << " held " << (f.GetHeldItem() ? f.GetHeldItem()->msName : std::string("-")) << " inventory "
        << f.GetInventory()->mbActive << " hud " << (player.Hud() ? player.Hud()->GetHudMode() : -1) << " shown "
        << testing::PrintToString(player.Shown());
    EXPECT_FALSE(f.mpSilverKey);
    ClearFScreen(player);
}

void PlayLocationFGold(StoryPlayer& player)
{
    using namespace StageF;
    WaitForF(player);
    if (testing::Test::HasFatalFailure())
        return;
    TLocationF& f = *LocationF(player);
    ClearFScreen(player);
    // Pattern 2 slides the chest out; the silver key opens it.
    SetMaskPattern(player, 2);
    if (testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(player.PlayUntil([&f] { return f.mpChest && f.mpChest->mbActive; }, 4.0f));
    UseItemInF(player, "SilverKey", "F1Chest");
    EXPECT_TRUE(player.WaitForTextOf("GoldKeyFoundB", 2.0f)) << testing::PrintToString(player.Shown());
    EXPECT_TRUE(f.mbChestOpened);
    ClearFScreen(player);

    // The bowl, and the search for the six coins with it.
    TakeInF(player, LyingHere(player, "Bowl"));
    EXPECT_TRUE(f.mbBowlTaken);
    ASSERT_TRUE(player.PlayUntil([&f] { return f.mbGoldSearch; }, 5.0f));
    player.Play(1.5f);
    ClearFScreen(player);
    for (int coin = 1; coin <= 6; ++coin)
    {
        const boost::shared_ptr<Item> gold = LyingHere(player, "Gold" + std::to_string(coin));
        ASSERT_TRUE(gold) << coin;
        EXPECT_TRUE(gold->mbPickable);
        TakeInF(player, gold, false);
        player.Play(1.0f);
    }
    ASSERT_TRUE(player.PlayUntil([&f] { return !f.mbGoldSearch; }, 10.0f))
        << "the list is complete; left " << (f.mpHOList ? f.mpHOList->GetRemaining() : -1) << " active "
        << (f.mpHOList && f.mpHOList->IsActive()) << " held "
        << (f.GetHeldItem() ? f.GetHeldItem()->msName : std::string("-")) << " lying gold "
        << (LyingHere(player, "Gold1") != nullptr) << (LyingHere(player, "Gold2") != nullptr)
        << (LyingHere(player, "Gold3") != nullptr) << (LyingHere(player, "Gold4") != nullptr)
        << (LyingHere(player, "Gold5") != nullptr) << (LyingHere(player, "Gold6") != nullptr) << " pending "
        << f.mpHOList->GetPending().size() << " flying " << f.mpHOList->GetFlying().size() << " shown "
        << testing::PrintToString(player.Shown());
    // Gold key B appears at the list and goes into the inventory.
    ASSERT_TRUE(player.PlayUntil([&player] { return player.InInventory("GoldKeyB") != nullptr; }, 5.0f));
    player.Play(6.0f);
    ClearFScreen(player);
    EXPECT_FALSE(player.InInventory("Bowl"));
    EXPECT_FALSE(player.InInventory("GoldKeyA"));
    ClearFScreen(player);
}

void PlayLocationFGateAndLabyrinth(StoryPlayer& player)
{
    using namespace StageF;
    WaitForF(player);
    if (testing::Test::HasFatalFailure())
        return;
    TLocationF& f = *LocationF(player);
    ClearFScreen(player);
    SetMaskPattern(player, 2);
    if (testing::Test::HasFatalFailure())
        return;
    UseItemInF(player, "GoldKeyB", "F1Gate");
    EXPECT_TRUE(f.mbGateKeyInserted);
    player.ClickObject("F1Gate");
    EXPECT_TRUE(f.mbGateKeyTurned);
    player.Play(2.5f);
    ASSERT_TRUE(f.mpGatePointer) << "the gate is open";
    // A second click leaves: labyrinth level 1, with location G behind it.
    player.ClickObject("F1Gate");
    PlayLabyrinthLevel1(player);
    EXPECT_EQ(player.StackNames().find("TLocationF"), std::string::npos) << player.StackNames();
}

void PlayLocationF(StoryPlayer& player)
{
    PlayLocationFRiddle(player);
    if (testing::Test::HasFatalFailure())
        return;
    PlayLocationFSilverKey(player);
    if (testing::Test::HasFatalFailure())
        return;
    PlayLocationFGold(player);
    if (testing::Test::HasFatalFailure())
        return;
    PlayLocationFGateAndLabyrinth(player);
}

} // namespace Story
