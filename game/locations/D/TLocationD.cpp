/*
 * Runs the frame of a location made of three sub-scenes, D1, D2 and D3: building, unloading,
 * saving, resuming and moving between them. Construct gives each sub-game an empty scene, and
 * GoToSubScene is the one path for later moves, with leaving steps before EnterSubGame and
 * arriving steps after it. Script progress lives in plain flags and counters, while shared handles
 * refer to the objects of the scenes; ResetScriptState clears the former and ReleaseHandles the
 * latter. SaveMembers and LoadMembers must list the same members in the same order, and
 * OnStateLoaded then restarts what a state does not carry. Small helpers at the end look up texts,
 * clips and sounds.
 */
#include "game/locations/D/TLocationD.h"

#include "framework/archive/MemberFunctionInfo.h"
#include "framework/base/Log.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/SceneArchive.h"
#include "framework/scene/TCommand.h"
#include "framework/scene/TFader.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageExRenderable.h"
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
#include "game/resources/ResourceGlobals.h"
#include "game/screens/Cutscene.h"
#include "game/screens/LocationFactory.h"

#include <boost/bind/bind.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/vector.hpp>

PLOX_EXPORT_SCREEN_IMPLEMENT(TLocationD)

// The registered names, in their fixed order: saved callbacks carry them.
PLOX_REGISTER_MEMBER(TLocationD, mShowObservableTutorial, "TLocationD::mShowObservableTutorial")
PLOX_REGISTER_MEMBER(TLocationD, mReset, "TLocationD::mReset")
PLOX_REGISTER_MEMBER(TLocationD, mMakeBat, "TLocationD::mMakeBat")
PLOX_REGISTER_MEMBER(TLocationD, mMakeGlowWorm, "TLocationD::mMakeGlowWorm")
PLOX_REGISTER_MEMBER(TLocationD, mMakeMovingShadow, "TLocationD::mMakeMovingShadow")
PLOX_REGISTER_MEMBER(TLocationD, mMakeEyes, "TLocationD::mMakeEyes")
// The wheel behind the cubby's doors becomes pickable by a command once they have slid aside;
// registered, so a state saved while they slide keeps the step and the wheel can be taken.
PLOX_REGISTER_MEMBER(TLocationD, mMakeWheelPickable, "TLocationD::mMakeWheelPickable")
PLOX_REGISTER_MEMBER(TLocationD, mGotoD1, "TLocationD::mGotoD1")
PLOX_REGISTER_MEMBER(TLocationD, mGotoD2, "TLocationD::mGotoD2")
PLOX_REGISTER_MEMBER(TLocationD, mGotoD3, "TLocationD::mGotoD3")
PLOX_REGISTER_MEMBER(TLocationD, mD1AxisClick, "TLocationD::mD1AxisClick")
PLOX_REGISTER_MEMBER(TLocationD, mD1LaunchWheelsClick, "TLocationD::mD1LaunchWheelsClick")
PLOX_REGISTER_MEMBER(TLocationD, mD1TableClick, "TLocationD::mD1TableClick")
PLOX_REGISTER_MEMBER(TLocationD, mD1ExitClick, "TLocationD::mD1ExitClick")
PLOX_REGISTER_MEMBER(TLocationD, mD1CentralCircleClick, "TLocationD::mD1CentralCircleClick")
PLOX_REGISTER_MEMBER(TLocationD, mD1FireUse, "TLocationD::mD1FireUse")
PLOX_REGISTER_MEMBER(TLocationD, mD1CentralCircleUse, "TLocationD::mD1CentralCircleUse")
PLOX_REGISTER_MEMBER(TLocationD, mD1ScratchUse, "TLocationD::mD1ScratchUse")
PLOX_REGISTER_MEMBER(TLocationD, mD1AxisUse, "TLocationD::mD1AxisUse")
PLOX_REGISTER_MEMBER(TLocationD, mD1CircleUse, "TLocationD::mD1CircleUse")
PLOX_REGISTER_MEMBER(TLocationD, mD1ScratchClick, "TLocationD::mD1ScratchClick")
PLOX_REGISTER_MEMBER(TLocationD, mD1BlackRubyFromFire, "TLocationD::mD1BlackRubyFromFire")
PLOX_REGISTER_MEMBER(TLocationD, mD1ChangeFireHint, "TLocationD::mD1ChangeFireHint")
PLOX_REGISTER_MEMBER(TLocationD, mD1WheelsGameExit, "TLocationD::mD1WheelsGameExit")
PLOX_REGISTER_MEMBER(TLocationD, mD1WheelsGameWon, "TLocationD::mD1WheelsGameWon")
PLOX_REGISTER_MEMBER(TLocationD, mD1CheckExitTrace, "TLocationD::mD1CheckExitTrace")
PLOX_REGISTER_MEMBER(TLocationD, mD2PlaySpider, "TLocationD::mD2PlaySpider")
PLOX_REGISTER_MEMBER(TLocationD, mD2CheckRubys, "TLocationD::mD2CheckRubys")
PLOX_REGISTER_MEMBER(TLocationD, mD2OpenDoors, "TLocationD::mD2OpenDoors")
PLOX_REGISTER_MEMBER(TLocationD, mD2EnableCubbys, "TLocationD::mD2EnableCubbys")
PLOX_REGISTER_MEMBER(TLocationD, mD2Face2Click, "TLocationD::mD2Face2Click")
PLOX_REGISTER_MEMBER(TLocationD, mD2Face1Click, "TLocationD::mD2Face1Click")
PLOX_REGISTER_MEMBER(TLocationD, mD2Cubby1Click, "TLocationD::mD2Cubby1Click")
PLOX_REGISTER_MEMBER(TLocationD, mD2Cubby2Click, "TLocationD::mD2Cubby2Click")
PLOX_REGISTER_MEMBER(TLocationD, mD2SkeletonClick, "TLocationD::mD2SkeletonClick")
PLOX_REGISTER_MEMBER(TLocationD, mD2ReliefsClick, "TLocationD::mD2ReliefsClick")
PLOX_REGISTER_MEMBER(TLocationD, mD2Face2Use, "TLocationD::mD2Face2Use")
PLOX_REGISTER_MEMBER(TLocationD, mD1Face2Use, "TLocationD::mD1Face2Use")
PLOX_REGISTER_MEMBER(TLocationD, mD2CubbyUse, "TLocationD::mD2CubbyUse")
PLOX_REGISTER_MEMBER(TLocationD, mD2StonyPlateUse, "TLocationD::mD2StonyPlateUse")
PLOX_REGISTER_MEMBER(TLocationD, mD2SkeletonUse, "TLocationD::mD2SkeletonUse")
PLOX_REGISTER_MEMBER(TLocationD, mD2ReliefsUse, "TLocationD::mD2ReliefsUse")
PLOX_REGISTER_MEMBER(TLocationD, mD2ReturnRuby, "TLocationD::mD2ReturnRuby")
PLOX_REGISTER_MEMBER(TLocationD, mD2Game1Win, "TLocationD::mD2Game1Win")
PLOX_REGISTER_MEMBER(TLocationD, mD2Game2Win, "TLocationD::mD2Game2Win")
PLOX_REGISTER_MEMBER(TLocationD, mD2CubbyOpen, "TLocationD::mD2CubbyOpen")
PLOX_REGISTER_MEMBER(TLocationD, mD3CubbyClick, "TLocationD::mD3CubbyClick")
PLOX_REGISTER_MEMBER(TLocationD, mD3ButtonClick, "TLocationD::mD3ButtonClick")
PLOX_REGISTER_MEMBER(TLocationD, mD3PaintingsUse, "TLocationD::mD3PaintingsUse")
PLOX_REGISTER_MEMBER(TLocationD, mD3CubbyUse, "TLocationD::mD3CubbyUse")
PLOX_REGISTER_MEMBER(TLocationD, mShowCutsceneOnEnd, "TLocationD::mShowCutsceneOnEnd")
PLOX_REGISTER_MEMBER(TLocationD, mGoNextScene, "TLocationD::mGoNextScene")
PLOX_REGISTER_MEMBER(TLocationD, mShowStringMessage, "TLocationD::mShowStringMessage")
// The fire slots' click, which a saved fire slot refers to: without a name it would be saved as
// empty and a resumed game's fire slots would no longer answer clicks.
PLOX_REGISTER_MEMBER(TLocationD, OnFireSlotClick, "TLocationD::OnFireSlotClick")

