// Location L's scene set-up: the yard L1 with its click areas, the machete, the hints and the rat.

#include "game/locations/L/TLocationL.h"

#include "framework/scene/Scene.h"
#include "game/core/ActiveObject.h"
#include "game/core/Item.h"
#include "game/core/ItemsUseAnimations.h"
#include "game/core/TakeUseHints.h"
#include "game/locations/L/TLocationLTables.h"
#include "game/screens/TMenuWidget.h"

#include <boost/bind/bind.hpp>

// The order matters: the scene is loaded before its clips, objects and hints are looked up,
// CreateObjects fills the members that the kDeactivated loop then switches off, and the saved
// state is requested only once the fresh yard is complete.
void TLocationL::SetupScenes()
{
    Unload();
    LoadStrings(kStringTable);
    LoadSubGameScene(mSubGameL1, kSceneFile);
    BindStandardClips(mSubGameL1, false);
    ResetProgress();
    SetActiveSubGame(&mSubGameL1);
    GiveMachete();
    EnterSubGame(&mSubGameL1);
    CreateObjects();
    for (const auto member : LocationL::kDeactivated)
        if (const boost::shared_ptr<ActiveObject>& object = this->*member)
            object->mSetActive(false);
    // L1 has no loose items of its own: the key comes with the doormat's click.
    PrepareOverlays(true);
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get()))
        hud->ResetHintState();
    EnterSubGame(&mSubGameL1);
    CreateHints();
    MarkDiscovered("L");
    mL1RatAnim();
    StartLocationMusicAndStats(0, 0);
    RequestLoadState();
    RequestSaveState();
}

void TLocationL::GiveMachete()
{
    // Filled by the call through its last argument; it stays null when no item was made, and the
    // use animation is then skipped.
    boost::shared_ptr<Item> machete;
    CreateItemInInventory(LocationL::kMachete.name, LocationL::kMachete.type, LocationL::kMachete.description,
                          machete);
    if (machete)
        machete->SetUseAnimation(
            boost::bind(&ItemsUseAnimations::mMacheteAnim, boost::placeholders::_1, boost::placeholders::_2));
}

void TLocationL::CreateObjects()
{
    for (const LocationL::SceneArea& area : LocationL::kSceneAreas)
    {
        // The row's name also yields its record: "L1Chest" is created with "L1ChestDef".
        const std::string name = area.name;
        const boost::shared_ptr<ActiveObject> object = CreateActiveObject("_root", name, name + "Def");
        if (!object)
            continue;
        // Bound without a null check, so each row of kSceneAreas must name a use test, even one
        // that ignores its item.
        ActiveObject::SetUseTest(object,
                                 boost::bind(area.useTest, this, boost::placeholders::_1, boost::placeholders::_2));
        if (area.click != nullptr)
            ActiveObject::SetClickHandler(object, boost::bind(area.click, this, boost::placeholders::_1));
        // Areas with a null member, such as L1Toolbox, are reached later only through the object
        // passed to their handlers.
        if (area.member != nullptr)
            this->*area.member = object;
    }
}

void TLocationL::CreateHints()
{
    MakeHints(LocationL::kHints, {mSubGameL1.mScene},
              [this](const LocationHintRow& row, const HintPtr& hint)
              {
                  // Hint 60 goes to slot 0 and hint 70 to slot 1, the slots that the chest's and
                  // the trap board's wins use to set them done.
                  if (row.id == LocationL::kChestHintId)
                      mpL1Hints[0] = hint;
                  else if (row.id == LocationL::kDoors2HintId)
                      mpL1Hints[1] = hint;
              });
}
