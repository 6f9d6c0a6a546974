// Location I's scene loader: the three sub-scenes with their objects, items, pointers and arrows,
// the two hidden-object searches, the ambient effects and the hint list of the whole location.

#include "game/locations/I/TLocationI.h"

#include "framework/scene/Scene.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/Item.h"
#include "game/core/ItemsUseAnimations.h"
#include "game/core/MinigamePointer.h"
#include "game/core/TakeUseHints.h"
#include "game/locations/I/TLocationITables.h"
#include "game/screens/TMenuWidget.h"

#include <boost/bind/bind.hpp>

namespace
{
// Makes the objects of one table and keeps their handles.
void CreateObjects(TLocationI& location, const I::SceneObject* first, const I::SceneObject* last)
{
    // Walks the half-open range from first to last, so a whole table and a lone object go through
    // the same code.
    for (const I::SceneObject* entry = first; entry != last; ++entry)
    {
        const boost::shared_ptr<ActiveObject> object = location.CreateActiveObject("_root", entry->name, entry->record);
        // The handle is stored before the null check below, so a failed creation leaves the member
        // empty. Handlers such as mWinSliders and mI3WinHO test their handles for that reason.
        if (entry->member != nullptr)
            location.*(entry->member) = object;
        // The index must fit the target array. Door 0 is the way to I2 and door 1 the way to I3,
        // as mWinSliders expects.
        if (entry->array == I::KeptIn::Doors)
            location.mpDoors[entry->index] = object;
        else if (entry->array == I::KeptIn::Statutes)
            location.mpStatutes[entry->index] = object;
        if (!object)
            continue;
        // The handlers bind the location's plain address and do not keep it alive, so they must
        // not run after it is gone.
        if (entry->click != nullptr)
            ActiveObject::SetClickHandler(object, boost::bind(entry->click, &location, boost::placeholders::_1));
        if (entry->useTest != nullptr)
            ActiveObject::SetUseTest(
                object, boost::bind(entry->useTest, &location, boost::placeholders::_1, boost::placeholders::_2));
    }
}

// Returns the first object with this name, or an empty pointer if none matches; empty slots are
// skipped.
boost::shared_ptr<ActiveObject> FindObject(const TakeUseGamesBase::sSubGame& subGame, const std::string& name)
{
    for (const boost::shared_ptr<ActiveObject>& object : subGame.mActiveObjects)
        if (object && object->GetName() == name)
            return object;
    return {};
}

void Deactivate(const boost::shared_ptr<ActiveObject>& object)
{
    if (object)
        object->mSetActive(false);
}
} // namespace

void TLocationI::SetupScenes()
{
    Unload();
    for (const char* table :
         {"properties\\localized\\I1.xml", "properties\\localized\\I2.xml", "properties\\localized\\I3.xml"})
        LoadStrings(table);
    LoadSubGameScene(mSubGameI1, kSceneI1);
    LoadSubGameScene(mSubGameI2, kSceneI2);
    LoadSubGameScene(mSubGameI3, kSceneI3);
    for (sSubGame* subGame : {&mSubGameI1, &mSubGameI2, &mSubGameI3})
        BindStandardClips(*subGame, false);
    ResetProgress();

    // The creation calls take no sub-scene and work in the one entered last, so each EnterSubGame
    // must come before its objects are made.
    EnterSubGame(&mSubGameI1);
    CreateI1Objects();
    boost::shared_ptr<Item> machete;
    if (CreateItemInInventory(I::kMachete.name, I::kMachete.type, I::kMachete.record, machete) && machete)
        machete->SetUseAnimation(
            boost::bind(&ItemsUseAnimations::mMacheteAnim, boost::placeholders::_1, boost::placeholders::_2));
    // The trigger stays off until mBarrelTest breaks the barrel with the stone and turns it on.
    Deactivate(mpBigRockTrigg);

    EnterSubGame(&mSubGameI2);
    CreateI2Objects();
    EnterSubGame(&mSubGameI3);
    CreateI3Objects();

    EnterSubGame(&mHOStalactites.GetSubGame());
    mHOStalactites.LoadElements(kStalactitesHoScene, SharedThis());
    // Winning leads back to I1, and the stalactites follow through a delayed command.
    mHOStalactites.SetOnFinished(boost::bind(&TLocationI::mStalsWin, this));
    EnterSubGame(&mHOIsland.GetSubGame());
    mHOIsland.LoadElements(kIslandHoScene, SharedThis());
    mHOIsland.SetOnFinished(boost::bind(&TLocationI::mI3WinHO, this));

    EnterSubGame(&mSubGameI1);
    PrepareOverlays(true);
    // The cast gives null when there is no HUD or it is of another type, and the reset is then
    // skipped.
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get()))
        hud->ResetHintState();
    // I1 must be current when StartAmbience runs: ParticleEffect schedules its next step first,
    // then shows nothing outside I1. From another sub-scene the first effect would be missed and
    // come only after its period of 5 seconds.
    EnterSubGame(&mSubGameI1);

    // The hint rows are tied to the three loaded scenes, so this has to follow the
    // LoadSubGameScene calls.
    CreateHints();
    mpHintScene = LoadCriticalScene(kCriticalScene);
    MarkDiscovered("I1");
    StartAmbience();
    StartLocationMusicAndStats(1, 1);
    RequestLoadState();
    RequestSaveState();
}

