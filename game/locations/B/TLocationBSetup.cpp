// The entrance's scene loader: the scene and its click areas, the machete, the pointers on the
// gate, the items lying in the scene, the green crystal in its socket, the hidden-object search,
// the hints and the start of the animal calls.

#include "game/locations/B/TLocationB.h"

#include "framework/scene/Scene.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/Item.h"
#include "game/core/Inventory.h"
#include "game/core/ItemSlot.h"
#include "game/core/ItemsUseAnimations.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ScreenHost.h"
#include "game/core/TakeUseHints.h"
#include "game/locations/B/TLocationBTables.h"
#include "game/screens/TMenuWidget.h"

#include <boost/bind/bind.hpp>

namespace
{
// The seconds without a correct action before the help hint shows.
constexpr float kHelpHintIdle = 30.0f;

} // namespace

// Builds the location from an empty state in a fixed order: the scene file first, then the objects
// that live in it, then the pointers and hints that refer to those objects, and last the request
// for a saved state. Moving a step above the one it depends on leaves it with null handles or
// without its clips.
void TLocationB::SetupScenes()
{
    Unload();
    SetActiveSubGame(&mMainSubGame);
    if (mHost != nullptr)
        mHost->SelectMusicSet(GetClassName());
    ScheduleAnimalSound();
    const boost::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    // Without a profile, or with the variable not set in it, the hint counts as not shown yet.
    mbHelpHintShown = profile && profile->GetVarBool(kHelpHintVar, false);

    mLocationPointer.reset();
    LoadStrings(kStringTable);
    LoadStrings(kTutorialStrings);
    LoadSubGameScene(mMainSubGame, kSceneFile);
    KeepClosedClipPlaces();
    // Valid only once LoadSubGameScene has filled mScene; the reference is used by the three calls
    // below.
    Scene& scene = *mMainSubGame.mScene;
    scene.CallOnClip("_root.Menu", mHud, "Menu", false);
    scene.CallOnClip("_root.EnteranceGameInventory", mInventory, "Inventory", true);
    scene.CallOnClip("_root.EnteranceGameItems", mMainSubGame.mObjects, "EnteranceGameItems", false);

    CreateSceneObjects();
    boost::shared_ptr<Item> machete;
    CreateItemInInventory("Machete", "Machete", "MacheteDef", machete);
    if (machete)
        machete->SetUseAnimation(
            boost::bind(&ItemsUseAnimations::mMacheteAnim, boost::placeholders::_1, boost::placeholders::_2));
    // Both pointers take mGate, which CreateSceneObjects fills from the GateButt row, so they
    // can't be made before it.
    mLocationPointer = CreateLocationPointer("MacroC", "ArrowL", "SND_COMMON_MACRO_PTR", mGate, false);
    // The lock's pointer shows once the gate has risen (after the search).
    mGatePointer = CreateMinigamePointer("GateMinigamepointer", mGate, false);
    CreateSetupItems();
    CreateGreenSocket();
    for (const LocationB::ClickArea& area : LocationB::kLateAreas)
    {
        const boost::shared_ptr<ActiveObject> object = CreateActiveObject("_root", area.name, area.record);
        if (object)
            ActiveObject::SetClickHandler(object, boost::bind(area.click, this, boost::placeholders::_1));
    }

    mHoSubgame.LoadElements(kHoSceneFile, SharedThis());
    mHoSubgame.SetOnFinished(boost::bind(&TLocationB::mOnHoCompleted, this));

    PrepareOverlays(true);
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get()))
        hud->ResetHintState();
    mfIdleTime = kHelpHintIdle;
    EnterSubGame(&mMainSubGame);
    // Comes after the areas and items, because the hint rows name them, for example StoneL used on
    // Scale.
    CreateHints();

    MarkDiscovered("B");
    // Requested once everything is built, so that a saved state has the complete location to apply
    // to.
    RequestLoadState();
    RequestSaveState();
}

// Walks kSceneAreas and wires up just what each row fills in: GateButt gets a click handler and is
// kept in mGate, while Tooth_Place gets a use test alone and no member.
void TLocationB::CreateSceneObjects()
{
    for (const LocationB::SceneArea& area : LocationB::kSceneAreas)
    {
        // An area that can't be created is skipped, and the member its row names is not assigned.
        const boost::shared_ptr<ActiveObject> object = CreateActiveObject("_root", area.name, area.record);
        if (!object)
            continue;
        if (area.click != nullptr)
            ActiveObject::SetClickHandler(object, boost::bind(area.click, this, boost::placeholders::_1));
        if (area.useTest != nullptr)
            ActiveObject::SetUseTest(
                object, boost::bind(area.useTest, this, boost::placeholders::_1, boost::placeholders::_2));
        if (area.member != nullptr)
            this->*area.member = object;
    }
}

void TLocationB::CreateSetupItems()
{
    // The loop ends at the record with a null name, so four items are placed and the fifth, empty
    // record must stay last in the table.
    for (const LocationB::ItemRecord* record = LocationB::kSetupItems; record->name != nullptr; ++record)
        PlaceNewItem(record->name, record->type, record->description);
}

void TLocationB::CreateGreenSocket()
{
    // The constant is 1, the position of the Eye_Green row in kSockets; reordering that table
    // means changing the constants too.
    mEyeGreen = CreateSocket(LocationB::kGreenSocket);
    if (!mEyeGreen)
        return;
    boost::shared_ptr<Item> crystal = CreateItem("GreenCrys", "Crystal", "GreenCrysDef");
    if (crystal)
        mEyeGreen->PutItem(crystal);
    // Both flags are set after the crystal has been put in, and also when it could not be created.
    mEyeGreen->mbSwap = true;
    mEyeGreen->mbLocked = true;
}

void TLocationB::CreateHints()
{
    MakeHints(LocationB::kHints, {mMainSubGame.mScene},
              [this](const LocationHintRow& row, const HintPtr& hint)
              {
                  // Rows are chosen by id and not by object: rows 2 and 10 both pick BlCrys, but
                  // just row 2 is held, and row 10 gives null and leaves at the next test.
                  boost::shared_ptr<cHintBase>* held = row.id == 2   ? &mCrystalHintBlue
                                                       : row.id == 3 ? &mCrystalHintOrange
                                                       : row.id == 4 ? &mCrystalHintWhite
                                                                     : nullptr;
                  if (held == nullptr)
                      return;
                  // Alive only while their crystal sits in a wrong socket.
                  *held = hint;
                  // Replaces the count with zero, so the hint stays idle until the script gives it
                  // one; a null hint is still stored above but has no count to set.
                  if (hint)
                      hint->SetCount(0);
              });
}
