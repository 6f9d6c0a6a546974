// Location K's scene set-up: the three halls with their objects, the figures, the machete, the
// pointers and arrows, the hint list, the critical-moment scene, the hum and the ambient chains.

#include "game/locations/K/TLocationK.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/Item.h"
#include "game/core/ItemCondition.h"
#include "game/core/ItemSlot.h"
#include "game/core/ItemsUseAnimations.h"
#include "game/core/MinigamePointer.h"
#include "game/core/TakeUseHints.h"
#include "game/locations/K/TLocationKTables.h"
#include "game/screens/TMenuWidget.h"

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>

using boost::placeholders::_1;
using boost::placeholders::_2;
using boost::placeholders::_3;

namespace
{
// The notebook counts seven observations (four paintings, the heads, the gates) and one trace.
constexpr int kObservations = 7;
constexpr int kTraces = 1;

// Builds one click area from its table name: "K1Gate" is looked up under "_root" with the record
// "K1GateDef". The result may be empty, so callers test it before use. The handlers are bound to
// the address of the location, which must therefore outlive them.
boost::shared_ptr<ActiveObject> MakeObject(TLocationK& location, const std::string& name,
                                           LocationK::UseTest useTest, LocationK::ClickHandler click)
{
    const boost::shared_ptr<ActiveObject> object = location.CreateActiveObject("_root", name, name + "Def");
    if (!object)
        return object;
    // A null entry in the tables means no handler of that kind. Binding a null member pointer
    // would still give a callable, and calling it would crash.
    if (useTest != nullptr)
        ActiveObject::SetUseTest(object, boost::bind(useTest, &location, _1, _2));
    if (click != nullptr)
        ActiveObject::SetClickHandler(object, boost::bind(click, &location, _1));
    return object;
}
} // namespace

// Builds the location from nothing: unload, load the three scenes, then fill each hall while it is
// the active one, and finish in K1. The object steps need the scenes loaded, and the chains are
// started last, once K1 is active again.
void TLocationK::SetupScenes()
{
    Unload();
    StartLocationMusicAndStats(kObservations, kTraces);
    // The frame's step asked for the plain class name: the set of the later part wins.
    SelectMusicSet();
    for (sSubGame* subGame : {&mSubGameK1, &mSubGameK2, &mSubGameK3})
        subGame->mScene->mpGameBase = this;
    for (const char* table :
         {"properties\\localized\\K1.xml", "properties\\localized\\K2.xml", "properties\\localized\\K3.xml"})
        LoadStrings(table);
    LoadSubGameScene(mSubGameK1, kSceneK1);
    LoadSubGameScene(mSubGameK2, kSceneK2);
    LoadSubGameScene(mSubGameK3, kSceneK3);
    SetActiveSubGame(&mSubGameK1);
    // Each hall draws its own objects: bound to K1's container, K2 and K3 would show K1's
    // figures and lose their own things.
    for (sSubGame* subGame : {&mSubGameK1, &mSubGameK2, &mSubGameK3})
        BindStandardClips(*subGame, false);
    ResetProgress();
    SwitchSubScene(&mSubGameK1);

    boost::shared_ptr<Item> machete;
    // Both the result and the handle are tested, since the animation is set through the handle.
    if (CreateItemInInventory(LocationK::kMachete.name, LocationK::kMachete.type, LocationK::kMachete.description,
                              machete) &&
        machete)
        machete->SetUseAnimation(boost::bind(&ItemsUseAnimations::mMacheteAnim, _1, _2));

    CreateK1Objects();
    // The creation steps pass no hall, just "_root" and a name, so the active hall decides where
    // an object goes. K2 and K3 both have a "Kidnappers" and an "ArrowK1"; without the switch
    // their objects would be looked up in the wrong hall.
    SwitchSubScene(&mSubGameK2);
    CreateK2Objects();
    SwitchSubScene(&mSubGameK3);
    CreateK3Objects();

    PrepareOverlays(true);
    // With no HUD, or one of another class, the cast gives null and the reset is skipped.
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get()))
        hud->ResetHintState();
    SwitchSubScene(&mSubGameK1);
    ReadProjectileStarts();
    PlaySoundNamed(kHumSound, 0, 1.0, true, kHumSeconds, false);
    CreateHints();
    mpHintScene = LoadCriticalScene(kCriticalScene);
    MarkDiscovered("K1");
    mbCutscenePending = true;
    // A positive delay just schedules the first look, with no blow at once. In K1 the value is
    // replaced by the idle delay, also 5 seconds; if the player is in K2 or K3 when it runs out, a
    // blow is tried and the next follows after 3 to 10 seconds, or after 1 if the particle was not
    // found.
    mShowLavaBlow(5.0f);
    mMoveKidnapperHand(5.0f);
    RequestLoadState();
    RequestSaveState();
}

