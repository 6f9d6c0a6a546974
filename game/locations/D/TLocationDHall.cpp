// The hall D1: red rubies turn black in the fire and come out with the machete, the wheels go
// onto the board's axes, the wheels' minigame raises the gate, and the exit notes the trace and
// leaves through cutscene 3 for location E.

#include "game/locations/D/TLocationD.h"

#include "framework/base/Log.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TCommand.h"
#include "framework/scene/TFader.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/cFaderControler2.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/Hint.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ScreenHost.h"
#include "game/core/TakeUseHints.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/minigames/wheels/TMinigameWheels2D.h"
#include "game/screens/Cutscene.h"
#include "game/screens/LocationFactory.h"

#include <boost/bind/bind.hpp>

namespace
{
// The fire's colours cross-fade in this time.
constexpr float kFireFade = 3.0f;
// A black ruby counts as in the fire once its alpha is this high.
constexpr float kBlackRubyAlpha = 0.95f;
// The machete takes the ruby out after this time.
constexpr float kRubyOutDelay = 0.8f;
// The board's cursor while the wheels' game can be opened from it.
constexpr int kOpenCursor = 13;
// The gate rises this far in this time.
constexpr float kGateRise = 155.0f;
// Divides kGateRise into a speed: 155 / 3 is about 51.7 per second, held for these 3 seconds.
// OpenGate passes the speed and the time separately, so changing this constant alters the pace but
// not the height reached.
constexpr float kGateTime = 3.0f;

// A null item gives false, so callers may test several names in a row without checking the pointer
// first.
bool IsNamed(const boost::shared_ptr<Item>& item, const char* name)
{
    return item && item->msName == name;
}
} // namespace

// --- the fire ---

eUseResult TLocationD::mD1FireUse(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    Scene* scene = mSceneD1.mScene.get();
    const std::string base = "_root." + object.GetName();
    // The slot's own name selects its clips, which lets one handler serve all eight slots: "Fire2"
    // leads to "_root.Fire2.red" and "_root.Fire2.black".
    const boost::shared_ptr<Plox::TImageExRenderable> red = FindNode(scene, base + ".red");
    const boost::shared_ptr<Plox::TImageExRenderable> black = FindNode(scene, base + ".black");
    if (IsNamed(item, "Ruby"))
    {
        // A visible node, red or black, means the slot is taken. Both nodes stay visible through
        // the cross-fade and after it, until mD1BlackRubyFromFire hides them, so a slot holds one
        // ruby at a time.
        if ((red && red->IsVisible()) || (black && black->IsVisible()))
            return eUseFailure;
        if (red)
        {
            // Both alphas are set by hand before the fades start, because a slot can be used
            // again: its last ruby left the red faded out and the black faded in.
            red->mSetVisible(true);
            red->GetFader()->SetAlpha(1.0f);
            AddFadeCommand(red->GetFader(), mCommands, false, kFireFade, 0.0f);
        }
        if (black)
        {
            black->mSetVisible(true);
            black->GetFader()->SetAlpha(0.0f);
            AddFadeCommand(black->GetFader(), mCommands, true, kFireFade, 0.0f);
        }
        // The item comes by reference, so this reset empties the caller's own pointer: the ruby is
        // used up.
        item.reset();
        mCommands.AddCommand(
            boost::bind(&TLocationD::mShowStringMessage, this, std::string("D1_RUBY_CHANGE_COLOR"), 0.5f), 0.0f, 2.0f);
        mCommands.AddCommand(boost::bind(&TLocationD::mD1ChangeFireHint, this, 2), 0.0f, 2.0f);
        PlayEffect("SOUND_D_RUBY_INTO_FIRE");
        return eUseSuccess;
    }
    if (IsNamed(item, "Machete"))
    {
        // Two refusals differ here. With no black ruby showing, the machete gets a message; with
        // one still fading in, it fails silently until the alpha reaches 0.95.
        if (!black || !black->IsVisible())
        {
            ShowSceneMessage("UseMacheteFire");
            return eUseFailure;
        }
        if (black->GetFader()->GetAlpha() < kBlackRubyAlpha)
            return eUseFailure;
        // The slot is switched off for the 0.8 seconds until mD1BlackRubyFromFire runs and
        // switches it on again. The command gets a weak pointer to the slot, so a pending step
        // does not keep the object alive.
        object.mSetActive(false);
        const boost::weak_ptr<ActiveObject> slot = object.SharedFromThis();
        AddCommand(boost::bind(&TLocationD::mD1BlackRubyFromFire, this, slot, red, black), kRubyOutDelay);
        return eUseSuccess;
    }
    return eUseIgnored;
}

