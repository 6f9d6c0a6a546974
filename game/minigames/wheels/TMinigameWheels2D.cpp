/*
 * Runs a stage-based wheel puzzle on a scene, with timed commands carrying play from one step to
 * the next. SetupScene reads the tuning, resets the rules, replays stored progress and then
 * generates the stage to play. A click switches the buttons off, turns the rules' wheels and
 * queues either the buttons' return or CompleteStage, which leads through AddWheel to a larger
 * stage or to Finish. DoFinish marks the win and queues Exit, and DoExit calls the launcher and
 * reports. The rules object holds the positions and the target; clips, glows and sounds follow it,
 * so it is changed first.
 */
#include "game/minigames/wheels/TMinigameWheels2D.h"

#include "framework/base/Log.h"
#include "framework/base/MTRand.h"
#include "framework/base/Format.h"
#include "framework/base/ProcessValues.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/GameStats.h"
#include "game/core/PlayerProfile.h"
#include "game/minigames/common/MinigameCatalogue.h"
#include "game/resources/ResourceGlobals.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/TMenuWidget.h"

#include <boost/bind/bind.hpp>

namespace
{
// The game's "rand" generator of the coupling and the scramble, shared by every copy.
Plox::LcgRandom gWheelsRandom(20261213u);
// A second run of the game in the same process starts from the seed again.
[[maybe_unused]] const bool gProcessValuesReset =
    Plox::RegisterProcessValuesReset([] { gWheelsRandom = Plox::LcgRandom(20261213u); });

// Handed out by reference so that draws advance the one shared generator: a screen opened later
// goes on in the sequence where the last one stopped. The reset assigns into the same object, so
// an mRandom bound earlier stays valid.
Plox::LcgRandom& WheelsRandom()
{
    return gWheelsRandom;
}

// Also the index of the first wheel button that starts inactive, and the number DoExit subtracts
// to turn a wheel count into solved stages.
constexpr int kArmsBeforeReplay = 4;
constexpr int kFires = 12;
constexpr int kLavaBlows = 4;
} // namespace

TMinigameWheels2D::TMinigameWheels2D(ScreenHost* host, const std::string& instance, const std::string& heldGroup)
    : MinigameBase(host, instance, heldGroup, GroupTaking::WhenAdded), mRandom(WheelsRandom())
{
    if (Res::FONT_DEFAULT != nullptr)
        SetFont(Res::FONT_DEFAULT);
    // The catalogue must hold an entry for kClassName, as its default progress is read straight
    // through the returned pointer.
    InitProgress(WheelsProgressKey(instance), FindMinigameInfo(kClassName)->defaultProgress);
    UpdateTargetColor();
}

TMinigameWheels2D::~TMinigameWheels2D() = default;

std::string TMinigameWheels2D::ArmPath(int arm)
{
    return Plox::FormatText("_root.Table.Arm%d", arm);
}

std::string TMinigameWheels2D::WheelPath(int arm)
{
    return ArmPath(arm) + ".Wheel";
}

void TMinigameWheels2D::RemovedFromManager(Plox::WidgetManager* manager)
{
    MinigameBase::RemovedFromManager(manager);
    // The list is copied because RemoveCommand changes the one being walked. The commands are
    // bound to this screen's raw pointer, so none may stay queued once it is removed.
    const std::vector<CommandPtr> running = GetCommands().GetCommands();
    for (const CommandPtr& command : running)
        GetCommands().RemoveCommand(command);
    StopSoundNamed("SOUND_WHEELS_ROTATE_LOOP", true);
    StopSoundNamed("SOUND_WHEELS_MOVE_LOOP", true);
}

void TMinigameWheels2D::Reload()
{
    // Cancelled before the base reloads: a CompleteStage or AddWheel still waiting from the old
    // stage would otherwise act on the new set-up.
    const std::vector<CommandPtr> running = GetCommands().GetCommands();
    for (const CommandPtr& command : running)
        GetCommands().RemoveCommand(command);
    MinigameBase::Reload();
}

