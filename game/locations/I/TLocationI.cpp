/*
 * Builds, saves, loads, unloads and destroys one location made of three scenes and two
 * hidden-object searches, and gives its click and item handlers small shared helpers. Both
 * constructors run Construct, which registers the five sub-games and makes the first scene active.
 * Progress lives in plain flags and counters, while scene objects are held through shared pointers
 * that may be empty. SaveMembers and LoadMembers walk the same fields in the same order, and
 * OnStateLoaded then restores what the record does not carry. Unload returns the location to its
 * starting state, while the destructor only lets go of what it holds.
 */
#include "game/locations/I/TLocationI.h"

#include "framework/archive/MemberFunctionInfo.h"
#include "framework/base/Log.h"
#include "framework/scene/Scene.h"
#include "framework/scene/SceneArchive.h"
#include "framework/scene/TCommand.h"
#include "framework/scene/TFaderInf.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/RecordGuard.h"
#include "game/core/ScreenExport.h"
#include "game/core/ScreenHost.h"
#include "game/core/TakeUseHints.h"
#include "game/resources/ResourceGlobals.h"
#include "game/screens/Cutscene.h"
#include "game/screens/LocationFactory.h"

#include <boost/bind/bind.hpp>
#include <boost/serialization/shared_ptr.hpp>

PLOX_EXPORT_SCREEN_IMPLEMENT(TLocationI)

// The registered names: saved objects, hints and commands carry them.
PLOX_REGISTER_MEMBER(TLocationI, mStalsClick, "TLocationI::mStalsClick")
PLOX_REGISTER_MEMBER(TLocationI, mStartTrap, "TLocationI::mStartTrap")
PLOX_REGISTER_MEMBER(TLocationI, mGate1Click, "TLocationI::mGate1Click")
PLOX_REGISTER_MEMBER(TLocationI, mGate2Click, "TLocationI::mGate2Click")
PLOX_REGISTER_MEMBER(TLocationI, mShelfClick, "TLocationI::mShelfClick")
PLOX_REGISTER_MEMBER(TLocationI, mGotoI1Click, "TLocationI::mGotoI1Click")
PLOX_REGISTER_MEMBER(TLocationI, mI1Trace, "TLocationI::mI1Trace")
PLOX_REGISTER_MEMBER(TLocationI, mIslands1Click, "TLocationI::mIslands1Click")
PLOX_REGISTER_MEMBER(TLocationI, mIslands2Click, "TLocationI::mIslands2Click")
PLOX_REGISTER_MEMBER(TLocationI, mI3GateClick, "TLocationI::mI3GateClick")
PLOX_REGISTER_MEMBER(TLocationI, mI3GateClickNextLocation, "TLocationI::mI3GateClickNextLocation")
PLOX_REGISTER_MEMBER(TLocationI, mI3ReliefClick, "TLocationI::mI3ReliefClick")
PLOX_REGISTER_MEMBER(TLocationI, mBarrelTest, "TLocationI::mBarrelTest")
PLOX_REGISTER_MEMBER(TLocationI, mStalsTest, "TLocationI::mStalsTest")
PLOX_REGISTER_MEMBER(TLocationI, mTestStatute, "TLocationI::mTestStatute")
PLOX_REGISTER_MEMBER(TLocationI, mIslands1Test, "TLocationI::mIslands1Test")
PLOX_REGISTER_MEMBER(TLocationI, mIslands2Test, "TLocationI::mIslands2Test")
PLOX_REGISTER_MEMBER(TLocationI, mRootsTest, "TLocationI::mRootsTest")
PLOX_REGISTER_MEMBER(TLocationI, mI3RootTest, "TLocationI::mI3RootTest")
PLOX_REGISTER_MEMBER(TLocationI, mBridgeTest, "TLocationI::mBridgeTest")
PLOX_REGISTER_MEMBER(TLocationI, mI3BridgeTest, "TLocationI::mI3BridgeTest")
PLOX_REGISTER_MEMBER(TLocationI, mI3BigIslandTest, "TLocationI::mI3BigIslandTest")
PLOX_REGISTER_MEMBER(TLocationI, mI3ReliefTest, "TLocationI::mI3ReliefTest")
PLOX_REGISTER_MEMBER(TLocationI, mStalsWin, "TLocationI::mStalsWin")
PLOX_REGISTER_MEMBER(TLocationI, mSpawnAllStals, "TLocationI::mSpawnAllStals")
PLOX_REGISTER_MEMBER(TLocationI, mI1AllowI3, "TLocationI::mI1AllowI3")
PLOX_REGISTER_MEMBER(TLocationI, mWinTrap, "TLocationI::mWinTrap")
PLOX_REGISTER_MEMBER(TLocationI, mI3StartHO, "TLocationI::mI3StartHO")
PLOX_REGISTER_MEMBER(TLocationI, mI3WinHO, "TLocationI::mI3WinHO")
PLOX_REGISTER_MEMBER(TLocationI, mMakeAnimalSound, "TLocationI::mMakeAnimalSound")
PLOX_REGISTER_MEMBER(TLocationI, mMakeTreesSound, "TLocationI::mMakeTreesSound")
PLOX_REGISTER_MEMBER(TLocationI, mOnMinigameExit, "TLocationI::mOnMinigameExit")
PLOX_REGISTER_MEMBER(TLocationI, mI3OnGateMinigameFinished, "TLocationI::mI3OnGateMinigameFinished")
PLOX_REGISTER_MEMBER(TLocationI, mShowCutsceneOnEnd, "TLocationI::mShowCutsceneOnEnd")
PLOX_REGISTER_MEMBER(TLocationI, mI1ParticleEff1, "TLocationI::mI1ParticleEff1")
PLOX_REGISTER_MEMBER(TLocationI, mI1ParticleEff2, "TLocationI::mI1ParticleEff2")
PLOX_REGISTER_MEMBER(TLocationI, mI1ParticleEff3, "TLocationI::mI1ParticleEff3")
PLOX_REGISTER_MEMBER(TLocationI, mI1ParticleEff4, "TLocationI::mI1ParticleEff4")
PLOX_REGISTER_MEMBER(TLocationI, mI1ParticleEff5, "TLocationI::mI1ParticleEff5")
PLOX_REGISTER_MEMBER(TLocationI, mI1ParticleEff6, "TLocationI::mI1ParticleEff6")
PLOX_REGISTER_MEMBER(TLocationI, mI1ParticleEff7, "TLocationI::mI1ParticleEff7")
PLOX_REGISTER_MEMBER(TLocationI, mWinSliders, "TLocationI::mWinSliders")
PLOX_REGISTER_MEMBER(TLocationI, mFishAnim, "TLocationI::mFishAnim")
PLOX_REGISTER_MEMBER(TLocationI, mOpenSearch, "TLocationI::mOpenSearch")

