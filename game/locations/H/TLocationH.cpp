/*
 * Holds the base of location H: its registration, construction and release, its progress counters
 * and handles, the saved record and small helpers for texts, sounds and minigames. Both
 * constructors go through Construct, which sets up three sub-scenes with H1 active; Unload brings
 * the location back to its starting values and makes a new gem list. SaveMembers and LoadMembers
 * share one unlabelled field order and must be changed together. After a load, OnStateLoaded
 * restarts the bat and eyes chains and binds the gem list's callback again. Items taken in hand
 * pass through OfferHeldItemToLists, which depends on the search flags kept here.
 */
#include "game/locations/H/TLocationH.h"

#include "framework/archive/MemberFunctionInfo.h"
#include "framework/base/Log.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/SceneArchive.h"
#include "framework/scene/TCommand.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TTransModifer.h"
#include "framework/scene/TTransformTree.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/RecordGuard.h"
#include "game/core/ScreenExport.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"
#include "game/core/TakeUseHints.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/resources/ResourceGlobals.h"
#include "game/screens/Cutscene.h"
#include "game/screens/LocationFactory.h"

#include <boost/bind/bind.hpp>
#include <boost/serialization/shared_ptr.hpp>

PLOX_EXPORT_SCREEN_IMPLEMENT(TLocationH)

