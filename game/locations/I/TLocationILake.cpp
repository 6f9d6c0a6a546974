// Location I's cliff I2 and lake I3: the roots the machete cuts, the bridge that takes the three
// boards, the thick root that opens the island's search, the raft built on Island2 from the
// stalactites, the thin roots and the long plank, the crossing, the relief, the gate's minigame and
// the end of the location: cutscene 7 and the hand-over to location J.

#include "game/locations/I/TLocationI.h"

#include "framework/base/Log.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TCommand.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ScreenHost.h"
#include "game/locations/I/TLocationITables.h"
#include "game/minigames/hiddenmatching/HiddenMatchingElements.h"
#include "game/screens/Cutscene.h"
#include "game/screens/LocationFactory.h"

#include <boost/bind/bind.hpp>

namespace
{
bool IsNamed(const boost::shared_ptr<Item>& item, const char* name)
{
    return item && item->msName == name;
}
} // namespace

// --- I2: the roots and the bridge ---

eUseResult TLocationI::mRootsTest(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    if (!IsNamed(item, "Machete"))
        return eUseIgnored;
    object.mUseTest.clear();
    object.mSetActive(false);
    SetClipEnabled("_root.RootsImg", false);
    CreateItemInHand(object, I::kThinRoots.name, I::kThinRoots.type, I::kThinRoots.record);
    ShowSceneMessage("RootsPickup");
    PlayEffect("SND_COMMON_BUSH_CUT_01");
    return eUseSuccess;
}

eUseResult TLocationI::mBridgeTest(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    if (!item || item->msType != "Board")
        return WarnIfNamed(item, "Machete", "MacheteBridgeWarning");
    ++miBoardsPlaced;
    SetClipEnabled("_root.Board" + std::to_string(miBoardsPlaced), true);
    if (miBoardsPlaced >= kBoardCount)
    {
        object.mUseTest.clear();
        if (mpPlankTrigg)
            mpPlankTrigg->mSetActive(false);
        ShowSceneMessage("AllBoardOK");
    }
    PlayEffect("SND_MI_MBRIDGE_REPAIR");
    item.reset();
    return eUseSuccess;
}

// --- I3: the thick root and the island's search ---

eUseResult TLocationI::mI3RootTest(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    if (!IsNamed(item, "Machete"))
        return eUseIgnored;
    object.mSetActive(false);
    SetClipEnabled("_root.RootImg", false);
    CreateItemInHand(object, I::kThickRoot.name, I::kThickRoot.type, I::kThickRoot.record);
    ShowSceneMessage("RootPickup");
    PlayEffect("SND_COMMON_BUSH_CUT_01");
    return eUseSuccess;
}

eUseResult TLocationI::mIslands1Test(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    if (!mbIslandHOWon && IsNamed(item, "ThickRoot"))
    {
        item.reset();
        mI3StartHO();
        return eUseSuccess;
    }
    if (WarnIfNamed(item, "LongPlank", "PlankIslands1Warning") == eUseFailure)
        return eUseFailure;
    return WarnIfNamed(item, "Machete", "MacheteIslands1Warning");
}

void TLocationI::mIslands1Click(ActiveObject& /*object*/) {}

void TLocationI::mI3StartHO()
{
    if (mbIslandHOWon)
        return;
    OpenSearchAfterFade(mHOIsland);
}

void TLocationI::mI3WinHO()
{
    if (mbIslandHOWon)
        return;
    CloseSearch(mHOIsland, mSubGameI3);
    if (mHost != nullptr)
    {
        mHost->SelectCursor(0);
        // Not saved: the cursor is no part of the state; a loaded location shows its own.
        AddCommand([this] { mHost->SelectCursor(0); }, 0.1f, false);
    }
    if (mpI3Island)
        mpI3Island->mSetActive(false);
    if (mpIsland2)
        mpIsland2->mSetActive(true);
    SetClipEnabled("_root.Islands1", false);
    SetClipEnabled("_root.Islands2", true);
    mbIslandHOWon = true;
    ShowSceneMessage("HOWin");
}

// --- I3: the raft ---

void TLocationI::ShowRaftReady(ActiveObject& island)
{
    island.mwsHint.clear();
    if (mpHintScene)
        ShowHintScene(mpHintScene);
}