namespace
{
// Location H's hand-over and the resumed games build location I by its class name.
const LocationRegistration kRegistration(TLocationI::kClassName, [](ScreenHost* host)
                                         { return boost::shared_ptr<GamesBase>(new TLocationI(host)); });

// A flag of the raw part: one byte, 0 or 1; any other value is a forged or damaged state.
void WriteFlag(Plox::BinaryOArchive& ar, bool flag)
{
    // The flag becomes exactly 1 or 0, the only two values ReadFlag accepts.
    ar.WriteU8(flag ? 1 : 0);
}

bool ReadFlag(Plox::BinaryIArchive& ar)
{
    const std::uint8_t value = ar.ReadU8();
    // Without this test a byte such as 2 would quietly read as false through the comparison below.
    if (value > 1)
        FailRecordLoad(ar, "location I state: a flag byte that is neither 0 nor 1");
    return value == 1;
}

// A counter of the raw part that must lie in [low, high].
std::int32_t ReadBounded(Plox::BinaryIArchive& ar, std::int32_t low, std::int32_t high, const char* what)
{
    const std::int32_t value = ar.ReadI32();
    // Both ends belong to the range: with 0 and 3 as limits, 0 and 3 pass while -1 and 4 fail.
    if (value < low || value > high)
    {
        // The log line comes first because it carries the counter's name, value and limits, which
        // the fixed failure text does not.
        WriteLog("TLocationI: %s = %d w zapisanym stanie, poza %d..%d", what, value, low, high);
        FailRecordLoad(ar, "location I state: a counter out of its range");
    }
    return value;
}
} // namespace

TLocationI::TLocationI(ScreenHost* host) : TLocationBase(host)
{
    Construct();
}

TLocationI::TLocationI()
{
    Construct();
}

TLocationI::~TLocationI()
{
    // Goes by reference so that the members themselves are emptied. This drops only the location's
    // own share of each pending step; a step held elsewhere lives on until its last owner lets go.
    for (boost::shared_ptr<TCommand>& chain : mChains)
        chain.reset();
    mHeldItem.reset();
    if (mInventory)
        mInventory->Clear();
    for (sSubGame* subGame : {&mSubGameI1, &mSubGameI2, &mSubGameI3})
        subGame->Reset();
    // The cutscene is released here because ReleaseHandles does not cover it.
    mpEndCutscene.reset();
    ReleaseHandles();
}

