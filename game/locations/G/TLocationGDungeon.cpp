// Location G's dungeon G1: the riddle door and its minigame, the crank and the stone wheel, the
// three figure slots of the stone face with the rope they yield, the paintings, the lianas and the
// flying bat; and the walk between the dungeon and the cenote, which also starts the cenote's
// search on a later visit.

#include "game/locations/G/TLocationG.h"

#include "framework/base/LcgRandom.h"
#include "framework/base/Log.h"
#include "framework/base/MTRand.h"
#include "framework/base/ProcessValues.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TCommand.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TTransformTree.h"
#include "game/core/ActiveObject.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemSlot.h"
#include "game/core/MinigamePointer.h"
#include "game/core/TMenuIntereface.h"
#include "game/core/TakeUseHints.h"
#include "game/locations/G/TLocationGTables.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/screens/HudDecorations.h"
#include "game/screens/LocationFactory.h"

#include <boost/bind/bind.hpp>

#include <cstdio>

namespace
{
// The library random integer of the bat's waits in G2 (0 to 32767), the platform's classic
// generator.
Plox::LcgRandom gBatRandom;
// A second run of the game in the same process starts from the values above.
[[maybe_unused]] const bool gProcessValuesReset = Plox::RegisterProcessValuesReset([] {
    gBatRandom = Plox::LcgRandom();
});

// How long the wheel and its stones turn, in seconds.
constexpr float kWheelTurnTime = 4.0f;
} // namespace

// --- the riddle door ---

void TLocationG::mRiddle(ActiveObject& /*object*/)
{
    LaunchRiddle();
}

void TLocationG::LaunchRiddle()
{
    if (!mpRiddleGame)
    {
        MinigameRequest request;
        request.instance = "Riddle_G";
        request.onFinish = boost::bind(&TLocationG::mRiddleResult, this, boost::placeholders::_1);
        mpRiddleGame = ConstructMinigame("TRiddleGame", mHost, request);
        if (!mpRiddleGame)
        {
            WriteLog("TLocationG: brak minigry 'TRiddleGame'");
            return;
        }
    }
    // G gives the riddle no return step, and its fire goes on under the minigame.
    LaunchMinigame(*this, mpRiddleGame);
}

void TLocationG::mRiddleResult(bool won)
{
    if (!won)
        return;
    if (mpRiddleImage)
        mpRiddleImage->mSetVisible(false);
    if (mpDoorsRiddle)
        mpDoorsRiddle->mSetActive(false);
    if (mpRiddlePointer)
        mpRiddlePointer->mMinigamePointerEnable(false);
    SetClipEnabledIn("_root.M1", mSubGameG1.mScene.get(), false);
    AddScreenCommand(boost::bind(&TLocationG::mSpawnWheel, this), 0.0f, 0.1f);
    if (mpRiddleHint)
        mpRiddleHint->SetCount(0);
}

void TLocationG::mSpawnWheel()
{
    int x = 0;
    int y = 0;
    if (mpDoorsRiddle)
        ObjectPosition(*mpDoorsRiddle, x, y);
    CreatePlacedItem(G::kCrank.name, G::kCrank.type, G::kCrank.record, x, y, true);
}

// --- the crank and the wheel ---

eUseResult TLocationG::mCrankTest(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    if (!item || item->msName != G::kCrank.name)
        return React(item, "Lever", "LeverCrankSlWarning", false) ? eUseFailure : eUseIgnored;
    item.reset();
    object.mSetActive(false);
    if (mpWheelOkImage)
        mpWheelOkImage->mSetVisible(true);
    if (mpWheelClip)
        if (const boost::shared_ptr<Plox::TFaderInf> fader = FindFader("_root.Wheel.Fader"))
            fader->Restart();
    PlayOnce("SND_MG_WHEEL_INTO_AXIS");
    if (mpWheelButton)
        mpWheelButton->mSetActive(true);
    ShowSceneMessage("CrankOkHint");
    return eUseSuccess;
}