// The registered names: saved callbacks carry them, spelled as the saved games spell them.
PLOX_REGISTER_MEMBER(TLocationH, mStalactitesClick, "TLocationH::mStalactitesClick")
PLOX_REGISTER_MEMBER(TLocationH, mStalactitesTest, "TLocationH::mStalactitesTest")
PLOX_REGISTER_MEMBER(TLocationH, mGoToH2, "TLocationH::mGoToH2")
PLOX_REGISTER_MEMBER(TLocationH, mThickStalactitesTest, "TLocationH::mThickStalactitesTest")
PLOX_REGISTER_MEMBER(TLocationH, mH1ChestClick, "TLocationH::mH1ChestClick")
PLOX_REGISTER_MEMBER(TLocationH, mChestH1Test, "TLocationH::mChestH1Test")
PLOX_REGISTER_MEMBER(TLocationH, mH1Observation1, "TLocationH::mH1Observation1")
PLOX_REGISTER_MEMBER(TLocationH, mRelicsTestFunc, "TLocationH::mRelicsTestFunc")
PLOX_REGISTER_MEMBER(TLocationH, mReliefTest, "TLocationH::mReliefTest")
PLOX_REGISTER_MEMBER(TLocationH, mPedestalTst1, "TLocationH::mPedestalTst1")
PLOX_REGISTER_MEMBER(TLocationH, mPedestalTst2, "TLocationH::mPedestalTst2")
PLOX_REGISTER_MEMBER(TLocationH, mPedestalTst3, "TLocationH::mPedestalTst3")
PLOX_REGISTER_MEMBER(TLocationH, mPedestalTst4, "TLocationH::mPedestalTst4")
PLOX_REGISTER_MEMBER(TLocationH, mCheesTrigger, "TLocationH::mCheesTrigger")
PLOX_REGISTER_MEMBER(TLocationH, mCheesWin, "TLocationH::mCheesWin")
PLOX_REGISTER_MEMBER(TLocationH, mHReturnFromMinigame, "TLocationH::mHReturnFromMinigame")
PLOX_REGISTER_MEMBER(TLocationH, mLaunchOrderMinigame, "TLocationH::mLaunchOrderMinigame")
PLOX_REGISTER_MEMBER(TLocationH, mStalProgressFun, "TLocationH::mStalProgressFun")
PLOX_REGISTER_MEMBER(TLocationH, mSetStalWaver, "TLocationH::mSetStalWaver")
PLOX_REGISTER_MEMBER(TLocationH, mGoToH1, "TLocationH::mGoToH1")
PLOX_REGISTER_MEMBER(TLocationH, mGoToH3, "TLocationH::mGoToH3")
PLOX_REGISTER_MEMBER(TLocationH, mMakeBat, "TLocationH::mMakeBat")
PLOX_REGISTER_MEMBER(TLocationH, mH2ChestsTest1, "TLocationH::mH2ChestsTest1")
PLOX_REGISTER_MEMBER(TLocationH, mH2ChestsTest2, "TLocationH::mH2ChestsTest2")
PLOX_REGISTER_MEMBER(TLocationH, mH2ChestsTest3, "TLocationH::mH2ChestsTest3")
PLOX_REGISTER_MEMBER(TLocationH, mChest1Minigame, "TLocationH::mChest1Minigame")
PLOX_REGISTER_MEMBER(TLocationH, mChest2Minigame, "TLocationH::mChest2Minigame")
PLOX_REGISTER_MEMBER(TLocationH, mChest3Minigame, "TLocationH::mChest3Minigame")
PLOX_REGISTER_MEMBER(TLocationH, mChestCallback1, "TLocationH::mChestCallback1")
PLOX_REGISTER_MEMBER(TLocationH, mChestCallback2, "TLocationH::mChestCallback2")
PLOX_REGISTER_MEMBER(TLocationH, mChestCallback3, "TLocationH::mChestCallback3")
PLOX_REGISTER_MEMBER(TLocationH, mH2SpawnFigure, "TLocationH::mH2SpawnFigure")
PLOX_REGISTER_MEMBER(TLocationH, mStairsTest, "TLocationH::mStairsTest")
PLOX_REGISTER_MEMBER(TLocationH, mGateClick, "TLocationH::mGateClick")
PLOX_REGISTER_MEMBER(TLocationH, mGateTest, "TLocationH::mGateTest")
PLOX_REGISTER_MEMBER(TLocationH, mGateKeyTest1, "TLocationH::mGateKeyTest1")
PLOX_REGISTER_MEMBER(TLocationH, mGateKeyTest2, "TLocationH::mGateKeyTest2")
PLOX_REGISTER_MEMBER(TLocationH, mGateKeyTest3, "TLocationH::mGateKeyTest3")
PLOX_REGISTER_MEMBER(TLocationH, mOnHiddenCompleted, "TLocationH::mOnHiddenCompleted")
PLOX_REGISTER_MEMBER(TLocationH, mSpawnItemsAfterHO, "TLocationH::mSpawnItemsAfterHO")
PLOX_REGISTER_MEMBER(TLocationH, mH3Observation2, "TLocationH::mH3Observation2")
PLOX_REGISTER_MEMBER(TLocationH, mH3Trace, "TLocationH::mH3Trace")
PLOX_REGISTER_MEMBER(TLocationH, mMakeEyes, "TLocationH::mMakeEyes")
PLOX_REGISTER_MEMBER(TLocationH, mFinalAction, "TLocationH::mFinalAction")
PLOX_REGISTER_MEMBER(TLocationH, mShowCutsceneOnEnd, "TLocationH::mShowCutsceneOnEnd")
PLOX_REGISTER_MEMBER(TLocationH, mGoNextScene, "TLocationH::mGoNextScene")

namespace
{
// Location G's hand-over and the resumed games build location H by its class name.
const LocationRegistration kRegistration(TLocationH::kClassName, [](ScreenHost* host)
                                         { return boost::shared_ptr<GamesBase>(new TLocationH(host)); });

// Refuses a saved value outside the range the location can reach.
void CheckRange(Plox::BinaryIArchive& ar, int value, int low, int high, const char* what)
{
    // Both ends are allowed: with a range of 0 to 4, the value 4 passes and 5 is logged and fails
    // the load. The value already sits in its member when it is checked and is not clamped, so the
    // refusal rests on the archive's failure alone.
    if (value >= low && value <= high)
        return;
    WriteLog("TLocationH: %s = %d w zapisanym stanie, dozwolone %d..%d", what, value, low, high);
    FailRecordLoad(ar, "location H state: a value outside its range");
}

// The most levels a chest minigame can report as finished.
constexpr int kMaxChestProgress = 100;
} // namespace

