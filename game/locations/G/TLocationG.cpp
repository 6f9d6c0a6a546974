/*
 * Carries location G through its life cycle: creating its two scenes, G1 and G2, painting the
 * active one, saving and loading the script's state, and clearing it again. Both constructors meet
 * in Construct, and the class name is registered so that G can be built by name. ResetRecord,
 * SaveMembers and LoadMembers handle the same set of fields and must change together. After a
 * load, OnStateLoaded makes up for steps the saved state does not hold, among them the bat and
 * fish chains, which run as queued commands.
 */
#include "game/locations/G/TLocationG.h"

#include "framework/archive/MemberFunctionInfo.h"
#include "framework/base/Log.h"
#include "framework/base/MTRand.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/SceneArchive.h"
#include "framework/scene/TCommand.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TTransformTree.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemSlot.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/RecordGuard.h"
#include "game/core/ScreenExport.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"
#include "game/core/TakeUseHints.h"
#include "game/screens/Cutscene.h"
#include "game/screens/LocationFactory.h"

#include <boost/serialization/shared_ptr.hpp>

#include <algorithm>

PLOX_EXPORT_SCREEN_IMPLEMENT(TLocationG)

// The registered names: saved callbacks carry them.
PLOX_REGISTER_MEMBER(TLocationG, mFigureOk, "TLocationG::mFigureOk")
PLOX_REGISTER_MEMBER(TLocationG, mFigureAlign, "TLocationG::mFigureAlign")
PLOX_REGISTER_MEMBER(TLocationG, mLockedSlotTest, "TLocationG::mLockedSlotTest")
PLOX_REGISTER_MEMBER(TLocationG, mOpenedSlotTest, "TLocationG::mOpenedSlotTest")
PLOX_REGISTER_MEMBER(TLocationG, mSwitchToCenote, "TLocationG::mSwitchToCenote")
PLOX_REGISTER_MEMBER(TLocationG, mWhellPressed, "TLocationG::mWhellPressed")
PLOX_REGISTER_MEMBER(TLocationG, mSwitchToDungeon, "TLocationG::mSwitchToDungeon")
PLOX_REGISTER_MEMBER(TLocationG, mObservation1, "TLocationG::mObservation1")
PLOX_REGISTER_MEMBER(TLocationG, mObservation2, "TLocationG::mObservation2")
PLOX_REGISTER_MEMBER(TLocationG, mRiddle, "TLocationG::mRiddle")
PLOX_REGISTER_MEMBER(TLocationG, mMoveStone, "TLocationG::mMoveStone")
PLOX_REGISTER_MEMBER(TLocationG, mUseRaft, "TLocationG::mUseRaft")
PLOX_REGISTER_MEMBER(TLocationG, mUseWaterRaft, "TLocationG::mUseWaterRaft")
PLOX_REGISTER_MEMBER(TLocationG, mTunnelClick, "TLocationG::mTunnelClick")
PLOX_REGISTER_MEMBER(TLocationG, mTraceClick, "TLocationG::mTraceClick")
PLOX_REGISTER_MEMBER(TLocationG, mCrankTest, "TLocationG::mCrankTest")
PLOX_REGISTER_MEMBER(TLocationG, mPlanksTest, "TLocationG::mPlanksTest")
PLOX_REGISTER_MEMBER(TLocationG, mColumnTest, "TLocationG::mColumnTest")
PLOX_REGISTER_MEMBER(TLocationG, mLianasTest, "TLocationG::mLianasTest")
PLOX_REGISTER_MEMBER(TLocationG, mStatuteTest, "TLocationG::mStatuteTest")
PLOX_REGISTER_MEMBER(TLocationG, mRockTest, "TLocationG::mRockTest")
PLOX_REGISTER_MEMBER(TLocationG, mTunnelDef, "TLocationG::mTunnelDef")
PLOX_REGISTER_MEMBER(TLocationG, mRiddleResult, "TLocationG::mRiddleResult")
PLOX_REGISTER_MEMBER(TLocationG, mSpawnWheel, "TLocationG::mSpawnWheel")
PLOX_REGISTER_MEMBER(TLocationG, mMakeAnimBat, "TLocationG::mMakeAnimBat")
PLOX_REGISTER_MEMBER(TLocationG, mHOCompleted, "TLocationG::mHOCompleted")
PLOX_REGISTER_MEMBER(TLocationG, mSpawnFoundItems, "TLocationG::mSpawnFoundItems")
PLOX_REGISTER_MEMBER(TLocationG, mShowCutsceneOnEnd, "TLocationG::mShowCutsceneOnEnd")
PLOX_REGISTER_MEMBER(TLocationG, mFishAnim, "TLocationG::mFishAnim")

