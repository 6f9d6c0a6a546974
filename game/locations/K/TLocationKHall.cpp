// Location K's first hall: the figures on their postuments, the end of the lightning, the
// pylons, the gate and its trace, the secret doors with their minigames, the paintings, the
// essence sources and the machete's warnings.

#include "game/locations/K/TLocationK.h"

#include "framework/base/Log.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/Item.h"
#include "game/core/ItemSlot.h"
#include "game/core/MinigamePointer.h"
#include "game/core/TakeUseHints.h"
#include "game/locations/K/TLocationKTables.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/minigames/sliders/SlidersMinigame.h"
#include "game/minigames/twomatching/TwoMatchingMinigame.h"
#include "game/screens/LocationFactory.h"

#include <boost/bind/bind.hpp>

namespace
{
// The fourth figure's lightning ends this long after it.
constexpr float kLightningEndDelay = 0.6f;
// The trace of the opened gate.
constexpr float kTraceX = 470.0f;
constexpr float kTraceY = 365.0f;
// A won door slides aside for 3 s: door 1 (index 0) to the left, door 2 to the right.
constexpr float kDoorSlideTime = 3.0f;
// Works out to -13.6 for door 1 and 19.2 for door 2. Held as speeds per second for the 3 s slide,
// that is about 41 units to the left and 58 to the right.
constexpr float kDoorSpeedX[2] = {16.0f * -0.85f, 16.0f * 1.2f};
constexpr float kDoorSpeedY = 1.0f;
// The door minigames: class and instance.
const char* const kDoorGameClass[2] = {TwoMatchingMinigame::kClassName, SlidersMinigame::kClassName};
constexpr const char* kDoorGameInstance = "Fourth";
// Index 0 or 1 means the same door here, in the class table, in mbK1DoorsOpened and in
// mpDoorGames. The door's pointer sits one place higher in mpK1GamePtrs, whose entry 0 goes with
// the gate.
const char* const kDoorNames[2] = {"K1SecretDoor1", "K1SecretDoor2"};
const char* const kDoorPointerNames[2] = {"M2", "M3"};
} // namespace

// --- figures ---

void TLocationK::mK1OnAnyFigure(ItemSlot& /*slot*/, boost::shared_ptr<Item>& /*item*/, bool /*placed*/)
{
    // The placed flag is ignored, so the sound is the same whichever value it has.
    PlayEffect("SND_MK_FIGURE_INSERT");
}

void TLocationK::mK1OnFigureOK(ItemSlot& slot, boost::shared_ptr<Item>& /*item*/, bool placed)
{
    // Once the pylons are gone the count is frozen, so no later change to a slot can take
    // mbK1FiguresDone back to false.
    if (mbK1PylonsDestroyed)
        return;
    // A slot of another name (a forged state) counts nothing.
    const int n = NumberAfter(slot.GetName(), LocationK::kPostumentPrefix, kFigureCount);
    if (n < 0)
        return;
    // Slot numbers start at 1 and the array at 0. A figure that counts is locked in, which keeps
    // it from being lifted out again by ordinary play.
    if (placed && mpK1Postuments[n - 1])
        mpK1Postuments[n - 1]->mLockSlot(true);
    // The count goes both ways, and the flag is worked out afresh from it each time, so taking out
    // a figure also withdraws the finished state.
    miK1FiguresPlaced += placed ? 1 : -1;
    mbK1FiguresDone = miK1FiguresPlaced == kFigureCount;
    if (!mbK1FiguresDone)
        return;
    // Reached when the last figure completes the set: the four essence sources start their
    // particles and become clickable, and the postuments lose their hints because nothing is left
    // to place.
    for (int i = 1; i <= 4; ++i)
    {
        SetParticleStoppedIn("_root.Essence" + std::to_string(i), mActiveSubGame->mScene.get(), false);
        if (const boost::shared_ptr<ActiveObject>& source = mpK1Essences[i - 1])
        {
            source->mSetActive(true);
            source->RaiseButton();
        }
        if (mpK1Postuments[i - 1])
            mpK1Postuments[i - 1]->mwsHint.clear();
    }
    PlayEffect("SND_MK_ESSENCE_SPAWN");
    AddScreenCommand(boost::bind(&TLocationK::mK1EndLightning, this), 0.0f, kLightningEndDelay);
}

// Runs a moment after the figures are complete and moves the hall on to its next stage: the hum
// stops, the gate gets a new hint and its pointer, and the pylons' old hints are removed.
void TLocationK::mK1EndLightning()
{
    SetClipEnabledIn("_root.Lightning", mSubGameK1.mScene.get(), false);
    StopSoundNamed(kHumSound, false);
    if (mpK1Gate)
        mpK1Gate->mwsHint = SceneText(mSubGameK1, "GateHint2");
    if (mpK1GamePtrs[0])
        mpK1GamePtrs[0]->mMinigamePointerEnable(true);
    for (const auto& pylon : mpK1Pylons)
        if (pylon)
            pylon->mwsHint.clear();
    if (mpHintScene)
        ShowHintScene(mpHintScene);
}