// The factory in kRegistration uses this constructor, passing on the host that the minigames and
// the general texts need.
TLocationH::TLocationH(ScreenHost* host) : TLocationBase(host)
{
    Construct();
}

// Builds the location without a host. Construct still runs, so the three sub-scenes have their
// scenes either way.
TLocationH::TLocationH()
{
    Construct();
}

// Members would be released after this body anyway, in reverse order of declaration; doing it by
// hand fixes the order. The chains go first, then the handles, then the objects and slots of the
// sub-scenes, and last the held item and the inventory's contents.
TLocationH::~TLocationH()
{
    mBatChain.reset();
    mEyesChain.reset();
    ReleaseHandles();
    mpCutscene.reset();
    mpHintScene.reset();
    for (sSubGame* subGame : {&mSubGameH1, &mSubGameH2, &mSubGameH3})
    {
        subGame->mActiveObjects.clear();
        subGame->mItemSlots.clear();
    }
    mHeldItem.reset();
    if (mInventory)
        mInventory->Clear();
}

void TLocationH::Construct()
{
    // The last two places stay null because H has three sub-scenes.
    SetSubGames(&mSubGameH1, &mSubGameH2, &mSubGameH3, nullptr, nullptr);
    for (const char* group : {"RotateGame", "TrapMiniGame", "SlidersGame", "HiddenMatchingElements", "MacroHGame"})
        AddGroup(group);
    // The global font can still be null here, and then the screen keeps the font it has.
    if (Res::FONT_DEFAULT != nullptr)
        SetFont(Res::FONT_DEFAULT);
    // Each sub-scene gets a scene object before one of them is made active, so mScene is set from
    // the start.
    for (sSubGame* subGame : {&mSubGameH1, &mSubGameH2, &mSubGameH3})
        subGame->mScene = Scene::Create();
    SetActiveSubGame(&mSubGameH1);
}

void TLocationH::Paint(Plox::Graphics* g)
{
    // Setting the bat on each paint means that a bat made or replaced since the last one, or a
    // change of sub-scene, needs no further step. It comes before the base class paints, so the
    // same frame uses the present handle.
    if (mActiveSubGame != nullptr && mActiveSubGame->mScene)
        mActiveSubGame->mScene->SetContentAtPathShared("_root.Bat", mpBat);
    TLocationBase::Paint(g);
}

// --- progress and handles ---

void TLocationH::ResetProgress()
{
    // These starting values have to lie inside the ranges that LoadMembers checks. Otherwise the
    // save of a newly started game would be refused on loading.
    miStalactitesLeft = 4;
    // The count starts at 1, not 0, and LoadMembers accepts 1 to 4, which leaves three more to be
    // placed.
    miStatuesPlaced = 1;
    // Counts down to 0. The load check uses kKeyholeCount as its upper limit, so this start value
    // must not exceed it.
    miKeysLeft = 3;
    for (int& progress : miChestGameProgress)
        progress = 0;
    miStonesPlaced = 0;
    meGateStage = eGateSealed;
    for (int& spare : miSpare)
        spare = 0;
    mbTrapGameWon = false;
    mbStalactitesDone = false;
    mbH1ChestOpened = false;
    mbGemSearchStarted = false;
    mbGemSearchDone = false;
    mbPaintingObserved = false;
    mbTraceFound = false;
    mbDoorsOpened = false;
    for (int i = 0; i < kChestCount; ++i)
        mbChestOpened[i] = false;
    for (bool& unvisited : mbSubSceneUnvisited)
        unvisited = false;
    for (bool& inserted : mbKeyInserted)
        inserted = false;
    // Of the fields reset here, this is the one SaveMembers does not write, so a load leaves it
    // unchanged.
    mbLeaving = false;
}