void TLocationI::CreateI1Objects()
{
    CreateObjects(*this, std::begin(I::kI1Objects), std::end(I::kI1Objects));
    // This pointer has no object behind it, so it carries its own click handler. It starts
    // enabled, and mWinTrap swaps it for the two door pointers.
    mpI1GamePtrs[0] =
        CreateMinigamePointer("M1", boost::shared_ptr<ActiveObject>(), true,
                              boost::bind(&TLocationI::mStartTrap, this, boost::placeholders::_1));
    // Pointer door + 1 belongs to a door: winning door 0 disables pointer 1. The doors must
    // already exist here.
    mpI1GamePtrs[1] = CreateMinigamePointer("M2", mpDoors[0], false);
    mpI1GamePtrs[2] = CreateMinigamePointer("M3", mpDoors[1], false);
    // Both arrows start disabled; mWinSliders enables the one whose door was opened.
    mpDoorArrows[0] = CreateLocationPointer("ArrowI2", "Arrow", "SND_COMMON_LOCATION_PTR", mpDoors[0], false);
    mpDoorArrows[1] = CreateLocationPointer("ArrowI3", "Arrow", "SND_COMMON_LOCATION_PTR", mpDoors[1], false);
}

void TLocationI::CreateI2Objects()
{
    CreateObjects(*this, std::begin(I::kI2Objects), std::end(I::kI2Objects));
    // The shelf is looked up by name among the objects just made, so the table must be processed
    // first.
    mpArrowI1FromI2 = CreateLocationPointer("ArrowI1", "Arrow", "", FindObject(mSubGameI2, "Shelf"), true);
    if (const boost::shared_ptr<Item> plank = CreateItem(I::kLongPlank.name, I::kLongPlank.type, I::kLongPlank.record))
        PlaceItem(plank, 0.0f, 0.0f, true);
    // A single object passed as a range of one entry. mBridgeTest switches it off with the last
    // board.
    CreateObjects(*this, &I::kI2PlankTrigg, &I::kI2PlankTrigg + 1);
}

void TLocationI::CreateI3Objects()
{
    CreateObjects(*this, std::begin(I::kI3Objects), std::end(I::kI3Objects));
    mpArrowI1FromI3 = CreateLocationPointer("ArrowI1", "Arrow", "", mpI1Trigg, true);
    // Stays disabled until the gate's minigame is won.
    mpArrowJ = CreateLocationPointer("ArrowJ", "ArrowL", "SND_COMMON_MACRO_PTR", mpI3Gate, false);
    // mI3WinHO activates Island2 in place of the first island, and mIslands2Click activates the
    // moved raft once the crossing starts.
    Deactivate(mpIsland2);
    Deactivate(mpMovedRaft);
    for (const I::ItemDesc& stone : I::kStones)
        if (const boost::shared_ptr<Item> item = CreateItem(stone.name, stone.type, stone.record))
            PlaceItem(item, 0.0f, 0.0f, true);
}

void TLocationI::CreateHints()
{
    MakeHints(I::kHints, {mSubGameI1.mScene, mSubGameI2.mScene, mSubGameI3.mScene},
              [this](const LocationHintRow& row, const HintPtr& hint)
              {
                  // Only these four hints keep a handle, because winning code sets their count to
                  // 0. For example, opening door 1 clears the hint of row 40.
                  if (row.id == 10)
                      mpTrapHint = hint;
                  else if (row.id == 20)
                      mpStalsHint = hint;
                  else if (row.id == 30)
                      mpDoorHints[0] = hint;
                  else if (row.id == 40)
                      mpDoorHints[1] = hint;
              });
}
