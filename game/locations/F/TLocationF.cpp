/*
 * Keeps location F alive as a screen: it builds the single chamber, takes it down again, and
 * writes and reads its saved record. Both constructors queue the resource groups and make F1 the
 * active sub-game; Unload drops the scene's handles and leaves a fresh gold list behind. The flags
 * that the click and item handlers set are the shared state: Tick reads mbGoldSearch to choose the
 * cursor, and SaveMembers and LoadMembers carry the flags in one fixed order. After a load,
 * OnStateLoaded restarts the ambient chains, whose waiting steps are not in the record. The
 * helpers at the end look up texts, play sounds and move clips for the handlers.
 */
#include "game/locations/F/TLocationF.h"

#include "framework/archive/MemberFunctionInfo.h"
#include "framework/base/Log.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/SceneArchive.h"
#include "framework/scene/TCommand.h"
#include "game/core/ActiveObject.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/RecordGuard.h"
#include "game/core/ScreenExport.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"
#include "game/resources/ResourceGlobals.h"
#include "game/screens/LocationFactory.h"

#include <boost/bind/bind.hpp>
#include <boost/serialization/shared_ptr.hpp>

PLOX_EXPORT_SCREEN_IMPLEMENT(TLocationF)

// The registered names: saved objects, hints and commands carry them.
PLOX_REGISTER_MEMBER(TLocationF, mF1MaskClick1, "TLocationF::mF1MaskClick1")
PLOX_REGISTER_MEMBER(TLocationF, mF1MaskClick2, "TLocationF::mF1MaskClick2")
PLOX_REGISTER_MEMBER(TLocationF, mF1MaskClick3, "TLocationF::mF1MaskClick3")
PLOX_REGISTER_MEMBER(TLocationF, mF1Locker1Click, "TLocationF::mF1Locker1Click")
PLOX_REGISTER_MEMBER(TLocationF, mF1Locker2Click, "TLocationF::mF1Locker2Click")
PLOX_REGISTER_MEMBER(TLocationF, mF1GateClick, "TLocationF::mF1GateClick")
PLOX_REGISTER_MEMBER(TLocationF, mF1ChestClick, "TLocationF::mF1ChestClick")
PLOX_REGISTER_MEMBER(TLocationF, mF1ChestUse, "TLocationF::mF1ChestUse")
PLOX_REGISTER_MEMBER(TLocationF, mF1WebUse, "TLocationF::mF1WebUse")
PLOX_REGISTER_MEMBER(TLocationF, mF1GateUse, "TLocationF::mF1GateUse")
PLOX_REGISTER_MEMBER(TLocationF, mF1StatueUse, "TLocationF::mF1StatueUse")
PLOX_REGISTER_MEMBER(TLocationF, mF1StairsUse, "TLocationF::mF1StairsUse")
PLOX_REGISTER_MEMBER(TLocationF, mF1MaskUse1, "TLocationF::mF1MaskUse1")
PLOX_REGISTER_MEMBER(TLocationF, mF1MaskUse2, "TLocationF::mF1MaskUse2")
PLOX_REGISTER_MEMBER(TLocationF, mF1MaskUse3, "TLocationF::mF1MaskUse3")
PLOX_REGISTER_MEMBER(TLocationF, mF1LaunchMatching, "TLocationF::mF1LaunchMatching")
PLOX_REGISTER_MEMBER(TLocationF, mF1MatchingWin, "TLocationF::mF1MatchingWin")
PLOX_REGISTER_MEMBER(TLocationF, mF1MatchingWinFin, "TLocationF::mF1MatchingWinFin")
PLOX_REGISTER_MEMBER(TLocationF, mF1MinigameExit, "TLocationF::mF1MinigameExit")
PLOX_REGISTER_MEMBER(TLocationF, mF1SetProperChest, "TLocationF::mF1SetProperChest")
PLOX_REGISTER_MEMBER(TLocationF, mF1StartHo, "TLocationF::mF1StartHo")
PLOX_REGISTER_MEMBER(TLocationF, mF1HOWin, "TLocationF::mF1HOWin")
PLOX_REGISTER_MEMBER(TLocationF, mF1OpenGate, "TLocationF::mF1OpenGate")
PLOX_REGISTER_MEMBER(TLocationF, mF1FlashAnim, "TLocationF::mF1FlashAnim")
PLOX_REGISTER_MEMBER(TLocationF, mF1FishAnim, "TLocationF::mF1FishAnim")
PLOX_REGISTER_MEMBER(TLocationF, mF1SetMaskRotating, "TLocationF::mF1SetMaskRotating")
// The figure's click, which the saved figure refers to: without a name it would be saved as empty
// and a resumed game's figure could never give its observation.
PLOX_REGISTER_MEMBER(TLocationF, RevealFigureObservation, "TLocationF::RevealFigureObservation")