void TLocationI::Construct()
{
    // These are addresses of members of this object, so the registered sub-games are valid only as
    // long as the location itself. The three scenes come first, the two searches after them.
    SetSubGames(&mSubGameI1, &mSubGameI2, &mSubGameI3, &mHOStalactites.GetSubGame(), &mHOIsland.GetSubGame());
    // The minigames' groups are queued first, the location's own last.
    AddGroup("TrapMiniGame");
    AddGroup("SlidersGame");
    AddGroup("HiddenMatchingElements");
    AddGroup("RotateGame");
    AddGroup("MacroIGame");
    // A location can be built before a default font exists; it then keeps whatever font setting
    // the base class gave it.
    if (Res::FONT_DEFAULT != nullptr)
        SetFont(Res::FONT_DEFAULT);
    // Only the three walkable scenes get their Scene object here; the searches are left out of the
    // loop.
    for (sSubGame* subGame : {&mSubGameI1, &mSubGameI2, &mSubGameI3})
        subGame->mScene = Scene::Create();
    // SceneText and IsCurrent depend on the active sub-game, so one is chosen before construction
    // ends.
    SetActiveSubGame(&mSubGameI1);
}

bool TLocationI::OnShown()
{
    ShowFaderWidget();
    return true;
}

void TLocationI::Tick()
{
    // The take-and-use update already moves the gathered items one step.
    TLocationBase::Tick();
    // Both searches are updated on every tick, whichever sub-game is active, and after the base
    // update.
    mHOStalactites.Update();
    mHOIsland.Update();
}

// --- state of the script ---

void TLocationI::ResetProgress()
{
    // The list matches the flags and counters that LoadMembers fills. A new progress member has to
    // be added here too, or its old value would survive an Unload.
    mbStalsHOWon = false;
    mbDoorOpened[0] = false;
    mbDoorOpened[1] = false;
    mbTrapWon = false;
    mbDoorGameStarting = false;
    mbTrapLaunched = false;
    mbTraceFound = false;
    mbI3Allowed = false;
    miBoardsPlaced = 0;
    mbReserved = false;
    mbIslandHOWon = false;
    meRaftStage = RaftNone;
    mbRaftStickSet = false;
    mbRaftSailed = false;
    mbBarrelCrushed = false;
}

// Empties the shared pointers to scene objects, hints and minigames, for both Unload and the
// destructor. An object is destroyed only if no one else still shares it. Calling this twice does
// no harm, since resetting an empty pointer does nothing.
void TLocationI::ReleaseHandles()
{
    for (boost::shared_ptr<MinigamePointer>& pointer : mpI1GamePtrs)
        pointer.reset();
    for (boost::shared_ptr<ChangeLocationPtr>& arrow : mpDoorArrows)
        arrow.reset();
    mpArrowI1FromI2.reset();
    mpArrowI1FromI3.reset();
    mpArrowJ.reset();
    mpI1Trigg.reset();
    mpTrapGame.reset();
    // The list holds addresses on purpose: a list of the pointers themselves would hold copies,
    // and resetting those would leave the members untouched.
    for (boost::shared_ptr<ActiveObject>* object :
         {&mpDoors[0], &mpDoors[1], &mpPlankTrigg, &mpBigRockTrigg, &mpBrokenStals, &mpI3Island, &mpIsland2,
          &mpMovedRaft, &mpStairs, &mpStatutes[0], &mpStatutes[1], &mpStatutes[2], &mpI3Gate, &mpRelief, &mpI1Trace})
        object->reset();
    mpTrapHint.reset();
    mpStalsHint.reset();
    mpDoorHints[0].reset();
    mpDoorHints[1].reset();
    mpGateGamePtr.reset();
    mpDoorGames[0].reset();
    mpDoorGames[1].reset();
    mpGateGame.reset();
}

void TLocationI::Unload()
{
    for (sSubGame* subGame : {&mSubGameI1, &mSubGameI2, &mSubGameI3})
        subGame->Reset();
    mHOIsland.Reset();
    mHOStalactites.Reset();
    TakeUseGamesBase::Unload();
    // The minigames are made again on their next launch, with this location's callbacks.
    ReleaseHandles();
    // Progress is cleared together with the handles, so that no flag describes an object that has
    // just been released.
    ResetProgress();
    // The active sub-game may have been another scene or a search, so the location is put back on
    // I1, as Construct left it.
    SetActiveSubGame(&mSubGameI1);
}