bool TMinigameWheels2D::ReadSceneTuning()
{
    // The two integers go through locals, so the members take only clamped values and only after
    // all five reads succeed. The times are written directly; a failed read therefore leaves
    // earlier times already replaced.
    int maxWheels = 0;
    int complexity = 0;
    if (!ReadTuning("MaxWheels", maxWheels) || !ReadTuning("WheelsRotationTime", mfWheelsRotationTime) ||
        !ReadTuning("NextStageTime", mfNextStageTime) || !ReadTuning("Complexity", complexity) ||
        !ReadTuning("ResetTime", mfResetTime))
        return false;
    miMaxWheels = WheelsRules::ClampMaxWheels(maxWheels);
    miComplexity = WheelsRules::ClampComplexity(complexity);
    return true;
}

void TMinigameWheels2D::SetupScene()
{
    Unload();
    if (!LoadMinigameScene(kStringTable, kSceneFile, true) || !ReadSceneTuning())
        return;
    // Back to the starting state before the replay, which counts its stages up from there. The
    // colour is derived from the target and has to be refreshed after the reset.
    mRules.Reset();
    UpdateTargetColor();
    SetWon(false);
    mbTurnForward = true;
    mHintedWheels.clear();
    SetUpBackground();
    CreateWheelObjects();
    mResetButton = CreateActiveObject("_root.Table", "ResetButton", "ResetButtonDef");
    if (mResetButton)
        ActiveObject::SetClickHandler(mResetButton, [this](ActiveObject&) { ResetStage(); });

    // The stages solved before, replayed at once. A stored count past "MaxWheels" wins the game
    // again; the set-up stops there, as the scene has no clips for a further arm.
    const int stored = GetProgress();
    // The bound is a copy taken beforehand, because AddWheel writes the progress during the loop.
    // A stored 6 runs stages 4 and 5; a stored 4 runs none.
    for (int stage = kArmsBeforeReplay; stage < stored; ++stage)
    {
        CompleteStage(true, true);
        if (IsWon())
        {
            // Finish has already queued Exit, so the wheels must not react while the screen waits
            // to leave.
            DisableWheelButtons();
            return;
        }
    }
    AddCommand(boost::bind(&TMinigameWheels2D::PlaceWheelButtons, this), 0.002f);
    // The replay draws no coupling or scramble in AddWheel; this one pair prepares the stage that
    // is really played.
    mRules.ShuffleCoupling(mRandom);
    mRules.ScrambleStage(miComplexity, mRandom);
    PlayLoop("SOUND_WHEELS_ROTATE_LOOP", "SOUND_WHEELS_ROTATE_END", mfWheelsRotationTime);
    TurnWheelsToPositions(mfWheelsRotationTime);
    UpdateGoodGlows(false);
    ReportMinigameEvent();
    SetUpHud();
    // The flag is not cleared by a new set-up, so a reload of the same screen does not repeat the
    // sound.
    if (!mbStartSoundPlayed)
    {
        PlaySoundNamed(kStartSound, 0, 1.0, false, -1.0f, false);
        mbStartSoundPlayed = true;
    }
    LoadQuestionHintPage(kQuestionHints);
    TutorialStep(0);
}

void TMinigameWheels2D::SetUpBackground()
{
    const std::string& instance = GetInstanceName();
    if (instance == "D")
    {
        SetClipEnabled("_root.background2", false);
        SetClipEnabled("_root.lava.img", false);
        SetParticleStopped("_root.lava.LavaFire_1", true);
        SetParticleStopped("_root.lava.LavaFire_2", true);
    }
    else if (instance == "K")
    {
        SetClipEnabled("_root.background1", false);
        for (int fire = 1; fire <= kFires; ++fire)
            SetParticleStopped(Plox::FormatText("_root.Fire_%d", fire), true);
        // Separate random delays of up to 3 s keep the blows from starting together. They are not
        // drawn from mRandom, which serves the coupling and the scramble.
        for (int blow = 1; blow <= kLavaBlows; ++blow)
            AddCommand(boost::bind(&TMinigameWheels2D::LavaBlow, this, blow), Plox::RandomFloat(3.0f));
    }
}

