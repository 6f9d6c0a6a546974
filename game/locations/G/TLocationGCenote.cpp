// Location G's cenote G2: the hidden-object search that yields the three figures and frees the
// lever, the stone pushed aside with the lever, the raft bound from the planks with the rope and
// pushed onto the water, the columns, the statue, the children's trace, the jumping fish and the
// way out through the tunnel: cutscene 5 and the hand-over to location H.

#include "game/locations/G/TLocationG.h"

#include "framework/base/Log.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TCommand.h"
#include "framework/scene/TFader.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TTransModifer.h"
#include "framework/scene/cFaderControler2.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"
#include "game/locations/G/TLocationGTables.h"
#include "game/screens/Cutscene.h"
#include "game/screens/HudDecorations.h"
#include "game/screens/LocationFactory.h"

#include <boost/bind/bind.hpp>

#include <algorithm>
#include <limits>

namespace
{
// Times read from the scene are at least this long, so a zero in the data divides by nothing.
constexpr float kShortestTime = 0.01f;
// The fish's next try when a jump answers no positive wait.
constexpr float kShortestFishWait = 1.0f;

float ReadTime(const Scene* scene, const char* name, float fallback)
{
    float value = fallback;
    if (scene != nullptr)
        scene->GetFloatVar(name, value, fallback);
    return std::clamp(value, kShortestTime, std::numeric_limits<float>::max());
}
} // namespace

// --- the search ---

void TLocationG::ShowListBar()
{
    ReturnHeldItem();
    if (mInventory)
        mInventory->mSetActive(false);
    if (!mpHOList)
        return;
    mpHOList->mSetActive(false);
    if (mHud)
        mHud->SetHudMode(0);
    SwitchHud(1, boost::bind(&HiddenObjectsList::mSetActive, mpHOList, true));
}

void TLocationG::StartSearchIfDue()
{
    // While the first visit is being entered (its flag still set) a message closed by the walk
    // itself starts nothing: the search waits for the cenote's own start message.
    if (!IsShowing(mSubGameG2) || mbG2Undiscovered || mbHOCompleted || !mpHOList || mpHOList->IsActive() ||
        mpHOList->IsCompleted())
        return;
    ShowListBar();
    mpHOList->Start();
}

void TLocationG::OnMessageClosed()
{
    StartSearchIfDue();
}

void TLocationG::mHOCompleted()
{
    mbHOCompleted = true;
    CreateOverlays(false);
    if (mInventory)
        mInventory->mSetActive(false);
    SwitchHud(0, boost::bind(&TLocationG::mSpawnFoundItems, this));
    if (mpLever)
    {
        mpLever->mbPickable = true;
        mpLever->mbGlimmering = true;
        mpLever.reset();
    }
}

void TLocationG::mSpawnFoundItems()
{
    if (mInventory)
        mInventory->mSetActive(true);
    // The figures lie in the cenote, whichever sub-scene shows when the HUD is back.
    sSubGame* shown = mActiveSubGame;
    SetActiveSubGame(&mSubGameG2);
    for (const G::ItemDef& figure : G::kFigures)
        if (const boost::shared_ptr<Item> item = CreateItem(figure.name, figure.type, figure.record))
            PlaceItem(item, 0.0f, 0.0f, true);
    SetActiveSubGame(shown);
}

// --- the stone and the lever ---

eUseResult TLocationG::mRockTest(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    if (!item || item->msName != G::kLever.name)
    {
        if (React(item, "Machete", "MacheteRockWarning", false) || React(item, "Rope", "RopeRockWarning", false) ||
            React(item, "Figure", "FigureRockWarning", true) || React(item, "Crank", "CrankRockWarning", true))
            return eUseFailure;
        return eUseIgnored;
    }
    item.reset();
    object.mSetActive(false);
    if (mpLeverOk)
        mpLeverOk->mSetActive(true);
    if (const boost::shared_ptr<Plox::TImageExRenderable> lever = FindImageNode("_root.LeverImg.Img"))
        lever->mSetVisible(true);
    PlayOnce("SND_MG_LEVER_MAKING");
    ShowSceneMessage("RockMovedHint");
    return eUseSuccess;
}