// The record has no field names, so the order and width of the writes are the format. After the
// first pointers come eight flag bytes, the board count, two flag bytes, the raft stage and three
// flag bytes, then more pointers and both searches. Any change here needs the same change in
// LoadMembers. The minigames, the end cutscene and the ambient chains are not written here.
void TLocationI::SaveMembers(Plox::BinaryOArchive& ar)
{
    ar << mpI1GamePtrs[0] << mpI1GamePtrs[1] << mpI1GamePtrs[2];
    ar << mpDoorArrows[0] << mpDoorArrows[1];
    ar << mpArrowI1FromI2 << mpArrowI1FromI3 << mpArrowJ << mpI1Trigg;
    WriteFlag(ar, mbStalsHOWon);
    WriteFlag(ar, mbDoorOpened[0]);
    WriteFlag(ar, mbDoorOpened[1]);
    WriteFlag(ar, mbTrapWon);
    // Nothing keeps a door launch waiting: the byte is written as the record has always had it.
    WriteFlag(ar, false);
    WriteFlag(ar, mbTrapLaunched);
    WriteFlag(ar, mbTraceFound);
    WriteFlag(ar, mbI3Allowed);
    ar.WriteI32(miBoardsPlaced);
    // Fills the place that LoadMembers reads into mbReserved. Leaving it out would shift every
    // later field by one byte.
    WriteFlag(ar, false);
    WriteFlag(ar, mbIslandHOWon);
    // The cast fixes the stored width, whatever integer type the compiler picks for the enum.
    ar.WriteI32(static_cast<std::int32_t>(meRaftStage));
    WriteFlag(ar, mbRaftStickSet);
    WriteFlag(ar, mbRaftSailed);
    WriteFlag(ar, mbBarrelCrushed);
    ar << mpDoors[0] << mpDoors[1] << mpPlankTrigg << mpBigRockTrigg << mpBrokenStals << mpI3Island << mpIsland2;
    ar << mpMovedRaft << mpStairs << mpStatutes[0] << mpStatutes[1] << mpStatutes[2] << mpI3Gate << mpRelief
       << mpI1Trace;
    ar << mpTrapHint << mpStalsHint << mpDoorHints[0] << mpDoorHints[1];
    ar << mpGateGamePtr;
    mHOStalactites.Save(ar);
    mHOIsland.Save(ar);
}

// Reads must follow SaveMembers step by step, including the two bytes that are written as a
// constant false. A skipped or swapped read would make later fields take their values from the
// wrong bytes.
void TLocationI::LoadMembers(Plox::BinaryIArchive& ar)
{
    ar >> mpI1GamePtrs[0] >> mpI1GamePtrs[1] >> mpI1GamePtrs[2];
    ar >> mpDoorArrows[0] >> mpDoorArrows[1];
    ar >> mpArrowI1FromI2 >> mpArrowI1FromI3 >> mpArrowJ >> mpI1Trigg;
    mbStalsHOWon = ReadFlag(ar);
    mbDoorOpened[0] = ReadFlag(ar);
    mbDoorOpened[1] = ReadFlag(ar);
    mbTrapWon = ReadFlag(ar);
    // SaveMembers writes 0 in this place, so its records leave the flag false; the byte still has
    // to be consumed.
    mbDoorGameStarting = ReadFlag(ar);
    mbTrapLaunched = ReadFlag(ar);
    mbTraceFound = ReadFlag(ar);
    mbI3Allowed = ReadFlag(ar);
    // The count may be 0 to 3, as kBoardCount is 3; a stored 4 is logged and reported as a failed
    // load.
    miBoardsPlaced = ReadBounded(ar, 0, kBoardCount, "miBoardsPlaced");
    mbReserved = ReadFlag(ar);
    mbIslandHOWon = ReadFlag(ar);
    // The number is checked against the first and last stage before the cast, so a value such as 3
    // is reported instead of passing as a stage.
    meRaftStage = static_cast<RaftStage>(ReadBounded(ar, RaftNone, RaftTied, "meRaftStage"));
    mbRaftStickSet = ReadFlag(ar);
    mbRaftSailed = ReadFlag(ar);
    mbBarrelCrushed = ReadFlag(ar);
    ar >> mpDoors[0] >> mpDoors[1] >> mpPlankTrigg >> mpBigRockTrigg >> mpBrokenStals >> mpI3Island >> mpIsland2;
    ar >> mpMovedRaft >> mpStairs >> mpStatutes[0] >> mpStatutes[1] >> mpStatutes[2] >> mpI3Gate >> mpRelief >>
        mpI1Trace;
    ar >> mpTrapHint >> mpStalsHint >> mpDoorHints[0] >> mpDoorHints[1];
    ar >> mpGateGamePtr;
    mHOStalactites.Load(ar);
    mHOIsland.Load(ar);
}