void TLocationG::mWhellPressed(ActiveObject& object)
{
    if (const boost::shared_ptr<Plox::TFaderInf> face = FindFader("_root.Face.Fader"))
        face->Restart();
    // The six circles light one after another in a cycle.
    for (int i = 1; i <= 6; ++i)
        ResetFader("_root.Circle" + std::to_string(i), 0.6f * float(i - 1), false);
    for (int i = 1; i <= 3; ++i)
        RestartParticle("_root.SlotOpenPar" + std::to_string(i));
    const std::wstring slotHint = SceneText("FigureSlotsHint2");
    for (const boost::shared_ptr<ItemSlot>& slot : mpFigureSlots)
    {
        if (!slot)
            continue;
        slot->mwsHint = slotHint;
        slot->mLockSlot(false);
        ActiveObject::SetUseTest(slot, boost::bind(&TLocationG::mOpenedSlotTest, this, boost::placeholders::_1,
                                                   boost::placeholders::_2));
    }
    if (mpWheelClip)
    {
        Scene& dungeon = *mSubGameG1.mScene;
        for (const char* path : {"_root.Wheel.Ok", "_root.Wheel.Fader"})
            if (const boost::shared_ptr<Clip> clip = dungeon.GetClipAs(path))
                AddRotationController(clip->GetTransform(), 90.0f, kWheelTurnTime, 0.0f, true);
    }
    const float velocity[3][2] = {{-12.0f, 12.0f}, {-12.0f, -12.0f}, {12.0f, -12.0f}};
    for (int i = 1; i <= 3; ++i)
        if (const boost::shared_ptr<Clip> closer = mScene != nullptr ? mScene->GetClipAs("_root.Closer" + std::to_string(i)) : nullptr)
            AddMoveController(closer->GetTransform(), velocity[i - 1][0], velocity[i - 1][1], kWheelTurnTime, 0.0f,
                              true);
    PlaySoundNamed("SOUND_GATE_MOVE", 0, 1.0, true, kWheelTurnTime, false);
    PlaySoundNamedDelayed(kWheelTurnTime, "SOUNDG_STONE_MOVE_END", 0, 1.0, false, -1.0f, false);
    object.mSetActive(false);
    ShowSceneMessage("CrankMovedHint");
}

// --- the figure slots ---

eUseResult TLocationG::mLockedSlotTest(ActiveObject& /*object*/, const boost::shared_ptr<Item>& item)
{
    if (React(item, "Figure", "FigureSlotWarning", true) || React(item, "Crank", "CrankSlotWarning", true) ||
        React(item, "Lever", "LeverSlotWarning", true))
        return eUseFailure;
    return eUseIgnored;
}

eUseResult TLocationG::mOpenedSlotTest(ActiveObject& /*object*/, const boost::shared_ptr<Item>& item)
{
    return React(item, "Lever", "LeverSlotWarning", true) ? eUseFailure : eUseIgnored;
}

void TLocationG::mFigureAlign(ItemSlot& slot, boost::shared_ptr<Item>& item, bool inserted)
{
    if (item && slot.GetTransform())
    {
        const Plox::PloxVector2 at = slot.GetTransform()->GetAbsolutePosition();
        item->SetPosition(at.x, at.y);
    }
    if (inserted)
        PlayOnce("SND_MG_FIGURE_INSERT");
}

void TLocationG::mFigureOk(ItemSlot& slot, boost::shared_ptr<Item>& item, bool placed)
{
    miFiguresPlaced += placed ? 1 : -1;
    if (placed)
    {
        slot.mLockSlot(true);
        slot.mwsHint = SceneText("FigureOkHint");
        if (item)
            item->SetClickDisabled(true);
    }
    if (miFiguresPlaced >= kFigureCount)
    {
        for (const boost::shared_ptr<ItemSlot>& each : mpFigureSlots)
            if (each)
                each->mLockSlot(true);
        // The teeth of the face sink 20 pixels and free the rope.
        if (mpFaceTeeth)
            AddMoveController(mpFaceTeeth, 0.0f, 5.0f, 4.0f, 0.0f, true);
        PlaySoundNamed("SND_MG_MOVE_LOOP", 0, 1.0, true, 4.0f, false);
        if (const boost::shared_ptr<Item> rope = CreateItemFull(G::kRope.name, G::kRope.type, G::kRope.record, "_root.Face"))
            PlaceItem(rope, 0.0f, 0.0f, true);
        RestartParticle("_root.Face.RopePar");
        if (mpHintScene)
            ShowHintScene(mpHintScene);
    }
    WriteLog("%d figurek w odpowiednich pozycjach", miFiguresPlaced);
}

