// The chest hall H2: the stairs take the four stones one by one, and the fourth makes the third
// chest playable; each chest is guarded by a minigame (the hidden-matching board, the sliding
// blocks "Second", the rotating pipes of "SceneH_Rotate1.xml"), and a won minigame opens its
// chest, from which a statue for the pedestals of H1 comes into the inventory 2.2 s later.

#include "game/locations/H/TLocationH.h"

#include "framework/base/Log.h"
#include "framework/scene/Scene.h"
#include "game/core/ActiveObject.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/core/SceneControlHelper.h"
#include "game/core/TakeUseHints.h"
#include "game/locations/H/TLocationHTables.h"
#include "game/minigames/hiddenmatching/HiddenMatchingElements.h"
#include "game/minigames/pipes/TRotateGame.h"
#include "game/minigames/sliders/SlidersMinigame.h"

#include <boost/bind/bind.hpp>

namespace
{
// The statue comes out of an opened chest after this time.
constexpr float kStatueDelay = 2.2f;
// Stone1 and Stone2 lie in H1, Stone3 and Stone4 in H2, so the player has to gather from both
// sub-scenes to reach this number.
constexpr int kStairsStones = 4;
} // namespace

// --- the stairs ---

eUseResult TLocationH::mStairsTest(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    if (miStonesPlaced >= kStairsStones || !item || item->msType != "Stone")
        return eUseIgnored;
    // The count goes up before the clip is named, so the first stone shows _root.Stairs1 and the
    // fourth _root.Stairs4. Only the type is checked, so the stones can come in any order.
    miStonesPlaced += 1;
    SetNodeVisible(mSubGameH2.mScene.get(), "_root.Stairs" + std::to_string(miStonesPlaced), true);
    item.reset();
    PlayEffect("SND_MH_ROCK_STAIRS");
    if (miStonesPlaced == kStairsStones)
    {
        object.mwsHint.clear();
        ShowText(TextOf(mSubGameH2, "StairsFinished"));
        if (mpChestGamePtrs[2])
            mpChestGamePtrs[2]->mMinigamePointerEnable(true);
        if (mpChests[2])
            mpChests[2]->mwsHint.clear();
    }
    return eUseSuccess;
}

// --- items on the chests ---

eUseResult TLocationH::mH2ChestsTest1(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return ChestUseTest(item, 0);
}

eUseResult TLocationH::mH2ChestsTest2(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return ChestUseTest(item, 1);
}

eUseResult TLocationH::mH2ChestsTest3(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return ChestUseTest(item, 2);
}

// The chest index runs from 0 to 2, while clips and handler names count from 1. No branch consumes
// the item: the machete and the key are refused, and another item, or an opened chest, gives
// eUseIgnored.
eUseResult TLocationH::ChestUseTest(boost::shared_ptr<Item>& item, int chest)
{
    if (!item || mbChestOpened[chest])
        return eUseIgnored;
    if (item->msName == "Machete")
    {
        ShowText(TextOf(mSubGameH2, "ChestsWarning1"));
        return eUseFailure;
    }
    if (item->msName == "Key")
    {
        // The third chest answers with its own hint until the stairs are finished. The fourth
        // stone empties that hint, and from then on the key gets the wrong-key sound, as at the
        // other two chests.
        if (chest == 2 && miStonesPlaced < kStairsStones)
            ShowText(mpChests[2] ? mpChests[2]->mwsHint : std::wstring());
        else
            PlayEffect("SND_COMMON_WRONG_KEY");
        return eUseFailure;
    }
    return eUseIgnored;
}

// --- the chests' minigames ---

void TLocationH::mChest1Minigame(ActiveObject& /*object*/)
{
    LaunchChestGame(0);
}

void TLocationH::mChest2Minigame(ActiveObject& /*object*/)
{
    LaunchChestGame(1);
}

void TLocationH::mChest3Minigame(ActiveObject& /*object*/)
{
    // The pointer waits for the fourth stone, but the chest's click handler is bound from the
    // start, so the count is checked here as well.
    if (miStonesPlaced == kStairsStones)
        LaunchChestGame(2);
}