// Creates the postuments first, then walks the object table, then adds pointers and arrows. That
// order matters: the pointers take the gate and door handles which the table walk stores.
void TLocationK::CreateK1Objects()
{
    // One condition serves all four slots and goes by type, so a postument can take a figure that
    // is not its own. The name condition below singles out the right one: "K1Postument1" wants
    // kRightFigures[0], "HO_Fire".
    const boost::shared_ptr<ItemCondition> figures = boost::make_shared<ItemTypeCondition>("Figure");
    for (int n = 1; n <= kFigureCount; ++n)
    {
        const std::string name = LocationK::kPostumentPrefix + std::to_string(n);
        mpK1Postuments[n - 1] =
            CreateItemSlot("_root", name, name + "Def", figures,
                           boost::make_shared<ItemNameCondition>(LocationK::kRightFigures[n - 1]),
                           boost::bind(&TLocationK::mK1OnFigureOK, this, _1, _2, _3));
    }
    for (const auto& postument : mpK1Postuments)
        if (postument)
            postument->SetCallback(boost::bind(&TLocationK::mK1OnAnyFigure, this, _1, _2, _3));
    for (const auto& postument : mpK1Postuments)
        if (postument)
        {
            ActiveObject::SetUseTest(postument, boost::bind(&TLocationK::mK1PedestalUse, this, _1, _2));
            postument->mbSwap = true;
        }

    for (const LocationK::SceneObject& entry : LocationK::kK1Objects)
    {
        const boost::shared_ptr<ActiveObject> object = MakeObject(*this, entry.name, entry.useTest, entry.click);
        if (!object)
            continue;
        // A row keeps its object through a member pointer, through an entry of a member array, or
        // not at all. "K1SecretDoor2" lands in mpK1SecretDoors[1]; the paintings have neither and
        // are reached through their handlers.
        if (entry.member != nullptr)
            this->*entry.member = object;
        if (entry.array != nullptr)
            (this->*entry.array)[entry.index] = object;
        if (entry.inactive)
            object->mSetActive(false);
    }
    mpK1GamePtrs[0] = CreateMinigamePointer("M1", mpK1Gate, false);
    mpK1GamePtrs[1] = CreateMinigamePointer("M2", mpK1SecretDoors[0], false);
    mpK1GamePtrs[2] = CreateMinigamePointer("M3", mpK1SecretDoors[1], false);
    // The first secret door leads to K2 and the second to K3, matching the location rows of the
    // hint table.
    mpK1DoorArrows[0] = CreateLocationPointer("ArrowK2", "Arrow", "SND_COMMON_LOCATION_PTR", mpK1SecretDoors[0], false);
    mpK1DoorArrows[1] = CreateLocationPointer("ArrowK3", "Arrow", "SND_COMMON_LOCATION_PTR", mpK1SecretDoors[1], false);
    for (int n = 0; n < LocationK::kHumanDecoCount; ++n)
        MakeObject(*this, "HumanDeco" + std::to_string(n), &TLocationK::mK1DecoUse, nullptr);
    // These names count from 1, so the bound is inclusive, unlike the "HumanDeco" loop, which
    // counts from 0.
    for (int n = 1; n <= LocationK::kDecoCount; ++n)
        MakeObject(*this, "Deco" + std::to_string(n), &TLocationK::mK1DecoUse, nullptr);
    CreateFigures();
    for (int n = 1; n <= 4; ++n)
    {
        const boost::shared_ptr<ActiveObject> source = MakeObject(
            *this, LocationK::kEssenceSourcePrefix + std::to_string(n), nullptr, &TLocationK::mK1PostumentClick);
        // Stored even when empty, so an entry must be tested before use. Source n sits at index n
        // - 1.
        mpK1Essences[n - 1] = source;
        if (source)
            source->mSetActive(false);
    }
}