// --- observations and the lianas ---

void TLocationG::mObservation1(ActiveObject& object)
{
    if (mbG1ObservationMade)
        return;
    mbG1ObservationMade = true;
    ActiveObject::SetClickHandler(object.LockSelfAs<ActiveObject>(), ActiveObject::ObjectCallback());
    Plox::PloxVector2 at(0.0f, 0.0f);
    if (object.GetTransform())
        at = object.GetTransform()->GetAbsolutePosition();
    RevealObservable(at.x, at.y, "G1", "G1_Observation1", StringText("G1_NOTE_OBS_1"), SceneText("Observation1"),
                     0.2f);
}

eUseResult TLocationG::mLianasTest(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return React(item, "Machete", "MacheteLianasHint", false) ? eUseFailure : eUseIgnored;
}

// --- the bat ---

void TLocationG::PostBatStep(float delay)
{
    mBatChain = mCommands.PushCommand(boost::shared_ptr<TCommand>(
        new TCommand(TCommand::Action(boost::bind(&TLocationG::BatChainStep, this)), 0.0f, delay, false)));
}

void TLocationG::BatChainStep()
{
    mBatChain.reset();
    mMakeAnimBat();
}

void TLocationG::mMakeAnimBat()
{
    // One chain only: a step called while the next one waits does nothing.
    if (IsChainPending(mBatChain))
        return;
    if (IsShowing(mSubGameG1))
    {
        float flight = 0.0f;
        SpawnFlyingBat(*this, "SND_COMMON_NETOPEREK", mpFlyingBat, &flight);
        PostBatStep(flight + 3.0f + Plox::RandomFloat(10.0f));
        if (mpFlyingBat && mScene != nullptr)
            mScene->CallOnClip("_root.FlyingBat", mpFlyingBat, "FlyingBat", false);
        return;
    }
    // In the cenote the next try comes after 40, 46, 52, 58 or 64 seconds.
    PostBatStep(float(gBatRandom.Next() % 5) * 6.0f + 40.0f);
}

// --- between the dungeon and the cenote ---

void TLocationG::mSwitchToCenote(ActiveObject& /*object*/)
{
    SwitchSubScene(&mSubGameG2);
}

void TLocationG::mSwitchToDungeon(ActiveObject& /*object*/)
{
    SwitchSubScene(&mSubGameG1);
}

void TLocationG::SwitchSubScene(sSubGame* target)
{
    if (target == nullptr || target == mActiveSubGame)
        return;
    const bool searchRunning = mpHOList && mpHOList->IsActive() && !mpHOList->IsCompleted();
    if (IsShowing(mSubGameG2) && !mbHOCompleted)
    {
        if (mInventory)
            mInventory->mSetActive(false);
        if (mHud)
            mHud->SetHudMode(1);
        SwitchHudBackToInventory();
    }
    const bool toCenote = target == &mSubGameG2;
    if (toCenote && !mbHOCompleted && !mbG2Undiscovered)
        ShowListBar();
    EnterSubGame(target);
    if (toCenote && !mbHOCompleted && !mbG2Undiscovered && mpHOList && !searchRunning && !mpHOList->IsCompleted())
        mpHOList->Start();
    if (IsShowing(mSubGameG1) && mbG1Undiscovered)
    {
        MarkDiscovered("G1");
        mbG1Undiscovered = false;
    }
    if (IsShowing(mSubGameG2) && mbG2Undiscovered)
    {
        // The first visit: the search starts when the start message is closed.
        MarkDiscovered("G2");
        mbG2Undiscovered = false;
    }
}
