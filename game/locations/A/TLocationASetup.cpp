// The camp's scene loader: the scene and its objects, the hidden-object search, the pointers,
// the hints, the critical-moment scene and what the tutorial state switches on or off.

#include "game/locations/A/TLocationA.h"

#include "framework/base/MTRand.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileFiles.h"
#include "game/core/TakeUseHints.h"
#include "game/locations/frame/LocationHints.h"
#include "game/screens/TMenuWidget.h"

#include <boost/bind/bind.hpp>

#include <fstream>
#include <initializer_list>

namespace
{
using UseTest = eUseResult (TLocationA::*)(ActiveObject&, boost::shared_ptr<Item>&);
using ClickHandler = void (TLocationA::*)(ActiveObject&);

// One clickable area of the camp: where and what it is, its handlers and the member that keeps
// it (null when the script never addresses it again).
struct CampObject
{
    const char* parent;
    const char* name;
    const char* record;
    UseTest useTest;
    ClickHandler click;
    boost::shared_ptr<ActiveObject> TLocationA::*member;
};

const CampObject kCampObjects[] = {
    {"_root.tent", "path", "PathDef", &TLocationA::mPathTestFunc, &TLocationA::mPathTriggerFunc,
     &TLocationA::mPath},
    {"_root.tent", "traces", "TracesDef", nullptr, &TLocationA::mTracesTriggerFunc, &TLocationA::mTraces},
    {"_root.tent", "shed", "ShedDef", &TLocationA::mShedTestFunc, nullptr, nullptr},
    {"_root.tent", "tents", "TentsDef", &TLocationA::mTentsTestFunc, nullptr, &TLocationA::mTents},
    {"_root.tent", "cloths", "ClothsDef", &TLocationA::mClothsTestFunc, &TLocationA::mClothsTriggerFunc,
     &TLocationA::mCloths},
    {"_root.tent", "table", "TableDef", &TLocationA::mTableTestFunc, nullptr, nullptr},
    {"_root.tent", "chest", "TentChestDef", nullptr, nullptr, nullptr},
    {"_root.tent", "bottle", "BottleDef", &TLocationA::mBottleTestFunc, nullptr, nullptr},
    {"_root.tent", "casket", "CasketDef", &TLocationA::mCasketTestFunc, &TLocationA::mCasketTrigger,
     &TLocationA::mCasket},
    {"_root.dig", "wallRuins", "WallRuins", &TLocationA::mRelicsTestFunc, &TLocationA::mObservation1,
     &TLocationA::mWallRuins},
    {"_root.dig", "ruins", "Ruins", &TLocationA::mRelicsTestFunc, nullptr, nullptr},
    {"_root.dig", "statues2", "Statues2", &TLocationA::mRelicsTestFunc, &TLocationA::mObservation2,
     &TLocationA::mStatues2},
    {"_root.dig", "statues3", "Statues3", &TLocationA::mRelicsTestFunc, &TLocationA::mObservation2,
     &TLocationA::mStatues3},
    {"_root.dig", "ceramics", "Ceramics", &TLocationA::mRelicsTestFunc, &TLocationA::mObservation3,
     &TLocationA::mCeramics},
    {"_root.dig", "spade", "SpadleDef", nullptr, nullptr, &TLocationA::mSpade},
    {"_root.dig", "spatula1", "SpatulaDef1", nullptr, nullptr, nullptr},
    {"_root.dig", "spatula2", "SpatulaDef2", nullptr, nullptr, nullptr},
    {"_root.dig", "smallbrush", "SmallBrushDef", nullptr, nullptr, nullptr},
    {"_root.dig", "largebrush", "LargeBrushDef", nullptr, nullptr, nullptr},
    {"_root.chests", "LargeChest", "LargeChestDef", &TLocationA::mLargeChestTst, nullptr, nullptr},
    {"_root.chests", "Chest", "ChestDef", &TLocationA::mChestTst, &TLocationA::mChestClick,
     &TLocationA::mChest},
    {"_root", "Excavations", "ExcavationsDef", nullptr, &TLocationA::mExcavationsClick,
     &TLocationA::mExcavations},
};

// The hover cursor of the excavation while it cannot be entered.
constexpr int kExcavationsCursor = 13;
// A click hint that stays until the script retires it.
constexpr int kLastingHint = 99999;

// The camp's hints in the order they are offered. The walk up the path has an id of its own:
// sharing the casket hint's id would make a resumed game, whose table of done hints is rebuilt by
// id, take the casket hint for undone.
constexpr LocationHintRow kHints[] = {
    {10, HintRowKind::Click, 0, "Excavations", "", kLastingHint, -1, {}, {}, {}},
    {20, HintRowKind::Use, 0, "ChestKey", "Chest", 1, -1, {10}, {}, {}},
    {30, HintRowKind::Click, 0, "casket", "", kLastingHint, -1, {}, {}, {}},
    {40, HintRowKind::Use, 0, "ShedKey", "shed", 1, -1, {30}, {}, {}},
    {50, HintRowKind::Use, 0, "Machete", "path", 1, -1, {40}, {}, {}},
    {60, HintRowKind::Click, 0, "path", "", 1, -1, {50}, {}, {}},
};

void SetActive(const boost::shared_ptr<ActiveObject>& object, bool active)
{
    if (object)
        object->mSetActive(active);
}
} // namespace

