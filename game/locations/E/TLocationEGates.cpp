// The three stone gates of E1 as minigame doors (two-matching behind gate 1, sliding blocks
// behind gate 2, hidden matching behind gate 3); a won game opens its gate for good. Gates 1 and
// 3 then lead to E3 and E4, gate 2 out of location E: the level ends, cutscene 4 plays and
// location F takes over.

#include "game/locations/E/TLocationE.h"

#include "framework/base/Log.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TCommand.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/Inventory.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/minigames/hiddenmatching/HiddenMatchingElements.h"
#include "game/minigames/sliders/SlidersMinigame.h"
#include "game/minigames/twomatching/TwoMatchingMinigame.h"
#include "game/screens/Cutscene.h"
#include "game/screens/LocationFactory.h"

#include <boost/bind/bind.hpp>

#include <string>

namespace
{
// A gate rises this fast for this long when its game is won.
constexpr float kGateSpeed = 40.0f;
constexpr float kGateTime = 3.0f;

// What each gate launches and what its opening gives.
struct Gate
{
    const char* minigame;
    const char* instance;
    boost::shared_ptr<GamesBase> TLocationE::*game;
    boost::shared_ptr<ActiveObject> TLocationE::*object;
    boost::shared_ptr<MinigamePointer> TLocationE::*pointer;
    boost::shared_ptr<ChangeLocationPtr> TLocationE::*arrow;
    const char* context;
};
const Gate kGates[] = {
    {TwoMatchingMinigame::kClassName, "Second", &TLocationE::mTwoMatchingGame, &TLocationE::mGate1,
     &TLocationE::mGatePointer1, &TLocationE::mArrowG1, "E1_GOTOE3_CONTEXT"},
    {SlidersMinigame::kClassName, "First", &TLocationE::mSlidersGame, &TLocationE::mGate2, &TLocationE::mGatePointer2,
     &TLocationE::mArrowG2, "E1_GOTOF_CONTEXT"},
    {HiddenMatchingElements::kClassName, "", &TLocationE::mHiddenMatchingGame, &TLocationE::mGate3,
     &TLocationE::mGatePointer3, &TLocationE::mArrowG3, "E1_GOTOE4_CONTEXT"},
};
} // namespace

void TLocationE::mE1ClickGate1(ActiveObject& object)
{
    if (mbGateOpened[0])
    {
        mGotoE3(object);
        return;
    }
    LaunchGate(0);
}

void TLocationE::mE1ClickGate3(ActiveObject& object)
{
    if (mbGateOpened[2])
    {
        mGotoE4(object);
        return;
    }
    LaunchGate(2);
}

void TLocationE::mE1EndGateClick(ActiveObject& /*object*/)
{
    if (!mbGateOpened[1])
    {
        LaunchGate(1);
        return;
    }
    if (mbFootprintsFound)
    {
        LeaveLocation();
        return;
    }
    // The trace the player passed by is noted (without points); E is left when its message goes.
    if (mFootprints)
        RevealFootprints(*mFootprints, false);
    if (IsMessageShowing())
        mOnMessageClosed = [this] { LeaveLocation(); };
    else
        LeaveLocation();
}

void TLocationE::LaunchGate(int gate)
{
    const Gate& entry = kGates[gate];
    boost::shared_ptr<GamesBase>& game = this->*entry.game;
    if (!game)
    {
        MinigameRequest request;
        request.instance = entry.instance;
        request.onFinish = [this, gate](bool won)
        {
            if (won)
                mE1WinSliders(gate);
        };
        game = ConstructMinigame(entry.minigame, mHost, request);
        if (!game)
        {
            WriteLog("TLocationE: brak minigry '%s'", entry.minigame);
            return;
        }
        mbMinigameStarted = true;
    }
    StopSoundNamed("SND_COMMON_STONE_MOVE", false);
    LaunchMinigame(*this, game);
}

void TLocationE::mE1WinSliders(int gate)
{
    if (gate < 0 || gate > 2 || mbGateOpened[gate])
        return;
    mbGateOpened[gate] = true;
    const Gate& entry = kGates[gate];
    Scene* scene = mSceneE1.mScene.get();
    MoveClip(scene, "_root.Gate" + std::to_string(gate + 1), 0.0f, -kGateSpeed, kGateTime);
    EnableClip(scene, "_root.M" + std::to_string(gate + 1), false);
    const boost::shared_ptr<ActiveObject>& object = this->*entry.object;
    if (object)
    {
        object->mOnMouseEnter.clear();
        object->mOnMouseLeave.clear();
    }
    // The pointer gives its gate back the context it had: the new one is set after it.
    if (const boost::shared_ptr<MinigamePointer>& pointer = this->*entry.pointer)
        pointer->mMinigamePointerEnable(false);
    if (const boost::shared_ptr<ChangeLocationPtr>& arrow = this->*entry.arrow)
        arrow->Enable(true);
    if (object)
        object->mwsContext = StringText(entry.context);
    PlayLooped("SND_COMMON_STONE_MOVE", kGateTime);
    if (mHud)
        mHud->SetHudMode(2);
    SwitchHudBackToInventory();
}

// --- leaving ---

void TLocationE::LeaveLocation()
{
    // Once: a second click on the gate while the trace's message shows leaves no second time.
    // The level end is reported by the hand-over to location F.
    if (mbLeaving)
        return;
    mbLeaving = true;
    PlayEffect("SND_COMMON_NEXT_LOCATION");
    const float fade = FadeOut();
    const CommandPtr command = AddCommand(TCommand::Action(), fade);
    command->AddOnFinish(boost::bind(&TLocationE::mShowCutsceneOnEnd, this));
}

void TLocationE::ShowCutscene()
{
    AddNotebookNoteFromTexts("CUTSCENE4_TEXT", "E1");
    StopAllSounds(true);
    mCutsceneE = PlayCutscene(kCutsceneFile);
    if (mCutsceneE)
        mCutsceneE->SetFinishCallback(boost::bind(&TLocationE::GoToLocationF, this));
    else
        GoToLocationF();
}

void TLocationE::GoToLocationF()
{
    const boost::shared_ptr<GamesBase> next = ConstructLocation(kNextLocation, mHost);
    if (mCutsceneE && mHost != nullptr)
        mHost->RemoveScreenDeferred(mCutsceneE.get());
    if (!next)
    {
        // Without the next location the player stays here rather than on a black screen.
        WriteLog("Brak lokacji '%s' - zostaję w %s", kNextLocation, GetClassName());
        FadeIn();
        return;
    }
    const CommandPtr command = AddCommand(TCommand::Action(), 0.0f);
    SetActiveSubGame(nullptr);
    ScheduleHandOverAfter(command, next);
}