namespace
{
// Location E's hand-over and the resumed games build location F by its class name.
const LocationRegistration kRegistration(TLocationF::kClassName, [](ScreenHost* host)
                                         { return boost::shared_ptr<GamesBase>(new TLocationF(host)); });
} // namespace

TLocationF::TLocationF(ScreenHost* host) : TLocationBase(host)
{
    Construct();
}

TLocationF::TLocationF()
{
    Construct();
}

TLocationF::~TLocationF()
{
    mFishChain.reset();
    mFlashChain.reset();
    ReleaseHandles();
    for (boost::shared_ptr<GamesBase>& game : mpMinigames)
        game.reset();
    mSubGameF1.mActiveObjects.clear();
    mSubGameF1.mItemSlots.clear();
    mHeldItem.reset();
    if (mInventory)
        mInventory->Clear();
    // The bowl cursor's picture belongs to this location's group.
    if (mHost != nullptr)
        mHost->SetCursorImage(kBowlCursor, nullptr);
}

void TLocationF::Construct()
{
    // F has one chamber, so the other four sub-game slots stay null.
    SetSubGames(&mSubGameF1, nullptr, nullptr, nullptr, nullptr);
    // The minigames' groups are queued first, the location's own last.
    AddGroup("Labirynth");
    AddGroup("TwoMatchingMinigame");
    AddGroup("RiddleMinigame");
    AddGroup("MacroFGame");
    if (Res::FONT_DEFAULT != nullptr)
        SetFont(Res::FONT_DEFAULT);
    mSubGameF1.mScene = Scene::Create();
    SetActiveSubGame(&mSubGameF1);
}

bool TLocationF::OnShown()
{
    ShowFaderWidget();
    return true;
}

// Clears the puzzle progress only. The object handles, the mask hook positions and mbLeaving keep
// their values.
void TLocationF::ResetProgress()
{
    for (int& state : miMaskState)
        state = 0;
    miPattern = 0;
    // Both arrays decay to bool pointers here, so their lengths are lost and kStairsCount serves
    // for both. That works because kStairsCount and kMaskCount are both 3; if one count changes,
    // this loop must be split.
    for (bool* flags : {mbStairsOut, mbMaskTurning})
        for (int i = 0; i < kStairsCount; ++i)
            flags[i] = false;
    mbMinigameWon[0] = mbMinigameWon[1] = false;
    mbChestSlid = mbBowlTaken = mbChestOpened = mbMaskOiled = false;
    mbGateKeyInserted = mbGateKeyTurned = mbGoldSearch = false;
}

// Gives up this location's shares of the objects; one that is also held elsewhere lives on. The
// minigames are not included, so the destructor and Unload each reset them separately. The
// progress flags are not touched either.
void TLocationF::ReleaseHandles()
{
    for (boost::shared_ptr<PatternHint>& hint : mpPatternHints)
        hint.reset();
    mpLocker2Hint.reset();
    mpLocker1Hint.reset();
    mpHOList.reset();
    mpSilverKey.reset();
    mpBowl.reset();
    mpGoldKeyA.reset();
    for (boost::shared_ptr<Item>& gold : mpGold)
        gold.reset();
    for (boost::shared_ptr<MinigamePointer>& pointer : mpLockerPointers)
        pointer.reset();
    mpGatePointer.reset();
    mpGate.reset();
    mpChest.reset();
    for (boost::shared_ptr<ActiveObject>& locker : mpLockers)
        locker.reset();
    for (boost::shared_ptr<ActiveObject>& stairs : mpStairs)
        stairs.reset();
    mpHintScene.reset();
}