void TLocationA::SetupScenes()
{
    Unload();
    SetActiveSubGame(&mSceneA);
    StartLocationMusicAndStats(3, 0);
    LoadStrings(kStringTable);
    LoadStrings(kTutorialStrings);
    LoadSubGameScene(mSceneA, kSceneFile);
    BindStandardClips(mSceneA, true);
    SetActiveSubGame(&mSceneA);

    CreateSceneObjects();
    if (mExcavations)
    {
        mExcavations->mSetActive(false);
        if (const boost::shared_ptr<Plox::ButtonEx>& button = mExcavations->GetButton())
            button->SetHoverCursor(kExcavationsCursor);
    }
    // Both signs are noted on every load of the camp.
    if (mCloths)
        mClothsTriggerFunc(*mCloths);
    if (mTraces)
        mTracesTriggerFunc(*mTraces);
    HideHintBlockers();
    for (const boost::shared_ptr<ActiveObject>& object :
         {mCloths, mWallRuins, mPath, mTraces, mStatues2, mStatues3, mCeramics})
        SetActive(object, false);

    Scene& scene = *mSceneA.mScene;
    mBirdsL = scene.GetClip("_root.birdsL");
    mBirdsR = scene.GetClip("_root.birdsR");
    mBirdsU = scene.GetClip("_root.birdsU");
    mSky1 = scene.GetClip("_root.sky1");
    mSky2 = scene.GetClip("_root.sky2");
    mMoveSky();
    AddScreenCommand(boost::bind(&TLocationA::mMakeBirds, this), 0.0f,
                     2.0f + static_cast<float>(Plox::RandomNext() % 5));
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get()))
        hud->SetClipEnabled("_root.Torch", false);

    mCasketPointer = CreateMinigamePointer("M1", mCasket, false);
    mExitPointer = CreateLocationPointer("MacroB", "ArrowL", "SND_COMMON_MACRO_PTR", mPath, false);

    mHoSubGame.LoadElements(kHoSceneFile, SharedThis());
    mHoSubGame.SetOnFinished(boost::bind(&TLocationA::mOnHoCompleted, this));

    PrepareOverlays(true);
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get()))
        hud->ResetHintState();
    // A game continued from a saved state has greeted the player on its first entry: the state,
    // loaded after this set-up, says so, but the entry below would show the start message first.
    if (const boost::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
        profile && std::ifstream(LocationStateFilePath(profile->GetFileName()), std::ios::binary))
        mSceneA.mbStartHintShown = true;
    EnterSubGame(&mSceneA);

    CreateHints();
    mCriticalScene = LoadCriticalScene(kCriticalScene);
    mMakeAnimalSound();
    mMakeTreesSound();
    ApplyTutorialState();

    MarkDiscovered("A");
    RequestLoadState();
}

void TLocationA::CreateSceneObjects()
{
    for (const CampObject& entry : kCampObjects)
    {
        boost::shared_ptr<ActiveObject> object = CreateActiveObject(entry.parent, entry.name, entry.record);
        if (!object)
            continue;
        if (entry.useTest != nullptr)
            ActiveObject::SetUseTest(
                object, boost::bind(entry.useTest, this, boost::placeholders::_1, boost::placeholders::_2));
        if (entry.click != nullptr)
            ActiveObject::SetClickHandler(object, boost::bind(entry.click, this, boost::placeholders::_1));
        if (entry.member != nullptr)
            this->*entry.member = object;
    }
}

void TLocationA::CreateHints()
{
    MakeHints(kHints, {mSceneA.mScene},
              [this](const LocationHintRow& row, const HintPtr& hint)
              {
                  if (row.id == 10)
                      mExcavationsHint = hint;
                  else if (row.id == 30)
                      mCasketHint = hint;
              });
}

void TLocationA::ApplyTutorialState()
{
    const boost::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    mbTutorialDone = IsGameCompleted(kClassName);
    mbHelpHintShown = mbTutorialDone || (profile && profile->GetVarBool(kHelpHintVar, false));
    if (mbTutorialDone)
    {
        mChestKeyItem.reset();
        if (mCasketPointer)
            mCasketPointer->mMinigamePointerEnable(true);
        for (const boost::shared_ptr<ActiveObject>& object :
             {mWallRuins, mCloths, mPath, mTraces, mStatues2, mStatues3, mCeramics, mExcavations})
            SetActive(object, true);
        return;
    }
    mTutorialStep = boost::bind(&TLocationA::TutorialChestPrompt, this);
    SetActive(mCasket, false);
    SetSceneReady(false);
    SetHudButtonsHittable(false);
}

void TLocationA::SetHudButtonsHittable(bool hittable)
{
    auto* hud = dynamic_cast<TMenuWidget*>(mHud.get());
    if (hud == nullptr)
        return;
    for (const TMenuWidget::ButtonPtr& button :
         {hud->GetHintButton(), hud->GetResetButton(), hud->GetQuestionButton()})
        if (button)
            button->SetHitWhenHidden(hittable);
}