// --- pylons ---

eUseResult TLocationK::mK1Pylon1Use(ActiveObject& /*pylon*/, boost::shared_ptr<Item>& item)
{
    // An item other than the machete, or none, is ignored; whether the machete works is decided in
    // mK1DestroyPylons.
    return item && item->msName == "Machete" ? mK1DestroyPylons() : eUseIgnored;
}

eUseResult TLocationK::mK1Pylon2Use(ActiveObject& pylon, boost::shared_ptr<Item>& item)
{
    // Both pylons share one handler, so a blow at either one destroys the pair.
    return mK1Pylon1Use(pylon, item);
}

eUseResult TLocationK::mK1DestroyPylons()
{
    // Fails before all figures are in place and also on a second blow, so the explosions and the
    // sound play once.
    if (mbK1PylonsDestroyed || !mbK1FiguresDone)
        return eUseFailure;
    mbK1PylonsDestroyed = true;
    Scene* scene = mSubGameK1.mScene.get();
    SetClipEnabledIn("_root.Pylon1", scene, false);
    SetClipEnabledIn("_root.Pylon2", scene, false);
    SetParticleStoppedIn("_root.Pylon1Expl", scene, false);
    SetParticleStoppedIn("_root.Pylon2Expl", scene, false);
    PlayEffect("SND_MK_CRYSTALS_CRUSH");
    return eUseSuccess;
}

// --- gate ---

void TLocationK::mK1GateClick(ActiveObject& /*gate*/)
{
    // The click does nothing until the figures are complete, the same condition mK1GateUse puts
    // before its warning.
    if (!mbK1FiguresDone)
        return;
    // The pointers are passed on in order: mK1EndLightning switches entry 0 on, and here it goes
    // off while the two door pointers come on.
    if (mpK1GamePtrs[0])
        mpK1GamePtrs[0]->mMinigamePointerEnable(false);
    mbK1GateOpened = true;
    if (mpK1Gate)
    {
        // With its handlers cleared the gate no longer answers the mouse, so the trace is revealed
        // once.
        mpK1Gate->mOnClick.clear();
        mpK1Gate->mOnMouseEnter.clear();
        mpK1Gate->mOnMouseLeave.clear();
        RevealTrace(kTraceX, kTraceY, "K1", "K1_DoorsHint", StringText("K1_NOTE_TRACE"),
                    SceneText(mSubGameK1, "GateHint3"), 0.2f, false);
    }
    if (mpGateHint)
        mpGateHint->SetCount(0);
    for (int door = 0; door < 2; ++door)
    {
        if (mpK1GamePtrs[door + 1])
            mpK1GamePtrs[door + 1]->mMinigamePointerEnable(true);
        if (mpK1SecretDoors[door])
            mpK1SecretDoors[door]->mSetActive(true);
    }
}

eUseResult TLocationK::mK1GateUse(ActiveObject& /*gate*/, boost::shared_ptr<Item>& item)
{
    if (!mbK1FiguresDone)
        return eUseIgnored;
    return MacheteWarning(item, "MacheteGateWarning");
}

// --- secret doors ---

void TLocationK::mK1DoorClick(ActiveObject& object)
{
    // Reached from the doors as well as from their pointers. A closed door starts its minigame
    // from either name, an opened one is entered only by its own: with door 2 closed, "M3" and
    // "K1SecretDoor2" both give index 1.
    if (!mbK1GateOpened)
        return;
    const std::string name = object.GetName();
    for (int door = 0; door < 2; ++door)
    {
        if (mbK1DoorsOpened[door])
        {
            if (name == kDoorNames[door])
                door == 0 ? mGoToK2() : mGoToK3();
        }
        else if (name == kDoorPointerNames[door] || name == kDoorNames[door])
            mK1StartDoorMinigame(door);
    }
}

void TLocationK::mK1StartDoorMinigame(int door)
{
    // Clamped so the two-entry arrays below are never overrun: -1 becomes 0 and 5 becomes 1.
    door = door < 0 ? 0 : door > 1 ? 1 : door;
    if (mbK1DoorsOpened[door])
        return;
    // A reference into mpDoorGames, so the game built below is kept and a later click launches the
    // same object again. If building fails the entry stays empty and the next click tries once
    // more.
    boost::shared_ptr<GamesBase>& game = mpDoorGames[door];
    if (!game)
    {
        MinigameRequest request;
        request.instance = kDoorGameInstance;
        // Only a win is passed on; a lost game leaves the door closed and its pointer active.
        request.onFinish = [this, door](bool won)
        {
            if (won)
                mK1DoorMinigameWin(door);
        };
        game = ConstructMinigame(kDoorGameClass[door], mHost, request);
        if (!game)
        {
            WriteLog("TLocationK: brak minigry '%s'", kDoorGameClass[door]);
            return;
        }
        game->SetOnRemoved(boost::bind(&TLocationK::mKReturnFromMinigame, this));
    }
    StopSoundNamed(kDoorSound, false);
    LaunchMinigame(*this, game);
}