void TMinigameWheels2D::CreateWheelObjects()
{
    mWheelButtons.clear();
    for (int arm = 1; arm <= miMaxWheels; ++arm)
    {
        const boost::shared_ptr<ActiveObject> object = CreateActiveObject(ArmPath(arm), "Wheel", "WheelButtonDef");
        if (!object)
            continue;
        ActiveObject::SetClickHandler(object, [this](ActiveObject& clicked) { OnWheelClick(clicked); });
        object->mOnRightClick = [this](ActiveObject&) { OnWheelRightDown(); };
        object->mOnMouseEnter = [this, arm] { ShowWheelGlow(arm); };
        object->mOnMouseLeave = [this, arm] { HideWheelGlow(arm); };
        mWheelButtons.push_back(object);
    }
    // Objects are made for every arm up to the maximum, but those past the fourth stay inactive
    // until EnableWheelButtons finds the wheel count has reached them.
    for (std::size_t i = kArmsBeforeReplay; i < mWheelButtons.size(); ++i)
        mWheelButtons[i]->mSetActive(false);
}

void TMinigameWheels2D::SetUpHud()
{
    if (mHud)
    {
        mHud->SetHudMode(0);
        mHud->SwitchHudMode(2, boost::bind(&TMinigameWheels2D::StartTimerAfterTutorial, this));
    }
    if (TMenuWidget* hud = GetMenuWidget())
        hud->SetEndButtonFinish(false);
    PrepareOverlays(false);
    SetHudExitControl(true);
}

// mTargetColor is a cached value: call this after anything that changes the rules' target, as
// SetupScene and CompleteStage do.
void TMinigameWheels2D::UpdateTargetColor()
{
    mTargetColor = WheelsRules::TargetColor(mRules.GetTarget());
}

void TMinigameWheels2D::TurnWheel(bool forward, int wheel, bool animate)
{
    const int count = static_cast<int>(mRules.GetPositions().size());
    if (wheel < 0 || wheel >= count)
        return;
    // The rules turn even without animation. The early return below also keeps a zero rotation
    // time out of the division.
    mRules.TurnWheel(forward, wheel);
    if (!animate || mfWheelsRotationTime <= 0.0f)
        return;
    // Degrees per second for a quarter turn: with a rotation time of 0.5 s this is 180, and 180
    // over 0.5 s gives 90 degrees. Backward only flips the sign.
    const float speed = (forward ? 90.0f : -90.0f) / mfWheelsRotationTime;
    const int partner = wheel < static_cast<int>(mRules.GetPartners().size()) ? mRules.GetPartners()[wheel] : wheel;
    for (const int turned : {wheel, partner})
        AddRotationController(TransformAt(WheelPath(turned + 1)), speed, mfWheelsRotationTime, 0.0f, false);
    PlayLoop("SOUND_WHEELS_ROTATE_LOOP", "SOUND_WHEELS_ROTATE_END", mfWheelsRotationTime);
}

void TMinigameWheels2D::OnWheelClick(ActiveObject& object)
{
    const std::string& path = object.GetPath();
    // Only the last character counts: "_root.Table.Arm5" gives number 5 and wheel index 4. An
    // empty path gives index -1 and is rejected below, as is an arm the stage has not reached.
    const int number = path.empty() ? 0 : path.back() - '0';
    const int wheel = number - 1;
    if (wheel < 0 || wheel >= mRules.GetWheelCount() || wheel >= static_cast<int>(mRules.GetPositions().size()))
    {
        WriteLog("TMinigameWheels2D: '%s' is no wheel of this stage", path.c_str());
        return;
    }
    // Off until the turn has been shown, so a second click cannot start a rotation on top of a
    // running one. When the stage is solved they are not switched on here; the next step is
    // CompleteStage.
    DisableWheelButtons();
    TurnWheel(mbTurnForward, wheel, true);
    // A right press counts for one turn only, so the direction falls back to forward after use.
    mbTurnForward = true;
    UpdateGoodGlows(true);
    if (mRules.IsSolved())
        AddCommand(boost::bind(&TMinigameWheels2D::CompleteStage, this, false, true), mfWheelsRotationTime);
    else
        AddCommand(boost::bind(&TMinigameWheels2D::EnableWheelButtons, this), mfWheelsRotationTime);
}