void TLocationG::mMoveStone(ActiveObject& object)
{
    object.mSetActive(false);
    Plox::PloxVector2 stoneTrans(10.0f, -10.0f);
    float stoneRot = 0.0f;
    float leverRot = 0.0f;
    if (mScene != nullptr)
    {
        mScene->GetVectorVar("StoneTrans", stoneTrans, Plox::PloxVector2(10.0f, -10.0f));
        mScene->GetFloatVar("StoneRot", stoneRot, 0.0f);
        mScene->GetFloatVar("LeverRot", leverRot, 0.0f);
    }
    const float stoneTime = ReadTime(mScene, "StoneTime", 0.5f);
    const float leverTime = ReadTime(mScene, "LeverTime", 0.5f);
    // The stone and the lever are checked: a scene without them loses that motion only.
    if (const boost::shared_ptr<Clip> stone = RequiredClip("_root.Stone"))
    {
        AddMoveController(stone->GetTransform(), stoneTrans.x / stoneTime, stoneTrans.y / stoneTime, stoneTime, 0.0f,
                          true);
        AddRotationController(stone->GetTransform(), stoneRot / stoneTime, stoneTime, 0.0f, true);
    }
    if (const boost::shared_ptr<Plox::TFaderInf> shadow = FindFader("_root.StalShadow"))
    {
        shadow->SetFadeInTime(leverTime);
        shadow->SetLoopForever(false);
        shadow->SetRepeatCount(0);
        shadow->Restart();
    }
    if (const boost::shared_ptr<Clip> lever = RequiredClip("_root.LeverImg"))
        AddRotationController(lever->GetTransform(), leverRot / leverTime, leverTime, 0.0f, true);
    PlayOnce("SND_MG_LEVER_USE");
    mbStoneMoved = true;
    if (mpPlanksTrigg)
        mpPlanksTrigg->mwsHint = SceneText("PlanksHint2");
}

// --- the raft ---

eUseResult TLocationG::mPlanksTest(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    if (!item || item->msName != G::kRope.name || !mbStoneMoved)
    {
        // A rope before the stone moved is passed on without a word.
        if (item && item->msName == G::kMachete.name)
        {
            ShowSceneMessage("MachetePlanksWarning");
            return eUseFailure;
        }
        return eUseIgnored;
    }
    item.reset();
    object.mSetActive(false);
    if (mpRaftBorder)
        mpRaftBorder->mSetActive(true);
    if (const boost::shared_ptr<Plox::TImageExRenderable> planks = FindImageNode("_root.Planks"))
        planks->mSetVisible(false);
    PlayOnce("SND_MG_RAFT_BUILD");
    if (const boost::shared_ptr<Plox::TImageExRenderable> raft = FindImageNode("_root.Raft.A"))
    {
        raft->mSetVisible(true);
        raft->GetFader()->SetAlpha(0.0f);
        AddFadeToCommand(raft->GetFader(), mCommands, 1.0f, 0.3f, 0.0f);
        raft->RestartAnimation();
        raft->Play();
    }
    RestartParticle("_root.Raft.dust");
    SetParticleStoppedDelayed("_root.Raft.dust", 1.5f, true);
    if (mpWater)
        mpWater->mwsHint = SceneText("WaterHint2");
    return eUseSuccess;
}

void TLocationG::mUseRaft(ActiveObject& object)
{
    Plox::PloxVector2 target(512.0f, 200.0f);
    if (mScene != nullptr)
        mScene->GetVectorVar("RaftWater", target, Plox::PloxVector2(512.0f, 200.0f));
    const float moveTime = ReadTime(mScene, "RaftMoveTime", 2.0f);
    if (!mbTraceFound)
        RevealChildrenTrace(true);
    if (const boost::shared_ptr<Clip> raft = mScene != nullptr ? mScene->GetClipAs("_root.Raft") : nullptr)
    {
        const Plox::PloxVector2 from = raft->GetTransform()->GetAbsolutePosition();
        AddMoveController(raft->GetTransform(), (target.x - from.x) / moveTime, (target.y - from.y) / moveTime,
                          moveTime, 0.0f, true);
        if (const boost::shared_ptr<Plox::TImageExRenderable> planks = FindImageNode("_root.Raft.A"))
            AddFadeToCommand(planks->GetFader(), mCommands, 0.0f, moveTime, 0.0f);
        if (const boost::shared_ptr<Plox::TFaderInf> floating = FindFader("_root.Raft.B"))
        {
            floating->SetFadeInTime(moveTime);
            floating->Restart();
        }
        if (const boost::shared_ptr<Plox::TFaderInf> water = FindFader("_root.Raft.RaftWater"))
        {
            water->SetFadeInTime(0.5f);
            AddScreenCommand([water] { water->Restart(); }, 0.0f, 0.75f * moveTime, false);
        }
        if (const boost::shared_ptr<Clip> bobbing = mScene->GetClipAs("_root.Raft.B"))
        {
            // Once on the water, the raft bobs.
            const boost::shared_ptr<TWaver> waver(new TWaver);
            waver->fWaveScaleY = 1.0f;
            waver->fWaveSpeedY = 0.5f;
            waver->fRotateScale = 2.0f;
            waver->fRotateSpeed = 0.5f;
            AddScreenCommand([waver] { waver->Reset(); }, 0.0f, moveTime, false);
            AddScreenCommand([bobbing, waver] { bobbing->SetModifier(waver); }, 0.0f, moveTime, false);
        }
        PlayOnce("SND_MG_RAFT_ON_WATER");
    }
    if (mpTunnel)
        mpTunnel->mwsHint.clear();
    if (mpArrowH1)
        mpArrowH1->Enable(true);
    object.mSetActive(false);
    if (mpRaftWaterButton)
        mpRaftWaterButton->mSetActive(true);
    mbRaftOnWater = true;
    const boost::shared_ptr<ActiveObject> statue = mpStatute;
    AddScreenCommand(
        [statue]
        {
            if (statue)
                statue->mwsHint.clear();
        },
        0.0f, moveTime, false);
}

