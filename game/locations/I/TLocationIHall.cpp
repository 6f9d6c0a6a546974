// Location I's hall I1: the trap's pointer and its minigame, the two doors with their minigames
// (sliding blocks for the door to I2, rotating pipes for the door to I3), the trace, the broken
// stalactites and their search, the barrel and the statues; and the moves between the sub-scenes.

#include "game/locations/I/TLocationI.h"

#include "framework/base/Log.h"
#include "framework/scene/Scene.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"
#include "game/core/TakeUseHints.h"
#include "game/locations/I/TLocationITables.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/minigames/pipes/TRotateGame.h"
#include "game/minigames/sliders/SlidersMinigame.h"
#include "game/minigames/trap/TrapMiniGame.h"
#include "game/screens/LocationFactory.h"

#include <boost/bind/bind.hpp>

#include <algorithm>

namespace
{
// The hover cursors of things that lead nowhere yet and of things to open.
constexpr int kPlainCursor = 0;
constexpr int kOpenCursor = 13;
// The stalactites arrive in the hand this long after their search ends.
constexpr float kStalactitesDelay = 2.0f;
} // namespace

// --- minigames ---

void TLocationI::LaunchGame(boost::shared_ptr<GamesBase>& game, const char* className, const std::string& instance,
                            const boost::function<void(bool)>& onFinish, const boost::function<void()>& onLeave)
{
    if (!game)
    {
        MinigameRequest request;
        request.instance = instance;
        request.onFinish = onFinish;
        request.onLeave = onLeave;
        game = ConstructMinigame(className, mHost, request);
        if (!game)
        {
            WriteLog("TLocationI: brak minigry '%s'", className);
            return;
        }
    }
    LaunchMinigame(*this, game);
}

void TLocationI::mStartTrap(ActiveObject& /*object*/)
{
    if (mbTrapWon)
        return;
    mbTrapLaunched = true;
    LaunchGame(
        mpTrapGame, TrapMiniGame::kClassName, "I",
        [this](bool won)
        {
            if (won)
                mWinTrap();
        },
        boost::bind(&TLocationI::mOnMinigameExit, this));
}

void TLocationI::mWinTrap()
{
    if (mbTrapWon)
        return;
    mbTrapWon = true;
    for (const boost::shared_ptr<ActiveObject>& statute : mpStatutes)
        SetHintText(statute, SceneText("StatuteHint2"));
    SetHintText(mpBrokenStals, L"");
    if (mpI1GamePtrs[0])
        mpI1GamePtrs[0]->mMinigamePointerEnable(false);
    for (int door = 0; door < 2; ++door)
    {
        if (mpI1GamePtrs[door + 1])
            mpI1GamePtrs[door + 1]->mMinigamePointerEnable(true);
        SetHintText(mpDoors[door], L"");
    }
    SetHoverCursor(mpStatutes[1], kPlainCursor);
    SetHoverCursor(mpStatutes[2], kPlainCursor);
    SetHoverCursor(mpBrokenStals, kOpenCursor);
    if (mpTrapHint)
        mpTrapHint->SetCount(0);
}

void TLocationI::mOnMinigameExit()
{
    if (mHud)
        mHud->SetHudMode(2);
    SwitchHudBackToInventory();
}

// --- the doors ---

void TLocationI::mGate1Click(ActiveObject& /*object*/)
{
    if (!mbTrapWon)
        return;
    if (mbDoorOpened[0])
        GoToI2();
    else
        LaunchDoorMinigame(0);
}

void TLocationI::mGate2Click(ActiveObject& /*object*/)
{
    if (!mbTrapWon)
        return;
    if (mbDoorOpened[1])
        GoToI3();
    else
        LaunchDoorMinigame(1);
}

void TLocationI::LaunchDoorMinigame(int door)
{
    door = std::clamp(door, 0, 1);
    const boost::function<void(bool)> onWin = [this, door](bool won)
    {
        if (won)
            mWinSliders(door);
    };
    if (door == 0)
        LaunchGame(mpDoorGames[0], SlidersMinigame::kClassName, "Third", onWin, {});
    else
        LaunchGame(mpDoorGames[1], TRotateGame::kClassName, kRotateScene, onWin, {});
    mbDoorGameStarting = false;
}

void TLocationI::mWinSliders(int door)
{
    door = std::clamp(door, 0, 1);
    if (mbDoorOpened[door])
        return;
    mbDoorOpened[door] = true;
    SetHintText(mpDoors[door], L"");
    if (mpDoorHints[door])
        mpDoorHints[door]->SetCount(0);
    if (mpI1GamePtrs[door + 1])
        mpI1GamePtrs[door + 1]->mMinigamePointerEnable(false);
    if (mpDoorArrows[door])
        mpDoorArrows[door]->Enable(true);
    // The door's picture is in I1, whichever sub-scene shows when the minigame ends.
    if (Scene* scene = mSubGameI1.mScene.get())
        SetClipEnabledIn(door == 0 ? "_root.Gate1" : "_root.Gate2", scene, false);
}