void TMinigameWheels2D::ResetStage()
{
    DisableWheelButtons();
    // No ShuffleCoupling here: the partners stay as the player learned them and only the positions
    // change.
    mRules.ScrambleStage(miComplexity, mRandom);
    TurnWheelsToPositions(mfResetTime);
    SpinWheels(mfResetTime);
    UpdateGoodGlows(true);
    // The extra 0.3 s lets the spin end before clicks count again; a reset time of 1 s gives 1.3
    // s.
    AddCommand(boost::bind(&TMinigameWheels2D::EnableWheelButtons, this), mfResetTime + 0.3f);
    PlaySoundNamed("SOUND_WHEELS_RESET", 0, 1.0, false, -1.0f, false);
    ReportMinigameResult(false);
    ReportMinigameEvent();
}

void TMinigameWheels2D::CompleteStage(bool instant, bool solved)
{
    // Taken before AdvanceTarget, since the effects belong to the colour just solved. Clip names
    // count from 1 and targets from 0.
    const int colour = mRules.GetTarget() + 1;
    RestartFader(Plox::FormatText("_root.Table.CenterGlow%d", colour));
    if (!instant)
    {
        for (const char* part : {"a", "b", "c"})
            RestartParticle(Plox::FormatText("_root.Table.Sign%d", colour) + part);
        PlaySoundNamed("SOUND_WHEELS2D_LEVEL_FINISHED", 0, 1.0, false, -1.0f, false);
    }
    RestartFader(Plox::FormatText("_root.Eyes%d", colour));
    mRules.AdvanceTarget();
    UpdateTargetColor();
    if (instant)
        AddWheel(true, solved);
    else
        AddCommand(boost::bind(&TMinigameWheels2D::AddWheel, this, false, solved), kNextWheelDelay);
}

void TMinigameWheels2D::AddWheel(bool instant, bool solved)
{
    mRules.AddWheel();
    const int count = mRules.GetWheelCount();
    // Stored before the limit is checked, so a win keeps a count past the maximum. With a maximum
    // of 8 the winning count is 9, and the next set-up replays stages 4 to 8 and wins on the last.
    SetProgress(count);
    // The signs of the stage just solved: the one before the new target.
    const int solvedColour = mRules.GetTarget() == 0 ? 4 : mRules.GetTarget();
    for (const char* part : {"a", "b", "c"})
        SetParticleStopped(Plox::FormatText("_root.Table.Sign%d", solvedColour) + part, true);
    if (count > miMaxWheels)
    {
        Finish(true);
        return;
    }
    RestartFader(Plox::FormatText("_root.Table.CenterWheel%d", mRules.GetTarget() + 1));
    if (!instant)
    {
        mRules.ShuffleCoupling(mRandom);
        mRules.ScrambleStage(miComplexity, mRandom);
    }
    ArrangeArms(instant, count);
    if (instant)
        return;
    // The glows stay hidden while the arms rearrange and are worked out again for the new
    // positions after mfNextStageTime.
    HideGoodGlows();
    AddCommand(boost::bind(&TMinigameWheels2D::UpdateGoodGlows, this, true), mfNextStageTime);
    ReportMinigameResult(solved);
    ReportMinigameEvent();
}

void TMinigameWheels2D::EnableWheelButtons()
{
    // The count is held at zero or above before it becomes unsigned, and the loop also stops at
    // the last object, because a won game has one wheel more than the maximum.
    const std::size_t count = static_cast<std::size_t>(std::max(mRules.GetWheelCount(), 0));
    for (std::size_t i = 0; i < count && i < mWheelButtons.size(); ++i)
        mWheelButtons[i]->mSetActive(true);
    if (mResetButton)
        mResetButton->mSetActive(true);
}