void TLocationG::mUseWaterRaft(ActiveObject& /*object*/)
{
    ShowSceneMessage("RaftOnWaterUseHint");
}

// --- columns, statue, tunnel tests ---

eUseResult TLocationG::mColumnTest(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return React(item, "Machete", "ColumnHitWarning", false) ? eUseFailure : eUseIgnored;
}

eUseResult TLocationG::mStatuteTest(ActiveObject& /*object*/, boost::shared_ptr<Item>& /*item*/)
{
    return eUseIgnored;
}

eUseResult TLocationG::mTunnelDef(ActiveObject& /*object*/, boost::shared_ptr<Item>& /*item*/)
{
    return eUseIgnored;
}

// --- the statue's observation and the children's trace ---

void TLocationG::mObservation2(ActiveObject& object)
{
    if (!mbRaftOnWater)
        return;
    ActiveObject::SetClickHandler(object.LockSelfAs<ActiveObject>(), ActiveObject::ObjectCallback());
    Plox::PloxVector2 at(0.0f, 0.0f);
    if (object.GetTransform())
        at = object.GetTransform()->GetAbsolutePosition();
    RevealObservable(at.x, at.y, "G2", "G2_Observation1", StringText("G2_NOTE_OBS_1"),
                     mSubGameG2.mScene->GetWideString("Observation2", L""), 0.2f);
}

void TLocationG::mTraceClick(ActiveObject& /*object*/)
{
    if (!mbTraceFound)
        RevealChildrenTrace(false);
}

void TLocationG::RevealChildrenTrace(bool noScore)
{
    mbTraceFound = true;
    Plox::PloxVector2 at(0.0f, 0.0f);
    if (mpG2Trace)
    {
        ActiveObject::SetClickHandler(mpG2Trace, ActiveObject::ObjectCallback());
        if (mpG2Trace->GetTransform())
            at = mpG2Trace->GetTransform()->GetAbsolutePosition();
    }
    RevealTrace(at.x, at.y, "G2", "G2_ChildrenTrace", StringText("G2_CHILDREN_TRACE_NOTE1"),
                mSubGameG2.mScene->GetWideString("ChildrenTrace", L""), 0.2f, noScore);
}

// --- the way out ---

void TLocationG::mTunnelClick(ActiveObject& /*object*/)
{
    if (mbRaftOnWater)
        LeaveThroughTunnel();
}

void TLocationG::LeaveThroughTunnel()
{
    PlayOnce("SND_COMMON_NEXT_LOCATION");
    const float fade = FadeOut();
    const CommandPtr command = AddCommand(TCommand::Action(), fade);
    command->AddOnFinish(boost::bind(&TLocationG::mShowCutsceneOnEnd, this));
}

void TLocationG::mShowCutsceneOnEnd()
{
    StopSoundNamed(kFireSound, true);
    AddNotebookNoteFromTexts("CUTSCENE5_TEXT", "G1");
    mpCutscene = PlayCutscene(kCutsceneFile);
    if (mpCutscene)
        mpCutscene->SetFinishCallback(boost::bind(&TLocationG::GoToNextLocation, this));
    else
        GoToNextLocation();
}

void TLocationG::GoToNextLocation()
{
    const CommandPtr command = AddCommand(TCommand::Action(), 0.0f);
    const boost::shared_ptr<GamesBase> next = ConstructLocation(kNextLocation, mHost);
    if (mpCutscene && mHost != nullptr)
        mHost->RemoveScreenDeferred(mpCutscene.get());
    if (!next)
    {
        // Without the next location the player stays here rather than on a black screen.
        WriteLog("Brak lokacji '%s' - zostaję w %s", kNextLocation, GetClassName());
        command->Cancel();
        FadeIn();
        return;
    }
    SetActiveSubGame(nullptr);
    // G saves nothing here: the next location saves its own state once it is set up.
    ScheduleHandOverAfter(command, next);
}

// --- the fish ---

void TLocationG::PostFishStep(float delay)
{
    mFishChain = mCommands.PushCommand(boost::shared_ptr<TCommand>(
        new TCommand(TCommand::Action(boost::bind(&TLocationG::FishChainStep, this)), 0.0f, delay, false)));
}

void TLocationG::FishChainStep()
{
    mFishChain.reset();
    mFishAnim(0.0f);
}

void TLocationG::mFishAnim(float wait)
{
    if (IsChainPending(mFishChain))
        return;
    if (IsShowing(mSubGameG1) || IsShowing(mSubGameG2))
    {
        // One jump per call; a jump that answers no positive wait takes the shortest one, so
        // the loop never spins.
        if (wait <= 0.0f)
            wait = SpawnFishJumps(*this);
        if (!(wait > 0.0f))
            wait = kShortestFishWait;
    }
    else
    {
        wait = 5.0f;
    }
    PostFishStep(wait);
}
