// Location D's scene loader: the three sub-scenes and their objects, items and pointers, the
// list of the D3 button panel, the ambient creatures and the hint list of the whole location.

#include "game/locations/D/TLocationD.h"

#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Item.h"
#include "game/core/ItemsUseAnimations.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ScreenHost.h"
#include "game/core/TakeUseHints.h"
#include "game/locations/D/TLocationDTables.h"
#include "game/screens/TMenuWidget.h"

#include <boost/bind/bind.hpp>

namespace
{
// The hover cursor of things that open something.
constexpr int kOpenCursor = 13;
} // namespace

// Builds the location from nothing, in a fixed order: strings and scenes, then clips, objects,
// ambient creatures, hints and at last the saved state. The three sub-games need their mScene
// before this runs, as it is used without a check.
void TLocationD::SetupScenes()
{
    Unload();
    StartLocationMusicAndStats(2, 1);
    for (sSubGame* subGame : {&mSceneD1, &mSceneD2, &mSceneD3})
        subGame->mScene->mpGameBase = this;
    // The list has to exist before BindClips, which hands it to the clip "_root.List".
    CreateHiddenObjectList();
    for (const char* table : {"properties\\localized\\D1.xml", "properties\\localized\\D2.xml",
                              "properties\\localized\\D3.xml", "properties\\localized\\Tutorial.xml"})
        LoadStrings(table);
    LoadSubGameScene(mSceneD1, kSceneD1);
    LoadSubGameScene(mSceneD2, kSceneD2);
    LoadSubGameScene(mSceneD3, kSceneD3);
    BindClips();

    ResetScriptState();
    SetActiveSubGame(&mSceneD1);
    boost::shared_ptr<Item> machete;
    if (CreateItemInInventory("Machete", "Machete", "MacheteDef", machete) && machete)
        machete->SetUseAnimation(
            boost::bind(&ItemsUseAnimations::mMacheteAnim, boost::placeholders::_1, boost::placeholders::_2));

    // CreateActiveObject is not told which sub-scene to use, so the active one matters: each of
    // these calls must follow the switch to its own scene.
    CreateD1Objects();
    GoToSubScene(&mSceneD2);
    CreateD2Objects();
    GoToSubScene(&mSceneD3);
    CreateD3Objects();

    // Set after D2 and D3 have been entered just to build them, so those switches do not leave a
    // scene marked as visited.
    for (bool& unvisited : mbSceneUnvisited)
        unvisited = true;
    FillGlowWormPath();

    mD2PlaySpider();
    mMakeBat();
    mMakeGlowWorm();
    mMakeMovingShadow();
    mMakeEyes();

    PrepareOverlays(true);
    // With no HUD, or one of another type, the cast gives null and the reset is skipped.
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get()))
        hud->ResetHintState();
    GoToSubScene(&mSceneD1);

    CreateHints();
    mCriticalScene = LoadCriticalScene(kCriticalScene);
    MarkDiscovered("D1");
    mbTutorialAllowed = true;
    // Requested at the end, when the objects, the list and the hints stand; the save request
    // follows the load request.
    RequestLoadState();
    RequestSaveState();
}

// Prepares an empty list; its entries come later, from StartButtonList when the cubby is clicked.
// If creation fails the pointer stays null, which the panel's methods check for.
void TLocationD::CreateHiddenObjectList()
{
    mButtonList = CreateHiddenObjectsList(SharedThis(), "D3_HO");
    if (!mButtonList)
        return;
    mButtonList->SetColumnFlag(false);
    mButtonList->SetColumnSize(2);
    // The strike image is set through the class and not through this one list, and needs a host to
    // look it up.
    if (mHost != nullptr)
        HiddenObjectsList::SetStrikeImage(mHost->FindImage("IMAGE_GUI_CRUSH_LINE"));
    mButtonList->mTextColour = Plox::Color(0, 0, 0, 255);
    mButtonList->mbStrikeFound = true;
}

void TLocationD::BindClips()
{
    for (sSubGame* subGame : {&mSceneD1, &mSceneD2, &mSceneD3})
        BindStandardClips(*subGame, false);
    // The button panel's list is drawn in D3, where its scene places "_root.List": in the HUD's
    // search bar.
    mSceneD3.mScene->CallOnClip("_root.List", mButtonList, "List", true);
}