// Shared by Unload and the destructor. It gives up this screen's share in the objects; one that is
// also held elsewhere lives on. The two chain handles are not included, and the destructor resets
// them itself.
void TLocationH::ReleaseHandles()
{
    mpGemList.reset();
    for (boost::shared_ptr<Item>& gem : mpGems)
        gem.reset();
    mpThinStalHint.reset();
    for (auto& hint : mpChestHints)
        hint.reset();
    mpSmallKey.reset();
    mpArrowH2.reset();
    mpArrowH3.reset();
    mpSpareArrow1.reset();
    for (auto& chest : mpChests)
        chest.reset();
    mpSpareArrow2.reset();
    mpArrowI.reset();
    for (auto& pointer : mpChestGamePtrs)
        pointer.reset();
    mpCorridorGamePtr.reset();
    // The trap, order and chest games are dropped here and are not part of the saved record, so
    // after a load they have to be made anew.
    mpTrapGame.reset();
    mpOrderGame.reset();
    mpGate.reset();
    for (auto& keyhole : mpGateKeyholes)
        keyhole.reset();
    mpThickStal.reset();
    mpCorridor.reset();
    mpH3Trace.reset();
    mpThinStal.reset();
    mpBat.reset();
    for (auto& game : mpChestGames)
        game.reset();
}

void TLocationH::Unload()
{
    // The sub-scenes are emptied before the base class unloads, and the counters and handles
    // follow, so nothing of the earlier run remains in them.
    for (sSubGame* subGame : {&mSubGameH1, &mSubGameH2, &mSubGameH3})
        subGame->Reset();
    TakeUseGamesBase::Unload();
    ResetProgress();
    ReleaseHandles();
    // Has to come after ReleaseHandles, which empties mpGemList and would throw the new list away.
    mpGemList = CreateHiddenObjectsList(SharedThis(), "HHO");
    if (mpGemList)
        mpGemList->mFoundColour = Plox::Color(192, 192, 255, 255);
    // Whichever sub-scene was showing, the location starts again from H1.
    SetActiveSubGame(&mSubGameH1);
}

// --- the saved record ---

void TLocationH::SaveMembers(Plox::BinaryOArchive& ar)
{
    // The record carries no field names, so the order of these writes is its format. A field
    // added, removed or moved here needs the same change in LoadMembers, and records saved before
    // the change no longer fit.
    ar << mbTrapGameWon;
    ar.WriteI32(miStalactitesLeft);
    ar << mbStalactitesDone << mbH1ChestOpened << mbGemSearchStarted << mbGemSearchDone << mbPaintingObserved;
    ar << mbTraceFound << mbDoorsOpened;
    ar.WriteI32(miStatuesPlaced);
    // The arrays are written without a length. Changing the size of one shifts what follows it in
    // the record, just as a new field would.
    for (const int progress : miChestGameProgress)
        ar.WriteI32(progress);
    for (const bool opened : mbChestOpened)
        ar << opened;
    for (const bool unvisited : mbSubSceneUnvisited)
        ar << unvisited;
    ar.WriteI32(meGateStage);
    ar.WriteI32(miKeysLeft);
    ar.WriteI32(miStonesPlaced);
    ar << mpGemList;
    for (const boost::shared_ptr<Item>& gem : mpGems)
        ar << gem;
    // The spare numbers keep their place in the record even while they are 0; leaving them out
    // would make the reader take the next handle's bytes for them.
    for (const int spare : miSpare)
        ar.WriteI32(spare);
    ar << mpThinStalHint;
    for (const auto& hint : mpChestHints)
        ar << hint;
    ar << mpSmallKey << mpArrowH2 << mpArrowH3 << mpSpareArrow1 << mpSpareArrow2 << mpArrowI;
    for (const auto& pointer : mpChestGamePtrs)
        ar << pointer;
    ar << mpCorridorGamePtr << mpGate;
    for (const auto& keyhole : mpGateKeyholes)
        ar << keyhole;
    ar << mpThickStal << mpCorridor;
    for (const auto& chest : mpChests)
        ar << chest;
    ar << mpH3Trace << mpThinStal << mpBat;
    // The key flags stand at the end of the record, apart from the other flags, and LoadMembers
    // reads them last as well.
    for (const bool inserted : mbKeyInserted)
        ar << inserted;
}