void TLocationK::CreateFigures()
{
    // The walk ends at the record with a null name; without that last row it would run past the
    // table.
    for (const LocationK::ItemRecord* record = LocationK::kFigures; record->name != nullptr; ++record)
        if (const boost::shared_ptr<Item> figure = CreateItem(record->name, record->type, record->description))
        {
            figure->SetHitImages(false, false);
            PlaceItem(figure, 0.0f, 0.0f, true);
        }
}

// Needs K2 to be the active hall. The inner tables carry no member pointers, so the few objects
// needed later are picked out by name.
void TLocationK::CreateK2Objects()
{
    for (const LocationK::InnerObject& entry : LocationK::kK2Objects)
    {
        const boost::shared_ptr<ActiveObject> object = MakeObject(*this, entry.name, entry.useTest, entry.click);
        // A std::string makes the comparisons below compare text; two const char pointers would
        // compare addresses.
        const std::string name = entry.name;
        if (name == "K2Altar")
            mpK2Altar = object;
        else if (name == "K2Target")
            mpTargets[0] = object;
        else if (name == "K2GotoK1")
            mpK2GotoK1 = object;
    }
    mpK2ArrowK1 = CreateLocationPointer("ArrowK1", "Arrow", "", mpK2GotoK1, true);
}

void TLocationK::CreateK3Objects()
{
    // Needed just for the arrow below, so it is not kept as a member.
    boost::shared_ptr<ActiveObject> back;
    for (const LocationK::InnerObject& entry : LocationK::kK3Objects)
    {
        const boost::shared_ptr<ActiveObject> object = MakeObject(*this, entry.name, entry.useTest, entry.click);
        const std::string name = entry.name;
        if (name == "K3Altar")
            mpK3Altar = object;
        else if (name == "K3Target")
            mpTargets[1] = object;
        else if (name == "K3GotoK1")
            back = object;
    }
    CreateLocationPointer("ArrowK1", "Arrow", "", back, true);
    mpK3AltarGamePtr = CreateMinigamePointer("M1", mpK3Altar, false);
}

// Reads K2's scene directly, so it works whichever hall is active. "Projectile1" fills row 0 and
// "Projectile2" row 1; a missing clip leaves its row as it was.
void TLocationK::ReadProjectileStarts()
{
    for (int n = 0; n < 2; ++n)
        if (const boost::shared_ptr<Clip> clip = mSubGameK2.mScene->GetClipAs("_root.Projectile" + std::to_string(n + 1)))
        {
            const Plox::PloxVector2 at = clip->GetPosition();
            mProjectilePos[n][0] = at.x;
            mProjectilePos[n][1] = at.y;
        }
}

void TLocationK::CreateHints()
{
    // The scenes must stay in this order, because the sub-scene numbers of the rows (0 K1, 1 K2, 2
    // K3) refer to it.
    MakeHints(LocationK::kHints, {mSubGameK1.mScene, mSubGameK2.mScene, mSubGameK3.mScene},
              [this](const LocationHintRow& row, const HintPtr& hint)
              {
                  // Keeps the handles of the few hints the location needs again; other rows, such
                  // as the location rows with id 0, match nothing here. The door rows spell their
                  // ids out as 100 and 110, so a change to kDoorHintIds must be made in the table
                  // too, or the handles stay unset.
                  if (row.id == LocationK::kGateHintId)
                      mpGateHint = hint;
                  else if (row.id == LocationK::kDoorHintIds[0])
                      mpDoorHints[0] = hint;
                  else if (row.id == LocationK::kDoorHintIds[1])
                      mpDoorHints[1] = hint;
                  else if (row.id == LocationK::kK3AltarHintId)
                      mpK3AltarHint = hint;
                  else if (row.id == LocationK::kEssenceHintId)
                      mpEssenceHint[0] = hint;
              });
}