namespace
{
// The memo board's exit and the resumed games build location D by its class name.
const LocationRegistration kRegistration(TLocationD::kClassName, [](ScreenHost* host)
                                         { return boost::shared_ptr<GamesBase>(new TLocationD(host)); });

// Refuses a list read from a state that holds more entries than the location has.
template <class T>
void CheckCount(Plox::BinaryIArchive& ar, const std::vector<T>& list, std::size_t limit, const char* what)
{
    // A list exactly as long as the limit is accepted; just a longer one is refused.
    if (list.size() <= limit)
        return;
    // The log gets the real count and the limit, while the archive's failure carries a fixed text
    // that is the same for all four lists.
    WriteLog("TLocationD: %zu %s w zapisanym stanie, a najwyżej %zu", list.size(), what, limit);
    FailRecordLoad(ar, "location D state: a list longer than the location's");
}
} // namespace

TLocationD::TLocationD(ScreenHost* host) : TLocationBase(host)
{
    Construct();
}

// Shares Construct with the other constructor, so an object made without a host argument has the
// same sub-games, groups and empty scenes.
TLocationD::TLocationD()
{
    Construct();
}

// Lets go of the animation chains first, then the script's handles, then the objects and slots of
// the sub-games, so that nothing held here outlives the scenes it refers to by way of this class.
TLocationD::~TLocationD()
{
    mBatChain.reset();
    mGlowWormChain.reset();
    ReleaseHandles();
    mCutscene.reset();
    for (sSubGame* subGame : {&mSceneD1, &mSceneD2, &mSceneD3})
    {
        subGame->mActiveObjects.clear();
        subGame->mItemSlots.clear();
    }
    mHeldItem.reset();
    // The inventory is emptied and not just released, so another holder of the pointer does not
    // keep this location's items in it.
    if (mInventory)
        mInventory->Clear();
}