void TMinigameWheels2D::DisableWheelButtons()
{
    for (const auto& object : mWheelButtons)
        object->mSetActive(false);
    if (mResetButton)
        mResetButton->mSetActive(false);
}

void TMinigameWheels2D::PlaceWheelButtons()
{
    const std::size_t count = static_cast<std::size_t>(std::max(mRules.GetWheelCount(), 0));
    for (std::size_t i = 0; i < count && i < mWheelButtons.size(); ++i)
        if (const auto wheel = TransformAt(mWheelButtons[i]->GetPath() + ".Wheel"))
        {
            // The clickable object is moved onto its wheel's absolute position, as arms carry the
            // wheels to other places on the table.
            const Plox::PloxVector2 at = wheel->GetAbsolutePosition();
            mWheelButtons[i]->SetPosition(at.x, at.y);
        }
}

void TMinigameWheels2D::ResetGame()
{
    if (!IsLeaving())
        Finish(true);
}

void TMinigameWheels2D::DoFinish(bool /*won*/)
{
    if (IsLeaving())
        return;
    // Set before Exit is queued, because DoExit chooses between the win and the leave callback by
    // this flag. The argument is ignored, so a skip takes the same path.
    SetWon(true);
    PlaySoundNamed(kFinishSound, 0, 1.0, false, -1.0f, false);
    AddCommand(boost::bind(&TMinigameWheels2D::Exit, this), kExitDelay);
}

void TMinigameWheels2D::DoExit()
{
    const bool won = IsWon();
    // The launcher is told before the fade starts. Leaving unsolved at 7 wheels passes 7 - 4 = 3
    // stages.
    if (won)
    {
        if (GetOnWin())
            GetOnWin()();
    }
    else if (mOnExit)
        mOnExit(mRules.GetWheelCount() - kArmsBeforeReplay);
    BeforeExit();
    // Separates a real win from a skip: with a maximum of 8, finishing at 9 wheels gives true,
    // skipping at 6 gives false although IsWon is true.
    const bool complete = mRules.GetWheelCount() > miMaxWheels;
    const CommandPtr command = AddCommand(TCommand::Action(), FadeOut());
    command->AddOnFinish(boost::bind(&GamesBase::FinishExit, this));
    if (won)
    {
        // These capture the value and not the screen, so the reports do not depend on it after
        // FinishExit.
        command->AddOnFinish([complete] { ReportMinigameResult(complete); });
        command->AddOnFinish([complete] { ReportMinigameEnd(complete); });
    }
}

namespace
{
boost::shared_ptr<GamesBase> ConstructWheelsMinigame(ScreenHost* host, const MinigameRequest& request)
{
    const boost::shared_ptr<TMinigameWheels2D> game(
        new TMinigameWheels2D(host, request.instance, TMinigameWheels2D::kLauncherGroup));
    if (request.levels != 0)
        WriteLog("TMinigameWheels2D: %d stages cannot be asked for; the scene's MaxWheels decides", request.levels);
    if (request.onFinish)
    {
        // Copied so that the stored handler owns its callback and does not refer to the request
        // after this function returns.
        const auto onFinish = request.onFinish;
        game->SetOnWin([onFinish] { onFinish(true); });
    }
    if (request.onLeave)
    {
        const auto onLeave = request.onLeave;
        // The launcher's leave callback takes no argument, so the number of solved stages is
        // dropped here.
        game->SetOnExit([onLeave](int) { onLeave(); });
    }
    return game;
}

// Initialising this constant performs the registration at start-up; its value is not read.
[[maybe_unused]] const bool kRegistered = RegisterWheelsMinigame();
} // namespace

bool RegisterWheelsMinigame()
{
    return RegisterMinigameClass(TMinigameWheels2D::kClassName, &ConstructWheelsMinigame);
}
