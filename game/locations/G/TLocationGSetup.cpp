// Location G's scene loader: the two sub-scenes and their objects, slots, items and pointers, the
// cenote's hidden-object list, the critical-moment scene and the hint list of the whole location.

#include "game/locations/G/TLocationG.h"

#include "framework/base/Log.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TImageExRenderable.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Item.h"
#include "game/core/ItemCondition.h"
#include "game/core/ItemSlot.h"
#include "game/core/ItemsUseAnimations.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ScreenHost.h"
#include "game/core/TakeUseHints.h"
#include "game/locations/G/TLocationGTables.h"
#include "game/screens/TMenuWidget.h"

#include <boost/bind/bind.hpp>

#include <iterator>
#include <limits>

using boost::placeholders::_1;
using boost::placeholders::_2;
using boost::placeholders::_3;

namespace
{
// The fire sound never stops by itself.
constexpr float kForever = std::numeric_limits<float>::max();

// Returns the first object with exactly this name, or an empty handle if there is none. The
// location arrows use it for areas whose table row has no member, such as "Cenote" and
// "DungeonDoor".
boost::shared_ptr<ActiveObject> FindObject(const TakeUseGamesBase::sSubGame& subGame, const std::string& name)
{
    for (const boost::shared_ptr<ActiveObject>& object : subGame.mActiveObjects)
        if (object && object->GetName() == name)
            return object;
    return {};
}

// Makes the objects of one sub-scene's table and keeps their handles.
void CreateObjects(TLocationG& location, const G::SceneObject* first, const G::SceneObject* last)
{
    for (const G::SceneObject* entry = first; entry != last; ++entry)
    {
        const boost::shared_ptr<ActiveObject> object =
            location.CreateActiveObject(entry->parent, entry->name, entry->record);
        // An object that could not be made is passed over and its member is not assigned, so code
        // using these handles has to test them first.
        if (!object)
            continue;
        if (entry->click != nullptr)
            ActiveObject::SetClickHandler(object, boost::bind(entry->click, &location, _1));
        if (entry->useTest != nullptr)
            ActiveObject::SetUseTest(object, boost::bind(entry->useTest, &location, _1, _2));
        // The row names a field of the location by pointer to member, so one loop can fill
        // different handles. The "Button" row fills mpWheelButton, while the "Cenote" row has a
        // null member and is found by name instead.
        if (entry->member != nullptr)
            location.*(entry->member) = object;
        // In the dungeon this concerns just the wheel's "Button", which mCrankTest switches on
        // once the crank is in place.
        if (entry->inactive)
            object->mSetActive(false);
    }
}
} // namespace

// The order matters: the hidden-object list takes its texts from the cenote's scene, and the clips
// are looked up in loaded scenes, so both steps follow the loading. The objects come after that,
// each group with its own sub-scene made active first.
void TLocationG::SetupScenes()
{
    LoadStrings(kStringsG1);
    LoadStrings(kStringsG2);
    StartLocationMusicAndStats(2, 1);
    Unload();
    LoadSubGameScene(mSubGameG1, kSceneG1);
    LoadSubGameScene(mSubGameG2, kSceneG2);
    FillHiddenObjectList();
    BindClips();
    TakeNamedClips();

    SetActiveSubGame(&mSubGameG1);
    boost::shared_ptr<Item> machete;
    if (CreateItemInInventory(G::kMachete.name, G::kMachete.type, G::kMachete.record, machete) && machete)
        machete->SetUseAnimation(boost::bind(&ItemsUseAnimations::mMacheteAnim, _1, _2));
    CreateG1Objects();
    SetActiveSubGame(&mSubGameG2);
    CreateG2Objects();
    SpawnParticleInClip("RIDDLE_PARTICLE_FIRE_LAMP", "_root.Particles.Dust");

    PrepareOverlays(true);
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get()))
        hud->ResetHintState();
    // The cenote is still the active sub-scene here. SwitchSubScene returns at once when its
    // target is already active, so this call really enters the dungeon.
    SwitchSubScene(&mSubGameG1);
    CreateHints();
    // Kept until mFigureOk shows it, when the last of the three figures is in its slot.
    mpHintScene = LoadCriticalScene(kCriticalScene);

    // SwitchSubScene lowers a flag when it shows that sub-scene, so both are raised after the
    // switch above; raised before it, the dungeon's flag could already be used up.
    mbG1Undiscovered = true;
    mbG2Undiscovered = true;
    PlaySoundNamed(kFireSound, 0, 1.0, true, kForever, false);
    // A set-up run again (after a failed load) keeps the fish's one chain.
    if (!IsChainPending(mFishChain))
        mFishAnim(5.0f);
    RequestLoadState();
    RequestSaveState();
}

