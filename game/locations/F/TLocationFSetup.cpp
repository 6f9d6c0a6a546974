// Location F's scene loader: the chamber F1 with its objects, pointers and items, the gold list,
// the hint list with its pattern hints, the bowl cursor and the ambience.

#include "game/locations/F/TLocationF.h"

#include "framework/base/Log.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Item.h"
#include "game/core/ItemsUseAnimations.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ScreenHost.h"
#include "game/core/TakeUseHints.h"
#include "game/locations/F/TLocationFTables.h"
#include "game/screens/TMenuWidget.h"

#include <boost/bind/bind.hpp>

// Each step leans on the ones before it: Unload clears the old run, the strings and the scene
// follow, then the list, objects, items and hints. The requests to load and save state stand last,
// when all of these have been made.
void TLocationF::SetupScenes()
{
    Unload();
    StartLocationMusicAndStats(1, 0);
    // The scene is used without a null test, so Unload must leave one in mSubGameF1.
    mSubGameF1.mScene->mpGameBase = this;
    LoadStrings(kStringsF1);
    LoadSubGameScene(mSubGameF1, kSceneF1);
    CreateGoldList();
    BindStandardClips(mSubGameF1, false);
    mSubGameF1.mScene->CallOnClip("_root.List", mpHOList, "List", true);

    ResetProgress();
    SetActiveSubGame(&mSubGameF1);
    boost::shared_ptr<Item> machete;
    // The machete starts in the inventory, which is why kPlacedItems leaves it out. Its animation
    // is bound only if the call succeeded and gave back an item.
    if (CreateItemInInventory(F::kMachete.name, F::kMachete.type, F::kMachete.record, machete) && machete)
        machete->SetUseAnimation(
            boost::bind(&ItemsUseAnimations::mMacheteAnim, boost::placeholders::_1, boost::placeholders::_2));
    EnterSubGame(&mSubGameF1);

    CreateObjects();
    CreateItems();

    PrepareOverlays(true);
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get()))
        hud->ResetHintState();
    EnterSubGame(&mSubGameF1);

    CreateHints();
    mpHintScene = LoadCriticalScene(kCriticalScene);
    mpBowlCursor = mHost != nullptr ? mHost->FindImage("IMAGE_MF_BOWL_CURSOR") : nullptr;
    if (mHost != nullptr)
        mHost->SetCursorImage(kBowlCursor, mpBowlCursor);
    ReadMaskHookPositions();
    MarkDiscovered("F");
    PlayWaterLoop();
    mF1FishAnim(2.0f);
    mF1FlashAnim(1.0f);
    RequestLoadState();
    RequestSaveState();
}

void TLocationF::CreateGoldList()
{
    if (!mpHOList)
        return;
    // One entry stands for all the coins: Gold is the type the six kGold items share, and
    // kGoldCount is the number to find.
    mpHOList->AddEntry(SceneText("HO_Gold"), "Gold", kGoldCount);
    mpHOList->SetColumnFlag(false);
    mpHOList->SetColumnSize(1);
    mpHOList->SetOnFinished(boost::bind(&TLocationF::mF1HOWin, this));
    mpHOList->mbStrikeFound = true;
    if (mHost != nullptr)
        HiddenObjectsList::SetStrikeImage(mHost->FindImage("IMAGE_GUI_CRUSH_LINE"));
    mpHOList->LayOut();
}

