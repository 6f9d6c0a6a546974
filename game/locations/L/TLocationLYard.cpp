// Location L's yard: the toolbox gives the pincers, the doormat the key; the key opens the first
// doors and wakes the fence, the pincers cut it and wake the chest, the figures and the second
// doors with their minigame pointers; the pipes on the chest give the door handle, the trap board
// "L" unlocks the second doors, and the handle on them ends the game (TLocationLEnd.cpp).

#include "game/locations/L/TLocationL.h"

#include "framework/scene/TCommand.h"
#include "game/core/ActiveObject.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/core/TMenuIntereface.h"
#include "game/core/TakeUseHints.h"
#include "game/locations/L/TLocationLTables.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/minigames/pipes/TRotateGame.h"
#include "game/minigames/trap/TrapMiniGame.h"

#include <boost/bind/bind.hpp>

namespace
{
bool Named(const boost::shared_ptr<Item>& item, const char* name)
{
    // A null item matches no name, so callers may test the held item without checking it first.
    return item && item->msName == name;
}
} // namespace

// --- toolbox and doormat ---

void TLocationL::mL1ToolboxClick(ActiveObject& object)
{
    // The toolbox gives its content once; its use test stays.
    object.mOnClick.clear();
    PlayEffect("SND_ML_GETTING_TOOL");
    RestartFader("_root.ToolBox");
    int x = 0;
    int y = 0;
    // The pincers appear where the toolbox stands, so its position is read before the item is
    // placed.
    ObjectPosition(object, x, y);
    CreatePlacedItem(LocationL::kPincers.name, LocationL::kPincers.type, LocationL::kPincers.description, x, y, true);
    object.mwsHint = SceneText("ChestHint2");
}

eUseResult TLocationL::mL1ToolboxUse(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return WarnIfNamed(item, "Machete", "MacheteToolboxWarning");
}

void TLocationL::mL1DoormatClick(ActiveObject& object)
{
    // The two mats trade places: this one goes inactive, which ends its clicks, and L1Doormat2,
    // off since the set-up, takes over. Both use mL1DoormatUse, so the warnings stay the same.
    object.mSetActive(false);
    if (mpL1Doormat2)
        mpL1Doormat2->mSetActive(true);
    RestartFader("_root.Mat1");
    RestartFader("_root.Mat2");
    PlayEffect("SND_ML_KEY_REVEAL");
    if (const boost::shared_ptr<Item> key =
            CreateItem(LocationL::kKey.name, LocationL::kKey.type, LocationL::kKey.description))
        PlaceItem(key, 0.0f, 0.0f, true);
    ShowSceneText("MatUseHint");
}

eUseResult TLocationL::mL1DoormatUse(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    // The first warning that applies wins: pincers get past the machete test as eUseIgnored and
    // are then tried by the second one, whose answer is returned as it is.
    const eUseResult machete = WarnIfNamed(item, "Machete", "MacheteDoormatWarning");
    return machete != eUseIgnored ? machete : WarnIfNamed(item, "Pincers", "PincersDoormatWarning");
}

// --- first doors, fence and figures ---

void TLocationL::mL1DoorsClick(ActiveObject& /*object*/)
{
    PlayEffect("SND_COMMON_CHEST_TRY");
}

eUseResult TLocationL::mL1DoorsUse(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    // Anything but the key leaves here before the item is touched; only the key is used up.
    if (!Named(item, "Key"))
        return WarnIfNamed(item, "Pincers", "PincersDoorsWarning");
    // The item is a reference to the caller's pointer, so the reset takes the key away from the
    // caller too.
    item.reset();
    PlayEffect("SND_COMMON_CHEST_OPEN_02");
    RestartFader("_root.LockA");
    RestartFader("_root.LockB");
    // The locks fade at once, while both door clips follow one second later.
    AddScreenCommand(boost::bind(&TLocationL::RestartFader, this, std::string("_root.DoorsC")), 0.0f, 1.0f, false);
    AddScreenCommand(boost::bind(&TLocationL::RestartFader, this, std::string("_root.DoorsO")), 0.0f, 1.0f, false);
    // The doors are finished with, and the fence, inactive until now, becomes the next step for
    // the pincers.
    object.mSetActive(false);
    if (mpL1Fence)
        mpL1Fence->mSetActive(true);
    ShowSceneText("DoorOpenHint");
    return eUseSuccess;
}

eUseResult TLocationL::mL1FenceUse(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    if (!Named(item, "Pincers"))
        return WarnIfNamed(item, "Machete", "MacheteFenceWarning");
    item.reset();
    RestartFader("_root.Grill");
    object.mSetActive(false);
    PlayEffect("SND_ML_FENCE_CUT");
    // These three have been inactive since the set-up, so neither minigame can be started before
    // the fence is cut.
    for (const boost::shared_ptr<ActiveObject>& woken : {mpL1Chest, mpL1Figures, mpL1Doors2})
        if (woken)
            woken->mSetActive(true);
    // Slot 0 belongs to the chest and slot 1 to the second doors; each game's win switches off its
    // pointer by that index.
    mpL1GamePtrs[0] = CreateMinigamePointer("M1", mpL1Chest, true);
    mpL1GamePtrs[1] = CreateMinigamePointer("M2", mpL1Doors2, true);
    return eUseSuccess;
}

eUseResult TLocationL::mL1FiguresUse(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return WarnIfNamed(item, "Machete", "MacheteFiguresWarning");
}

// --- chest and the rotating pipes ---

eUseResult TLocationL::mL1ChestUse(ActiveObject& /*object*/, boost::shared_ptr<Item>& /*item*/)
{
    // No item has an effect on the chest; it reacts to clicks alone.
    return eUseIgnored;
}

