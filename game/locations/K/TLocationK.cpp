/*
 * Builds location K and tears it down, writes and reads its saved record, repairs the state after
 * a load, moves the player between the three halls and picks the music. The halls are sSubGame
 * members handed to the base class by Construct, and SwitchSubScene makes one of them the active
 * one. SaveMembers and LoadMembers walk the same fields in the same order, so a new saved field
 * needs the same place in both, and a reset in ResetProgress or ReleaseHandles. OnStateLoaded
 * relies on the loaded flags and handles to restart or silence what the record does not hold. The
 * small helpers at the end tolerate a null host, scene or transform, so callers get an empty or
 * zero result.
 */
#include "game/locations/K/TLocationK.h"

#include "framework/archive/MemberFunctionInfo.h"
#include "framework/base/Log.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/SceneArchive.h"
#include "framework/scene/TCommand.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemSlot.h"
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

#include <cstdlib>

PLOX_EXPORT_SCREEN_IMPLEMENT(TLocationK)

// The registered names, in their fixed order: saved callbacks carry them.
PLOX_REGISTER_MEMBER(TLocationK, mGoToK1, "TLocationK::mGoToK1")
PLOX_REGISTER_MEMBER(TLocationK, mGoToK2, "TLocationK::mGoToK2")
PLOX_REGISTER_MEMBER(TLocationK, mGoToK3, "TLocationK::mGoToK3")
PLOX_REGISTER_MEMBER(TLocationK, mGotoK1, "TLocationK::mGotoK1")
PLOX_REGISTER_MEMBER(TLocationK, mGotoK2, "TLocationK::mGotoK2")
PLOX_REGISTER_MEMBER(TLocationK, mGotoK3, "TLocationK::mGotoK3")
PLOX_REGISTER_MEMBER(TLocationK, mShowLavaBlow, "TLocationK::mShowLavaBlow")
PLOX_REGISTER_MEMBER(TLocationK, mMoveKidnapperHand, "TLocationK::mMoveKidnapperHand")
PLOX_REGISTER_MEMBER(TLocationK, mK1GateClick, "TLocationK::mK1GateClick")
PLOX_REGISTER_MEMBER(TLocationK, mK1DoorClick, "TLocationK::mK1DoorClick")
PLOX_REGISTER_MEMBER(TLocationK, mK1PaintingClick, "TLocationK::mK1PaintingClick")
PLOX_REGISTER_MEMBER(TLocationK, mK1PostumentClick, "TLocationK::mK1PostumentClick")
PLOX_REGISTER_MEMBER(TLocationK, mK1OnFigureOK, "TLocationK::mK1OnFigureOK")
PLOX_REGISTER_MEMBER(TLocationK, mK1OnAnyFigure, "TLocationK::mK1OnAnyFigure")
PLOX_REGISTER_MEMBER(TLocationK, mK1GateUse, "TLocationK::mK1GateUse")
PLOX_REGISTER_MEMBER(TLocationK, mK1Pylon1Use, "TLocationK::mK1Pylon1Use")
PLOX_REGISTER_MEMBER(TLocationK, mK1Pylon2Use, "TLocationK::mK1Pylon2Use")
PLOX_REGISTER_MEMBER(TLocationK, mK1PedestalUse, "TLocationK::mK1PedestalUse")
PLOX_REGISTER_MEMBER(TLocationK, mK1DecoUse, "TLocationK::mK1DecoUse")
PLOX_REGISTER_MEMBER(TLocationK, mK1OrnamentsUse, "TLocationK::mK1OrnamentsUse")
PLOX_REGISTER_MEMBER(TLocationK, mK1PaintingsUse, "TLocationK::mK1PaintingsUse")
PLOX_REGISTER_MEMBER(TLocationK, mK1DestroyPylons, "TLocationK::mK1DestroyPylons")
PLOX_REGISTER_MEMBER(TLocationK, mK1EndLightning, "TLocationK::mK1EndLightning")
PLOX_REGISTER_MEMBER(TLocationK, mK1DisableLightning, "TLocationK::mK1DisableLightning")
PLOX_REGISTER_MEMBER(TLocationK, mK1StartDoorMinigame, "TLocationK::mK1StartDoorMinigame")
PLOX_REGISTER_MEMBER(TLocationK, mK1DoorMinigameWin, "TLocationK::mK1DoorMinigameWin")
PLOX_REGISTER_MEMBER(TLocationK, mmK2AltarClick, "TLocationK::mmK2AltarClick")
PLOX_REGISTER_MEMBER(TLocationK, mK2AltarUse, "TLocationK::mK2AltarUse")
PLOX_REGISTER_MEMBER(TLocationK, mK2Altar, "TLocationK::mK2Altar")
PLOX_REGISTER_MEMBER(TLocationK, mK2LaunchParticles, "TLocationK::mK2LaunchParticles")
PLOX_REGISTER_MEMBER(TLocationK, mShowBaloonK3, "TLocationK::mShowBaloonK3")
PLOX_REGISTER_MEMBER(TLocationK, mK2LaunchParticles2, "TLocationK::mK2LaunchParticles2")
PLOX_REGISTER_MEMBER(TLocationK, mK2StopParticles2, "TLocationK::mK2StopParticles2")
PLOX_REGISTER_MEMBER(TLocationK, mK2ClearEssence, "TLocationK::mK2ClearEssence")
PLOX_REGISTER_MEMBER(TLocationK, mShowBaloonK2, "TLocationK::mShowBaloonK2")
PLOX_REGISTER_MEMBER(TLocationK, mK2FinishScene, "TLocationK::mK2FinishScene")
PLOX_REGISTER_MEMBER(TLocationK, mK2ClearEssences, "TLocationK::mK2ClearEssences")
PLOX_REGISTER_MEMBER(TLocationK, mK2PauseParticles, "TLocationK::mK2PauseParticles")
PLOX_REGISTER_MEMBER(TLocationK, mK2Explosion, "TLocationK::mK2Explosion")
PLOX_REGISTER_MEMBER(TLocationK, mK2ExplosionActions1, "TLocationK::mK2ExplosionActions1")
PLOX_REGISTER_MEMBER(TLocationK, mK2ExplosionActions2, "TLocationK::mK2ExplosionActions2")
PLOX_REGISTER_MEMBER(TLocationK, mK23HeadDecoClick, "TLocationK::mK23HeadDecoClick")
PLOX_REGISTER_MEMBER(TLocationK, mK23TargetClick, "TLocationK::mK23TargetClick")
PLOX_REGISTER_MEMBER(TLocationK, mK23GateClick, "TLocationK::mK23GateClick")
PLOX_REGISTER_MEMBER(TLocationK, mK23BigHeadUse, "TLocationK::mK23BigHeadUse")
PLOX_REGISTER_MEMBER(TLocationK, mK23TargetUse, "TLocationK::mK23TargetUse")
PLOX_REGISTER_MEMBER(TLocationK, mK23HeadDecoUse, "TLocationK::mK23HeadDecoUse")
PLOX_REGISTER_MEMBER(TLocationK, mK3AltarClick, "TLocationK::mK3AltarClick")
PLOX_REGISTER_MEMBER(TLocationK, mK3AltarUse, "TLocationK::mK3AltarUse")
PLOX_REGISTER_MEMBER(TLocationK, mK3WheelsGameExit, "TLocationK::mK3WheelsGameExit")
PLOX_REGISTER_MEMBER(TLocationK, mK2K3CutscenFinished, "TLocationK::mK2K3CutscenFinished")
PLOX_REGISTER_MEMBER(TLocationK, mKRotateHeads, "TLocationK::mKRotateHeads")
PLOX_REGISTER_MEMBER(TLocationK, mK3LaunchWheelsgame, "TLocationK::mK3LaunchWheelsgame")
PLOX_REGISTER_MEMBER(TLocationK, mK3WheelsGameWon, "TLocationK::mK3WheelsGameWon")
PLOX_REGISTER_MEMBER(TLocationK, mKReturnFromMinigame, "TLocationK::mKReturnFromMinigame")