void TLocationH::LoadMembers(Plox::BinaryIArchive& ar)
{
    // Reads in exactly the order of SaveMembers. The counters are checked as soon as they are
    // read, so a bad value is reported under its own name and not as trouble further on.
    ar >> mbTrapGameWon;
    miStalactitesLeft = ar.ReadI32();
    CheckRange(ar, miStalactitesLeft, 0, 4, "miStalactitesLeft");
    ar >> mbStalactitesDone >> mbH1ChestOpened >> mbGemSearchStarted >> mbGemSearchDone >> mbPaintingObserved;
    ar >> mbTraceFound >> mbDoorsOpened;
    miStatuesPlaced = ar.ReadI32();
    CheckRange(ar, miStatuesPlaced, 1, 4, "miStatuesPlaced");
    for (int& progress : miChestGameProgress)
    {
        progress = ar.ReadI32();
        // Progress starts at 0 in ResetProgress, but a saved -1 is valid too, so code reading
        // these values has to allow for it.
        CheckRange(ar, progress, -1, kMaxChestProgress, "miChestGameProgress");
    }
    for (bool& opened : mbChestOpened)
        ar >> opened;
    for (bool& unvisited : mbSubSceneUnvisited)
        ar >> unvisited;
    meGateStage = ar.ReadI32();
    // The check relies on eGateSealed being the lowest stage and eGateUnlocked the highest. A
    // stage added outside that span would make saves holding it fail to load.
    CheckRange(ar, meGateStage, eGateSealed, eGateUnlocked, "meGateStage");
    miKeysLeft = ar.ReadI32();
    CheckRange(ar, miKeysLeft, 0, kKeyholeCount, "miKeysLeft");
    miStonesPlaced = ar.ReadI32();
    CheckRange(ar, miStonesPlaced, 0, 4, "miStonesPlaced");
    // The loaded list takes the place of the one Unload made, so anything set on that earlier
    // object is lost unless the record or OnStateLoaded brings it back.
    ar >> mpGemList;
    for (boost::shared_ptr<Item>& gem : mpGems)
        ar >> gem;
    for (int& spare : miSpare)
        spare = ar.ReadI32();
    ar >> mpThinStalHint;
    for (auto& hint : mpChestHints)
        ar >> hint;
    ar >> mpSmallKey >> mpArrowH2 >> mpArrowH3 >> mpSpareArrow1 >> mpSpareArrow2 >> mpArrowI;
    for (auto& pointer : mpChestGamePtrs)
        ar >> pointer;
    ar >> mpCorridorGamePtr >> mpGate;
    for (auto& keyhole : mpGateKeyholes)
        ar >> keyhole;
    ar >> mpThickStal >> mpCorridor;
    for (auto& chest : mpChests)
        ar >> chest;
    ar >> mpH3Trace >> mpThinStal >> mpBat;
    for (bool& inserted : mbKeyInserted)
        ar >> inserted;
}

// Must run after LoadMembers, because the list bound here has to be the loaded one.
void TLocationH::OnStateLoaded()
{
    // The loaded command list replaced the chains' pending steps (they are not saved).
    mMakeBat(5.0f);
    ScheduleEyes();
    // The gem list's finish callback is a binding of this screen: set again on the loaded list.
    if (mpGemList)
        mpGemList->SetOnFinished(boost::bind(&TLocationH::mOnHiddenCompleted, this));
}

// --- picked items ---

