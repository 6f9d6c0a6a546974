#include "tests/game/story/LocationKStage.h"

#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ItemSlot.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/locations/K/TLocationK.h"
#include "game/screens/Cutscene.h"

#include "tests/game/story/MinigameStage.h"
#include "tests/game/story/TwoMatchingStage.h"

#include <gtest/gtest.h>

namespace Story
{
// Named, not anonymous: the story program is built in unity batches with the other stages.
namespace KSteps
{
bool Showing(StoryPlayer& player, int hall)
{
    TLocationK* k = LocationK(player);
    if (k == nullptr || !k->IsSceneReady() || k->IsPaused())
        return false;
    TakeUseGamesBase::sSubGame* halls[] = {&k->GetK1(), &k->GetK2(), &k->GetK3()};
    return k->GetActiveSubGame() == halls[hall];
}

// Trophy popups, messages and the critical moment put away with clicks aside.
void CloseHallMessages(StoryPlayer& player)
{
    player.DismissTrophies();
    ClickAwayCriticalMoment(player);
    for (int i = 0; i < 6 && !player.Shown().empty(); ++i)
        player.ClickAside();
}

// Waits until the hall is shown and its messages are away.
void WaitForHall(StoryPlayer& player, int hall)
{
    ASSERT_TRUE(player.PlayUntil([&player, hall] { return Showing(player, hall); }, 30.0f))
        << "hall K" << hall + 1 << " is not shown; the stack: " << player.StackNames();
    player.Play(0.5f);
    CloseHallMessages(player);
}

// Through the halls' ways: from K2 or K3 back to K1, from K1 through an open secret door.
void GoToHall(StoryPlayer& player, int hall)
{
    TLocationK* k = LocationK(player);
    ASSERT_NE(k, nullptr);
    if (Showing(player, hall))
        return;
    if (!Showing(player, 0))
    {
        player.ClickObject(Showing(player, 1) ? "K2GotoK1" : "K3GotoK1");
        WaitForHall(player, 0);
    }
    if (hall == 0)
        return;
    player.ClickObject(hall == 1 ? "K1SecretDoor1" : "K1SecretDoor2");
    // The first entry into an inner hall plays the halls' cutscene; the hall shows when it ends.
    ASSERT_TRUE(player.PlayUntil([&player, hall] { return Showing(player, hall); }, 30.0f))
        << player.StackNames();
    player.Play(0.5f);
    CloseHallMessages(player);
}

// A figure lying in K1 picked up by a click.
void PickUpFigure(StoryPlayer& player, const std::string& name)
{
    TLocationK* k = LocationK(player);
    for (const auto& object : k->GetK1().mObjects->GetObjects())
        if (const auto item = boost::dynamic_pointer_cast<Item>(object); item && item->msName == name)
        {
            player.ClickWidget(*item->GetButton());
            break;
        }
    ASSERT_TRUE(player.PlayUntil(
        [&player, &name]
        { return player.InInventory(name) && player.Location()->GetInventory()->GetFloating().empty(); }, 5.0f))
        << name << " is not picked up";
    player.Play(0.3f);
}

// A secret door's minigame started by a click on the door, played, and the location back with
// the door open.
void OpenDoor(StoryPlayer& player, int door)
{
    TLocationK* k = LocationK(player);
    if (k->mbK1DoorsOpened[door])
        return;
    player.ClickObject(door == 0 ? "K1SecretDoor1" : "K1SecretDoor2");
    if (door == 0)
        PlayTwoMatchingGame(player);
    else
        PlaySlidingBlocks(player, [&player] { return LocationK(player) != nullptr; });
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(player.PlayUntil(
        [&player, door]
        { return LocationK(player) != nullptr && LocationK(player)->mbK1DoorsOpened[door] && Showing(player, 0); },
        30.0f))
        << "door " << door + 1 << " did not open; the stack: " << player.StackNames();
    player.Play(3.5f);
    CloseHallMessages(player);
    EXPECT_TRUE(LocationK(player)->mpK1DoorArrows[door]) << "the door's arrow";
    // Back from the minigame, the hall's inventory shows what it holds again.
    player.ExpectInventoryDrawn(door == 0 ? "K1 after the matching game" : "K1 after the sliding blocks");
}
} // namespace KSteps

TLocationK* LocationK(StoryPlayer& player)
{
    return dynamic_cast<TLocationK*>(player.App().GetTopScreen());
}

void PlayLocationKFigures(StoryPlayer& player)
{
    KSteps::WaitForHall(player, 0);
    TLocationK& k = *LocationK(player);
    EXPECT_EQ(k.LoopingCount(TLocationK::kHumSound), 1) << "the crystals hum";
    for (const char* figure : {"HO_Fish", "HO_Fire", "HO_Bird", "HO_Human"})
        KSteps::PickUpFigure(player, figure);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    // The fish on the fire's postument stands there but counts nothing.
    player.UseItemOn("HO_Fish", player.Object("K1Postument1"));
    ASSERT_TRUE(k.mpK1Postuments[0]->GetItem());
    EXPECT_EQ(k.mpK1Postuments[0]->GetItem()->msName, "HO_Fish");
    EXPECT_EQ(k.miK1FiguresPlaced, 0);
    // The fire takes its place; the fish, now in the hand, goes on its own postument.
    player.UseItemOn("HO_Fire", player.Object("K1Postument1"));
    ASSERT_TRUE(k.GetHeldItem()) << "the swapped figure is in the hand";
    EXPECT_EQ(k.GetHeldItem()->msName, "HO_Fish");
    DropHeldItemOn(player, "K1Postument2");
    player.UseItemOn("HO_Bird", player.Object("K1Postument3"));
    EXPECT_EQ(k.miK1FiguresPlaced, 3);
    player.UseItemOn("HO_Human", player.Object("K1Postument4"));
    EXPECT_TRUE(k.mbK1FiguresDone);
    // 0.6 s later the lightning ends: the gate's pointer comes on, the hum stops and the crystals'
    // critical moment shows. (Waited for by the pointer: without a sound device a looped sound may
    // end before its time, so the hum's end does not say that the lightning's has come.)
    ASSERT_TRUE(player.PlayUntil([&k] { return k.mpK1GamePtrs[0]->IsEnabled(); }, 2.0f)) << "the gate's pointer";
    EXPECT_EQ(k.LoopingCount(TLocationK::kHumSound), 0) << "the hum stops";
    player.Play(1.0f);
    KSteps::CloseHallMessages(player);
}

void PlayLocationKDoors(StoryPlayer& player)
{
    KSteps::GoToHall(player, 0);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    TLocationK& k = *LocationK(player);
    if (!k.mbK1GateOpened)
    {
        player.ClickObject("K1Gate");
        EXPECT_TRUE(k.mbK1GateOpened);
        EXPECT_TRUE(player.WaitForTextOf("GateHint3", 3.0f)) << testing::PrintToString(player.Shown());
        // The words hold the hall while they show: a player reads them to the end.
        EXPECT_TRUE(player.PlayUntil([&k] { return !k.IsMessageShowing(); }, 15.0f));
        player.Play(1.0f);
        KSteps::CloseHallMessages(player);
    }
    KSteps::OpenDoor(player, 0);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    KSteps::OpenDoor(player, 1);
}

void PlayLocationKWheels(StoryPlayer& player)
{
    KSteps::GoToHall(player, 2);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    TLocationK& k = *LocationK(player);
    EXPECT_TRUE(k.mbCutsceneSeen) << "the halls' cutscene has played";
    EXPECT_EQ(k.GetMusicSet(), "TLocationK_2");
    ASSERT_TRUE(player.PlayUntil([&k] { return k.mpK3AltarGamePtr->IsEnabled(); }, 3.0f)) << "the altar's pointer";
    player.ClickObject("K3Altar");
    PlayWheelsByClicks(player);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(player.PlayUntil([&player] { return KSteps::Showing(player, 2); }, 30.0f)) << player.StackNames();
    TLocationK& back = *LocationK(player);
    EXPECT_TRUE(back.mbHeadsRotated);
    EXPECT_TRUE(back.mbWheelsGameWon);
    player.Play(2.5f);
    KSteps::CloseHallMessages(player);
    // A trophy won at the wheels shows once the hall's messages are closed, and holds the hall's
    // commands until it is put away (a new player's first one leads to the trophy room).
    PutAwayWaitingTrophies(player);
}

void PlayLocationKFinish(StoryPlayer& player)
{
    KSteps::GoToHall(player, 0);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    TLocationK& k = *LocationK(player);
    ASSERT_TRUE(k.mbHeadsRotated);
    player.ClickObject("K1EssenceB1");
    ASSERT_TRUE(player.PlayUntil(
        [&player] { return player.InInventory("FireEssence") && player.Location()->GetInventory()->GetFloating().empty(); },
        5.0f))
        << "the fire essence flies into the inventory";
    KSteps::CloseHallMessages(player);
    KSteps::GoToHall(player, 1);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    player.UseItemOn("FireEssence", player.Object("K2Altar"));
    TLocationK& hall = *LocationK(player);
    EXPECT_FALSE(player.InInventory("FireEssence"));
    EXPECT_FALSE(hall.mpK2GotoK1->mbActive) << "the way back closes";
    // The projectiles hit, the target blows up, and 6 s later location L follows the fade.
    ASSERT_TRUE(player.PlayUntil([&player] { return player.TopIs(TLocationK::kNextLocation); }, 15.0f))
        << player.StackNames();
}

void PlayLocationK(StoryPlayer& player)
{
    PlayLocationKFigures(player);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    PlayLocationKDoors(player);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    PlayLocationKWheels(player);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    PlayLocationKFinish(player);
}

} // namespace Story