namespace
{
// The labyrinth's win (as location F hands over) and resumed games build G by its class name.
const LocationRegistration kRegistration(TLocationG::kClassName, [](ScreenHost* host)
                                         { return boost::shared_ptr<GamesBase>(new TLocationG(host)); });
} // namespace

TLocationG::TLocationG(ScreenHost* host) : TLocationBase(host)
{
    Construct();
}

// Takes no host, so code that can run on such an object has to test mHost first, as StringText
// does.
TLocationG::TLocationG()
{
    Construct();
}

// Lets go from the outside in: the chains and the held item first, then the scenes, the riddle and
// the kept pointers. The resource groups are released last, after the objects that may still use
// their images and sounds.
TLocationG::~TLocationG()
{
    mBatChain.reset();
    mFishChain.reset();
    mHeldItem.reset();
    if (mInventory)
        mInventory->Clear();
    mSubGameG1.Reset();
    mSubGameG2.Reset();
    SetActiveSubGame(&mSubGameG1);
    mpCutscene.reset();
    mpRiddleGame.reset();
    ResetRecord();
    mpHintScene.reset();
    ReleaseGroups();
}

void TLocationG::Construct()
{
    // Unlike the other locations, G sets no font and makes no sub-scene current here: the
    // scene set-up does.
    SetSubGames(&mSubGameG1, &mSubGameG2, nullptr, nullptr, nullptr);
    // The riddle's group is queued first, the location's own last.
    AddGroup("RiddleMinigame");
    AddGroup("DungeonGame");
    // Both scenes exist from construction on, before any set-up has loaded content into them.
    mSubGameG1.mScene = Scene::Create();
    mSubGameG2.mScene = Scene::Create();
}

bool TLocationG::OnShown()
{
    // The first bat comes after 5 to 15 seconds; its chain outlives every scene set-up.
    PostBatStep(5.0f + Plox::RandomFloat(10.0f));
    return true;
}

// The held item is put into the scene at _root.Picked only for the length of the draw, so that it
// is painted with the scene without belonging to it.
void TLocationG::Paint(Plox::Graphics* g)
{
    // Without an active scene nothing at all is painted, the hint layer and the particles
    // included.
    if (mActiveSubGame == nullptr || !mActiveSubGame->mScene)
        return;
    Scene& scene = *mActiveSubGame->mScene;
    scene.SetContentAtPathShared("_root.Picked", mHeldItem);
    scene.Draw(g);
    // G's particles (the lamp's dust, the sparkles of the face) lie above the hint layer.
    PaintHintLayer(g);
    PaintParticles(g);
    // Puts an empty item back; otherwise the scene would go on sharing ownership of the held item
    // after it is dropped or used up.
    scene.SetContentAtPathShared("_root.Picked", boost::shared_ptr<Item>());
    PaintAfterScene(g);
}

void TLocationG::RemovedFromManager(Plox::WidgetManager* manager)
{
    // The fire sound is stopped here, before the base class takes the location off the manager.
    StopSoundNamed(kFireSound, true);
    TLocationBase::RemovedFromManager(manager);
}

// --- state of the script ---