void TLocationK::mK1DoorMinigameWin(int door)
{
    door = door < 0 ? 0 : door > 1 ? 1 : door;
    // The flag, the pointer, the arrow and the hint are settled before the clip is looked up, so a
    // scene without the door clip still counts the door as opened.
    mbK1DoorsOpened[door] = true;
    if (mpK1GamePtrs[door + 1])
        mpK1GamePtrs[door + 1]->mMinigamePointerEnable(false);
    if (mpK1DoorArrows[door])
        mpK1DoorArrows[door]->Enable(true);
    if (mpDoorHints[door])
        mpDoorHints[door]->SetCount(0);
    const boost::shared_ptr<Clip> clip = mSubGameK1.mScene->GetClipAs("_root.Door" + std::to_string(door + 1));
    if (!clip)
        return;
    AddMoveController(clip, kDoorSpeedX[door], kDoorSpeedY, kDoorSlideTime, 0.0f, true);
    // The sound is given the same 3 s as the slide, so the two end together.
    PlaySoundNamed(kDoorSound, 0, 1.0, true, kDoorSlideTime, false);
}

// --- paintings ---

void TLocationK::mK1PaintingClick(ActiveObject& painting)
{
    const int n = NumberAfter(painting.GetName(), LocationK::kPaintingPrefix, kPaintingCount);
    if (n < 0)
        return;
    const std::wstring message = SceneText(mSubGameK1, "Observation" + std::to_string(n));
    // The first click reveals the observation and adds its note, later ones only repeat the text.
    // For painting 2 the text is "Observation2", the note "K1_NOTE_PAINTING_OBS_2" and the flag
    // index 1.
    if (mbK1PaintingsSeen[n - 1])
    {
        ShowTimedMessage(message, 0.2f);
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    WorldPosition(painting, x, y);
    const std::string note = "K1_NOTE_PAINTING_OBS_" + std::to_string(n);
    RevealObservable(x, y, "K1", note, StringText(note), message, 0.2f);
    mbK1PaintingsSeen[n - 1] = true;
}

// --- essence sources ---

void TLocationK::mK1PostumentClick(ActiveObject& source)
{
    // One essence may be out at a time. The refusal lasts until mK2ClearEssence, run after the
    // altar has used the essence up, clears the flag.
    if (mbEssenceTaken)
    {
        ShowTimedMessage(SceneText(mSubGameK1, "EssenceDeny"), 0.2f);
        return;
    }
    if (!mbK1FiguresDone)
        return;
    const int n = NumberAfter(source.GetName(), LocationK::kEssenceSourcePrefix, 4);
    if (n < 0)
        return;
    const LocationK::EssenceSource& essence = LocationK::kEssences[n - 1];
    float x = 0.0f;
    float y = 0.0f;
    // The new item is placed at the position of the clicked source, with the fractions cut off by
    // the int conversions.
    WorldPosition(source, x, y);
    boost::shared_ptr<Item> item;
    if (CreateAndPlaceItem(essence.item.name, essence.item.type, essence.item.description, int(x), int(y), item,
                           true) &&
        item)
    {
        item->SetOverParticle(essence.particle);
        item->SetHitImages(false, true);
    }
    mbEssenceTaken = true;
    // Sources 2 to 4 drop this hint and mK2Altar raises it again after the blast; source 1 leaves
    // it as it is.
    if (n > 1 && mpEssenceHint[0])
        mpEssenceHint[0]->SetCount(0);
}

// --- the machete's warnings ---

eUseResult TLocationK::mK1PedestalUse(ActiveObject& /*postument*/, boost::shared_ptr<Item>& item)
{
    return MacheteWarning(item, "MachetePedestalWarning");
}

eUseResult TLocationK::mK1DecoUse(ActiveObject& /*deco*/, boost::shared_ptr<Item>& item)
{
    return MacheteWarning(item, "MacheteDeco1Warning");
}

eUseResult TLocationK::mK1OrnamentsUse(ActiveObject& /*ornaments*/, boost::shared_ptr<Item>& item)
{
    // Uses the same text as mK1DecoUse, so a change to that string shows on both kinds of object.
    return MacheteWarning(item, "MacheteDeco1Warning");
}

eUseResult TLocationK::mK1PaintingsUse(ActiveObject& /*painting*/, boost::shared_ptr<Item>& item)
{
    return MacheteWarning(item, "MachetePaintingsWarning");
}