namespace
{
// The labyrinth after location J and the resumed games build location K by its class name.
const LocationRegistration kRegistration(TLocationK::kClassName, [](ScreenHost* host)
                                         { return boost::shared_ptr<GamesBase>(new TLocationK(host)); });

void WriteFlag(Plox::BinaryOArchive& ar, bool flag)
{
    ar.WriteU8(flag ? 1 : 0);
}

// A flag byte is 0 or 1; anything else is a damaged state.
bool ReadFlag(Plox::BinaryIArchive& ar)
{
    // The raw byte is tested before it becomes a bool, because a plain conversion would turn a
    // damaged 2 into true and hide the damage.
    const std::uint8_t value = ar.ReadU8();
    if (value > 1)
        FailRecordLoad(ar, "location K state: a flag that is neither 0 nor 1");
    return value == 1;
}
} // namespace

TLocationK::TLocationK(ScreenHost* host) : TLocationBase(host)
{
    Construct();
}

// Passes no host to the base, which is why LoopingCount, SelectMusicSet and StringText test mHost
// before using it.
TLocationK::TLocationK()
{
    Construct();
}

TLocationK::~TLocationK()
{
    // The items and the halls' contents go first, then the handles that point into them, and the
    // resource groups last, after the objects that may still draw on them.
    mHeldItem.reset();
    if (mInventory)
        mInventory->Clear();
    for (sSubGame* subGame : {&mSubGameK1, &mSubGameK2, &mSubGameK3})
        subGame->Reset();
    mLavaChain.reset();
    mHandChain.reset();
    ReleaseHandles();
    mpWheelsGame.reset();
    mpHintScene.reset();
    ReleaseGroups();
}