void TLocationD::Construct()
{
    // Three of the five places are used; the other two are passed as null.
    SetSubGames(&mSceneD1, &mSceneD2, &mSceneD3, nullptr, nullptr);
    AddGroup("MacroDGame");
    AddGroup("RiddleMinigame");
    AddGroup("WheelsMinigame2D");
    AddGroup("TwoMatchingMinigame");
    if (Res::FONT_DEFAULT != nullptr)
        SetFont(Res::FONT_DEFAULT);
    // Gives each sub-game an empty scene at once, so code that reads mScene before the real scenes
    // are loaded finds an object there.
    for (sSubGame* subGame : {&mSceneD1, &mSceneD2, &mSceneD3})
        subGame->mScene = Scene::Create();
    SetActiveSubGame(&mSceneD1);
    mbTutorialAllowed = false;
    mbTutorialShown = false;
}

bool TLocationD::OnShown()
{
    ShowFaderWidget();
    return true;
}

void TLocationD::Paint(Plox::Graphics* g)
{
    // The bat layer is put back under its path at each paint, before the base class draws, so the
    // frame being painted already shows the current layer.
    if (mActiveSubGame != nullptr && mActiveSubGame->mScene)
        mActiveSubGame->mScene->SetContentAtPathShared("_root.Bat", mBatLayer);
    TLocationBase::Paint(g);
}

// --- state of the script ---

void TLocationD::ResetScriptState()
{
    // Resets values only. Handles are dropped by ReleaseHandles, so a full restart needs both.
    mbWheelsGameAvailable = false;
    mbScratchTraceFound = false;
    mbSkeletonObserved = false;
    mbReliefsObserved = false;
    mbGateOpened = false;
    mbLeaving = false;
    for (bool& unvisited : mbSceneUnvisited)
        unvisited = false;
    for (bool& wheel : mbWheelInAxis)
        wheel = false;
    // The small axis 1 carries its wheel from the start.
    mbWheelInAxis[0] = true;
    miBlackRubiesTaken = 0;
    miWheelsInserted = 0;
    miButtonsPressed = 0;
    miWheelsPicked = 0;
}

// Drops the references to scene objects, pointers and hints, and leaves the flags and counters
// alone. Both the destructor and Unload use it, so a new handle member has to be added here as
// well as to the save and load lists if it is to be kept.
void TLocationD::ReleaseHandles()
{
    mWheelsHint.reset();
    mCuby2Hint.reset();
    mCuby1Hint.reset();
    mExitPointer.reset();
    mArrowD1FromD3.reset();
    mArrowD1FromD2.reset();
    mArrowD3.reset();
    mArrowD2.reset();
    mGlowWormPath.clear();
    mBatLayer.reset();
    mLastButton.reset();
    mButtonList.reset();
    mPaintings.clear();
    mSkeleton.reset();
    mCuby2.reset();
    mCuby1.reset();
    mCuby2Pointer.reset();
    mCuby1Pointer.reset();
    mStonyPlate2.reset();
    mStonyPlate1.reset();
    mD2GotoD1.reset();
    mShadowCommand.reset();
    mWheelsPointer.reset();
    mCentralCircle.reset();
    mCircles.clear();
    mFireSlots.clear();
    mTable.reset();
    mExit.reset();
    mCriticalScene.reset();
}