void TLocationH::OfferHeldItemToLists()
{
    // Whatever name a stone had, it now shares one with the others. This stands before the H3
    // test, so it applies in each sub-scene.
    if (mHeldItem && mHeldItem->msType == "Stone")
        mHeldItem->SetName("Stone");
    // The gem list belongs to H3; elsewhere the item simply stays in hand.
    if (!IsCurrent(mSubGameH3) || !mHeldItem)
        return;
    // A second handle keeps the item within reach after mHeldItem is handed to TryCollect or
    // emptied below.
    boost::shared_ptr<Item> item = mHeldItem;
    if (mpGemList && mpGemList->TryCollect(mHeldItem))
    {
        // The gem swells a little as it flies to the list.
        item->mfScale2 = 0.35f;
        return;
    }
    // Before the search starts and after it is done, an item the list does not take stays in the
    // player's hand.
    if (mbGemSearchStarted && !mbGemSearchDone && mInventory)
    {
        // During the search anything but a gem goes straight back into the inventory.
        const bool active = mInventory->mbActive;
        // The inventory may be inactive during the search, so it is switched on for PutItem and
        // then given its earlier state back: one that was inactive ends up inactive again.
        mInventory->mSetActive(true);
        item->PlayDropSound();
        // The hand is emptied before the inventory receives the item, so the item is not held in
        // both places at once.
        mHeldItem.reset();
        mInventory->PutItem(item);
        mInventory->mSetActive(active);
    }
}

// --- helpers ---

boost::shared_ptr<GamesBase> TLocationH::MakeMinigame(const char* className, const std::string& instance)
{
    // The request names just the instance and sets no onFinish, so the result callback is not
    // bound here. On failure the class name is logged and the caller gets an empty handle.
    MinigameRequest request;
    request.instance = instance;
    boost::shared_ptr<GamesBase> game = ConstructMinigame(className, mHost, request);
    if (!game)
        WriteLog("TLocationH: brak minigry '%s'", className);
    return game;
}

// Accepts an empty handle and then does nothing, so the result of MakeMinigame can be passed
// straight on.
void TLocationH::PushAfterFade(const boost::shared_ptr<GamesBase>& game)
{
    if (game)
        LaunchMinigame(*this, game);
}

// Gives an empty string both when the sub-scene has no scene and when the id is not in it, so a
// missing text does not stop the game.
std::wstring TLocationH::TextOf(const sSubGame& subGame, const std::string& id)
{
    return subGame.mScene ? subGame.mScene->GetWideString(id, L"") : std::wstring();
}

// Looks in the active sub-scene, so the same id can give another text after a switch. TextOf reads
// from a chosen sub-scene instead.
std::wstring TLocationH::SceneText(const std::string& id) const
{
    return mActiveSubGame != nullptr ? TextOf(*mActiveSubGame, id) : std::wstring();
}

// These texts come from the host, not from a scene, so they do not depend on the active sub-scene;
// without a host the result is empty.
std::wstring TLocationH::StringText(const std::string& id) const
{
    return mHost != nullptr ? mHost->LookupText(id) : std::wstring();
}

void TLocationH::ShowText(const std::wstring& text)
{
    ShowTimedMessage(text, 0.2f);
}

void TLocationH::PlayEffect(const char* name)
{
    PlaySoundNamed(name, 0, 1.0, false, -1.0f, false);
}

// Does nothing without a scene, or when the path holds no content of the image type, so callers
// need not test either.
void TLocationH::SetNodeVisible(Scene* scene, const std::string& path, bool visible)
{
    const auto node = scene != nullptr ? scene->FindContentAs<Plox::TImageExRenderable>(path) : nullptr;
    if (node)
        node->mSetVisible(visible);
}

Plox::PloxVector2 TLocationH::PositionOf(const ActiveObject& object)
{
    // An object without a transform gives (0, 0), which a caller cannot tell from an object that
    // really lies there.
    return object.GetTransform() ? object.GetTransform()->GetAbsolutePosition() : Plox::PloxVector2(0.0f, 0.0f);
}