void TLocationK::Construct()
{
    // The location fills three of the five hall slots and leaves the others null. The members'
    // addresses are handed over, so the halls must live as long as this object does.
    SetSubGames(&mSubGameK1, &mSubGameK2, &mSubGameK3, nullptr, nullptr);
    // The minigames' groups are queued first, the location's own last.
    AddGroup("WheelsMinigame2D");
    AddGroup("SlidersGame");
    AddGroup("TwoMatchingMinigame");
    AddGroup("MacroKGame");
    if (Res::FONT_DEFAULT != nullptr)
        SetFont(Res::FONT_DEFAULT);
    // Each hall has a scene object before one of them is made active below.
    for (sSubGame* subGame : {&mSubGameK1, &mSubGameK2, &mSubGameK3})
        subGame->mScene = Scene::Create();
    SetActiveSubGame(&mSubGameK1);
    ResetProgress();
}

bool TLocationK::OnShown()
{
    ShowFaderWidget();
    return true;
}

// Covers the counter and the flags that SaveMembers writes. A new progress field belongs here too,
// or its old value survives an Unload. mbLeaving and the ambient chains are not touched.
void TLocationK::ResetProgress()
{
    miK1FiguresPlaced = 0;
    for (bool* flag : {&mbK1FiguresDone, &mbK1PylonsDestroyed, &mbK1GateOpened, &mbHeadsRotated, &mbK2HeadObserved,
                       &mbEssenceTaken, &mbCutscenePending, &mbK2GateObserved, &mbWheelsGameWon, &mbCutsceneSeen})
        *flag = false;
    for (bool& opened : mbK1DoorsOpened)
        opened = false;
    for (bool& seen : mbK1PaintingsSeen)
        seen = false;
}

// Resetting a shared pointer gives up this class's share only; an object that a hall or a command
// still holds lives on. The door minigames are dropped here although they are not part of the
// record, while mpWheelsGame and mpHintScene are left to the destructor.
void TLocationK::ReleaseHandles()
{
    for (auto& pointer : mpK1GamePtrs)
        pointer.reset();
    for (auto& arrow : mpK1DoorArrows)
        arrow.reset();
    mpK1Gate.reset();
    for (auto& door : mpK1SecretDoors)
        door.reset();
    for (auto& pylon : mpK1Pylons)
        pylon.reset();
    for (auto& postument : mpK1Postuments)
        postument.reset();
    for (auto& source : mpK1Essences)
        source.reset();
    for (auto& target : mpTargets)
        target.reset();
    mpK2GotoK1.reset();
    mpK2ArrowK1.reset();
    mpK3AltarGamePtr.reset();
    for (auto& hint : mpDoorHints)
        hint.reset();
    mpK3AltarHint.reset();
    mpGateHint.reset();
    mpEssenceHint[0].reset();
    mpK2Altar.reset();
    mpK3Altar.reset();
    for (auto& game : mpDoorGames)
        game.reset();
}

void TLocationK::Unload()
{
    for (sSubGame* subGame : {&mSubGameK1, &mSubGameK2, &mSubGameK3})
        subGame->Reset();
    TakeUseGamesBase::Unload();
    // The halls and the base have been emptied by now, so these handles would otherwise keep
    // objects of the old scene alive into the next set-up.
    ReleaseHandles();
    ResetProgress();
    // Returns to the hall that Construct starts with, so a location set up again begins in K1 just
    // like a new one.
    SetActiveSubGame(&mSubGameK1);
}

// --- saved record ---