// Returns the location to an unloaded state: the base class first, then the handles, the minigames
// and the three sub-games. It does not itself touch progress such as mbGateOpened or
// miWheelsPicked; ResetScriptState does that.
void TLocationD::Unload()
{
    TakeUseGamesBase::Unload();
    ReleaseHandles();
    // The minigames are made again on their next launch, with this location's callbacks.
    mWheelsGame.reset();
    mRiddleGame.reset();
    mTwoMatchingGame.reset();
    mbTutorialAllowed = false;
    mbTutorialShown = false;
    for (sSubGame* subGame : {&mSceneD1, &mSceneD2, &mSceneD3})
        subGame->Reset();
    // Set after the resets, so the next load starts from D1 whichever sub-scene was active.
    SetActiveSubGame(&mSceneD1);
}

// The order of writing is the format: LoadMembers reads the values back by position, without
// names. A member added, removed or moved here needs the same change there, and it makes states
// saved earlier unreadable.
void TLocationD::SaveMembers(Plox::BinaryOArchive& ar)
{
    ar << mbWheelsGameAvailable << mbScratchTraceFound << mbSkeletonObserved << mbReliefsObserved;
    ar << mbGateOpened << mbLeaving;
    ar << mbSceneUnvisited[0] << mbSceneUnvisited[1] << mbSceneUnvisited[2];
    ar << mbWheelInAxis[0] << mbWheelInAxis[1] << mbWheelInAxis[2] << mbWheelInAxis[3];
    // The counters go through explicit 32-bit calls, which LoadMembers matches with ReadI32.
    ar.WriteI32(miBlackRubiesTaken);
    ar.WriteI32(miWheelsInserted);
    ar.WriteI32(miButtonsPressed);
    ar.WriteI32(miWheelsPicked);
    ar << mExit << mTable << mFireSlots << mCircles << mCentralCircle << mWheelsPointer << mShadowCommand;
    ar << mD2GotoD1 << mStonyPlate1 << mStonyPlate2 << mCuby1Pointer << mCuby2Pointer << mCuby1 << mCuby2;
    ar << mSkeleton << mPaintings;
    ar << mButtonList << mLastButton << mBatLayer << mGlowWormPath;
    ar << mArrowD2 << mArrowD3 << mArrowD1FromD2 << mArrowD1FromD3 << mExitPointer;
    ar << mCuby1Hint << mCuby2Hint << mWheelsHint;
    ar << mbTutorialAllowed << mbTutorialShown;
}

// Mirrors SaveMembers value for value. Each list is checked right after it is read, before the
// members that follow it, so the failure is reported at the list that caused it.
void TLocationD::LoadMembers(Plox::BinaryIArchive& ar)
{
    ar >> mbWheelsGameAvailable >> mbScratchTraceFound >> mbSkeletonObserved >> mbReliefsObserved;
    ar >> mbGateOpened >> mbLeaving;
    ar >> mbSceneUnvisited[0] >> mbSceneUnvisited[1] >> mbSceneUnvisited[2];
    ar >> mbWheelInAxis[0] >> mbWheelInAxis[1] >> mbWheelInAxis[2] >> mbWheelInAxis[3];
    miBlackRubiesTaken = ar.ReadI32();
    miWheelsInserted = ar.ReadI32();
    miButtonsPressed = ar.ReadI32();
    miWheelsPicked = ar.ReadI32();
    ar >> mExit >> mTable >> mFireSlots;
    // Checks the upper limit only; a shorter or empty list passes, so code that indexes these
    // lists can't take their full length for granted.
    CheckCount(ar, mFireSlots, kFireSlotCount, "pól ognia");
    ar >> mCircles;
    CheckCount(ar, mCircles, kCircleCount, "kół");
    ar >> mCentralCircle >> mWheelsPointer >> mShadowCommand;
    ar >> mD2GotoD1 >> mStonyPlate1 >> mStonyPlate2 >> mCuby1Pointer >> mCuby2Pointer >> mCuby1 >> mCuby2;
    ar >> mSkeleton >> mPaintings;
    CheckCount(ar, mPaintings, kPaintingCount, "obrazów");
    ar >> mButtonList >> mLastButton >> mBatLayer >> mGlowWormPath;
    CheckCount(ar, mGlowWormPath, kGlowWormPoints, "punktów drogi robaczka");
    ar >> mArrowD2 >> mArrowD3 >> mArrowD1FromD2 >> mArrowD1FromD3 >> mExitPointer;
    ar >> mCuby1Hint >> mCuby2Hint >> mWheelsHint;
    ar >> mbTutorialAllowed >> mbTutorialShown;
}