void TLocationG::ResetRecord()
{
    // Clears exactly the fields that SaveMembers writes, in the same order. The destructor and
    // Unload both rely on it, so a field left out here would carry its old value into the next
    // set-up.
    mpArrowG2.reset();
    mpArrowG1.reset();
    mpArrowH1.reset();
    mpFlyingBat.reset();
    mpPlanksTrigg.reset();
    mpG2Trace.reset();
    for (boost::shared_ptr<ItemSlot>& slot : mpFigureSlots)
        slot.reset();
    mpRaftBorder.reset();
    mpDoorsRiddle.reset();
    mpLeverOk.reset();
    mpRaftWaterButton.reset();
    mpStatute.reset();
    mpWater.reset();
    mpTunnel.reset();
    mpRiddlePointer.reset();
    mpWheelButton.reset();
    mpWheelOkImage.reset();
    mpRiddleImage.reset();
    mpFaceTeeth.reset();
    mpWheelClip.reset();
    mpRiddleHint.reset();
    // Unload gets the list back by calling CreateHiddenObjectList after this; the destructor
    // leaves it gone.
    mpHOList.reset();
    mpLever.reset();
    miFiguresPlaced = 0;
    mbStoneMoved = false;
    mbRaftOnWater = false;
    mbTraceFound = false;
    mbG1ObservationMade = false;
    mbHOCompleted = false;
    mbG1Undiscovered = false;
    mbG2Undiscovered = false;
    mbRiddlePointerEnabled = false;
}

// Empties both scenes, lets the base class unload, and only then drops the script's own pointers
// and progress.
void TLocationG::Unload()
{
    mSubGameG1.Reset();
    mSubGameG2.Reset();
    TakeUseGamesBase::Unload();
    ResetRecord();
    // The riddle is made again on its next launch, with this location's callback.
    mpRiddleGame.reset();
    // Forgetting the reported paths lets RequiredClip log a clip again if it is still missing
    // after the next load.
    mMissingClips.clear();
    // Has to follow ResetRecord, which clears mpHOList; a list made before it would be lost at
    // once.
    CreateHiddenObjectList();
}

// The order of these writes is the saved format. LoadMembers reads in the same order, so moving,
// adding or removing a field on one side alone shifts everything after it.
void TLocationG::SaveMembers(Plox::BinaryOArchive& ar)
{
    ar << mpArrowG2 << mpArrowG1 << mpArrowH1 << mpFlyingBat << mpPlanksTrigg << mpG2Trace;
    // The slots are written by fixed index, so a change of kFigureCount needs a matching change
    // here and in LoadMembers.
    ar << mpFigureSlots[0] << mpFigureSlots[1] << mpFigureSlots[2];
    ar << mpRaftBorder << mpDoorsRiddle << mpLeverOk << mpRaftWaterButton << mpStatute << mpWater << mpTunnel;
    ar << mpRiddlePointer << mpWheelButton << mpWheelOkImage << mpRiddleImage << mpFaceTeeth << mpWheelClip;
    ar << mpRiddleHint << mpHOList << mpLever;
    ar.WriteI32(miFiguresPlaced);
    // Eight flags, one byte each, 1 for true and 0 for false, in the order of the flags array in
    // LoadMembers.
    for (const bool flag : {mbStoneMoved, mbRaftOnWater, mbTraceFound, mbG1ObservationMade, mbHOCompleted,
                            mbG1Undiscovered, mbG2Undiscovered, mbRiddlePointerEnabled})
        ar.WriteU8(flag ? 1 : 0);
}