void TLocationK::SaveMembers(Plox::BinaryOArchive& ar)
{
    // This method writes no field names or array lengths, so position alone tells the fields
    // apart. Swapping two lines or changing an array's size shifts the meaning of everything after
    // it and breaks existing saves.
    for (const auto& pointer : mpK1GamePtrs)
        ar << pointer;
    for (const auto& arrow : mpK1DoorArrows)
        ar << arrow;
    ar << mpK1Gate;
    for (const auto& door : mpK1SecretDoors)
        ar << door;
    for (const auto& pylon : mpK1Pylons)
        ar << pylon;
    for (const auto& postument : mpK1Postuments)
        ar << postument;
    for (const auto& source : mpK1Essences)
        ar << source;
    for (const auto& target : mpTargets)
        ar << target;
    ar << mpK2GotoK1 << mpK2ArrowK1 << mpK3AltarGamePtr;
    for (const auto& hint : mpDoorHints)
        ar << hint;
    ar << mpK3AltarHint << mpGateHint << mpEssenceHint[0] << mpK2Altar << mpK3Altar;
    // From here on the record holds plain values: one 32-bit counter, then one byte for each flag.
    // The arrays are written from element 0 upwards.
    ar.WriteI32(miK1FiguresPlaced);
    WriteFlag(ar, mbK1FiguresDone);
    WriteFlag(ar, mbK1PylonsDestroyed);
    WriteFlag(ar, mbK1GateOpened);
    WriteFlag(ar, mbHeadsRotated);
    for (const bool opened : mbK1DoorsOpened)
        WriteFlag(ar, opened);
    for (const bool seen : mbK1PaintingsSeen)
        WriteFlag(ar, seen);
    WriteFlag(ar, mbK2HeadObserved);
    WriteFlag(ar, mbEssenceTaken);
    WriteFlag(ar, mbCutscenePending);
    WriteFlag(ar, mbK2GateObserved);
    WriteFlag(ar, mbWheelsGameWon);
    WriteFlag(ar, mbCutsceneSeen);
}

void TLocationK::LoadMembers(Plox::BinaryIArchive& ar)
{
    // Mirrors SaveMembers step by step. The handles come first, and reading into them replaces
    // whatever they held before.
    for (auto& pointer : mpK1GamePtrs)
        ar >> pointer;
    for (auto& arrow : mpK1DoorArrows)
        ar >> arrow;
    ar >> mpK1Gate;
    for (auto& door : mpK1SecretDoors)
        ar >> door;
    for (auto& pylon : mpK1Pylons)
        ar >> pylon;
    for (auto& postument : mpK1Postuments)
        ar >> postument;
    for (auto& source : mpK1Essences)
        ar >> source;
    for (auto& target : mpTargets)
        ar >> target;
    ar >> mpK2GotoK1 >> mpK2ArrowK1 >> mpK3AltarGamePtr;
    for (auto& hint : mpDoorHints)
        ar >> hint;
    ar >> mpK3AltarHint >> mpGateHint >> mpEssenceHint[0] >> mpK2Altar >> mpK3Altar;
    miK1FiguresPlaced = ar.ReadI32();
    // The counter only counts figures standing on their own postument.
    if (miK1FiguresPlaced < 0 || miK1FiguresPlaced > kFigureCount)
        FailRecordLoad(ar, "location K state: a figure count outside 0 to 4");
    mbK1FiguresDone = ReadFlag(ar);
    mbK1PylonsDestroyed = ReadFlag(ar);
    mbK1GateOpened = ReadFlag(ar);
    mbHeadsRotated = ReadFlag(ar);
    for (bool& opened : mbK1DoorsOpened)
        opened = ReadFlag(ar);
    for (bool& seen : mbK1PaintingsSeen)
        seen = ReadFlag(ar);
    mbK2HeadObserved = ReadFlag(ar);
    mbEssenceTaken = ReadFlag(ar);
    mbCutscenePending = ReadFlag(ar);
    mbK2GateObserved = ReadFlag(ar);
    mbWheelsGameWon = ReadFlag(ar);
    mbCutsceneSeen = ReadFlag(ar);
    // Has to follow the last flag, since the set's name depends on mbCutsceneSeen; called earlier,
    // it would choose by the value from before the load.
    SelectMusicSet();
}