void TLocationD::OnFireSlotClick(ActiveObject& object)
{
    const boost::shared_ptr<Plox::TImageExRenderable> black =
        FindNode(mSceneD1.mScene.get(), "_root." + object.GetName() + ".black");
    // The same alpha threshold as for the machete: the message appears just when the machete would
    // work, and a click on an empty slot or a fading ruby shows nothing.
    if (black && black->IsVisible() && black->GetFader()->GetAlpha() >= kBlackRubyAlpha)
        ShowStringMessage("D1_FIRE_CANT_GET_RUBY");
}

// Second half of the machete's use, run by the delayed command. Hiding both nodes is what frees
// the slot for another ruby. If the slot has gone by then, the black ruby is still made, at
// position 0, 0.
void TLocationD::mD1BlackRubyFromFire(boost::weak_ptr<ActiveObject> slot,
                                      boost::shared_ptr<Plox::TImageExRenderable> red,
                                      boost::shared_ptr<Plox::TImageExRenderable> black)
{
    const boost::shared_ptr<ActiveObject> object = slot.lock();
    if (object)
        object->mSetActive(true);
    for (const boost::shared_ptr<Plox::TImageExRenderable>& node : {red, black})
        if (node)
            node->mSetVisible(false);
    int x = 0;
    int y = 0;
    if (object)
        ObjectPosition(*object, x, y);
    // The held item is put aside while the black ruby is created and placed, then restored, so the
    // player's hand ends up as it was.
    const boost::shared_ptr<Item> held = mHeldItem;
    mHeldItem.reset();
    CreatePlacedItem("BlackRuby", "BlackRuby", "BlackRubyDef", x, y, true);
    mHeldItem = held;
    ++miBlackRubiesTaken;
    // CreateD1Objects lays out three rubies, so the third one taken ends the fire's part. The
    // equality makes this run once, as the counter passes 3.
    if (miBlackRubiesTaken == 3)
        mD1ChangeFireHint(3);
    PlayEffect("SOUND_D_RUBY_FROM_FIRE");
}

// Stage 2 gives the slots their second hint. Another value, such as the 3 sent after the last
// ruby, clears the hint and stops the glimmer; the slots themselves stay active.
void TLocationD::mD1ChangeFireHint(int stage)
{
    const std::wstring text = stage == 2 ? StringText("D1_FIRE_HINT2") : std::wstring();
    for (const boost::shared_ptr<ActiveObject>& slot : mFireSlots)
    {
        if (!slot)
            continue;
        slot->mwsHint = text;
        if (stage != 2)
            slot->mbGlimmering = false;
    }
}

// --- the wheel board ---

void TLocationD::mD1AxisClick(ActiveObject& /*object*/)
{
    // The axes borrow the table's hint, which UpdateWheelBoard clears once the third wheel is in.
    if (mTable)
        ShowTimedMessage(mTable->mwsHint, 0.2f);
}

eUseResult TLocationD::mD1AxisUse(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    if (!item)
        return eUseIgnored;
    // Wheels are matched by type, the other items by name. An item that fits neither is reported
    // as ignored rather than failed.
    if (item->msType != "Wheel")
    {
        if (IsNamed(item, "Machete"))
        {
            ShowSceneMessage("UseMacheteAxis");
            return eUseFailure;
        }
        if (IsNamed(item, "Ruby") || IsNamed(item, "BlackRuby"))
        {
            ShowSceneMessage("UseRubyAxis");
            return eUseFailure;
        }
        return eUseIgnored;
    }
    const std::string& name = object.GetName();
    // The axis number is the last character of the object's name, so it must be a single digit.
    // "Axis3" gives 3, which is mbWheelInAxis[2] and mCircles[1], as the circles' list starts with
    // Circle2. Axis1 lies outside the range 2 to 4 and refuses a wheel with the same message as a
    // filled axis.
    const int axis = name.empty() ? 0 : name.back() - '0';
    if (axis >= 2 && axis <= 4 && !mbWheelInAxis[axis - 1])
    {
        ShowClip(mSceneD1.mScene.get(), "_root.WheelOnBoard" + std::to_string(axis));
        item.reset();
        if (std::size_t(axis - 2) < mCircles.size() && mCircles[std::size_t(axis - 2)])
            mCircles[std::size_t(axis - 2)]->mSetActive(true);
        // The count and the flag must both change before UpdateWheelBoard, which reads the count
        // to see whether the board is complete and the flags to choose which wheels flash.
        ++miWheelsInserted;
        mbWheelInAxis[axis - 1] = true;
        UpdateWheelBoard();
        PlayEffect("SOUND_D_WHEEL_INTO_AXIS");
        return eUseSuccess;
    }
    ShowStringMessage("D1_WHEEL_ALREADY_INSERTED");
    return eUseFailure;
}