// Runs after the members are back, since it relies on mbGateOpened and mShadowCommand from the
// loaded state.
void TLocationD::OnStateLoaded()
{
    // The loaded command list replaced the chains' pending steps (they are not saved).
    mMakeBat();
    mMakeGlowWorm();
    CloseEyesAfterLoad();
    // An open gate ends the moving shadow for good, and GoToSubScene keeps the same rule by not
    // starting it again. A state that still carries the command is put right here.
    if (mbGateOpened && mShadowCommand)
    {
        // Cancelled before the handle is dropped, because after the reset this class has no way
        // left to reach the command.
        mShadowCommand->Cancel();
        mShadowCommand.reset();
    }
}

// --- moving between the sub-scenes ---

void TLocationD::mGotoD1(ActiveObject& /*object*/)
{
    // Unlike the other two moves, this one marks nothing as discovered.
    GoToSubScene(&mSceneD1);
}

void TLocationD::mGotoD2(ActiveObject& /*object*/)
{
    // Marked before the move, so it happens even when GoToSubScene returns early because D2 is
    // already active.
    MarkDiscovered("D2");
    GoToSubScene(&mSceneD2);
}

void TLocationD::mGotoD3(ActiveObject& /*object*/)
{
    MarkDiscovered("D3");
    GoToSubScene(&mSceneD3);
}

// Moves to another sub-scene in two halves. Up to EnterSubGame the old scene is still current, so
// the IsCurrent tests tell which one is being left; after it come the sounds and effects of the
// new one.
void TLocationD::GoToSubScene(sSubGame* target)
{
    // Going to the scene already shown does nothing, so the fire sound is not started twice and
    // the message on screen stays.
    if (target == nullptr || target == mActiveSubGame)
        return;
    // Must come before CancelPointing below: leaving D2 with the tutorial still allowed and not
    // yet shown would start it at the moment the player goes away.
    mbTutorialAllowed = false;
    // The empty text replaces a message that belongs to the scene being left.
    ShowTimedMessage(std::wstring(), 0.2f);
    CancelPointing();
    if (IsCurrent(mSceneD1))
    {
        // Pairs with the PlaySoundNamed call made on entering D1; both have to use the same sound
        // name.
        StopSoundNamed("SOUND_D_FIRE", false);
        if (mShadowCommand)
        {
            // The shadow belongs to D1 alone. The handle is cleared too, and a return to D1 makes
            // a new command while the gate is closed.
            mShadowCommand->Cancel();
            mShadowCommand.reset();
        }
    }
    // Leaving D3 swaps the button list for the inventory bar. Without this the other sub-scenes
    // would be entered with the button list still active.
    if (IsCurrent(mSceneD3) && mButtonList)
    {
        mButtonList->mSetActive(false);
        if (mInventory)
            mInventory->mSetActive(false);
        ShowInventoryBar();
    }
    // The button bar is shown just when the list is already active; entering D3 does not activate
    // it.
    if (target == &mSceneD3 && mButtonList && mButtonList->IsActive())
        ShowButtonListBar();
    EnterSubGame(target);
    if (target == &mSceneD1)
    {
        PlaySoundNamed("SOUND_D_FIRE", 0, 1.0, true, 9999.0f, false);
        if (!mbGateOpened)
            mMakeMovingShadow();
    }
    // The index follows the scene order: D1 gives 0, D2 gives 1 and anything else 2, so a fourth
    // sub-scene would need its own case and a longer array. SaveMembers stores the flags in this
    // order.
    const int index = target == &mSceneD1 ? 0 : target == &mSceneD2 ? 1 : 2;
    mbSceneUnvisited[index] = false;
    // Allowed again only now that the new scene is in place, so the next CancelPointing in D2 can
    // show the tutorial.
    mbTutorialAllowed = true;
}

// Adds the D2 tutorial to the base behaviour. It starts on the first cancelled pointing in D2
// outside a scene change, and mbTutorialShown is saved, so a resumed game does not repeat it.
void TLocationD::CancelPointing()
{
    GamesBase::CancelPointing();
    if (!mbTutorialShown && mbTutorialAllowed && IsCurrent(mSceneD2))
    {
        // Set before the tutorial is started, so if that start leads back to CancelPointing it
        // can't begin a second time.
        mbTutorialShown = true;
        mShowObservableTutorial(0);
    }
}

