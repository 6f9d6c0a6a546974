// The chest, the bowl and the gold search of F1, and the gate: the silver key opens the chest
// (gold key A); with the bowl taken and the chest open the search for six coins starts, played with
// the bowl as the cursor, and ends with gold key B, which turns in the gate. A click on the open
// gate leaves through labyrinth level 1 for location G.

#include "game/locations/F/TLocationF.h"

#include "framework/base/Log.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TCommand.h"
#include "framework/scene/TFaderInf.h"
#include "game/core/ActiveObject.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemContainer.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"
#include "game/locations/F/TLocationFTables.h"
#include "game/minigames/labyrinth/TLabirynth.h"
#include "game/screens/LocationFactory.h"

#include <boost/bind/bind.hpp>

namespace
{
// The search starts this long after the bowl and the open chest meet, the inventory locked first.
constexpr float kInventoryLockDelay = 0.1f;
constexpr float kSearchDelay = 2.1f;
// The gate key turns half a turn in this time; the gate then rises for its own time.
constexpr float kKeyTurnSpeed = 180.0f;
constexpr float kKeyTurnTime = 2.0f;
constexpr float kGateSpeed = 35.0f;
constexpr float kGateTime = 3.0f;

bool IsNamed(const boost::shared_ptr<Item>& item, const char* name)
{
    return item && item->msName == name;
}
} // namespace

// --- the chest ---

void TLocationF::mF1ChestClick(ActiveObject& /*object*/)
{
    if (mbChestOpened)
    {
        ShowSceneMessage("ChestOpenHint");
        return;
    }
    if (mbChestSlid)
        PlayEffect("SND_COMMON_CHEST_TRY");
    ShowSceneMessage("ChestCloseHint");
}

eUseResult TLocationF::mF1ChestUse(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    if (IsNamed(item, "SilverKey"))
    {
        item.reset();
        OpenChest();
        return eUseSuccess;
    }
    if (mbChestOpened)
        return eUseIgnored;
    if (ShowReactionIfNamed(item, "Machete", "MacheteChestWarning", false) ||
        ShowReactionIfNamed(item, "Oil", "OilChestWarning", false) ||
        ShowReactionIfNamed(item, "Bowl", "BowlChestWarning", false))
        return eUseFailure;
    return eUseIgnored;
}

void TLocationF::OpenChest()
{
    mpGoldKeyA = CreateItem(F::kGoldKeyA.name, F::kGoldKeyA.type, F::kGoldKeyA.record);
    if (mpGoldKeyA && mpChest && mpChest->GetTransform())
    {
        const Plox::PloxVector2 at = mpChest->GetTransform()->GetAbsolutePosition();
        mpGoldKeyA->SetPosition(at.x, at.y);
        mpGoldKeyA->PlayPickSound();
        // It flies from the chest into the inventory.
        AddItemToInventory(mpGoldKeyA);
    }
    // The shut chest fades out once (a reset with restart would fade it in and loop it), the open
    // one fades in.
    if (const boost::shared_ptr<Plox::TFaderInf> shut =
            mSubGameF1.mScene ? mSubGameF1.mScene->FindContentAs<Plox::TFaderInf>("_root.Chest2") : nullptr)
    {
        shut->SetFadeInDirection(false);
        shut->SetLoopForever(false);
        shut->SetRepeatCount(0);
        shut->Restart();
    }
    ResetFader("_root.Chest3", 0.0f, false);
    ShowSceneMessage(mbBowlTaken ? "GoldKeyFoundA" : "GoldKeyFoundB");
    const std::wstring goldHint = SceneText("GoldHint2");
    for (const boost::shared_ptr<Item>& gold : mpGold)
        if (gold)
            gold->mwsHint = goldHint;
    mbChestOpened = true;
    TryStartGoldSearch();
    PlayEffect("SND_COMMON_CHEST_OPEN_01");
}

// --- the bowl and the gold search ---

void TLocationF::OfferHeldItemToLists()
{
    if (!mHeldItem)
        return;
    if (mpHOList && mpHOList->TryCollect(mHeldItem))
        return;
    if (mHeldItem->msName == "Bowl")
    {
        mpBowl = mHeldItem;
        mbBowlTaken = true;
        if (mbChestOpened)
            ShowSceneMessage("BowlHint1");
        TryStartGoldSearch();
    }
    else if (mHeldItem->msName == "SilverKey")
        mpSilverKey.reset();
    else if (mHeldItem->msType == "Gold")
        ShowSceneMessage(mbBowlTaken ? "GoldHint2" : "GoldHint1");
}

void TLocationF::TryStartGoldSearch()
{
    if (!mbBowlTaken || !mbChestOpened)
        return;
    const boost::shared_ptr<Inventory> inventory = mInventory;
    AddScreenCommand(
        [inventory]
        {
            if (inventory)
                inventory->mbLocked = true;
        },
        0.0f, kInventoryLockDelay, false);
    AddScreenCommand(boost::bind(&TLocationF::mF1StartHo, this), 0.0f, kSearchDelay);
}

void TLocationF::mF1StartHo()
{
    if (mbGoldSearch)
        return;
    for (boost::shared_ptr<Item>& gold : mpGold)
    {
        if (!gold)
            continue;
        gold->mwsHint.clear();
        gold->mbPickable = true;
        gold->mbGlimmering = true;
        gold->mColor = Plox::Color(255, 255, 255, 255);
        gold.reset();
    }
    if (mInventory)
    {
        mInventory->mbLocked = false;
        mInventory->mSetActive(false);
    }
    if (mpHOList)
    {
        mpHOList->Start();
        mpHOList->mSetActive(false);
    }
    if (mHost != nullptr)
        mHost->SelectCursor(kBowlCursor);
    mbGoldSearch = true;
    if (mHud)
    {
        mHud->SetHudMode(0);
        // Under a registered name: the HUD's state keeps the switch's end while it runs.
        mHud->SwitchHudMode(1, mpHOList ? TMenuIntereface::Callback(
                                              boost::bind(&HiddenObjectsList::mSetActive, mpHOList, true))
                                        : TMenuIntereface::Callback());
    }
    else if (mpHOList)
        mpHOList->mSetActive(true);
}