// Runs after each wheel. The third one opens the minigame and shows the steady glows; before that,
// the wheels already placed flash.
void TLocationD::UpdateWheelBoard()
{
    Scene* scene = mSceneD1.mScene.get();
    if (miWheelsInserted == 3)
    {
        if (mTable)
        {
            mTable->mwsHint.clear();
            if (const boost::shared_ptr<Plox::ButtonEx>& button = mTable->GetButton())
                button->SetHoverCursor(kOpenCursor);
        }
        ShowStringMessage("D1_TABLE_HINT2");
        mbWheelsGameAvailable = true;
        if (mWheelsPointer)
            mWheelsPointer->mMinigamePointerEnable(true);
        for (int n = 1; n <= 4; ++n)
            ShowClip(scene, "_root.WheelGlow" + std::to_string(n));
        ShowClip(scene, "_root.Eyes4");
        return;
    }
    for (int n = 1; n <= 4; ++n)
    {
        if (!mbWheelInAxis[n - 1] || scene == nullptr)
            continue;
        const auto fader = scene->FindContentAs<Plox::TFaderInf>("_root.WheelGlowIns" + std::to_string(n));
        if (!fader)
            continue;
        // The wheels in place flash.
        fader->SetFinished(false);
        // The fader is rewound completely because it may have run before: the first wheel's glow
        // flashes again when the second wheel goes in.
        fader->SetRepeatCount(3);
        fader->SetAlpha(0.0f);
        fader->SetFadeInDirection(true);
        fader->Restart();
    }
}

void TLocationD::mD1TableClick(ActiveObject& object)
{
    if (mbWheelsGameAvailable)
        mD1LaunchWheelsClick(object);
}

void TLocationD::mD1CentralCircleClick(ActiveObject& object)
{
    if (mbWheelsGameAvailable)
        mD1LaunchWheelsClick(object);
}

void TLocationD::LaunchGame(boost::shared_ptr<GamesBase>& game, const char* className, const std::string& instance,
                            const boost::function<void(bool)>& onFinish)
{
    // The game is built once and kept in the caller's pointer. Later calls relaunch that same
    // object, and their instance name and finish callback go unused. A failed construction leaves
    // the pointer null, so the next call tries again.
    if (!game)
    {
        MinigameRequest request;
        request.instance = instance;
        request.onFinish = onFinish;
        game = ConstructMinigame(className, mHost, request);
        if (!game)
        {
            WriteLog("TLocationD: brak minigry '%s'", className);
            return;
        }
    }
    LaunchMinigame(*this, game);
}

void TLocationD::mD1LaunchWheelsClick(ActiveObject& /*object*/)
{
    // Must be read before LaunchGame, which fills the pointer. It keeps the exit callback to one
    // assignment per game object.
    const bool created = !mWheelsGame;
    LaunchGame(mWheelsGame, TMinigameWheels2D::kClassName, "D",
               [this](bool won)
               {
                   if (won)
                       mD1WheelsGameWon();
               });
    if (created)
        if (auto* wheels = dynamic_cast<TMinigameWheels2D*>(mWheelsGame.get()))
            wheels->SetOnExit(boost::bind(&TLocationD::mD1WheelsGameExit, this, boost::placeholders::_1));
}

// Leaving the game with progress 3 lights Eyes1 to Eyes3. Values outside 1 to 4 change nothing,
// and eyes lit earlier are not hidden here.
void TLocationD::mD1WheelsGameExit(int progress)
{
    if (progress < 1 || progress > 4)
        return;
    for (int n = 1; n <= progress; ++n)
        ShowClip(mSceneD1.mScene.get(), "_root.Eyes" + std::to_string(n));
}

void TLocationD::mD1WheelsGameWon()
{
    if (mWheelsPointer)
        mWheelsPointer->mMinigamePointerEnable(false);
    // Clearing the flag stops the table and the central circle from launching the game again.
    mbWheelsGameAvailable = false;
    if (mTable)
    {
        mTable->mwsHint.clear();
        if (const boost::shared_ptr<Plox::ButtonEx>& button = mTable->GetButton())
            button->SetHoverCursor(0);
    }
    for (int n = 1; n <= 4; ++n)
        ShowClip(mSceneD1.mScene.get(), "_root.Eyes" + std::to_string(n));
    OpenGate();
}