void TLocationL::mL1ChestClick(ActiveObject& object)
{
    // An opened chest starts no new game. The pending flag is shared with the second doors, so a
    // launch under way on one blocks a click on the other.
    if (mbChestOpened || mbLaunchPending)
        return;
    mbLaunchPending = true;
    object.mwsHint.clear();
    mL1LaunchMinigame1(object);
}

void TLocationL::mL1LaunchMinigame1(ActiveObject& object)
{
    mbLaunchPending = false;
    // The game is built and given its callbacks once; later clicks launch the same instance again,
    // so one that was left is not replaced.
    if (!mpRotateGame)
    {
        mpRotateGame = MakeMinigame(TRotateGame::kClassName, kRotateScene);
        if (auto* rotate = dynamic_cast<TRotateGame*>(mpRotateGame.get()))
        {
            // boost::ref passes the chest itself instead of a copy, because the win changes its
            // handlers and hint. The object must therefore outlive the callback; mpL1Chest holds
            // it.
            rotate->SetOnLevelDone(boost::bind(&TLocationL::mL1ChestGameWin, this, boost::ref(object),
                                               boost::placeholders::_1, boost::placeholders::_2));
            rotate->SetOnExit(boost::bind(&TLocationL::mOnMinigameExit, this));
        }
    }
    if (mpRotateGame)
        LaunchMinigame(*this, mpRotateGame);
}

void TLocationL::mL1ChestGameWin(ActiveObject& object, int levels, bool won)
{
    // Once the chest is open further reports are dropped, so the door handle is spawned only once.
    if (mbChestOpened)
        return;
    // The level count is recorded for unfinished games as well; everything below the next check
    // needs a win.
    miRotateLevels = levels;
    mbChestOpened = won;
    if (!won)
        return;
    RestartFader("_root.Chest");
    if (mpL1GamePtrs[0])
        mpL1GamePtrs[0]->mMinigamePointerEnable(false);
    int x = 0;
    int y = 0;
    // The position is taken now and bound by value, so the delayed spawn doesn't need the chest
    // object.
    ObjectPosition(object, x, y);
    AddScreenCommand(boost::bind(&TLocationL::mL1SpawnDoorhandle, this, x, y), 0.0f, kDoorHandleDelay);
    object.mOnClick.clear();
    object.mUseTest.clear();
    object.mwsHint = SceneText("ChestHint2");
    if (mpL1Hints[0])
        mpL1Hints[0]->SetCount(0);
}

void TLocationL::mL1SpawnDoorhandle(int x, int y)
{
    // The handle goes into the inventory even while it takes no clicks.
    const bool wasActive = mInventory && mInventory->IsActive();
    // Switched on just for the placement and then put back as it was: an inventory that was
    // inactive is inactive again afterwards.
    if (mInventory)
        mInventory->mSetActive(true);
    CreatePlacedItem(LocationL::kDoorHandle.name, LocationL::kDoorHandle.type, LocationL::kDoorHandle.description, x,
                     y, true);
    if (mInventory)
        mInventory->mSetActive(wasActive);
}

// --- second doors and the trap board ---

void TLocationL::mL1Doors2Click(ActiveObject& object)
{
    if (mbLaunchPending)
        return;
    // After the win the board is not offered again; a click only shows a message, and the door
    // handle is what opens the doors.
    if (mbTrapWon)
    {
        ShowTimedMessage(StringText("L1_INNER_DOOR"), 0.2f);
        return;
    }
    mbLaunchPending = true;
    mL1LaunchMinigame2(object);
    mbTrapLaunched = true;
}

void TLocationL::mL1LaunchMinigame2(ActiveObject& /*object*/)
{
    mbLaunchPending = false;
    // The held item is let go before the board is launched on top of the yard.
    CancelHeldItem();
    if (!mpTrapGame)
    {
        mpTrapGame = MakeMinigame(TrapMiniGame::kClassName, kTrapLevelSet);
        if (auto* trap = dynamic_cast<TrapMiniGame*>(mpTrapGame.get()))
        {
            trap->mOnWin = boost::bind(&TLocationL::mL1TrapGameWin, this);
            trap->mOnExit = boost::bind(&TLocationL::mOnMinigameExit, this);
        }
    }
    if (mpTrapGame)
        LaunchMinigame(*this, mpTrapGame);
}

void TLocationL::mL1TrapGameWin()
{
    ShowSceneText("TrapWinHint");
    if (mpL1GamePtrs[1])
        mpL1GamePtrs[1]->mMinigamePointerEnable(false);
    if (mpL1Hints[1])
        mpL1Hints[1]->SetCount(0);
    // From here on mL1Doors2Use accepts the door handle and a click no longer launches the board.
    mbTrapWon = true;
}

void TLocationL::mOnMinigameExit()
{
    // Both minigames leave through here, whether won or not, so nothing in it may depend on which
    // game it was.
    if (mHud)
        mHud->SetHudMode(2);
    SwitchHudBackToInventory();
}

eUseResult TLocationL::mL1Doors2Use(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    if (!Named(item, "DoorHandle"))
        return eUseIgnored;
    // Without the trap's win the handle is refused before the reset, so the caller's item is left
    // in place for a later try.
    if (!mbTrapWon)
    {
        ShowSceneText("CantGoHint");
        return eUseFailure;
    }
    object.mSetActive(false);
    item.reset();
    PlayEffect("SND_COMMON_SCALE_OK");
    RestartFader("_root.Handle");
    // Set before the delayed mDoors2Open, so the location already counts as ending during the
    // wait.
    mbEnding = true;
    AddCommand(boost::bind(&TLocationL::mDoors2Open, this), kDoorsOpenDelay);
    object.mwsHint.clear();
    return eUseSuccess;
}
