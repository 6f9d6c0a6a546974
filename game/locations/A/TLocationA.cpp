/*
 * Builds, tears down and saves the camp screen, and decides whether a player's entry starts with
 * the opening cutscene. The handlers registered here by name can be written out with pending
 * callbacks and found again on loading. Both constructors go through Construct, while the
 * destructor and Unload share ReleaseHandles. On a first entry OnShown queues mShowCutscene, which
 * plays the film and queues a Reload to build the camp behind it. SaveMembers and LoadMembers walk
 * the same script state in the same order, so a change to one needs the same change in the other.
 */
#include "game/locations/A/TLocationA.h"

#include "framework/archive/MemberFunctionInfo.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/SceneArchive.h"
#include "framework/scene/TCommand.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ScreenExport.h"
#include "game/core/TakeUseHints.h"
#include "game/screens/Cutscene.h"
#include "game/screens/LocationFactory.h"

#include <boost/bind/bind.hpp>
#include <boost/serialization/shared_ptr.hpp>

PLOX_EXPORT_SCREEN_IMPLEMENT(TLocationA)

// The registered names, in their fixed order: saved callbacks carry them.
PLOX_REGISTER_MEMBER(TLocationA, mMakeBirds, "TLocationA::mMakeBirds")
PLOX_REGISTER_MEMBER(TLocationA, mMoveSky, "TLocationA::mMoveSky")
PLOX_REGISTER_MEMBER(TLocationA, mEnableTorch, "TLocationA::mEnableTorch")
PLOX_REGISTER_MEMBER(TLocationA, mShowCutscene, "TLocationA::mShowCutscene")
PLOX_REGISTER_MEMBER(TLocationA, mOnHoCompleted, "TLocationA::mOnHoCompleted")
PLOX_REGISTER_MEMBER(TLocationA, mRelicsTestFunc, "TLocationA::mRelicsTestFunc")
PLOX_REGISTER_MEMBER(TLocationA, mShedTestFunc, "TLocationA::mShedTestFunc")
PLOX_REGISTER_MEMBER(TLocationA, mTentsTestFunc, "TLocationA::mTentsTestFunc")
PLOX_REGISTER_MEMBER(TLocationA, mClothsTestFunc, "TLocationA::mClothsTestFunc")
PLOX_REGISTER_MEMBER(TLocationA, mTableTestFunc, "TLocationA::mTableTestFunc")
PLOX_REGISTER_MEMBER(TLocationA, mBottleTestFunc, "TLocationA::mBottleTestFunc")
PLOX_REGISTER_MEMBER(TLocationA, mCasketTestFunc, "TLocationA::mCasketTestFunc")
PLOX_REGISTER_MEMBER(TLocationA, mPathTestFunc, "TLocationA::mPathTestFunc")
PLOX_REGISTER_MEMBER(TLocationA, mLargeChestTst, "TLocationA::mLargeChestTst")
PLOX_REGISTER_MEMBER(TLocationA, mChestTst, "TLocationA::mChestTst")
PLOX_REGISTER_MEMBER(TLocationA, mChestClick, "TLocationA::mChestClick")
PLOX_REGISTER_MEMBER(TLocationA, mTracesTriggerFunc, "TLocationA::mTracesTriggerFunc")
PLOX_REGISTER_MEMBER(TLocationA, mPathTriggerFunc, "TLocationA::mPathTriggerFunc")
PLOX_REGISTER_MEMBER(TLocationA, mClothsTriggerFunc, "TLocationA::mClothsTriggerFunc")
PLOX_REGISTER_MEMBER(TLocationA, mCasketTrigger, "TLocationA::mCasketTrigger")
PLOX_REGISTER_MEMBER(TLocationA, mObservation1, "TLocationA::mObservation1")
PLOX_REGISTER_MEMBER(TLocationA, mObservation2, "TLocationA::mObservation2")
PLOX_REGISTER_MEMBER(TLocationA, mObservation3, "TLocationA::mObservation3")
PLOX_REGISTER_MEMBER(TLocationA, mExcavationsClick, "TLocationA::mExcavationsClick")
PLOX_REGISTER_MEMBER(TLocationA, mObservationHint, "TLocationA::mObservationHint")
PLOX_REGISTER_MEMBER(TLocationA, mOpenCasket, "TLocationA::mOpenCasket")
PLOX_REGISTER_MEMBER(TLocationA, mGoToNextLevelNow, "TLocationA::mGoToNextLevelNow")
PLOX_REGISTER_MEMBER(TLocationA, mMakeAnimalSound, "TLocationA::mMakeAnimalSound")
PLOX_REGISTER_MEMBER(TLocationA, mMakeTreesSound, "TLocationA::mMakeTreesSound")
PLOX_REGISTER_MEMBER(TLocationA, mSpawnKey, "TLocationA::mSpawnKey")
PLOX_REGISTER_MEMBER(TLocationA, mEnterExcavation, "TLocationA::mEnterExcavation")

