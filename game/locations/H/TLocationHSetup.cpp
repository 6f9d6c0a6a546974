// Location H's scene loader: the gem list, the three sub-scenes with their objects, pointers and
// items, and the hint list of the whole location.

#include "game/locations/H/TLocationH.h"

#include "framework/base/Log.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/HintConditions.h"
#include "game/core/Item.h"
#include "game/core/ItemsUseAnimations.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ScreenHost.h"
#include "game/core/TakeUseHints.h"
#include "game/locations/H/TLocationHTables.h"
#include "game/screens/TMenuWidget.h"

#include <boost/bind/bind.hpp>

namespace
{
// The gate's hover cursor while it opens something.
constexpr int kOpenCursor = 13;
// The gems lie half transparent until the search starts.
const Plox::Color kDimGem(255, 255, 255, 128);

// Makes the objects of one sub-scene's table and keeps their handles.
template <std::size_t N> void CreateObjects(TLocationH& location, const H::SceneObject (&table)[N])
{
    // A row whose object cannot be created is skipped, and its member keeps whatever it held
    // before. The handlers are bound to a plain pointer to the location, which therefore has to
    // outlive the objects. A null use test, click or member simply leaves that part out.
    for (const H::SceneObject& entry : table)
    {
        const boost::shared_ptr<ActiveObject> object = location.CreateActiveObject("_root", entry.name, entry.record);
        if (!object)
            continue;
        if (entry.useTest != nullptr)
            ActiveObject::SetUseTest(
                object, boost::bind(entry.useTest, &location, boost::placeholders::_1, boost::placeholders::_2));
        if (entry.click != nullptr)
            ActiveObject::SetClickHandler(object, boost::bind(entry.click, &location, boost::placeholders::_1));
        if (entry.member != nullptr)
            *entry.member(location) = object;
        if (entry.inactive)
            object->mSetActive(false);
    }
}

// The tables keep no handle for Entrance, so the back arrows of H2 and H3 look it up by name. The
// first match wins, and an unknown name gives an empty pointer.
boost::shared_ptr<ActiveObject> FindObject(const TakeUseGamesBase::sSubGame& subGame, const std::string& name)
{
    for (const boost::shared_ptr<ActiveObject>& object : subGame.mActiveObjects)
        if (object && object->GetName() == name)
            return object;
    return {};
}
} // namespace

void TLocationH::SetupScenes()
{
    // The order below matters. Strings and scenes come before the objects that use them, and since
    // CreateObjects names no sub-scene, each sub-scene is made current before its objects are
    // created. The hints refer to objects and items of all three, so they follow. The saved state
    // is asked for near the end, when there is something to apply it to.
    Unload();
    for (const char* table :
         {"properties\\localized\\H1.xml", "properties\\localized\\H2.xml", "properties\\localized\\H3.xml"})
        LoadStrings(table);
    FillGemList();
    for (sSubGame* subGame : {&mSubGameH1, &mSubGameH2, &mSubGameH3})
        subGame->mScene->mpGameBase = this;
    LoadSubGameScene(mSubGameH1, kSceneH1);
    LoadSubGameScene(mSubGameH2, kSceneH2);
    LoadSubGameScene(mSubGameH3, kSceneH3);
    BindClips();
    ResetProgress();
    if (mpGemList)
        mpGemList->SetOnFinished(boost::bind(&TLocationH::mOnHiddenCompleted, this));

    SetActiveSubGame(&mSubGameH1);
    CreateH1Objects();
    SwitchSubScene(&mSubGameH2);
    CreateH2Objects();
    ScheduleEyes();
    SwitchSubScene(&mSubGameH3);
    CreateH3Objects();
    // The switches made above for building go through SwitchSubScene and can clear these flags, so
    // they are set again. Otherwise the player's first walk into H2 would not enable the pointers
    // of the first two chests.
    for (bool& unvisited : mbSubSceneUnvisited)
        unvisited = true;

    PrepareOverlays(true);
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get()))
        hud->ResetHintState();
    SwitchSubScene(&mSubGameH1);

    CreateHints();
    mpHintScene = LoadCriticalScene(kCriticalScene);
    mMakeBat(5.0f);
    StartLocationMusicAndStats(2, 1);
    RequestLoadState();
    RequestSaveState();
}

void TLocationH::FillGemList()
{
    if (!mpGemList)
        return;
    // Four kinds with four gems each match the sixteen gems of kGems. An entry carries the same
    // type word as its gems, so the two tables have to be changed together.
    for (const H::GemKind& kind : H::kGemKinds)
        mpGemList->AddEntry(StringText(kind.text), kind.type, 4);
    mpGemList->SetColumnFlag(false);
    mpGemList->SetColumnSize(1);
    mpGemList->mbStrikeFound = true;
    mpGemList->mFoundColour = Plox::Color(255, 255, 255, 255);
    if (mHost != nullptr)
        HiddenObjectsList::SetStrikeImage(mHost->FindImage("IMAGE_GUI_CRUSH_LINE"));
    mpGemList->LayOut();
}

void TLocationH::BindClips()
{
    for (sSubGame* subGame : {&mSubGameH1, &mSubGameH2, &mSubGameH3})
        BindStandardClips(*subGame, false);
    // The gem list is drawn in H3.
    mSubGameH3.mScene->CallOnClip("_root.List", mpGemList, "List", true);
}