void TLocationG::LoadMembers(Plox::BinaryIArchive& ar)
{
    ar >> mpArrowG2 >> mpArrowG1 >> mpArrowH1 >> mpFlyingBat >> mpPlanksTrigg >> mpG2Trace;
    ar >> mpFigureSlots[0] >> mpFigureSlots[1] >> mpFigureSlots[2];
    ar >> mpRaftBorder >> mpDoorsRiddle >> mpLeverOk >> mpRaftWaterButton >> mpStatute >> mpWater >> mpTunnel;
    ar >> mpRiddlePointer >> mpWheelButton >> mpWheelOkImage >> mpRiddleImage >> mpFaceTeeth >> mpWheelClip;
    ar >> mpRiddleHint >> mpHOList >> mpLever;
    const std::int32_t figures = ar.ReadI32();
    // More figures than slots (or fewer than none) is no state this location writes.
    if (figures < 0 || figures > kFigureCount)
    {
        WriteLog("TLocationG: %d figurek w zapisanym stanie, a najwyżej %d", int(figures), kFigureCount);
        FailRecordLoad(ar, "location G state: a figure count out of range");
    }
    miFiguresPlaced = figures;
    // Pointers to the fields let one loop read and check the bytes; their order must be that of
    // the list in SaveMembers.
    bool* const flags[] = {&mbStoneMoved,     &mbRaftOnWater,    &mbTraceFound,     &mbG1ObservationMade,
                           &mbHOCompleted,    &mbG1Undiscovered, &mbG2Undiscovered, &mbRiddlePointerEnabled};
    for (bool* flag : flags)
    {
        const std::uint8_t value = ar.ReadU8();
        // A byte of 0 or 1 is the only thing SaveMembers writes for a flag, so a 2, for example,
        // means the data is damaged or out of step with the reads.
        if (value > 1)
            FailRecordLoad(ar, "location G state: a flag that is neither 0 nor 1");
        *flag = value == 1;
    }
}

// Each repair below first tests whether its work is still missing, so a load does not start a
// second bat or fish chain, hand out figures twice or enable a pointer that is already on.
void TLocationG::OnStateLoaded()
{
    // The loaded command list replaced the chains' pending steps (they are not saved).
    if (!IsChainPending(mBatChain))
        PostBatStep(3.0f + Plox::RandomFloat(10.0f));
    if (!IsChainPending(mFishChain))
        PostFishStep(5.0f);
    // The figures come when the HUD's switch after the search ends, a step no state holds: a
    // state saved during that switch gets them now, or the face could never open.
    // They are made on the next update, once the load has finished.
    if (mbHOCompleted && miFiguresPlaced == 0 && !AnyFigureExists())
        AddCommand(
            [this]
            {
                // Tested again because the command runs later than the check that queued it;
                // figures that have appeared meanwhile must not be doubled.
                if (AnyFigureExists())
                    return;
                if (mHud)
                    mHud->SetHudMode(0);
                mSpawnFoundItems();
            },
            0.0f, false);
    // The riddle's pointer comes on by a set-up step a moment after the scene is made; a state
    // saved before it ran has the pointer off: it comes on now (the step itself is not saved).
    if (mbRiddlePointerEnabled && mpRiddlePointer && !mpRiddlePointer->IsEnabled())
        EnableRiddlePointer();
}

// Looks through the places a figure can be: in the hand, among G2's objects, in a face slot or in
// the inventory. It goes by msType, not by name, and stops at the first match. G1's objects are
// not searched, so a figure lying there would not count.
bool TLocationG::AnyFigureExists() const
{
    const auto isFigure = [](const boost::shared_ptr<Item>& item) { return item && item->msType == "Figure"; };
    if (isFigure(mHeldItem))
        return true;
    if (mSubGameG2.mObjects)
        for (const auto& object : mSubGameG2.mObjects->GetObjects())
            if (isFigure(boost::dynamic_pointer_cast<Item>(object)))
                return true;
    for (const boost::shared_ptr<ItemSlot>& slot : mpFigureSlots)
        if (slot && isFigure(slot->GetItem()))
            return true;
    // All inventory groups are searched, so the answer does not depend on which group figures are
    // sorted into.
    if (mInventory)
        for (int group = 0; group < Inventory::kGroupCount; ++group)
            for (const boost::shared_ptr<Item>& item : mInventory->GetGroup(group).mItems)
                if (isFigure(item))
                    return true;
    return false;
}