void TLocationF::RemoveItemFromContainer(boost::shared_ptr<Item>& item)
{
    if (!item)
        return;
    if (const boost::shared_ptr<ItemContainer> container = item->GetContainer())
        container->RemoveItemById(item->GetId());
    item.reset();
}

void TLocationF::mF1HOWin()
{
    if (mInventory)
        mInventory->mSetActive(true);
    RemoveItemFromContainer(mpGoldKeyA);
    RemoveItemFromContainer(mpBowl);
    Plox::PloxVector2 at(0.0f, 0.0f);
    if (const boost::shared_ptr<Clip> list = mSubGameF1.mScene ? mSubGameF1.mScene->GetClipAs("_root.List") : nullptr)
        at = list->GetTransform()->GetAbsolutePosition();
    CreatePlacedItem(F::kGoldKeyB.name, F::kGoldKeyB.type, F::kGoldKeyB.record, int(at.x), int(at.y), true);
    if (mInventory)
        mInventory->mSetActive(false);
    mbGoldSearch = false;
    if (mHost != nullptr)
        mHost->SelectCursor(0);
    SwitchHudBackToInventory();
    if (mpHintScene)
        ShowHintScene(mpHintScene);
    UpdatePatternHints();
}

// --- the gate ---

eUseResult TLocationF::mF1GateUse(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    if (!mbStairsOut[1])
    {
        ShowSceneMessage("TooHighHint");
        return eUseFailure;
    }
    if (IsNamed(item, "GoldKeyB"))
    {
        item.reset();
        SetClipEnabled("_root.Gate.KeyScaler.Key", true);
        PlayEffect("SND_COMMON_HAMER_HIT");
        object.mwsHint.clear();
        mbGateKeyInserted = true;
        return eUseSuccess;
    }
    if (ShowReactionIfNamed(item, "GoldKeyA", "GateGoldKeyAWarning", false) ||
        ShowReactionIfNamed(item, "SilverKey", "GateSilverKeyWarning", false) ||
        ShowReactionIfNamed(item, "Bowl", "BowlGateWarning", false) ||
        ShowReactionIfNamed(item, "Machete", "MacheteGateWarning", false))
        return eUseFailure;
    return eUseIgnored;
}

void TLocationF::mF1GateClick(ActiveObject& /*object*/)
{
    if (!mbStairsOut[1])
    {
        ShowSceneMessage("TooHighHint");
        return;
    }
    if (mbGoldSearch)
        return;
    if (!mbGateKeyInserted)
    {
        ShowSceneMessage("GateHint1");
        return;
    }
    if (mbGateKeyTurned)
    {
        GoToNextLocation();
        return;
    }
    PlayEffect("SND_MF_KEY_ROTATE");
    if (const boost::shared_ptr<Clip> key =
            mSubGameF1.mScene ? mSubGameF1.mScene->GetClipAs("_root.Gate.KeyScaler.Key") : nullptr)
        AddRotationController(key->GetTransform(), kKeyTurnSpeed, kKeyTurnTime, 0.0f, true);
    AddScreenCommand(boost::bind(&TLocationF::mF1OpenGate, this), 0.0f, kKeyTurnTime);
    mbGateKeyTurned = true;
}

void TLocationF::mF1OpenGate()
{
    if (!mpGatePointer)
        mpGatePointer = CreateMinigamePointer("M1", mpGate, true);
    else
        mpGatePointer->mMinigamePointerEnable(true);
    MoveClip("_root.Gate", 0.0f, -kGateSpeed, kGateTime);
    PlaySoundNamed("SOUND_GATE_MOVE", 0, 1.0, true, kGateTime, false);
}

boost::shared_ptr<GamesBase> TLocationF::BuildLabyrinth()
{
    const boost::shared_ptr<GamesBase> next = ConstructLocation(kNextLocation, mHost);
    MinigameRequest request;
    const boost::shared_ptr<GamesBase> labyrinth =
        next ? ConstructMinigame(TLabirynth::kClassName, mHost, request) : boost::shared_ptr<GamesBase>();
    if (auto* maze = dynamic_cast<TLabirynth*>(labyrinth.get()))
        maze->SetNextLocation(next);
    return labyrinth;
}

boost::shared_ptr<GamesBase> TLocationF::RebuildHandOverTarget(const std::string& className)
{
    return className == TLabirynth::kClassName ? BuildLabyrinth() : TLocationBase::RebuildHandOverTarget(className);
}

void TLocationF::GoToNextLocation()
{
    if (mbLeaving)
        return;
    // Built first: without the next location the player stays here instead of facing a screen
    // that faded to black for good.
    const boost::shared_ptr<GamesBase> labyrinth = BuildLabyrinth();
    if (!labyrinth)
    {
        WriteLog("Brak lokacji '%s' lub labiryntu - zostaję w %s", kNextLocation, GetClassName());
        return;
    }
    mbLeaving = true;
    CancelHeldItem();
    if (mInventory)
        mInventory->mbLocked = true;
    SaveProgress();
    BeforeExit();
    const float fade = FadeOut();
    ScheduleHandOver(labyrinth, fade);
}