void TLocationF::Unload()
{
    mSubGameF1.mItemSlots.clear();
    TakeUseGamesBase::Unload();
    ReleaseHandles();
    // The minigames are made again on their next launch, with this location's callbacks.
    for (boost::shared_ptr<GamesBase>& game : mpMinigames)
        game.reset();
    // Has to come after ReleaseHandles, which empties mpHOList: a list made earlier would be
    // dropped at once.
    mpHOList = CreateHiddenObjectsList(SharedThis(), "FHO");
    if (mpHOList)
        mpHOList->mTextColour = Plox::Color(192, 192, 255, 255);
    mSubGameF1.Reset();
    SetActiveSubGame(&mSubGameF1);
}

void TLocationF::Tick()
{
    TLocationBase::Tick();
    // Outside the gold search the cursor is left alone here. That is why mF1HOWin selects cursor 0
    // itself when it clears mbGoldSearch: from then on Tick returns at this point and would leave
    // the bowl showing.
    if (mpBowlCursor == nullptr || !mbGoldSearch || mHost == nullptr)
        return;
    // The picture is put in place on demand, so a game resumed in the middle of the search, with
    // mbGoldSearch read from the record, gets its bowl cursor without passing through mF1StartHo.
    if (mHost->GetCursorImage(kBowlCursor) == nullptr)
        mHost->SetCursorImage(kBowlCursor, mpBowlCursor);
    const bool hudBusy =
        mHud && (mHud->IsVisible() || mHud->IsTemporarilyShown() || mHud->IsFloatingHintShown());
    // The condition groups as (hudBusy or no custom cursors), giving cursor 0, otherwise 15. It is
    // decided again on each tick of the search, so the bowl returns by itself once the HUD is out
    // of the way.
    mHost->SelectCursor(hudBusy || !mHost->UsesCustomCursors() ? 0 : kBowlCursor);
}

void TLocationF::OnActivated()
{
    TLocationBase::OnActivated();
    PlayWaterLoop();
}

void TLocationF::PlayWaterLoop()
{
    // Stopping first keeps one loop running: both OnActivated and LoadMembers start it, and a
    // second start would otherwise play over the first.
    StopSoundNamed(kWaterSound, false);
    PlaySoundNamed(kWaterSound, 0, 0.5, true, -1.0f, false);
}

Plox::PloxVector2 TLocationF::GetPatternPoint(int index) const
{
    // An index outside 0 to 2 gives the origin instead of reading past the array.
    if (index < 0 || index >= kMaskCount)
        return Plox::PloxVector2(0.0f, 0.0f);
    return mMaskHookPos[index];
}

// --- the saved record ---

void TLocationF::SaveMembers(Plox::BinaryOArchive& ar)
{
    // The values are written without names, so their order is the format: a member added, removed
    // or moved here needs the same change at the same place in LoadMembers. The minigames, the
    // hint scene, the ambient chains and mbLeaving are not written here.
    ar << mpStairs[0] << mpStairs[1] << mpStairs[2];
    ar << mpLockers[0] << mpLockers[1];
    ar << mpChest << mpGate << mpGatePointer;
    ar << mpLockerPointers[0] << mpLockerPointers[1];
    for (const boost::shared_ptr<Item>& gold : mpGold)
        ar << gold;
    ar << mpGoldKeyA << mpBowl << mpSilverKey;
    ar << mpHOList << mpLocker1Hint << mpLocker2Hint;
    for (const boost::shared_ptr<PatternHint>& hint : mpPatternHints)
        ar << hint;
    for (const int state : miMaskState)
        ar.WriteI32(state);
    ar.WriteI32(miPattern);
    ar << mbStairsOut[0] << mbStairsOut[1] << mbStairsOut[2];
    ar << mbMaskTurning[0] << mbMaskTurning[1] << mbMaskTurning[2];
    ar << mbMinigameWon[0] << mbMinigameWon[1];
    ar << mbChestSlid << mbBowlTaken << mbChestOpened << mbMaskOiled;
    ar << mbGateKeyInserted << mbGateKeyTurned << mbGoldSearch;
    ar << mMaskHookPos[0] << mMaskHookPos[1] << mMaskHookPos[2];
}