namespace
{
// The main menu's new game and the resumed games build the camp by its class name.
const LocationRegistration kRegistration(TLocationA::kClassName, [](ScreenHost* host)
                                         { return boost::shared_ptr<GamesBase>(new TLocationA(host)); });
} // namespace

TLocationA::TLocationA(ScreenHost* host) : TLocationBase(host)
{
    Construct();
}

TLocationA::TLocationA()
{
    Construct();
}

TLocationA::~TLocationA()
{
    ReleaseHandles();
    mTutorialStep.clear();
    mCutscene.reset();
    // The game's finish and leave callbacks are bound to a plain this, so the camp lets go of it
    // while its own members are still intact.
    mRotateGame.reset();
    mSceneA.mActiveObjects.clear();
    mSceneA.mItemSlots.clear();
    mHeldItem.reset();
    mInventory->Clear();
}

void TLocationA::Construct()
{
    // The sub-games are handed over by address. Both are members of this object, so the pointers
    // stay valid as long as the camp itself.
    SetSubGames(&mSceneA, &mHoSubGame.GetSubGame(), nullptr, nullptr, nullptr);
    AddGroup("RotateGame");
    AddGroup("CampGame");
    mSceneA.mScene = Scene::Create();
    mSceneA.mObjects.reset(new ObjectsContainer);
    // The scene and the objects container are already in place when the camp becomes the active
    // sub-game.
    SetActiveSubGame(&mSceneA);
    mbHelpHintShown = false;
    mbTutorialDone = false;
    mbHoCompleted = false;
}

bool TLocationA::OnShown()
{
    const boost::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    // A missing profile counts as a first entry. Nothing can record the cutscene then, so it plays
    // again the next time the camp is shown.
    const bool firstEntry = !profile || !profile->GetVarBool(kCutsceneSeenVar, false);
    if (!firstEntry)
        return true;
    // The cutscene is queued as a bound registered member rather than played from inside this
    // call. The profile's flag is set right after queueing, so it means that the cutscene was
    // started, not that it was watched to the end.
    AddCommand(boost::bind(&TLocationA::mShowCutscene, this), 0.0f);
    if (profile)
        profile->SetVarBool(kCutsceneSeenVar, true);
    // False goes with the first entry, where the Reload queued by mShowCutscene builds the camp. A
    // returning player gets true and no cutscene.
    return false;
}

void TLocationA::mShowCutscene()
{
    // Unload does not touch this handle, so unloading the camp does not let go of the cutscene
    // playing in front of it.
    mCutscene = PlayCutscene(kCutsceneFile);
    // The camp is built behind the cutscene. Not saved: a loaded state builds the camp itself, and
    // a second build after the load would throw the loaded state away.
    AddCommand([this] { Reload(); }, 0.0f, false);
}

void TLocationA::PaintAfterScene(Plox::Graphics* g)
{
    // The qualified name calls this class's Paint directly, without virtual dispatch.
    TGameBaseWidget::Paint(g);
}

// --- unloading ---