void TLocationK::OnStateLoaded()
{
    // The ambient chains' pending steps are not saved: the loaded command list replaced them.
    mShowLavaBlow(5.0f);
    mMoveKidnapperHand(5.0f);
    // The 2 s command that gives the essence back to K1 is cancelled when the location is left;
    // an essence flag with no essence anywhere would refuse every essence for good.
    if (mbEssenceTaken && !AnyEssenceExists())
    {
        WriteLog("TLocationK: an essence is marked as taken but none exists - the mark is cleared");
        mbEssenceTaken = false;
    }
    // The hit has happened (both targets inactive, the heads turned): the hand-over is a screen
    // command that a left location loses, so it is scheduled again (it runs once).
    const bool targetsDown = mpTargets[0] && mpTargets[1] && !mpTargets[0]->mbActive && !mpTargets[1]->mbActive;
    // Both handles are tested before mbActive is read, so a record with an empty target handle
    // schedules nothing. Inactive targets without turned heads do not count as a hit either.
    if (mbHeadsRotated && targetsDown)
        AddScreenCommand(boost::bind(&TLocationK::mK2FinishScene, this), 0.0f, 0.0f);
    // The set-up starts the crystals' hum; once the figures are done the lightning has ended
    // (or its end is pending and stops the hum again). The load clears the screen, its looped
    // sounds with it: before the figures are done the hum is started again.
    if (mbK1FiguresDone)
    {
        StopSoundNamed(kHumSound, false);
        // The clip is looked up in K1's own scene, because the state may have been saved while K2
        // or K3 was the active hall.
        SetClipEnabledIn("_root.Lightning", mSubGameK1.mScene.get(), false);
    }
    else if (LoopingCount(kHumSound) == 0)
    {
        // Reached only when no hum is looping, so a hum that is still alive does not get a second
        // one on top of it.
        PlaySoundNamed(kHumSound, 0, 1.0, true, kHumSeconds, false);
    }
    // Tested apart from the figures' flag, because the pylons have a progress flag of their own.
    if (mbK1PylonsDestroyed)
        for (const char* pylon : {"_root.Pylon1", "_root.Pylon2"})
            SetClipEnabledIn(pylon, mSubGameK1.mScene.get(), false);
}

// --- halls ---

void TLocationK::SwitchSubScene(sSubGame* target)
{
    // Asking for the current hall must change nothing: going on would start a second lava loop or
    // use up the pending cutscene.
    if (target == nullptr || target == mActiveSubGame)
        return;
    EnterSubGame(target);
    if (target == &mSubGameK2 || target == &mSubGameK3)
    {
        if (mbCutscenePending)
        {
            // Cleared before the cutscene starts, so it plays once: a later entry into K2 or K3
            // takes the other branch and starts the lava sound.
            mbCutscenePending = false;
            StopSoundNamed(kDoorSound, false);
            // When no cutscene object comes back, nothing would ever call the finish callback, so
            // the follow-up is run directly and the game goes on. No lava loop is started in this
            // branch.
            if (const boost::shared_ptr<Cutscene> cutscene = PlayCutscene(kCutsceneFile))
                cutscene->SetFinishCallback(boost::bind(&TLocationK::mK2K3CutscenFinished, this));
            else
                mK2K3CutscenFinished();
        }
        else
            PlaySoundNamed(kLavaSound, 0, 1.0, true, -1.0f, false);
    }
    if (target == &mSubGameK1)
        StopSoundNamed(kLavaSound, true);
    // Each condition guards a case: the scene must be set up, the wheels game still unsolved, and
    // the pointer present but switched off. Once the game is won, entering K3 leaves the pointer
    // as it is.
    if (target == &mSubGameK3 && IsSceneReady() && !mbWheelsGameWon && mpK3AltarGamePtr &&
        !mpK3AltarGamePtr->IsEnabled())
    {
        // Under the pointer's registered name: the pointer goes with the saved state.
        AddCommand(boost::bind(&MinigamePointer::mMinigamePointerEnable, mpK3AltarGamePtr, true), 0.5f);
    }
}

void TLocationK::SelectMusicSet()
{
    // Gives "TLocationK" before the cutscene has been seen and "TLocationK_2" after it. The name
    // is stored even without a host, so GetMusicSet still answers.
    msMusicSet = std::string(kClassName) + (mbCutsceneSeen ? "_2" : "");
    if (mHost != nullptr)
        mHost->SelectMusicSet(msMusicSet);
}

// --- helpers ---