// --- moves between the sub-scenes ---

void TLocationI::GoToI2()
{
    MarkDiscovered("I2");
    EnterSubGame(&mSubGameI2);
}

void TLocationI::GoToI3()
{
    if (!mbI3Allowed && mpI1Trace)
    {
        RevealI1Trace(*mpI1Trace, true);
        if (IsMessageShowing())
        {
            // The player closes the trace's message and the door is tried again: now it leads on.
            mOnMessageClosed = [this] { GoToI3(); };
            return;
        }
        // No text to read (the scene lacks it): nothing would close, and the next message shown
        // anywhere in I would carry the player into I3. The door leads on at once instead.
    }
    MarkDiscovered("I3");
    EnterSubGame(&mSubGameI3);
}

void TLocationI::mGotoI1Click(ActiveObject& /*object*/)
{
    EnterSubGame(&mSubGameI1);
}

void TLocationI::mShelfClick(ActiveObject& /*object*/)
{
    EnterSubGame(&mSubGameI1);
}

// --- the trace ---

void TLocationI::mI1Trace(ActiveObject& object)
{
    if (mbTrapWon)
        RevealI1Trace(object, false);
    else
        ShowSceneMessage("Trace1Hint1");
}

void TLocationI::RevealI1Trace(ActiveObject& trace, bool silent)
{
    if (mbTraceFound)
        return;
    trace.mOnClick.clear();
    mbTraceFound = true;
    mbI3Allowed = true;
    int x = 0;
    int y = 0;
    ObjectPosition(trace, x, y);
    RevealTrace(float(x), float(y), "I1", "I_SignHint0", StringText("I_NOTE_TRACE_1"), SceneText("Trace1Hint2"),
                0.2f, silent);
}

void TLocationI::mI1AllowI3()
{
    mbI3Allowed = true;
}

// --- the stalactites ---

void TLocationI::mStalsClick(ActiveObject& object)
{
    if (mbStalsHOWon || !mbTrapWon)
        return;
    object.mwsHint.clear();
    OpenSearchAfterFade(mHOStalactites);
}

void TLocationI::OpenSearchAfterFade(HOSubgame& search)
{
    const float fade = FadeOut();
    // Under a registered name, the search by its number: a state saved during the fade still
    // opens the search after a load.
    AddCommand(boost::bind(&TLocationI::mOpenSearch, this, &search == &mHOIsland ? kIslandSearch : kStalactitesSearch),
               fade);
}

void TLocationI::mOpenSearch(int which)
{
    OpenSearch(which == kIslandSearch ? mHOIsland : mHOStalactites);
}

void TLocationI::CloseSearch(HOSubgame& search, sSubGame& back)
{
    EnterSubGame(&back);
    search.Start(&back);
    SwitchHudBackToInventory();
}

void TLocationI::mStalsWin()
{
    if (mbStalsHOWon)
        return;
    CloseSearch(mHOStalactites, mSubGameI1);
    mbStalsHOWon = true;
    if (mpStalsHint)
        mpStalsHint->SetCount(0);
    SetHoverCursor(mpBrokenStals, kPlainCursor);
    AddScreenCommand(boost::bind(&TLocationI::mSpawnAllStals, this), 0.0f, kStalactitesDelay);
}

void TLocationI::mSpawnAllStals()
{
    if (!mpBrokenStals)
        return;
    // The stalactites come out of I1, whichever sub-scene shows now.
    sSubGame* shown = mActiveSubGame;
    SetActiveSubGame(&mSubGameI1);
    CreateItemInHand(*mpBrokenStals, I::kStalactites.name, I::kStalactites.type, I::kStalactites.record);
    SetActiveSubGame(shown);
    CancelHeldItem();
}

// --- the barrel and the statues ---

eUseResult TLocationI::mBarrelTest(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    if (!item || item->msName != "Stone")
        return mbBarrelCrushed ? eUseIgnored : WarnIfNamed(item, "Machete", "MacheteBarrelWarning");
    item.reset();
    int board = 1;
    for (const I::ItemDesc& desc : I::kBoards)
    {
        const std::string place = "_root.Board" + std::to_string(board++);
        if (const boost::shared_ptr<Item> made = CreateItemFull(desc.name, desc.type, desc.record, place))
            PlaceItem(made, 0.0f, 0.0f, true);
    }
    PlayEffect("SND_MI_BARREL_CRUSH");
    RestartFader("_root.BarrelImg");
    SetClipEnabled("_root.BigRock", true);
    if (mpBigRockTrigg)
        mpBigRockTrigg->mSetActive(true);
    object.mwsHint.clear();
    mbBarrelCrushed = true;
    return eUseSuccess;
}

eUseResult TLocationI::mTestStatute(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return WarnIfNamed(item, "Machete", "MacheteStatuteWarning");
}

eUseResult TLocationI::mStalsTest(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return WarnIfNamed(item, "Machete", "MacheteStalsWarning");
}