void TLocationA::ReleaseHandles()
{
    mSky2.reset();
    mSky1.reset();
    mExitPointer.reset();
    mCasketPointer.reset();
    mBirdsU.reset();
    mBirdsR.reset();
    mBirdsL.reset();
    mSpareCommand.reset();
    mMacheteItem.reset();
    mShedKeyItem.reset();
    mChestKeyItem.reset();
    // The list holds the members' addresses. A list of the shared pointers themselves would hold
    // const copies, and the members would keep their objects alive.
    for (boost::shared_ptr<ActiveObject>* object :
         {&mExcavations, &mTraces, &mCeramics, &mStatues3, &mStatues2, &mCasket, &mCloths, &mChest, &mSpade,
          &mTents, &mPath, &mWallRuins})
        object->reset();
    mExcavationsHint.reset();
    mCasketHint.reset();
    mCriticalScene.reset();
}

void TLocationA::ResetScriptFlags()
{
    mbShedOpened = false;
    mbChestOpened = false;
    mbCasketOpened = false;
    mbTorchTaken = false;
    mbSecondTraceFound = false;
    mbFirstTraceFound = false;
    mbPathCleared = false;
    mbTutorialDone = false;
    mbHelpHintShown = false;
    mbTutorialStarted = false;
    // The one flag that starts out true. mOpenCasket turns it off, and from then on mCasketTrigger
    // returns before launching the minigame.
    mbCasketGameAvailable = true;
}

void TLocationA::Unload()
{
    // The camp's own references go before the sub-games are reset, so that these handles do not
    // keep objects of the old scene alive. mRotateGame is not among them: it survives an unload,
    // and mCasketTrigger launches the existing game instead of constructing another.
    ReleaseHandles();
    mTutorialStep.clear();
    mSceneA.mItemSlots.clear();
    mHoSubGame.Reset();
    TakeUseGamesBase::Unload();
    mSceneA.Reset();
    // This wipes the script's progress, so an unload must come before LoadMembers; run afterwards,
    // it would discard flags such as mbShedOpened that were just read.
    ResetScriptFlags();
}

// --- saved state ---

void TLocationA::SaveMembers(Plox::BinaryOArchive& ar)
{
    // Values are written without names and found again only by their position, so adding, removing
    // or moving one changes the layout for states already saved. The tutorial step, the critical
    // scene, the rotate game and the cutscene are not written.
    ar << mCasketHint << mExcavationsHint;
    ar << mbShedOpened << mbChestOpened << mbCasketOpened << mbCasketGameAvailable << mbTorchTaken;
    ar << mbSecondTraceFound << mbFirstTraceFound << mbPathCleared << mbTutorialDone << mbHelpHintShown;
    ar << mbTutorialStarted;
    ar << mWallRuins << mPath << mTents << mSpade << mChest << mCloths << mCasket << mStatues2 << mStatues3;
    ar << mCeramics << mTraces << mExcavations;
    ar << mChestKeyItem << mShedKeyItem << mMacheteItem;
    ar << mSpareCommand;
    ar << mBirdsL << mBirdsR << mBirdsU;
    ar << mCasketPointer;
    ar << mExitPointer;
    ar << mSky1 << mSky2;
    // Once this is true mExcavationsClick ignores clicks, so a loaded state does not let the
    // player enter a finished search again.
    ar << mbHoCompleted;
    mHoSubGame.Save(ar);
}

void TLocationA::LoadMembers(Plox::BinaryIArchive& ar)
{
    ar >> mCasketHint >> mExcavationsHint;
    ar >> mbShedOpened >> mbChestOpened >> mbCasketOpened >> mbCasketGameAvailable >> mbTorchTaken;
    ar >> mbSecondTraceFound >> mbFirstTraceFound >> mbPathCleared >> mbTutorialDone >> mbHelpHintShown;
    ar >> mbTutorialStarted;
    ar >> mWallRuins >> mPath >> mTents >> mSpade >> mChest >> mCloths >> mCasket >> mStatues2 >> mStatues3;
    ar >> mCeramics >> mTraces >> mExcavations;
    ar >> mChestKeyItem >> mShedKeyItem >> mMacheteItem;
    ar >> mSpareCommand;
    ar >> mBirdsL >> mBirdsR >> mBirdsU;
    ar >> mCasketPointer;
    ar >> mExitPointer;
    ar >> mSky1 >> mSky2;
    ar >> mbHoCompleted;
    // The hidden-object game reads its own part, which SaveMembers wrote last, so the fields
    // before it must have consumed exactly what was written for them.
    mHoSubGame.Load(ar);
}
