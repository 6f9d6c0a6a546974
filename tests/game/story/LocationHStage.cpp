#include "tests/game/story/LocationHStage.h"
#include "tests/game/story/MinigameStage.h"
#include "tests/game/story/SearchListCheck.h"

#include "framework/scene/Scene.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/PointingHint.h"
#include "game/locations/H/TLocationH.h"
#include "game/minigames/hiddenmatching/HiddenMatchingElements.h"
#include "game/minigames/melody/TH1OrderGame.h"
#include "game/minigames/pipes/TRotateGame.h"
#include "game/minigames/sliders/SliderSolver.h"
#include "game/minigames/sliders/SlidersMinigame.h"
#include "game/minigames/trap/TrapMiniGame.h"
#include "game/screens/Cutscene.h"

#include <gtest/gtest.h>

#include <map>

namespace Story
{
// The steps of location H; a namespace of their own, since the story's stage files are compiled
// together and each has helpers of the same names.
namespace LocationHSteps
{
// --- what the player sees in location H ---

// Picks up every item of that name lying in the sub-scene shown, by clicks.
void PickUpAll(StoryPlayer& player, const std::string& name)
{
    CloseLocationMessages(player);
    for (const boost::shared_ptr<Item>& item : ItemsLyingHere(player, name))
    {
        ASSERT_TRUE(item->GetButton()) << name;
        player.ClickWidget(*item->GetButton());
        player.Play(0.5f);
        CloseLocationMessages(player);
    }
    player.PlayUntil([&player] { return player.Location()->GetInventory()->GetFloating().empty(); }, 3.0f);
}

// --- the minigames through their screens ---

bool BackInH(StoryPlayer& player)
{
    return LocationH(player) != nullptr && LocationH(player)->IsSceneReady();
}

// The melodies: each played back by the cave, then struck again stalactite by stalactite; a new
// player is first walked through the first one (a prompt, then the stalactite pointed at).
void PlayMelodies(StoryPlayer& player)
{
    TH1OrderGame* game = WaitForScreenOnTop<TH1OrderGame>(player);
    ASSERT_NE(game, nullptr);
    for (int step = 0; step < 600 && TopScreenAs<TH1OrderGame>(player) == game; ++step)
    {
        if (PutAwayTrophiesOnTop(player))
            continue;
        const MelodyGame& rules = game->GetGame();
        const bool pointing = game->GetHintArrow() && game->GetHintArrow()->IsShowing();
        if (rules.IsPlaying() || rules.GetRemaining() == 0)
        {
            player.Play(0.1f);
            continue;
        }
        if (Talking(*game) && !pointing)
        {
            player.ClickGameAt(1000, 450);
            player.Play(0.3f);
            continue;
        }
        const std::vector<MelodyNote>& expected = rules.GetExpected();
        const std::size_t entered = rules.GetInput().size();
        const int stalactite = !rules.IsStarted() || entered >= expected.size() ? 0 : expected[entered].stalactite;
        player.ClickWidget(*game->GetStalactites().at(std::size_t(stalactite))->GetButton());
        player.Play(0.1f);
    }
    ASSERT_TRUE(player.PlayUntil([&player] { return BackInH(player); }, 20.0f))
        << player.StackNames() << " remaining " << game->GetGame().GetRemaining() << " playing "
        << game->GetGame().IsPlaying() << " started " << game->GetGame().IsStarted() << " input "
        << game->GetGame().GetInput().size() << " message " << testing::PrintToString(player.Shown()) << " box "
        << game->IsMessageBoxShowing() << " pointing "
        << (game->GetHintArrow() && game->GetHintArrow()->IsShowing());
    WaitForFadeIn(player);
}

// The hidden-matching board: pairs of one symbol opened by clicks, the lowest element first (the
// tutorial points at it), both boards.
void PlayHiddenMatching(StoryPlayer& player)
{
    PlayHiddenMatchingBoard(player, [&player] { return BackInH(player); });
}

// The sliding blocks: the arrow the tutorial points at, then each stage's solution move by move.
void PlaySliders(StoryPlayer& player)
{
    PlaySlidingBlocks(player, [&player] { return BackInH(player); });
}

// The pipes: the tutorial's pipe and prompts, then each level's path turned until the oil runs.
void PlayPipes(StoryPlayer& player)
{
    PlayRotatingPipes(player, [&player] { return BackInH(player); });
}

// The trap board of set "H": each stage by its arrow buttons, the prompts clicked away.
void PlayTrap(StoryPlayer& player)
{
    PlayTrapBoard(player, [&player] { return BackInH(player); });
}

void PlayStalactites(StoryPlayer& player)
{
    ASSERT_TRUE(player.PlayUntil([&player] { return LocationH(player) && SubSceneShowing(player, LocationH(player)->GetH1()); },
                                 30.0f))
        << player.StackNames();
    player.Play(1.0f);
    TLocationH& h = *LocationH(player);
    CloseLocationMessages(player);
    PickUpAll(player, "Key");
    PickUpAll(player, "Stone1");
    PickUpAll(player, "Stone2");
    EXPECT_EQ(CountInInventory(player, "Stone"), 2) << "a picked stone answers to \"Stone\"";

    // The thin stalactites take nothing before the machete; a click on them does nothing yet.
    player.ClickObject("ThinStal");
    EXPECT_FALSE(TopScreenAs<TH1OrderGame>(player));
    UseItemOnThing(player, "Machete", "ThinStal");
    EXPECT_EQ(h.miStalactitesLeft, 3);
    DropHeldItemInInventory(player);
    PlayMelodies(player);
    if (testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(player.PlayUntil([&h] { return h.miStalactitesLeft == 0 && h.IsSceneReady(); }, 20.0f));
    EXPECT_TRUE(h.mbStalactitesDone);
    ASSERT_TRUE(h.mpArrowH2);
    EXPECT_TRUE(h.mpArrowH2->GetArrow() && h.mpArrowH2->GetArrow()->IsVisible());
    CloseLocationMessages(player);
    WalkToSubScene(player, "ThickStal", h.GetH2());
    ASSERT_TRUE(h.mpChestGamePtrs[0]);
    EXPECT_TRUE(h.mpChestGamePtrs[0]->IsEnabled());
    EXPECT_FALSE(h.mpChestGamePtrs[2]->IsEnabled());
}

// Back from a minigame, the hall switches its HUD from the minigame's bar to its inventory; a
// trophy won in the minigame shows its popup at once. The popup holds the screen still, the switch
// standing under it as far as it got; once the popup is put away the switch finishes, and the
// hall's own bar shows without the switch's picture.
void ExpectTheHallsBarAfterATrophy(StoryPlayer& player)
{
    if (!player.PlayUntil([&player] { return !player.TrophyShown().empty(); }, 4.0f))
        return;
    TMenuWidget* hud = player.Hud();
    ASSERT_NE(hud, nullptr);
    const bool switching = hud->IsSwitching();
    player.Play(0.5f);
    EXPECT_EQ(hud->IsSwitching(), switching) << "the popup holds the switch where it got to";
    player.PutAwayTrophyPopup();
    if (!player.TrophyShown().empty())
        return;
    EXPECT_TRUE(player.PlayUntil([hud] { return !hud->IsSwitching(); }, 3.0f)) << "the switch finishes";
    const std::vector<std::string> names = ScreenLayout::DrawnPictureNames(player.App());
    EXPECT_TRUE(ScreenLayout::AnyNameHas(names, "IMAGE_GUI_STUFFS")) << "the inventory's bar after the popup";
    EXPECT_FALSE(ScreenLayout::AnyNameHas(names, "IMAGE_GUI_CIRCLE_BKG")) << "a switch's picture after the popup";
}

void PlayChests(StoryPlayer& player)
{
    ASSERT_TRUE(player.PlayUntil([&player] { return BackInH(player); }, 30.0f)) << player.StackNames();
    TLocationH& h = *LocationH(player);
    if (h.GetActiveSubGame() != &h.GetH2())
        WalkToSubScene(player, "ThickStal", h.GetH2());
    PickUpAll(player, "Key");
    PickUpAll(player, "Stone3");
    PickUpAll(player, "Stone4");
    // Chest 3 waits for the stairs.
    player.ClickObject("Chest3");
    EXPECT_FALSE(TopScreenAs<TRotateGame>(player));
    for (int stone = 0; stone < 4; ++stone)
        UseItemOnThing(player, "Stone", "Stairs");
    EXPECT_EQ(h.miStonesPlaced, 4);
    EXPECT_TRUE(h.mpChestGamePtrs[2]->IsEnabled());

    const char* const chests[] = {"Chest1", "Chest2", "Chest3"};
    for (int chest = 0; chest < 3; ++chest)
    {
        SCOPED_TRACE(chests[chest]);
        CloseLocationMessages(player);
        player.ClickObject(chests[chest]);
        if (chest == 0)
            PlayHiddenMatching(player);
        else if (chest == 1)
            PlaySliders(player);
        else
            PlayPipes(player);
        if (testing::Test::HasFatalFailure())
            return;
        ExpectTheHallsBarAfterATrophy(player);
        // A trophy's popup holds the hall still until it is clicked away.
        for (int wait = 0; wait < 12 && CountInInventory(player, "Statute") != chest + 1; ++wait)
        {
            CloseLocationMessages(player);
            player.Play(1.0f);
        }
        ASSERT_EQ(CountInInventory(player, "Statute"), chest + 1)
            << "the statue comes out of the chest; progress " << h.miChestGameProgress[chest] << " opened "
            << h.mbChestOpened[chest];
        EXPECT_TRUE(h.mbChestOpened[chest]);
        EXPECT_FALSE(h.mpChestGamePtrs[chest]->IsEnabled());
    }
    CloseLocationMessages(player);
}

void PlayCorridor(StoryPlayer& player)
{
    ASSERT_TRUE(player.PlayUntil([&player] { return BackInH(player); }, 30.0f)) << player.StackNames();
    TLocationH& h = *LocationH(player);
    if (h.GetActiveSubGame() != &h.GetH1())
        WalkToSubScene(player, "Entrance", h.GetH1());
    // The corridor is shut until the statues stand.
    player.ClickObject("Corridor");
    EXPECT_FALSE(TopScreenAs<TrapMiniGame>(player));
    for (const char* pedestal : {"Pedestal1", "Pedestal2", "Pedestal4"})
        UseItemOnThing(player, "Statute", pedestal);
    EXPECT_EQ(h.miStatuesPlaced, 4);
    EXPECT_TRUE(h.mbDoorsOpened);
    player.Play(1.0f);
    CloseLocationMessages(player);
    player.Play(3.0f);
    CloseLocationMessages(player);

    player.ClickObject("Corridor");
    PlayTrap(player);
    if (testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(player.PlayUntil([&h] { return h.mbTrapGameWon && h.IsSceneReady(); }, 20.0f));
    ASSERT_TRUE(h.mpArrowH3);
    EXPECT_TRUE(h.mpArrowH3->GetArrow() && h.mpArrowH3->GetArrow()->IsVisible());
    CloseLocationMessages(player);
    WalkToSubScene(player, "Corridor", h.GetH3());
}

void PlayGate(StoryPlayer& player)
{
    ASSERT_TRUE(player.PlayUntil([&player] { return BackInH(player); }, 30.0f)) << player.StackNames();
    TLocationH& h = *LocationH(player);
    if (h.GetActiveSubGame() != &h.GetH3())
    {
        if (h.GetActiveSubGame() != &h.GetH1())
            WalkToSubScene(player, "Entrance", h.GetH1());
        WalkToSubScene(player, "Corridor", h.GetH3());
    }
    // A key on the sealed gate is of no use.
    UseItemOnThing(player, "Key", "GateAct");
    EXPECT_EQ(player.Shown(), player.TextOf("UselessKey"));
    DropHeldItemInInventory(player);
    CloseLocationMessages(player);

    // The gate's first click starts the search for the sixteen gems.
    player.ClickObject("GateAct");
    EXPECT_TRUE(h.mbGemSearchStarted);
    ASSERT_TRUE(player.PlayUntil([&h] { return h.mpGemList && h.mpGemList->IsShown(); }, 5.0f));
    player.Play(0.5f);
    ExpectSearchListInItsBar(player, *h.mpGemList);
    for (const char* kind : {"Ametyst", "Emerald", "Opal", "Rubin"})
        for (int n = 1; n <= 4; ++n)
            PickUpAll(player, kind + std::to_string(n));
    ASSERT_TRUE(player.PlayUntil([&h] { return h.mbGemSearchDone; }, 10.0f));
    ASSERT_TRUE(player.PlayUntil([&player] { return CountInInventory(player, "Gems") == 1; }, 10.0f))
        << "the gem set comes into the inventory";
    CloseLocationMessages(player);

    // The small key opens H1's chest, which holds the third key.
    PickUpAll(player, "SmallKey");
    ASSERT_EQ(CountInInventory(player, "SmallKey"), 1);
    WalkToSubScene(player, "Entrance", h.GetH1());
    UseItemOnThing(player, "SmallKey", "Chest");
    EXPECT_TRUE(h.mbH1ChestOpened);
    ASSERT_TRUE(player.PlayUntil([&player] { return CountInInventory(player, "Key") == 3; }, 5.0f));
    WalkToSubScene(player, "Corridor", h.GetH3());

    // The gems on the gate, then three keys.
    UseItemOnThing(player, "Gems", "GateAct");
    EXPECT_EQ(h.meGateStage, TLocationH::eGateGemsInserted);
    CloseLocationMessages(player);
    UseItemOnThing(player, "Key", "GateKeyAct2");
    UseItemOnThing(player, "Key", "GateAct");
    UseItemOnThing(player, "Key", "GateAct");
    EXPECT_EQ(h.miKeysLeft, 0);
    EXPECT_EQ(h.meGateStage, TLocationH::eGateUnlocked);
    EXPECT_EQ(player.Shown(), player.TextOf("GateUnlocked"));
    player.Play(5.5f);
    CloseLocationMessages(player);

    // The unlocked gate: the trace the player did not find is shown, and the way opens when its
    // message has been read.
    ASSERT_FALSE(h.mbTraceFound);
    player.ClickObject("GateAct");
    EXPECT_TRUE(h.mbTraceFound);
    EXPECT_EQ(player.Shown(), player.TextOf("Trace1Hint"));
    player.ClickAside();
    ASSERT_TRUE(player.PlayUntil([&player] { return TopScreenAs<Cutscene>(player) != nullptr; }, 20.0f))
        << player.StackNames();
    ASSERT_TRUE(player.PlayUntil([&player] { return player.TopIs("TLocationI"); }, 30.0f)) << player.StackNames();
}

} // namespace LocationHSteps

TLocationH* LocationH(StoryPlayer& player)
{
    return dynamic_cast<TLocationH*>(player.App().GetTopScreen());
}

void PlayLocationHStalactites(StoryPlayer& player)
{
    LocationHSteps::PlayStalactites(player);
}

void PlayLocationHChests(StoryPlayer& player)
{
    LocationHSteps::PlayChests(player);
}

void PlayLocationHCorridor(StoryPlayer& player)
{
    LocationHSteps::PlayCorridor(player);
}

void PlayLocationHGate(StoryPlayer& player)
{
    LocationHSteps::PlayGate(player);
}

void PlayLocationH(StoryPlayer& player)
{
    PlayLocationHStalactites(player);
    if (testing::Test::HasFatalFailure())
        return;
    PlayLocationHChests(player);
    if (testing::Test::HasFatalFailure())
        return;
    PlayLocationHCorridor(player);
    if (testing::Test::HasFatalFailure())
        return;
    PlayLocationHGate(player);
}

} // namespace Story
