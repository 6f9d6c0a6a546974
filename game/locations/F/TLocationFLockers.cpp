// The lockers of F1, high on the wall: stairs 1 reach locker 1 (the two-matching game, which
// yields the silver key), stairs 3 reach locker 2 (the riddle chest, which yields the oil). Also
// the web, the statue figure's refusals.

#include "game/locations/F/TLocationF.h"

#include "framework/base/Log.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "game/core/ActiveObject.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/core/TMenuIntereface.h"
#include "game/core/TakeUseHints.h"
#include "game/locations/F/TLocationFTables.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/minigames/riddle/TRiddleGame.h"
#include "game/minigames/twomatching/TwoMatchingMinigame.h"
#include "game/screens/LocationFactory.h"

#include <boost/bind/bind.hpp>

namespace
{
// The locker's door rises at this speed for this time when its minigame is won.
constexpr float kDoorSpeed = 20.0f;
constexpr float kDoorTime = 2.0f;
// The reward shows this long after the win: the key at once, the oil once the door is up.
constexpr float kRewardDelay[2] = {0.1f, 2.0f};
// A trophy won in the minigame waits until the reward has been seen.
constexpr float kTrophyPostpone = 3.5f;
constexpr float kTrophyPostponeDelay = 0.2f;

bool IsNamed(const boost::shared_ptr<Item>& item, const char* name)
{
    return item && item->msName == name;
}
} // namespace

void TLocationF::mF1Locker1Click(ActiveObject& /*object*/)
{
    LockerClick(0);
}

void TLocationF::mF1Locker2Click(ActiveObject& /*object*/)
{
    LockerClick(1);
}

void TLocationF::LockerClick(int n)
{
    // Locker 1 is reached from stairs 1, locker 2 from stairs 3.
    if (!mbStairsOut[n == 0 ? 0 : 2])
    {
        ShowSceneMessage("TooHighHint");
        return;
    }
    if (!mbMinigameWon[n])
        mF1LaunchMatching(n);
}

void TLocationF::mF1LaunchMatching(int n)
{
    if (n != 0 && n != 1)
        return;
    boost::shared_ptr<GamesBase>& game = mpMinigames[n];
    if (!game)
    {
        MinigameRequest request;
        request.instance = n == 0 ? "Third" : "Riddle_F";
        request.onFinish = boost::bind(&TLocationF::mF1MatchingWin, this, n);
        const char* className = n == 0 ? TwoMatchingMinigame::kClassName : TRiddleGame::kClassName;
        game = ConstructMinigame(className, mHost, request);
        if (!game)
        {
            WriteLog("TLocationF: brak minigry '%s'", className);
            return;
        }
        game->SetOnRemoved(boost::bind(&TLocationF::mF1MinigameExit, this));
    }
    for (const char* sound : {"SND_MF_MASK_ROTATE", "SND_MF_STAIRS_MOVE", kWaterSound})
        StopSoundNamed(sound, false);
    LaunchMinigame(*this, game);
}

void TLocationF::mF1MinigameExit()
{
    if (mInventory)
        mInventory->mSetActive(false);
    if (mHud)
    {
        mHud->SetHudMode(2);
        // Under a registered name: the HUD's state keeps the switch's end while it runs.
        mHud->SwitchHudMode(0, mInventory ? TMenuIntereface::Callback(
                                                boost::bind(&Inventory::mSetActive, mInventory, true))
                                          : TMenuIntereface::Callback());
    }
    else if (mInventory)
        mInventory->mSetActive(true);
    PlayWaterLoop();
}

void TLocationF::mF1MatchingWin(int n)
{
    if ((n != 0 && n != 1) || mbMinigameWon[n])
        return;
    mbMinigameWon[n] = true;
    if (mpLockers[n])
        mpLockers[n]->mSetActive(false);
    const std::string door = "_root.LockerDoor" + std::to_string(n + 1);
    if (MoveClip(door, 0.0f, -kDoorSpeed, kDoorTime))
        PlaySoundNamed("SOUND_GATE_MOVE", 0, 1.0, true, kDoorTime, false);
    AddScreenCommand([] { GamesBase::PostponeQueuedTrophy(kTrophyPostpone); }, 0.0f, kTrophyPostponeDelay, false);
    AddScreenCommand(boost::bind(&TLocationF::mF1MatchingWinFin, this, n), 0.0f, kRewardDelay[n]);
}

void TLocationF::mF1MatchingWinFin(int n)
{
    if (n != 0 && n != 1)
        return;
    // Only a key made by this call is placed: an earlier one already lies in the scene (or was
    // taken), and placing it again would pull it back out of the inventory.
    boost::shared_ptr<Item> madeKey;
    if (n == 0)
    {
        madeKey = CreateItemFull(F::kSilverKey.name, F::kSilverKey.type, F::kSilverKey.record, "_root");
        mpSilverKey = madeKey;
        UpdateSilverKeyPickable();
        if (mpLocker1Hint)
            mpLocker1Hint->SetCount(0);
    }
    else
    {
        boost::shared_ptr<Item> oil = CreateItem(F::kOil.name, F::kOil.type, F::kOil.record);
        if (oil)
        {
            // Handed over with its gathering sound, not the sounds of taking and dropping.
            const std::string pick = oil->msPickSound;
            const std::string drop = oil->msDropSound;
            oil->msPickSound = oil->msGatherSound;
            oil->msDropSound = oil->msGatherSound;
            PlaceOrCollectItem(oil, 0, 0, false);
            CancelHeldItem();
            oil->msPickSound = pick;
            oil->msDropSound = drop;
        }
        if (mpLocker2Hint)
            mpLocker2Hint->SetCount(0);
    }
    if (mpLockerPointers[n])
        mpLockerPointers[n]->mMinigamePointerEnable(false);
    if (madeKey)
        PlaceItem(madeKey, 0.0f, 0.0f, true);
}

// --- the web and the figure ---

eUseResult TLocationF::mF1WebUse(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    if (!IsNamed(item, "Machete"))
        return eUseIgnored;
    ShowSceneMessage("WebCutHint");
    object.mSetActive(false);
    ResetFader("_root.Web", 0.0f, false);
    PlayEffect("SND_MF_WEB_CUT");
    return eUseSuccess;
}

eUseResult TLocationF::mF1StatueUse(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    if (ShowReactionIfNamed(item, "Machete", "MacheteStatuteWarning", false) ||
        ShowReactionIfNamed(item, "Oil", "OilStatuteWarning", false))
        return eUseFailure;
    return eUseIgnored;
}