int TLocationK::LoopingCount(const std::string& sound) const
{
    if (mHost == nullptr)
        return 0;
    // The loop list stores sound ids, not names, so the name is translated once before the loop.
    const int id = mHost->FindSoundId(sound);
    int count = 0;
    // An entry counts only if its handle still leads to a sound. With three entries for this id,
    // one of them ended, the result is 2.
    for (const auto& [handle, soundId] : mLoopedSounds)
        count += soundId == id && handle.Get() != nullptr ? 1 : 0;
    return count;
}

int TLocationK::NumberAfter(const std::string& name, const std::string& prefix, int count)
{
    // A name equal to the prefix is refused as well, since no digits would be left to read.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return -1;
    const std::string digits = name.substr(prefix.size());
    // Three digits at most keep atoi far from overflow. It also means that "0003" is refused while
    // "03" is read as 3.
    if (digits.size() > 3)
        return -1;
    for (const char c : digits)
        if (c < '0' || c > '9')
            return -1;
    const int number = std::atoi(digits.c_str());
    // The result counts from 1, so callers subtract 1 for an array index and must check for -1
    // first. With a count of 4, "K1Postument4" gives 4, while "K1Postument0" and "K1Postument5"
    // give -1.
    return number >= 1 && number <= count ? number : -1;
}

std::wstring TLocationK::SceneText(const sSubGame& subGame, const std::string& id)
{
    return subGame.mScene ? subGame.mScene->GetWideString(id, L"") : std::wstring();
}

std::wstring TLocationK::CurrentSceneText(const std::string& id) const
{
    // The active hall decides which scene is asked, so a handler shared by K2 and K3 can use one
    // id and get each hall's own text.
    return mActiveSubGame != nullptr ? SceneText(*mActiveSubGame, id) : std::wstring();
}

std::wstring TLocationK::StringText(const std::string& id) const
{
    return mHost != nullptr ? mHost->LookupText(id) : std::wstring();
}

eUseResult TLocationK::MacheteWarning(const boost::shared_ptr<Item>& item, const std::string& text)
{
    // The result is already a use result, so a use handler can return it unchanged.
    return ShowReactionIfNamed(item, "Machete", text, false) ? eUseFailure : eUseIgnored;
}

void TLocationK::PlayEffect(const std::string& name)
{
    // The fourth argument is false, unlike in the calls for the hum and the lava, so the sound
    // plays once and needs no stop.
    PlaySoundNamed(name, 0, 1.0, false, -1.0f, false);
}

bool TLocationK::ShowBalloonClip(sSubGame& subGame, const std::string& path, bool show)
{
    // A hall without a scene gives a null clip and ends in the same logged failure as a missing
    // clip, so the caller has one case to handle.
    const boost::shared_ptr<Clip> clip = subGame.mScene ? subGame.mScene->GetClipAs(path) : boost::shared_ptr<Clip>();
    if (!clip)
    {
        WriteLog("TLocationK: brak dymka '%s'", path.c_str());
        return false;
    }
    clip->SetVisible(show);
    return true;
}

// OnStateLoaded clears the taken mark when this returns false, so it has to search every place
// where an essence can be: the hand, the inventory groups and the three halls. A new place to keep
// items must be added here, or the mark is cleared while an essence still exists.
bool TLocationK::AnyEssenceExists() const
{
    const auto isEssence = [](const boost::shared_ptr<Item>& item) { return item && item->msType == "Essence"; };
    if (isEssence(mHeldItem))
        return true;
    if (mInventory)
        for (int group = 0; group < Inventory::kGroupCount; ++group)
            for (const auto& item : mInventory->GetGroup(group).mItems)
                if (isEssence(item))
                    return true;
    // A hall's list also holds objects that are not items. The cast turns those into null, which
    // isEssence rejects. The halls are searched whether active or not.
    for (const sSubGame* subGame : {&mSubGameK1, &mSubGameK2, &mSubGameK3})
        if (subGame->mObjects)
            for (const auto& object : subGame->mObjects->GetObjects())
                if (isEssence(boost::dynamic_pointer_cast<Item>(object)))
                    return true;
    return false;
}

void TLocationK::WorldPosition(const ActiveObject& object, float& x, float& y)
{
    // Both outputs are set before the early return, so an object without a transform yields 0, 0
    // and not the caller's old values. The caller cannot tell this from an object that really
    // stands at the origin.
    x = 0.0f;
    y = 0.0f;
    if (!object.GetTransform())
        return;
    const Plox::PloxVector2 at = object.GetTransform()->GetAbsolutePosition();
    x = at.x;
    y = at.y;
}