// Despite its name, it counts wheels. A held item of another type, or one whose state is not 0, is
// left out of the count.
void TLocationD::OfferHeldItemToLists()
{
    if (!mHeldItem || mHeldItem->msType != "Wheel" || mHeldItem->GetState() != 0)
        return;
    ++miWheelsPicked;
    // Tests for exactly three, so the hint scene shows once: the step from 2 to 3 shows it, and
    // the step from 3 to 4 does not. If the scene is null at that moment, later wheels do not
    // bring it up.
    if (miWheelsPicked == 3 && mCriticalScene)
        ShowHintScene(mCriticalScene);
}

// --- helpers ---

std::wstring TLocationD::SceneText(const std::string& id) const
{
    // Looks in the strings of the active sub-scene, so the same id can give a different text, or
    // none, after a move. With no active scene the text is empty.
    if (mActiveSubGame == nullptr || !mActiveSubGame->mScene)
        return {};
    return mActiveSubGame->mScene->GetWideString(id, L"");
}

std::wstring TLocationD::StringText(const std::string& id) const
{
    // Unlike SceneText, this asks the host and does not depend on the active sub-scene; without a
    // host the text is empty.
    return mHost != nullptr ? mHost->LookupText(id) : std::wstring();
}

void TLocationD::ShowSceneMessage(const std::string& id)
{
    // Call it while the scene that owns the text is active, because the lookup goes through
    // SceneText.
    ShowTimedMessage(SceneText(id), 0.2f);
}

void TLocationD::ShowStringMessage(const std::string& id, float fade)
{
    ShowTimedMessage(StringText(id), fade);
}

// A shared first test for use handlers. With no item or another item it returns eUseIgnored, so
// the caller can go on to its own cases; with the machete it shows the given scene text and
// returns eUseFailure.
eUseResult TLocationD::RefuseMachete(const boost::shared_ptr<Item>& item, const std::string& text)
{
    if (!item || item->msName != "Machete")
        return eUseIgnored;
    ShowSceneMessage(text);
    return eUseFailure;
}

boost::shared_ptr<Plox::TImageExRenderable> TLocationD::FindNode(Scene* scene, const std::string& path) const
{
    if (scene == nullptr)
        return {};
    return scene->FindContentAs<Plox::TImageExRenderable>(path);
}

// Makes a clip visible whatever it holds. The clip and its content have separate visibility, so an
// image needs both switched on, and a fader is run from its beginning instead.
void TLocationD::ShowClip(Scene* scene, const std::string& path)
{
    if (scene == nullptr)
        return;
    const boost::shared_ptr<Clip> clip = scene->GetClipAs(path);
    if (!clip)
    {
        // A missing clip is logged with its path and otherwise ignored, so a wrong path shows up
        // in the log and does not stop the script.
        WriteLog("TLocationD: brak klipu '%s'", path.c_str());
        return;
    }
    clip->SetVisible(true);
    if (auto* image = dynamic_cast<Plox::TImageExRenderable*>(clip->GetContent().get()))
    {
        image->mSetVisible(true);
        // An earlier fade-out may have left the image transparent; full alpha makes it show at
        // once, without a fade.
        if (image->HasFader())
            image->GetFader()->SetAlpha(1.0f);
    }
    else if (auto* fader = dynamic_cast<Plox::TFaderInf*>(clip->GetContent().get()))
    {
        // The fader fades in from its start and stays.
        fader->SetFadeInDirection(true);
        // The time goes back to zero so that a fader which has already run plays its fade from the
        // start.
        fader->SetTime(0.0f);
    }
}

// Reads the visible flag of the image itself, not that of the clip around it. A missing scene or
// node counts as not shown, so the caller can't tell absent from hidden.
bool TLocationD::IsNodeShown(Scene* scene, const std::string& path) const
{
    const boost::shared_ptr<Plox::TImageExRenderable> node = FindNode(scene, path);
    return node && node->IsVisible();
}

void TLocationD::PlayEffect(const char* name)
{
    // Fixes all arguments but the name, so effects played through here behave alike; the fire of
    // D1 calls PlaySoundNamed directly because it needs other values.
    PlaySoundNamed(name, 0, 1.0, false, -1.0f, false);
}