void TLocationF::LoadMembers(Plox::BinaryIArchive& ar)
{
    // Mirrors SaveMembers step by step; one read out of place would shift every value after it.
    ar >> mpStairs[0] >> mpStairs[1] >> mpStairs[2];
    ar >> mpLockers[0] >> mpLockers[1];
    ar >> mpChest >> mpGate >> mpGatePointer;
    ar >> mpLockerPointers[0] >> mpLockerPointers[1];
    for (boost::shared_ptr<Item>& gold : mpGold)
        ar >> gold;
    ar >> mpGoldKeyA >> mpBowl >> mpSilverKey;
    ar >> mpHOList >> mpLocker1Hint >> mpLocker2Hint;
    for (boost::shared_ptr<PatternHint>& hint : mpPatternHints)
        ar >> hint;
    for (int& state : miMaskState)
        state = ar.ReadI32();
    miPattern = ar.ReadI32();
    ar >> mbStairsOut[0] >> mbStairsOut[1] >> mbStairsOut[2];
    ar >> mbMaskTurning[0] >> mbMaskTurning[1] >> mbMaskTurning[2];
    ar >> mbMinigameWon[0] >> mbMinigameWon[1];
    ar >> mbChestSlid >> mbBowlTaken >> mbChestOpened >> mbMaskOiled;
    ar >> mbGateKeyInserted >> mbGateKeyTurned >> mbGoldSearch;
    ar >> mMaskHookPos[0] >> mMaskHookPos[1] >> mMaskHookPos[2];
    // The masks' states come from the file: a pattern that does not follow from them (or a
    // state other than 0 and 1) is a damaged or forged file.
    for (const int state : miMaskState)
        if (state != 0 && state != 1)
            FailRecordLoad(ar, "location F state: a mask turned neither way");
    // The pattern is the three mask states read as a binary number, the first mask counting most:
    // states 1, 0, 1 give 4 + 0 + 1 = 5. With states of 0 and 1 it runs from 0 to 7.
    if (miPattern != miMaskState[0] * 4 + miMaskState[1] * 2 + miMaskState[2])
        FailRecordLoad(ar, "location F state: the pattern does not match the masks");
    PlayWaterLoop();
}

void TLocationF::OnStateLoaded()
{
    // The chains' pending steps are not saved: start them again (at most one of each).
    mF1FishAnim(2.0f);
    // A positive time only schedules: while F1 is active the first flash comes after one second,
    // when FlashChainStep calls again with 0. If a step is already pending the call does nothing,
    // so no second chain starts.
    mF1FlashAnim(1.0f);
}

// --- helpers ---

std::wstring TLocationF::SceneText(const std::string& id) const
{
    // Without an active sub-game or scene the text is empty, as it is for an id the scene does not
    // have, so callers need no check of their own.
    if (mActiveSubGame == nullptr || !mActiveSubGame->mScene)
        return {};
    return mActiveSubGame->mScene->GetWideString(id, L"");
}

void TLocationF::ShowSceneMessage(const std::string& id)
{
    ShowTimedMessage(SceneText(id), 0.2f);
}

void TLocationF::PlayEffect(const char* name)
{
    PlaySoundNamed(name, 0, 1.0, false, -1.0f, false);
}

bool TLocationF::MoveClip(const std::string& path, float vx, float vy, float seconds)
{
    const boost::shared_ptr<Clip> clip = mSubGameF1.mScene ? mSubGameF1.mScene->GetClipAs(path) : nullptr;
    if (!clip)
    {
        // insert reports true only for a path not yet in the set, so a clip moved again and again
        // is logged once. Unload does not clear the set.
        if (mMissingClips.insert(path).second)
            WriteLog("TLocationF: brak klipu '%s'", path.c_str());
        return false;
    }
    // The distance is speed times time: mF1OpenGate passes -35 for 3 seconds, which lifts the gate
    // by 105 units.
    AddMoveController(clip->GetTransform(), vx, vy, seconds, 0.0f, true);
    return true;
}