// Only the first of the three minigame pointers gets its callback again, and an empty one is
// skipped. The callback is bound to the raw address of this location, so it must not be called
// once the location is gone.
void TLocationI::OnStateLoaded()
{
    // The loaded command list replaced the chains' pending steps, which are not saved.
    StartAmbience();
    // The trap pointer's own callback is not saved with it: it would be lost were the pointer
    // switched on again.
    if (mpI1GamePtrs[0])
        mpI1GamePtrs[0]->mOnClick = boost::bind(&TLocationI::mStartTrap, this, boost::placeholders::_1);
}

void TLocationI::OfferHeldItemToLists()
{
    mHOStalactites.OfferHeldItem();
    mHOIsland.OfferHeldItem();
    TakeUseGamesBase::OfferHeldItemToLists();
    // This runs after all the offers, so any hover text they gave the stone is removed. The
    // pointer is tested because nothing may be held.
    if (mHeldItem && mHeldItem->msName == "Stone")
        mHeldItem->mwsHint.clear();
}

// --- helpers ---

std::wstring TLocationI::SceneText(const std::string& id) const
{
    // The scene follows the active sub-game, so the same id can give different texts in different
    // scenes. With no active sub-game or no scene the result is empty.
    if (mActiveSubGame == nullptr || !mActiveSubGame->mScene)
        return {};
    return mActiveSubGame->mScene->GetWideString(id, L"");
}

// Unlike SceneText, this asks the host and does not depend on the active scene. The default
// constructor passes no host, so a null one gives an empty text.
std::wstring TLocationI::StringText(const std::string& id) const
{
    return mHost != nullptr ? mHost->LookupText(id) : std::wstring();
}

void TLocationI::ShowSceneMessage(const std::string& id)
{
    ShowTimedMessage(SceneText(id), 0.2f);
}

eUseResult TLocationI::WarnIfNamed(const boost::shared_ptr<Item>& item, const std::string& name,
                                   const std::string& text)
{
    // A matching name shows the warning and gives eUseFailure; any other item gives eUseIgnored,
    // which lets an item test go on to check another name.
    return ShowReactionIfNamed(item, name, text, false) ? eUseFailure : eUseIgnored;
}

void TLocationI::PlayEffect(const char* name)
{
    PlaySoundNamed(name, 0, 1.0, false, -1.0f, false);
}

void TLocationI::RestartFader(const std::string& path)
{
    if (mScene == nullptr)
        return;
    // A path that yields no fader of this type is passed over silently, so callers need not check
    // first.
    if (const boost::shared_ptr<Plox::TFaderInf> fader = mScene->FindContentAs<Plox::TFaderInf>(path))
        fader->Restart();
}

void TLocationI::SetHoverCursor(const boost::shared_ptr<ActiveObject>& object, int cursor)
{
    // Both the object and its button may be missing; the cursor is then left as it is.
    if (object && object->GetButton())
        object->GetButton()->SetHoverCursor(cursor);
}

void TLocationI::SetHintText(const boost::shared_ptr<ActiveObject>& object, const std::wstring& text)
{
    if (object)
        object->mwsHint = text;
}

void TLocationI::CreateItemInHand(const ActiveObject& object, const char* name, const char* type, const char* record)
{
    int x = 0;
    int y = 0;
    ObjectPosition(object, x, y);
    // The held item (the machete) is set aside so the pick-up does not put it back, and comes
    // back after; the new item goes on into the inventory.
    boost::shared_ptr<Item> held;
    // The swap leaves mHeldItem empty, so whatever is there after the next call is the new item.
    // For example, with the machete in hand, held takes the machete, the new item passes through
    // mHeldItem into the inventory, and the machete returns at the end.
    held.swap(mHeldItem);
    CreatePlacedItem(name, type, record, x, y, true);
    if (mHeldItem && mInventory)
        mInventory->PutItem(mHeldItem);
    // This also covers an empty hand: held is then empty, and the player ends up holding nothing,
    // as before.
    mHeldItem = held;
}