namespace
{
// Makes the objects of one sub-scene's table and keeps their handles.
void CreateObjects(TLocationD& location, const D::SceneObject* first, const D::SceneObject* last)
{
    // Null fields of an entry are skipped, and an object that could not be made leaves no handle
    // behind. The handlers bind the location by plain pointer, so they must not outlive it.
    for (const D::SceneObject* entry = first; entry != last; ++entry)
    {
        const boost::shared_ptr<ActiveObject> object = location.CreateActiveObject("_root", entry->name, entry->record);
        if (!object)
            continue;
        if (entry->click != nullptr)
            ActiveObject::SetClickHandler(object, boost::bind(entry->click, &location, boost::placeholders::_1));
        if (entry->useTest != nullptr)
            ActiveObject::SetUseTest(
                object, boost::bind(entry->useTest, &location, boost::placeholders::_1, boost::placeholders::_2));
        if (entry->member != nullptr)
            location.*(entry->member) = object;
        if (entry->list != nullptr)
            (location.*(entry->list)).push_back(object);
        if (entry->inactive)
            object->mSetActive(false);
    }
}

// Finds objects whose table entry names no member to keep them in. The first exact match wins; an
// unknown name gives an empty pointer.
boost::shared_ptr<ActiveObject> FindObject(const TakeUseGamesBase::sSubGame& subGame, const std::string& name)
{
    for (const boost::shared_ptr<ActiveObject>& object : subGame.mActiveObjects)
        if (object && object->GetName() == name)
            return object;
    return {};
}
} // namespace

void TLocationD::CreateD1Objects()
{
    // The table comes first because the pointers below take handles it fills, such as mExit and
    // mCentralCircle.
    CreateObjects(*this, std::begin(D::kD1Objects), std::end(D::kD1Objects));
    mExitPointer = CreateLocationPointer("MacroE", "ArrowL", "SND_COMMON_MACRO_PTR", mExit, false);
    mArrowD2 = CreateLocationPointer("ArrowD2", "Arrow", "", FindObject(mSceneD1, "D1GotoD2"), true);
    mArrowD3 = CreateLocationPointer("ArrowD3", "Arrow", "", FindObject(mSceneD1, "D1GotoD3"), true);
    mWheelsPointer = CreateMinigamePointer("M1", mCentralCircle, false);
    // The three rubies share the name and type "Ruby", so the fire treats them alike; they differ
    // in clip and record.
    static const char* const kRubies[][2] = {
        {"_root.Ruby1", "RubyDef"}, {"_root.Ruby2", "Ruby2Def"}, {"_root.Ruby3", "Ruby3Def"}};
    for (const auto& [clip, record] : kRubies)
        if (const boost::shared_ptr<Item> ruby = CreateItemFull("Ruby", "Ruby", record, clip))
            PlaceItem(ruby, 0.0f, 0.0f, true);
}

void TLocationD::CreateD2Objects()
{
    CreateObjects(*this, std::begin(D::kD2Objects), std::end(D::kD2Objects));
    mArrowD1FromD2 = CreateLocationPointer("ArrowD1", "Arrow", "", mD2GotoD1, true);
    // Both pointers are created disabled, matching Cuby1 and Cuby2, which start inactive in the
    // table.
    mCuby1Pointer = CreateMinigamePointer("M1", mCuby1, false);
    mCuby2Pointer = CreateMinigamePointer("M2", mCuby2, false);
}

void TLocationD::CreateD3Objects()
{
    CreateObjects(*this, std::begin(D::kD3ExitObjects), std::end(D::kD3ExitObjects));
    mArrowD1FromD3 = CreateLocationPointer("ArrowD1", "Arrow", "", FindObject(mSceneD3, "D3GotoD1"), true);
    // Handles kept from an earlier run lose their click widgets, and the list is emptied before
    // kD3Objects fills it. Otherwise old and new paintings would stand in it together.
    for (const boost::shared_ptr<ActiveObject>& painting : mPaintings)
        if (painting)
            painting->RemoveClickWidget();
    mPaintings.clear();
    CreateObjects(*this, std::begin(D::kD3Objects), std::end(D::kD3Objects));
    if (const boost::shared_ptr<ActiveObject> cubby = FindObject(mSceneD3, "Cubby"))
        if (const boost::shared_ptr<Plox::ButtonEx>& button = cubby->GetButton())
            button->SetHoverCursor(kOpenCursor);
}

void TLocationD::FillGlowWormPath()
{
    // Assigning replaces the old path, so a repeated setup does not append a second flight.
    mGlowWormPath.assign(std::begin(D::kGlowWormPath), std::end(D::kGlowWormPath));
}

void TLocationD::CreateHints()
{
    MakeHints(D::kHints, {mSceneD1.mScene, mSceneD2.mScene, mSceneD3.mScene},
              [this](const LocationHintRow& row, const HintPtr& hint)
              {
                  // These three rows are kept as handles so the script can change them later, as
                  // OpenGate does with mWheelsHint. The ids must match those in kHints.
                  if (row.id == 60)
                      mCuby1Hint = hint;
                  else if (row.id == 70)
                      mCuby2Hint = hint;
                  else if (row.id == 240)
                      mWheelsHint = hint;
              });
}