void TLocationD::OpenGate()
{
    mbGateOpened = true;
    if (Scene* scene = mSceneD1.mScene.get())
        if (const boost::shared_ptr<Clip> gate = scene->GetClipAs("_root.Gate"))
            AddMoveController(gate->GetTransform(), 0.0f, -kGateRise / kGateTime, kGateTime, 0.0f, true);
    if (mExit)
    {
        // The exit has no click handler in kD1Objects; it gets one here, so it cannot be used to
        // leave before the gate opens.
        ActiveObject::SetClickHandler(mExit, boost::bind(&TLocationD::mD1ExitClick, this, boost::placeholders::_1));
        mExit->mwsHint.clear();
        mExit->mSetActive(false);
        if (mExitPointer)
            mExitPointer->Enable(true);
        mExit->mSetActive(true);
    }
    PlaySoundNamed("SOUND_GATE_MOVE", 0, 1.0, true, kGateTime, false);
    if (mShadowCommand)
    {
        mShadowCommand->Cancel();
        mShadowCommand.reset();
    }
    // This hint is row 240 of kHints, which has a lasting count, so it has to be retired by hand.
    if (mWheelsHint)
        mWheelsHint->SetCount(0);
}

// --- the trace and the way out ---

void TLocationD::mD1ScratchClick(ActiveObject& object)
{
    RevealScratchTrace(object, true);
}

// Shared by the scratch and the exit. The flag lets the trace be revealed once, while the glimmer
// is stopped on whichever object was clicked.
void TLocationD::RevealScratchTrace(ActiveObject& object, bool foundByPlayer)
{
    if (!mbScratchTraceFound)
        RevealTrace(620.0f, 60.0f, "D1", "D1_TRACE1", StringText("D1_TRACE1"), StringText("D1_SCRATCH_HINT"), 0.2f,
                    !foundByPlayer);
    mbScratchTraceFound = true;
    object.mbGlimmering = false;
}

void TLocationD::mD1ExitClick(ActiveObject& object)
{
    // mbLeaving is raised before LeaveLocation on both ways out, so further clicks or update steps
    // cannot start a second departure.
    if (mbLeaving)
        return;
    if (mbScratchTraceFound)
    {
        mbLeaving = true;
        LeaveLocation();
        return;
    }
    RevealScratchTrace(object, false);
    // Not saved: a loaded state shows no message to wait for, and the trace is found, so the
    // exit's next click leaves.
    AddScreenUpdateCommand([this](float) { mD1CheckExitTrace(); }, 1000.0f, 0.5f, false);
}

void TLocationD::mD1CheckExitTrace()
{
    // Called repeatedly after the exit has revealed the trace; it waits until the message is gone,
    // so the player can read it before the fade.
    if (mbLeaving || IsMessageShowing())
        return;
    mbLeaving = true;
    LeaveLocation();
}

void TLocationD::LeaveLocation()
{
    PlayEffect("SND_COMMON_NEXT_LOCATION");
    const float fade = FadeOut();
    // An empty action as long as the fade: its finish starts the cutscene once the screen has gone
    // dark.
    const CommandPtr command = AddCommand(TCommand::Action(), fade);
    command->AddOnFinish(boost::bind(&TLocationD::mShowCutsceneOnEnd, this));
}

void TLocationD::mShowCutsceneOnEnd()
{
    StopSoundNamed("SOUND_GATE_MOVE", false);
    StopSoundNamed("SOUND_D_FIRE", false);
    AddNotebookNoteFromTexts("CUTSCENE3_TEXT", "D1");
    mCutscene = PlayCutscene(kCutsceneFile);
    if (mCutscene)
        mCutscene->SetFinishCallback(boost::bind(&TLocationD::mGoNextScene, this));
    else
        mGoNextScene();
}

void TLocationD::mGoNextScene()
{
    const boost::shared_ptr<GamesBase> next = ConstructLocation("TLocationE", mHost);
    // This can run inside the cutscene's own finish callback, hence the deferred removal. When no
    // cutscene was created, mShowCutsceneOnEnd calls this method directly and there is nothing to
    // remove.
    if (mCutscene && mHost != nullptr)
        mHost->RemoveScreenDeferred(mCutscene.get());
    if (!next)
    {
        // Without the next location the player stays here rather than on a black screen.
        WriteLog("Brak lokacji 'TLocationE' - zostaję w %s", GetClassName());
        FadeIn();
        return;
    }
    const CommandPtr command = AddCommand(TCommand::Action(), 0.0f);
    SetActiveSubGame(nullptr);
    ScheduleHandOverAfter(command, next);
}