void TLocationH::LaunchChestGame(int chest)
{
    if (mbChestOpened[chest])
        return;
    // The reference reaches into mpChestGames, so a game made below stays there and a later click
    // brings back the same object. Its callbacks are set once, at creation; the one for removal
    // restores the HUD and the inventory.
    boost::shared_ptr<GamesBase>& game = mpChestGames[chest];
    if (!game)
    {
        switch (chest)
        {
        case 0:
            game = MakeMinigame(HiddenMatchingElements::kClassName, "");
            if (auto* matching = dynamic_cast<HiddenMatchingElements*>(game.get()))
                matching->SetOnWin(boost::bind(&TLocationH::mChestCallback1, this, boost::placeholders::_1));
            break;
        case 1:
            game = MakeMinigame(SlidersMinigame::kClassName, "Second");
            if (auto* sliders = dynamic_cast<SlidersMinigame*>(game.get()))
                sliders->SetOnWin(boost::bind(&TLocationH::mChestCallback2, this));
            break;
        default:
            game = MakeMinigame(TRotateGame::kClassName, kRotateScene);
            if (auto* rotate = dynamic_cast<TRotateGame*>(game.get()))
                rotate->SetOnLevelDone(
                    boost::bind(&TLocationH::mChestCallback3, this, boost::placeholders::_1, boost::placeholders::_2));
            break;
        }
        if (game)
            game->SetOnRemoved(boost::bind(&TLocationH::mHReturnFromMinigame, this));
    }
    PushAfterFade(game);
    StopSoundNamed("SOUND_GATE_MOVE", false);
}

void TLocationH::mChestCallback1(bool won)
{
    miChestGameProgress[0] = -1;
    if (won)
        OpenChest(0, mpChests[0]);
}

void TLocationH::mChestCallback2()
{
    miChestGameProgress[1] = -1;
    OpenChest(1, mpChests[1]);
}

void TLocationH::mChestCallback3(int levels, bool done)
{
    // Stored on each report, finished or not, whereas the other two callbacks store -1. The chest
    // opens only when done is set.
    miChestGameProgress[2] = levels;
    if (done)
        OpenChest(2, mpChests[2]);
}

void TLocationH::OpenChest(int chest, const boost::shared_ptr<ActiveObject>& object)
{
    // The flag is set before the other steps, so a repeated win report cannot bring a second
    // statue, and LaunchChestGame and ChestUseTest turn the player away from then on.
    if (mbChestOpened[chest])
        return;
    mbChestOpened[chest] = true;
    if (mpChestHints[chest])
        mpChestHints[chest]->SetCount(0);
    if (mpChestGamePtrs[chest])
        mpChestGamePtrs[chest]->mMinigamePointerEnable(false);
    if (object)
    {
        object->mOnClick.clear();
        object->mwsHint = TextOf(mSubGameH2, "EmptyChest");
    }
    const std::string number = std::to_string(chest + 1);
    float x = 0.0f;
    float y = 0.0f;
    GetClipPosition("_root.Chest" + number, x, y);
    SceneControlHelper::SetClipEnabledIn("_root.Chest" + number + "Img", mSubGameH2.mScene.get(), true);
    // The position is bound by value for use 2.2 s later. Three chests give one statue each, which
    // is the number the player needs for pedestals 1, 2 and 4.
    AddScreenCommand(boost::bind(&TLocationH::mH2SpawnFigure, this, x, y), 0.0f, kStatueDelay);
}

void TLocationH::mH2SpawnFigure(float x, float y)
{
    PlayEffect("SND_MH_CHEST_OPEN");
    ShowText(TextOf(mSubGameH2, "GotStatute"));
    if (!mInventory)
        return;
    // The inventory is switched on only while the statue is added, so its former state is
    // remembered and put back, as is the held item. Without an inventory the method has already
    // ended after the sound and the text.
    const bool active = mInventory->mbActive;
    mInventory->mSetActive(true);
    // Whatever the player holds stays in the hand; the statue goes into the inventory.
    const boost::shared_ptr<Item> held = mHeldItem;
    mHeldItem.reset();
    CreatePlacedItem(H::kStatute.name, H::kStatute.type, H::kStatute.record, int(x), int(y), true);
    mHeldItem = held;
    mInventory->mSetActive(active);
}