void TLocationG::CreateHiddenObjectList()
{
    // Makes the list without its entries. FillHiddenObjectList adds those once the cenote's scene
    // can supply their texts.
    mpHOList = CreateHiddenObjectsList(SharedThis(), kListName);
}

void TLocationG::FillHiddenObjectList()
{
    if (!mpHOList)
        return;
    const Scene& cenote = *mSubGameG2.mScene;
    // The ten types in kElems all differ, so each row gives an entry of its own. A text missing
    // from the scene falls back to an empty string.
    for (const G::ItemDef& elem : G::kElems)
        mpHOList->AddOrIncrementEntry(cenote.GetWideString(elem.name, L""), elem.type);
    mpHOList->SetColumnFlag(false);
    mpHOList->SetColumnSize(2);
    mpHOList->mbStrikeFound = true;
    mpHOList->mTextColour = Plox::Color(255, 255, 255, 255);
    if (mHost != nullptr)
        HiddenObjectsList::SetStrikeImage(mHost->FindImage("IMAGE_GUI_CRUSH_LINE"));
    mpHOList->SetOnFinished(boost::bind(&TLocationG::mHOCompleted, this));
    mpHOList->LayOut();
}

// Needs both scenes loaded and the list made, since the last call ties mpHOList to the cenote's
// "_root.List" clip.
void TLocationG::BindClips()
{
    BindStandardClips(mSubGameG1, false);
    BindStandardClips(mSubGameG2, false);
    mSubGameG2.mScene->CallOnClip("_root.List", mpHOList, "List", true);
}

// These handles serve later steps: mRiddleResult hides the riddle image, mCrankTest shows the
// wheel's "Ok" image and mFigureOk moves the teeth. Those methods test for an empty handle, so a
// clip not found here just loses its effect.
void TLocationG::TakeNamedClips()
{
    Scene& dungeon = *mSubGameG1.mScene;
    mpRiddleImage = dungeon.FindContentAs<Plox::TImageExRenderable>("_root.Riddle");
    mpWheelOkImage = dungeon.FindContentAs<Plox::TImageExRenderable>("_root.Wheel.Ok");
    mpWheelClip = dungeon.GetClip("_root.Wheel");
    mpFaceTeeth = dungeon.GetClip("_root.Face.Teeth");
}