void TLocationH::CreateH1Objects()
{
    // The table comes first because it fills mpCorridor and mpThickStal, to which the two pointers
    // below are attached. Both start switched off; OpenCorridorDoors and FinishStalactites enable
    // them.
    CreateObjects(*this, H::kH1Objects);
    mpCorridorGamePtr = CreateMinigamePointer("M1", mpCorridor, false);
    mpArrowH2 = CreateLocationPointer("ArrowH2", "Arrow", "SND_COMMON_LOCATION_PTR", mpThickStal, false);
    // Pedestal 3 holds its statue from the start.
    SetNodeVisible(mSubGameH1.mScene.get(), "_root.Pedestal3Img", true);

    boost::shared_ptr<Item> machete;
    if (CreateItemInInventory(H::kMachete.name, H::kMachete.type, H::kMachete.record, machete) && machete)
        machete->SetUseAnimation(
            boost::bind(&ItemsUseAnimations::mMacheteAnim, boost::placeholders::_1, boost::placeholders::_2));
    // One of three keys: another lies in H2 and the third comes out of the chest of H1, which
    // gives one for each keyhole of the gate in H3.
    if (const boost::shared_ptr<Item> key = CreateItem(H::kKey.name, H::kKey.type, H::kKey.record))
    {
        PlaceItem(key, 0.0f, 0.0f, true);
        key->SetHitImages(false, false);
    }
    for (const H::ItemDef& stone : H::kH1Stones)
        if (const boost::shared_ptr<Item> item = CreateItem(stone.name, stone.type, stone.record))
            PlaceItem(item, 0.0f, 0.0f, true);
}

void TLocationH::CreateH2Objects()
{
    CreateObjects(*this, H::kH2Objects);
    CreateLocationPointer("ArrowH1", "Arrow", "", FindObject(mSubGameH2, "Entrance"), true);
    // Chests 0 to 2 get the pointers M1 to M3, all switched off at first: the first visit to H2
    // enables two of them, and the fourth stone on the stairs the last.
    for (int i = 0; i < kChestCount; ++i)
        mpChestGamePtrs[i] = CreateMinigamePointer("M" + std::to_string(i + 1), mpChests[i], false);
    if (const boost::shared_ptr<Item> key = CreateItem(H::kKey.name, H::kKey.type, H::kKey.record))
    {
        PlaceItem(key, 0.0f, 0.0f, true);
        key->SetHitImages(false, false);
    }
    for (const H::ItemDef& stone : H::kH2Stones)
        if (const boost::shared_ptr<Item> item = CreateItem(stone.name, stone.type, stone.record))
            PlaceItem(item, 0.0f, 0.0f, true);
}

void TLocationH::CreateH3Objects()
{
    CreateObjects(*this, H::kH3Objects);
    CreateLocationPointer("ArrowH1", "Arrow", "", FindObject(mSubGameH3, "Entrance"), true);
    mpArrowI = CreateLocationPointer("ArrowI", "ArrowL", "SND_COMMON_MACRO_PTR", mpGate, false);
    if (mpGate && mpGate->GetButton())
        mpGate->GetButton()->SetHoverCursor(kOpenCursor);
    for (const boost::shared_ptr<ActiveObject>& keyhole : mpGateKeyholes)
        if (keyhole)
            keyhole->mSetActive(false);

    for (int i = 0; i < kGemCount; ++i)
    {
        const H::ItemDef& def = H::kGems[i];
        mpGems[i] = CreateItem(def.name, def.type, def.record);
        if (!mpGems[i])
            continue;
        mpGems[i]->mbPickable = false;
        mpGems[i]->mwsHint = StringText("H3_GEM_HINT");
        mpGems[i]->mColor = kDimGem;
        PlaceItem(mpGems[i], 0.0f, 0.0f, true);
    }
    mpSmallKey = CreateItem(H::kSmallKey.name, H::kSmallKey.type, H::kSmallKey.record);
    if (mpSmallKey)
        PlaceItem(mpSmallKey, 0.0f, 0.0f, true);
}

namespace
{
// The gate's last click hint waits for the gems on the gate and each keyhole filled directly or
// through the gate.
TakeUseGamesBase::ConditionPtr GateKeysCondition()
{
    // Traced through: with 370, 410, 390 and 400 done the condition holds, one key having gone in
    // directly and two through the gate. With 370, 410, 380 and 390 it fails, as neither 430 nor
    // 400 covers the third keyhole.
    const auto keyhole = [](int direct, int throughGate)
    { return MakeHintOrRequired(MakeRequiredHint(direct), throughGate); };
    TakeUseGamesBase::ConditionPtr condition = MakeHintAnd(MakeRequiredHint(370), keyhole(410, 380));
    condition = MakeHintAnd(condition, keyhole(420, 390));
    return MakeHintAnd(condition, keyhole(430, 400));
}
} // namespace

void TLocationH::CreateHints()
{
    const std::vector<boost::shared_ptr<Scene>> scenes = {mSubGameH1.mScene, mSubGameH2.mScene, mSubGameH3.mScene};
    for (const LocationHintRow& row : H::kHints)
    {
        const HintPtr hint =
            MakeHint(row, scenes, row.id == H::kGateKeysHintId ? GateKeysCondition() : HintConditionOf(row));
        // Handles are kept for the hints that handlers retire by hand. The ids 120, 130 and 140
        // become the chest indices 0, 1 and 2, as (130 - 120) / 10 = 1. Renumbering these rows in
        // the table would leave the handles unset.
        if (row.id == 40)
            mpThinStalHint = hint;
        else if (row.id == 120 || row.id == 130 || row.id == 140)
            mpChestHints[(row.id - 120) / 10] = hint;
    }
}