eUseResult TLocationI::mIslands2Test(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    if (meRaftStage == RaftNone && IsNamed(item, "StalsAll"))
    {
        item.reset();
        SetClipEnabled("_root.Islands2", false);
        SetClipEnabled("_root.Islands3", true);
        meRaftStage = RaftStalactites;
        PlayEffect("SND_MI_STALS_ISLANDS");
        return eUseSuccess;
    }
    if (IsNamed(item, "ThinRoots"))
    {
        if (meRaftStage == RaftNone)
        {
            // Nothing to tie yet: the roots stay in the hand, and no hint after this one may
            // count the raft as begun. Answered as a refusal, so the base neither scores it nor
            // reports the roots used on the island.
            ShowSceneMessage("StalsNeeded");
            return eUseFailure;
        }
        if (meRaftStage == RaftTied)
            return eUseSuccess;
        item.reset();
        SetClipEnabled("_root.Islands3", false);
        SetClipEnabled("_root.Islands4", true);
        meRaftStage = RaftTied;
        PlayEffect("SND_MI_ROOTS_STALS");
        ShowSceneMessage("RaftFinished");
        object.mwsHint.clear();
        if (mbRaftStickSet)
            ShowRaftReady(object);
        else
            object.mwsHint = SceneText("RaftStickNeeded");
        return eUseSuccess;
    }
    if (IsNamed(item, "LongPlank"))
    {
        item.reset();
        mbRaftStickSet = true;
        PlayEffect("SND_MI_PLANK_RAFT");
        SetClipEnabled("_root.IslandsStick", true);
        if (meRaftStage == RaftTied)
            ShowRaftReady(object);
        ShowSceneMessage("RaftStick");
        return eUseSuccess;
    }
    if (WarnIfNamed(item, "Machete", "MacheteIslands2Warning") == eUseFailure)
        return eUseFailure;
    return WarnIfNamed(item, "Board", "BoardIslands2Warning");
}

void TLocationI::mIslands2Click(ActiveObject& object)
{
    if (meRaftStage != RaftTied || !mbRaftStickSet)
        return;
    PlayEffect("SND_MI_SWIM");
    SetHintText(mpI3Gate, L"");
    SetHintText(mpStairs, L"");
    if (mpI1Trigg)
        mpI1Trigg->mSetActive(false);
    if (mpArrowI1FromI3)
        mpArrowI1FromI3->Enable(false);
    RestartFader("_root.Raft");
    if (mpMovedRaft)
        mpMovedRaft->mSetActive(true);
    RestartFader("_root.Islands4");
    RestartFader("_root.IslandsStick");
    object.mSetActive(false);
    mbRaftSailed = true;
    mpGateGamePtr = CreateMinigamePointer("GateMinigamepointer", mpI3Gate, true);
}

// --- I3: the relief and the gate ---

void TLocationI::mI3ReliefClick(ActiveObject& object)
{
    if (!mbRaftSailed)
        return;
    object.mOnClick.clear();
    object.mwsHint.clear();
    int x = 0;
    int y = 0;
    ObjectPosition(object, x, y);
    RevealObservable(float(x), float(y), "I3", "I3_Observation1", StringText("I3_NOTE_OBS_1"),
                     SceneText("Reliefhint2"), 0.2f);
}

void TLocationI::mI3GateClick(ActiveObject& /*object*/)
{
    if (!mbRaftSailed)
        return;
    LaunchGame(
        mpGateGame, HiddenMatchingElements::kClassName, "",
        [this](bool won)
        {
            if (won)
                mI3OnGateMinigameFinished();
        },
        {});
}

void TLocationI::mI3OnGateMinigameFinished()
{
    if (mpGateGamePtr)
        mpGateGamePtr->mMinigamePointerEnable(false);
    if (mpArrowJ)
        mpArrowJ->Enable(true);
    if (mpI3Gate)
        ActiveObject::SetClickHandler(mpI3Gate,
                                      boost::bind(&TLocationI::mI3GateClickNextLocation, this, boost::placeholders::_1));
}

eUseResult TLocationI::mI3ReliefTest(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return WarnIfNamed(item, "Machete", "MacheteReliefWarning1");
}

eUseResult TLocationI::mI3BigIslandTest(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return WarnIfNamed(item, "Machete", "MacheteBigIslandWarning");
}

eUseResult TLocationI::mI3BridgeTest(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return WarnIfNamed(item, "Machete", "MacheteBridgeWarning");
}

// --- the end of the location ---

void TLocationI::mI3GateClickNextLocation(ActiveObject& /*object*/)
{
    LeaveThroughGate();
}

void TLocationI::LeaveThroughGate()
{
    PlayEffect("SND_COMMON_NEXT_LOCATION");
    const float fade = FadeOut();
    AddCommand(boost::bind(&TLocationI::mShowCutsceneOnEnd, this), fade);
}

void TLocationI::mShowCutsceneOnEnd()
{
    AddNotebookNoteFromTexts("CUTSCENE7_TEXT", "I1");
    mpEndCutscene = PlayCutscene(kCutsceneFile);
    if (mpEndCutscene)
        mpEndCutscene->SetFinishCallback(boost::bind(&TLocationI::GoToNextLocation, this));
    else
        GoToNextLocation();
}

void TLocationI::GoToNextLocation()
{
    const boost::shared_ptr<GamesBase> next = ConstructLocation(kNextLocation, mHost);
    if (mpEndCutscene && mHost != nullptr)
        mHost->RemoveScreenDeferred(mpEndCutscene.get());
    if (!next)
    {
        // Without the next location the player stays here rather than on a black screen.
        WriteLog("Brak lokacji '%s' - zostaję w %s", kNextLocation, GetClassName());
        FadeIn();
        return;
    }
    const CommandPtr command = AddCommand(TCommand::Action(), 0.0f);
    ScheduleHandOverAfter(command, next);
}