// Turns each kObjects row into an ActiveObject. F1Chest, for example, takes the record F1ChestDef,
// gets mF1ChestClick and mF1ChestUse, and is kept in mpChest.
void TLocationF::CreateObjects()
{
    for (const F::SceneObject& entry : F::kObjects)
    {
        const boost::shared_ptr<ActiveObject> object =
            CreateActiveObject("_root", entry.name, std::string(entry.name) + "Def");
        // A row that yields no object is skipped and its member is not set, so mpChest and
        // mpStairs are tested for null before use.
        if (!object)
            continue;
        if (entry.click != nullptr)
            ActiveObject::SetClickHandler(object, boost::bind(entry.click, this, boost::placeholders::_1));
        if (entry.useTest != nullptr)
            ActiveObject::SetUseTest(object,
                                     boost::bind(entry.useTest, this, boost::placeholders::_1, boost::placeholders::_2));
        switch (entry.keep)
        {
        case F::Keep::None:
            break;
        case F::Keep::Stairs1:
        case F::Keep::Stairs2:
        case F::Keep::Stairs3:
            // The distance from Stairs1 is the index: Stairs3 gives 2, so mpStairs[2]. The three
            // enumerators must stay adjacent and in order.
            mpStairs[int(entry.keep) - int(F::Keep::Stairs1)] = object;
            break;
        case F::Keep::Locker1:
        case F::Keep::Locker2:
            mpLockers[int(entry.keep) - int(F::Keep::Locker1)] = object;
            break;
        case F::Keep::Chest:
            mpChest = object;
            break;
        case F::Keep::Gate:
            mpGate = object;
            break;
        }
    }
    // Made after the loop, since they take the lockers it stored. SetStairs enables them as stairs
    // 1 and stairs 3 slide out.
    mpLockerPointers[0] = CreateMinigamePointer("M2", mpLockers[0], false);
    mpLockerPointers[1] = CreateMinigamePointer("M3", mpLockers[1], false);
    // The chest stays inactive until pattern 2 or 7 slides it out and mF1SetProperChest turns it
    // on.
    if (mpChest)
        mpChest->mSetActive(false);
    // Only the B areas are kept in mpStairs, so the A areas are not switched off here.
    for (const boost::shared_ptr<ActiveObject>& stairs : mpStairs)
        if (stairs)
            stairs->mSetActive(false);
}

namespace
{
// A lying item's button shows the arrow, not the hand: the things of the chamber are found by
// looking, not by the pointer.
void ShowArrowOver(const Item& item)
{
    if (const boost::shared_ptr<Plox::ButtonEx>& button = item.GetButton())
        button->ShowHandCursor(false);
}
} // namespace

// The silver key and the oil are not made here: mF1MatchingWinFin creates them when a locker's
// game is won.
void TLocationF::CreateItems()
{
    for (const F::ItemDef& def : F::kPlacedItems)
    {
        const boost::shared_ptr<Item> item = CreateItem(def.name, def.type, def.record);
        if (!item)
            continue;
        PlaceItem(item, 0.0f, 0.0f, true);
        ShowArrowOver(*item);
    }
    for (int i = 0; i < kGoldCount; ++i)
    {
        const F::ItemDef& def = F::kGold[i];
        const boost::shared_ptr<Item> gold = CreateItem(def.name, def.type, def.record);
        mpGold[i] = gold;
        if (!gold)
            continue;
        // Seen through the dust until the search starts: faint, and not to be taken.
        gold->mbPickable = false;
        gold->mbGlimmering = false;
        // An alpha of 96 out of 255 leaves the coin at about 38 percent opacity.
        gold->mColor = Plox::Color(255, 255, 255, 96);
        PlaceItem(gold, 0.0f, 0.0f, true);
        ShowArrowOver(*gold);
    }
}

void TLocationF::CreateHints()
{
    const std::vector<boost::shared_ptr<Scene>> scenes = {mSubGameF1.mScene};
    int patternHints = 0;
    for (const F::HintRow& entry : F::kHints)
    {
        const LocationHintRow& row = entry.row;
        const ConditionPtr condition = HintConditionOf(row);
        HintPtr hint;
        if (entry.pattern == F::kNoPattern)
            hint = MakeHint(row, scenes, condition);
        else
        {
            const boost::shared_ptr<PatternHint> pattern(
                new PatternHint(row.id, mSubGameF1.mScene, SharedThis(), entry.pattern));
            AddHint(pattern, condition);
            // Past kPatternHintCount a hint still joins the list but is not kept, so
            // UpdatePatternHints would not refresh it.
            if (patternHints < kPatternHintCount)
                mpPatternHints[patternHints++] = pattern;
            hint = pattern;
        }
        // Rows 10 and 60 are the locker hints, whose huge click count mF1MatchingWinFin sets to 0
        // through these pointers. If their ids change in kHints, they must change here too.
        if (row.id == 10)
            mpLocker2Hint = hint;
        else if (row.id == 60)
            mpLocker1Hint = hint;
    }
}

void TLocationF::ReadMaskHookPositions()
{
    for (int i = 0; i < kMaskCount; ++i)
    {
        const std::string path = "_root.F1MaskHook" + std::to_string(i + 1);
        // A missing clip is logged and its position keeps its old value; the other hooks are still
        // read.
        if (const boost::shared_ptr<Clip> clip = mSubGameF1.mScene->GetClipAs(path))
            mMaskHookPos[i] = clip->GetTransform()->GetAbsolutePosition();
        else
            WriteLog("TLocationF: brak klipu '%s'", path.c_str());
    }
}