void TLocationG::OfferHeldItemToLists()
{
    // Holding the rope stops the particles at its place on the face. G1's scene is passed
    // explicitly, so this does not depend on which scene is active.
    if (mHeldItem && mHeldItem->msName == "Rope")
        SetParticleStoppedIn("_root.Face.RopePar", mSubGameG1.mScene.get(), true);
    // The list is offered the item only while G2 is showing; something held in G1 is not
    // collected.
    if (mHeldItem && mpHOList && IsShowing(mSubGameG2))
        mpHOList->TryCollect(mHeldItem);
}

// --- chains ---

int TLocationG::CountPending(const boost::shared_ptr<TCommand>& command) const
{
    // No command, or one that has finished, counts as nothing pending, even if it is still in the
    // queue.
    if (!command || command->IsFinished())
        return 0;
    const auto& commands = mCommands.GetCommands();
    // Compares pointers, so only this very command counts: 0 if it has left the queue, 1 if it
    // waits there, 2 if it was queued twice.
    return int(std::count(commands.begin(), commands.end(), command));
}

// Looks only for the step mBatChain points to at this moment; other queued bat commands do not
// show in the number.
int TLocationG::PendingBatChains() const
{
    return CountPending(mBatChain);
}

int TLocationG::PendingFishChains() const
{
    return CountPending(mFishChain);
}

// --- helpers ---

std::wstring TLocationG::SceneText(const std::string& id) const
{
    // The text comes from the active scene, so the same id can give different words in G1 and G2.
    // With no scene the result is empty.
    if (mActiveSubGame == nullptr || !mActiveSubGame->mScene)
        return {};
    return mActiveSubGame->mScene->GetWideString(id, L"");
}

std::wstring TLocationG::StringText(const std::string& id) const
{
    // Asks the host's texts, not the scene's, and gives an empty string when there is no host.
    return mHost != nullptr ? mHost->LookupText(id) : std::wstring();
}

void TLocationG::ShowSceneMessage(const std::string& id)
{
    ShowTimedMessage(SceneText(id), 0.2f);
}

void TLocationG::PlayOnce(const char* name)
{
    // Passes -1 where the locker door in location F gives its sound a running time of 2 seconds.
    PlaySoundNamed(name, 0, 1.0, false, -1.0f, false);
}

bool TLocationG::React(const boost::shared_ptr<Item>& item, const char* word, const char* text, bool byType)
{
    // The result is handed straight back, so use tests can chain calls with || and stop at the
    // first match, as MaskUse in location F does.
    return ShowReactionIfNamed(item, word, text, byType);
}

// Gives null when the clip is missing, so callers still have to test the result. The log gets one
// line per path, however often the clip is asked for, until Unload clears the record.
boost::shared_ptr<Clip> TLocationG::RequiredClip(const std::string& path)
{
    const boost::shared_ptr<Clip> clip = mScene != nullptr ? mScene->GetClipAs(path) : nullptr;
    // Having no scene counts as a missing clip too, so the path is noted and logged in that case
    // as well.
    if (!clip && std::find(mMissingClips.begin(), mMissingClips.end(), path) == mMissingClips.end())
    {
        mMissingClips.push_back(path);
        WriteLog("TLocationG: brak klipu '%s'", path.c_str());
    }
    return clip;
}

boost::shared_ptr<Plox::TFaderInf> TLocationG::FindFader(const std::string& path) const
{
    // Unlike RequiredClip this logs nothing: a null result stands for no scene or no fader at the
    // path, and the caller decides what that means.
    return mScene != nullptr ? mScene->FindContentAs<Plox::TFaderInf>(path) : nullptr;
}

boost::shared_ptr<Plox::TImageExRenderable> TLocationG::FindImageNode(const std::string& path) const
{
    // Follows the same rule as FindFader: null without a scene or a fitting node, and no log line.
    return mScene != nullptr ? mScene->FindContentAs<Plox::TImageExRenderable>(path) : nullptr;
}