// The table's objects must exist before the pointers: the arrow looks up "Cenote" by name and the
// riddle's pointer takes mpDoorsRiddle, which the table loop fills.
void TLocationG::CreateG1Objects()
{
    for (std::size_t i = 0; i < std::size(G::kFigureSlots); ++i)
    {
        const G::FigureSlot& entry = G::kFigureSlots[i];
        // The type condition fits each of the three figures, the name condition a single one: for
        // "BirdSlot" that is "FigureBird".
        const boost::shared_ptr<ItemSlot> slot =
            CreateItemSlot("_root.Slots", entry.name, entry.record,
                           boost::shared_ptr<ItemCondition>(new ItemTypeCondition("Figure")),
                           boost::shared_ptr<ItemCondition>(new ItemNameCondition(entry.figure)),
                           boost::bind(&TLocationG::mFigureOk, this, _1, _2, _3));
        // Indexes follow kFigureSlots: 0 bird, 1 spider, 2 turtle. A slot that could not be made
        // leaves an empty handle, which mWhellPressed and mFigureOk skip.
        mpFigureSlots[i] = slot;
        if (!slot)
            continue;
        slot->mbSwap = true;
        slot->SetCallback(boost::bind(&TLocationG::mFigureAlign, this, _1, _2, _3));
        // This test holds until the wheel is turned; mWhellPressed then unlocks the slots and puts
        // mOpenedSlotTest in its place.
        ActiveObject::SetUseTest(slot, boost::bind(&TLocationG::mLockedSlotTest, this, _1, _2));
    }
    CreateObjects(*this, std::begin(G::kG1Objects), std::end(G::kG1Objects));
    mpArrowG2 = CreateLocationPointer("ArrowG2", "Arrow", "", FindObject(mSubGameG1, "Cenote"), true);
    mpRiddlePointer = CreateMinigamePointer("M1", mpDoorsRiddle, false);
    // The flag records that the command was queued, not that the pointer is on, so a set-up run
    // again does not queue it twice.
    if (!mbRiddlePointerEnabled)
    {
        AddCommand(boost::bind(&TLocationG::EnableRiddlePointer, this), 0.001f, false);
        mbRiddlePointerEnabled = true;
    }
}

// Winning the riddle makes mRiddleResult deactivate mpDoorsRiddle, so its mbActive tells here
// whether the riddle is still to be solved.
void TLocationG::EnableRiddlePointer()
{
    // A state loaded meanwhile may hold the riddle won: its pointer then stays off.
    if (mpRiddlePointer && mpDoorsRiddle && mpDoorsRiddle->mbActive)
        mpRiddlePointer->mMinigamePointerEnable(true);
}

void TLocationG::CreateG2Objects()
{
    CreateObjects(*this, std::begin(G::kG2Objects), std::end(G::kG2Objects));
    mpArrowG1 = CreateLocationPointer("ArrowG1", "Arrow", "", FindObject(mSubGameG2, "DungeonDoor"), true);
    mpArrowH1 = CreateLocationPointer("ArrowH1", "ArrowL", "SND_COMMON_MACRO_PTR", mpTunnel, false);
    for (const boost::shared_ptr<ActiveObject>& object : {mpRaftWaterButton, mpLeverOk, mpRaftBorder})
        if (object)
            object->mSetActive(false);

    // The lever lies in the cenote, out of reach until the search is complete.
    mpLever = CreateItem(G::kLever.name, G::kLever.type, G::kLever.record);
    if (mpLever)
    {
        mpLever->mbPickable = false;
        mpLever->mbGlimmering = false;
        AddItemToScreen(mpLever, true);
    }
    const boost::shared_ptr<Scene>& cenote = mSubGameG2.mScene;
    // Ids follow the table's order, not the numbers in the names: "Elem1" gets 1000, "Elem7" 1005
    // and "Elem6", the last row, 1009. Reordering kElems therefore changes the ids.
    int id = G::kElemHintBase;
    for (const G::ItemDef& elem : G::kElems)
    {
        if (const boost::shared_ptr<Item> item = CreateItem(elem.name, elem.type, elem.record))
        {
            item->mbGlimmering = false;
            PlaceItem(item, 0.0f, 0.0f, true);
        }
        // An item that could not be made still uses up its hint id.
        MakePickHint(id++, cenote, elem.name, 1, ConditionPtr());
    }
}

void TLocationG::CreateHints()
{
    // The order of the scenes matches the sub-scene index in the rows of kHints, 0 for the dungeon
    // and 1 for the cenote. The riddle's hint is kept because its row asks for 99999 clicks;
    // mRiddleResult ends it by setting the count to 0.
    MakeHints(G::kHints, {mSubGameG1.mScene, mSubGameG2.mScene},
              [this](const LocationHintRow& row, const HintPtr& hint)
              {
                  if (row.id == G::kRiddleHintId)
                      mpRiddleHint = hint;
              });
}
