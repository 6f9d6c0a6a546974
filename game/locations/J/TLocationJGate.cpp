// Location J's gate: asleep until the tenth piece, then its hidden-object search, then open; the
// way out through it reveals the trace the player missed and hands over to the second level of
// the labyrinth, behind which location K waits.

#include "game/locations/J/TLocationJ.h"

#include "framework/base/Log.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "game/core/ActiveObject.h"
#include "game/core/MinigamePointer.h"
#include "game/core/TMenuIntereface.h"
#include "game/core/TakeUseHints.h"
#include "game/minigames/labyrinth/TLabirynth.h"
#include "game/screens/LocationFactory.h"

#include <boost/bind/bind.hpp>

namespace
{
// The open gate slides 100 pixels up in a second, to the sound of moving stone.
constexpr float kGateSpeed = -100.0f;
constexpr float kGateSeconds = 1.0f;
// The HUD's hidden-object bar, shown during the search.
constexpr int kHudListMode = 1;
} // namespace

eUseResult TLocationJ::mJ1GateUse(ActiveObject& /*gate*/, boost::shared_ptr<Item>& item)
{
    return ShowReactionIfNamed(item, "Machete", "MacheteGateWarning", false) ? eUseFailure : eUseIgnored;
}

void TLocationJ::mJ1GateClick(ActiveObject& /*gate*/)
{
    if (miPiecesPlaced != kPieceCount)
        return;
    if (mbHoCompleted)
    {
        mJ1NextLevelTry();
        return;
    }
    if (!mHOSubgame.IsReady())
    {
        // Without its scene the search could never end: the gate opens as after it.
        WriteLog("TLocationJ: brak sceny '%s' - brama otwiera się bez szukania", kHoSceneFile);
        mJ1OnHoCompletedDel();
        return;
    }
    const float fade = FadeOut();
    // Under a registered name: a state saved during the fade still opens the search after a load.
    AddCommand(boost::bind(&TLocationJ::mOpenHoSearch, this), fade);
}

void TLocationJ::mJ1OnHoCompletedDel()
{
    EnterSubGame(&mSubGameJ1);
    mHOSubgame.Start(&mSubGameJ1);
    mpJ1GateGamePtr = CreateMinigamePointer("Mini1", mpJ1Gate, true);
    Scene* scene = mSubGameJ1.mScene.get();
    SetClipEnabledIn("_root.Gate2", scene, false);
    if (const auto gate = scene != nullptr ? scene->GetClip("_root.Gate1") : nullptr)
    {
        AddMoveController(gate, 0.0f, kGateSpeed, kGateSeconds, 0.0f, true);
        PlaySoundNamed("SOUND_GATE_MOVE", 0, 1.0, true, kGateSeconds, false);
    }
    mbHoCompleted = true;
    if (mpGateHint)
        mpGateHint->SetCount(0);
    if (mHud)
        mHud->SetHudMode(kHudListMode);
    SwitchHudBackToInventory();
}

void TLocationJ::mJ1NextLevelTry()
{
    if (mbTraceFound || !mpJ1Trace)
    {
        mJ1NextLevel();
        return;
    }
    mJ1ShowTrace(*mpJ1Trace, true);
    if (!IsMessageShowing())
    {
        // No text to read (the scene lacks it): nothing would close, so J is left at once.
        mJ1NextLevel();
        return;
    }
    mOnMessageClosed = boost::bind(&TLocationJ::mJ1NextLevel, this);
}

void TLocationJ::mJ1NextLevel()
{
    if (mbLeaving)
        return;
    StopSoundNamed("SOUND_GATE_MOVE", false);
    SaveProgress();
    // Both screens are built before the fade: without them the player stays in front of the open
    // gate instead of facing a screen that faded to black for good.
    const boost::shared_ptr<GamesBase> labyrinth = BuildLabyrinth();
    if (!labyrinth)
        return;
    mbLeaving = true;
    const float fade = FadeOut();
    ScheduleHandOver(labyrinth, fade);
}

boost::shared_ptr<GamesBase> TLocationJ::BuildLabyrinth()
{
    const boost::shared_ptr<GamesBase> next = ConstructLocation(kNextLocation, mHost);
    if (!next)
    {
        WriteLog("Brak lokacji '%s' - zostaję w %s", kNextLocation, GetClassName());
        return {};
    }
    MinigameRequest request;
    request.instance = kLabyrinthLevel;
    const boost::shared_ptr<TLabirynth> labyrinth =
        boost::dynamic_pointer_cast<TLabirynth>(ConstructMinigame(kLabyrinthClass, mHost, request));
    if (!labyrinth)
    {
        WriteLog("Brak minigry '%s' - zostaję w %s", kLabyrinthClass, GetClassName());
        return {};
    }
    labyrinth->SetLevelFile(kLabyrinthLevel);
    // The labyrinth holds location K and shows it when it is left finished or skipped.
    labyrinth->SetNextLocation(next);
    return labyrinth;
}

boost::shared_ptr<GamesBase> TLocationJ::RebuildHandOverTarget(const std::string& className)
{
    return className == kLabyrinthClass ? BuildLabyrinth() : TLocationBase::RebuildHandOverTarget(className);
}
