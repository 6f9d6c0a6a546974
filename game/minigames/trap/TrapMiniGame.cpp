// The trap screen's stage sequence: showing, the set-up of each stage, input, the won stage, the
// next board, skip, leave and the first meeting's tutorial.
#include "game/minigames/trap/TrapMiniGame.h"

#include "framework/base/Log.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TTransformTree.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/GameStats.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"
#include "game/minigames/common/MinigameCatalogue.h"
#include "game/minigames/trap/TrapLevelReader.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/TMenuWidget.h"

#include <boost/bind/bind.hpp>

namespace
{
constexpr const char* kSoundStart = "SND_COMMON_MG_START";
constexpr const char* kSoundFinish = "SND_COMMON_MG_FINISH";
constexpr const char* kSoundNewStage = "SOUND_MINIGAME_TRAP_NEW_STAGE";
constexpr const char* kSoundReset = "SOUND_MINIGAME_TRAP_RESET";
constexpr const char* kSoundBridgeCrush = "SOUND_MINIGAME_TRAP_BRIDGE_CRUSH";
// Seconds between two looks at the resource group still loading before the set-up.
constexpr float kGroupWaitStep = 0.02f;
// The HUD's minigame timer of every stage.
constexpr float kTimerSeconds = 6.0f;

// Gives null both for an empty HUD handle and for a HUD that is not a TMenuWidget, so callers test
// the result before using it.
TMenuWidget* MenuWidgetOf(const boost::shared_ptr<TMenuIntereface>& hud)
{
    return dynamic_cast<TMenuWidget*>(hud.get());
}
} // namespace

TrapMiniGame::TrapMiniGame(ScreenHost* host, const std::string& levelSet)
    : GamesBase(host), mTrapScene(Scene::Create()), msLevelSet(levelSet), mBoard(*this)
{
    mTrapScene->mpGameBase = this;
    if (mHost != nullptr)
    {
        mGroup.Assign(mHost->GetResourceGroup(kGroup));
        mHost->LoadTextProperties(kStringTable, false);
    }
    // The catalogue's default stage is set first, so it stands when there is no profile and also
    // serves as the fallback when the profile holds no value for this level set.
    miStage = FindMinigameInfo(kClassName)->defaultProgress;
    if (const auto profile = GetCurrentProfile())
        miStage = profile->GetVarInt(TrapProgressKey(msLevelSet), miStage);
}

// Drops the buttons here too, for a screen that goes without RemovedFromManager having run. After
// that call it does nothing, because both helpers accept already empty members.
TrapMiniGame::~TrapMiniGame()
{
    DropArrows();
    DropLever();
}

// mTrapScene owns the scene; mScene points to it only after a successful load. Callers therefore
// get null while a set-up waits, after a failed load and before the first one.
Scene* TrapMiniGame::LoadedScene() const
{
    return mScene != nullptr && mScene->IsLoaded() ? mScene : nullptr;
}

// insert reports true only for a path not yet in the set, which keeps the log to one line per
// clip. With no scene loaded the result is null and nothing is recorded, so a later real miss is
// still logged.
boost::shared_ptr<Clip> TrapMiniGame::RequireClip(const std::string& path)
{
    Scene* scene = LoadedScene();
    boost::shared_ptr<Clip> clip = scene != nullptr ? scene->GetClipAs(path) : boost::shared_ptr<Clip>();
    if (!clip && scene != nullptr && mMissingClips.insert(path).second)
        WriteLog("TrapMiniGame: no clip '%s' in the scene; its effect is left out", path.c_str());
    return clip;
}

Plox::Image* TrapMiniGame::Picture(const std::string& name) const
{
    return mHost != nullptr ? mHost->FindImage(name) : nullptr;
}

void TrapMiniGame::PlaySimple(const std::string& name)
{
    PlaySoundNamed(name, 0, 1.0, false, -1.0f, false);
}

void TrapMiniGame::DropArrows()
{
    // The manager holds its children by plain pointer: every button leaves it before it goes.
    for (const auto& button : mArrows)
        if (Plox::WidgetContainer* parent = button->GetParent())
            parent->DetachChild(button.get());
    mArrows.clear();
    if (mArrowTree)
        mArrowTree->Clear();
    mArrowTree.reset();
}

void TrapMiniGame::DropLever()
{
    // Same rule as for the arrows: the lever is detached from its parent before the last reference
    // held here is released.
    if (mLever)
        if (Plox::WidgetContainer* parent = mLever->GetParent())
            parent->DetachChild(mLever.get());
    mLever.reset();
}

// Starts a showing. Reload only posts SetUpScene, so the group load requested below it is already
// under way when SetUpScene first asks whether the group is ready. Rearming the ending lets this
// showing finish and leave once more.
void TrapMiniGame::AddedToManager(Plox::WidgetManager* manager)
{
    GamesBase::AddedToManager(manager);
    mbFirstSetUp = true;
    mEnding.Rearm();
    Reload();
    // An empty handle (no such group) queues nothing.
    if (mGroup.Load())
        Plox::BeginGroupLoading();
}

void TrapMiniGame::RemovedFromManager(Plox::WidgetManager* manager)
{
    // Saves the stage reached, so the constructor can resume there. After a won or skipped set
    // StageCompleted has already put miStage back to 1, and that is what gets stored.
    if (const auto profile = GetCurrentProfile())
        profile->SetVarInt(TrapProgressKey(msLevelSet), miStage);
    DropArrows();
    DropLever();
    GamesBase::RemovedFromManager(manager);
}

void TrapMiniGame::Tick()
{
    GamesBase::Tick();
    Invalidate();
}

void TrapMiniGame::Paint(Plox::Graphics* g)
{
    // Between set-ups mScene is null and just the base class paints. Otherwise the scene comes
    // first, then particles and hints, and the base class paints over them.
    if (mScene != nullptr)
    {
        mScene->Draw(g);
        PaintParticles(g);
        PaintHintLayer(g);
    }
    GamesBase::Paint(g);
}

// Restarts the current stage: miStage stays as it is, so the later SetUpScene reads the same level
// file again. The clean flags are left alone too; the lever's handler changes them itself.
void TrapMiniGame::Reload()
{
    mBoard.Hints().Clear();
    DropArrows();
    // Every step of the stage goes: what was posted for the old board must not touch the new one.
    while (!mScreenCommands.empty())
    {
        mCommands.RemoveCommand(mScreenCommands.front());
        mScreenCommands.erase(mScreenCommands.begin());
    }
    for (CommandPtr& command : mLightningCommands)
        command.reset();
    if (mHud)
        mHud->LoadLayout();
    mbArrowsPulsing = false;
    const float fade = FadeOut();
    // The set-up waits for the length of the fade, so the old board is not replaced while it can
    // still be seen.
    AddScreenCommand(boost::bind(&TrapMiniGame::SetUpScene, this), 0.0f, fade);
}

// Builds a whole stage: scene first, then board, HUD, help pages and tutorial. mScene is nulled
// before the old scene is cleared and set again only after a good load, so LoadedScene never hands
// out a half-built scene. If loading fails, the method stops there and no stage starts.
void TrapMiniGame::SetUpScene()
{
    // The scene and its pictures come from the group: while the loader still works on it, the
    // set-up waits (the loader marks a group done even when it failed, so this ends).
    if (!Plox::IsGroupReady(mGroup))
    {
        AddScreenCommand(boost::bind(&TrapMiniGame::SetUpScene, this), 0.0f, kGroupWaitStep);
        return;
    }
    ++miSetups;
    mFlames.clear();
    mScene = nullptr;
    mTrapScene->Clear();
    mTrapScene->mpGameBase = this;
    if (!mTrapScene->LoadScene(kSceneFile))
    {
        WriteLog("Nie mozna wczytac sceny '%s'", kSceneFile);
        return;
    }
    mScene = mTrapScene.get();
    if (mHud)
        mTrapScene->CallOnClip("_root.Menu", mHud, "Menu", false);

    StartStage();

    TMenuWidget* const hud = MenuWidgetOf(mHud);
    if (mHud)
    {
        // The first set-up of a showing brings the HUD in from mode 0 and lets OnHudShown start
        // the timer once it is there. Restarts and later stages go straight to mode 2 and just
        // refresh the end button, which StageWon may have hidden.
        if (mbFirstSetUp)
        {
            mHud->SetHudMode(0);
            mHud->SwitchHudMode(2, boost::bind(&TrapMiniGame::OnHudShown, this));
        }
        else
        {
            mHud->SetHudMode(2);
            if (hud != nullptr)
                hud->RefreshMinigameEndButton();
        }
    }
    mbFirstSetUp = false;
    if (hud != nullptr)
    {
        hud->LoadQuestionHint(kHelpPage1, true, 0);
        hud->LoadQuestionHint(kHelpPage2, true, 1);
    }
    PrepareOverlays(false);
    if (hud != nullptr)
        hud->ShowExitMinigameButton(true);
    // Comes last because its steps point at arrows, clips and HUD buttons that must exist by now.
    // Outside the tutorial it returns at once.
    Tutorial(0);
}

// The order matters: the file gives the dimension and stages left, the board's pictures are built
// from them, and BeginStage then acts on those pictures. Input is unlocked at the end, which also
// lifts the lock StageWon set on the previous stage.
void TrapMiniGame::StartStage()
{
    if (LoadedScene() == nullptr)
        return;
    // A bad file is logged by the reader; the stage is built from what the board then holds.
    TrapLevelReader reader(mBoard);
    // The stage number goes into the file name: set "H" at stage 2 reads
    // "TrapMinigameLevel_H_Stage_2.xml".
    reader.LoadLevel(TrapLevelReader::LevelFileName(msLevelSet, miStage));
    miDimension = mBoard.GetDimension();
    miStagesLeft = mBoard.GetStagesLeft();
    ReportMinigameEvent();

    ShowStageLightnings();
    CreateLever();
    BuildBoard();
    // Finds the character, traces the fire lines silently and lights the fire figures.
    mBoard.BeginStage();

    mbInputLocked = false;
    miMovesRunning = 0;
    mbShaking = false;
    PlaySimple(miStage == 1 ? kSoundStart : kSoundNewStage);
}

// During the tutorial the timer is not started here; the tutorial's own steps start it through
// ToggleTimer after the explanations.
void TrapMiniGame::OnHudShown()
{
    if (!IsTutorialRun() && mHud)
        mHud->BeginMinigameTimer(kTimerSeconds, Callback());
}

// Resumes a paused timer with its remaining time, otherwise starts a full one. It does not pause a
// running timer.
void TrapMiniGame::ToggleTimer()
{
    if (!mHud)
        return;
    if (mHud->IsTimerPaused())
        mHud->ResumeTimer();
    else
        mHud->BeginMinigameTimer(kTimerSeconds, Callback());
}

void TrapMiniGame::OnKeyPressed(int virtualKey)
{
    // Pressed while a piece moves or the board shakes, a key is dropped, not kept for later.
    if (IsInputLocked() || mbShaking || mArrows.empty())
        return;
    // The base class hears the key even during the tutorial; just the steering below is withheld
    // then.
    GamesBase::OnKeyPressed(virtualKey);
    if (IsTutorialRun())
        return;
    switch (virtualKey)
    {
    case kKeyLeft:
        mBoard.TryMove(kTrapLeft);
        break;
    case kKeyUp:
        mBoard.TryMove(kTrapUp);
        break;
    case kKeyRight:
        mBoard.TryMove(kTrapRight);
        break;
    case kKeyDown:
        mBoard.TryMove(kTrapDown);
        break;
    default:
        break;
    }
}

// Unlike the keys, the arrow buttons also work during the tutorial, which asks the player to click
// them.
void TrapMiniGame::OnButtonDownId(int id)
{
    if (IsInputLocked() || mbShaking)
        return;
    // The offset from the first id is the direction itself: 2002 - 2000 = 2, left. The button ids
    // must therefore keep the order of the kTrap direction values.
    if (id >= kFirstArrowId && id < kFirstArrowId + 4)
        mBoard.TryMove(id - kFirstArrowId);
    else if (id == kLeverId)
    {
        Reload();
        PlaySimple(kSoundReset);
        // StageCompleted later merges this flag into mbCleanGame, so one restart also costs the
        // whole set its clean result.
        mbCleanStage = false;
    }
}

// Despite the name this shows the hint as well as answering; a true result means ShowHint was
// called.
bool TrapMiniGame::HasHint()
{
    if (IsInputLocked() || mbShaking)
        return false;
    mBoard.ShowHint();
    return true;
}

// Locks input, walks the character between two posts and posts the end of the stage. The posts
// follow the stages left: 3 gives "stage_1a" and "stage_1b", 2 gives "stage_2a" and "stage_2b",
// anything else the third pair.
void TrapMiniGame::StageWon()
{
    mbInputLocked = true;
    if (mArrowsClip)
        mArrowsClip->Clear();
    DropArrows();

    const char* const posts = miStagesLeft == 3 ? "_1" : miStagesLeft == 2 ? "_2" : "_3";
    const std::string postA = std::string("_root.tremble.stage") + posts + "a";
    const std::string postB = std::string("_root.tremble.stage") + posts + "b";
    const TrapCell cell = mBoard.GetCharacter();
    const boost::shared_ptr<Clip> character = BlockClip(cell.mX, cell.mY);
    const boost::shared_ptr<Clip> a = RequireClip(postA);
    const boost::shared_ptr<Clip> b = RequireClip(postB);
    // If a clip is missing, the walk and its effects are left out, but StageCompleted is still
    // posted below, so the game goes on.
    if (character && a && b && miDimension > 0)
    {
        // Out of the exit column, along to the posts' line, and in between them.
        const float step = mfBoardSize / float(miDimension);
        // The character goes to the height halfway between the posts. With posts at 300 and 340
        // the middle is 320; a character at 400 gets down = -80 and faces up on that leg.
        const float middle = (a->GetAbsolutePosition().y + b->GetAbsolutePosition().y) / 2.0f;
        const float down = middle - character->GetAbsolutePosition().y;
        const float along = miStagesLeft == 3 ? 40.0f : miStagesLeft == 2 ? 120.0f : 240.0f;
        // The three legs take kMoveTime (0.5 s) each and start at 0.5, 1.0 and 1.5 s, so each
        // begins where the last one ends and the walk is over at 2.0 s. The walking sound covers
        // the same span, and the crush follows at 2.5 s. Changing kMoveTime means changing these
        // delays too.
        AnimateCharacter(character, step - 30.0f, 0.0f, kMoveTime, 0.5f, false, false, kTrapRight);
        AnimateCharacter(character, 0.0f, down, kMoveTime, 1.0f, false, false, down < 0.0f ? kTrapUp : kTrapDown);
        AnimateCharacter(character, along, 0.0f, kMoveTime, 1.5f, false, false, kTrapRight);
        PlaySoundNamedDelayed(0.5f, "SOUND_MINIGAME_TRAP_MOVING", 0, 1.0, true, 1.5f, false);
        for (const auto& post : {a, b})
        {
            const Plox::PloxVector2 at = post->GetAbsolutePosition();
            SpawnParticleDelayed("PARTICLE_TRAP_CRYSTAL_FLARE", at.x, at.y, 2.5f, true);
        }
        PlaySoundNamedDelayed(2.5f, "SOUND_MINIGAME_TRAP_CRYSTAL_CRUSH", 0, 1.0, false, -1.0f, false);
        if (const auto tremble = RequireClip("_root.tremble"))
            Tremble(tremble->GetTransform(), 2.5f);
        PlaySoundNamedDelayed(2.5f, kSoundBridgeCrush, 0, 1.0, false, -1.0f, false);
        AddScreenCommand([this] { mbLightningStop = true; }, 0.0f, 1.8f);
    }
    AddScreenCommand([this] { StageCompleted(true); }, 0.0f, kStageEndDelay);
    if (TMenuWidget* hud = MenuWidgetOf(mHud))
        hud->HideMinigameEndButton();
}

// Ends a stage, won or skipped. With fewer than two stages left the set is finished and the screen
// leaves; otherwise the result is reported and the next board is prepared.
void TrapMiniGame::StageCompleted(bool clean)
{
    // A skip during the win walk finished the set already; a screen on its way out plays no more.
    if (mEnding.IsFinished() || mEnding.IsLeaving())
        return;
    mbCleanStage = mbCleanStage && clean;
    mbCleanGame = mbCleanGame && clean;
    if (miStagesLeft < 2)
    {
        miStage = 1;
        // Must come before mOnWin and Exit: Exit picks its reports by IsFinished, and the leave
        // callback from ConstructTrapMiniGame stays silent only when the set is finished.
        mEnding.BeginFinish();
        if (mOnWin)
            mOnWin();
        PlaySimple(kSoundFinish);
        Exit();
        return;
    }
    // Reports stages that have a successor. The last stage's result is reported by Exit after the
    // fade, so it is not counted twice.
    ReportMinigameResult(mbCleanStage);
    ++miStage;
    Unload();
    // Each stage starts clean again, while mbCleanGame keeps any earlier blemish.
    mbCleanStage = true;
}

// Lets the old board collapse in view: the scene stays loaded while it shakes, and SetUpScene
// replaces it after kNextBoardDelay. StageCompleted has raised miStage before this call, so the
// set-up reads the next file.
void TrapMiniGame::Unload()
{
    mBoard.Hints().Clear();
    DropArrows();
    if (LoadedScene() != nullptr)
    {
        NewBoardEffects();
        if (const auto tremble = RequireClip("_root.tremble"))
            Shake(tremble->GetTransform(), 20, 160.0f, 0.0f);
    }
    PlaySimple(kSoundBridgeCrush);
    SpawnParticleDelayed("PARTICLE_TRAP_NEW_BOARD", 512.0f, 384.0f, 1.0f, true);
    mFlames.clear();
    AddScreenCommand(boost::bind(&TrapMiniGame::SetUpScene, this), 0.0f, kNextBoardDelay);
    miFacing = kTrapUp;
}

void TrapMiniGame::ResetGame()
{
    if (mEnding.IsFinished() || mEnding.IsLeaving())
        return;
    HideHints();
    EndPointing(nullptr);
    if (mHud)
        mHud->PauseTimer();
    if (TMenuWidget* hud = MenuWidgetOf(mHud))
        hud->HideMinigameEndButton();
    // Zero stages left sends StageCompleted into its last-stage branch, whatever stage is being
    // played. A skip on the first of three stages thus finishes the whole set, marked as not
    // clean.
    miStagesLeft = 0;
    StageCompleted(false);
}

void TrapMiniGame::Exit()
{
    // A second call during the fade ends here, so the callbacks and reports are not queued twice.
    if (!mEnding.BeginLeave())
        return;
    BeforeExit();
    // Only a finished set reports its end; leaving before it is a stage not won.
    const bool finished = mEnding.IsFinished();
    // The flags are copied for the commands below. Their reports run after FinishExit and capture
    // values rather than this, so they do not depend on the screen's state by then.
    const bool cleanStage = mbCleanStage;
    const bool cleanGame = mbCleanGame;
    const float fade = FadeOut();
    const CommandPtr command = AddCommand(TCommand::Action(), fade);
    command->AddOnFinish(boost::bind(&GamesBase::FinishExit, this));
    if (finished)
    {
        command->AddOnFinish([cleanStage] { ReportMinigameResult(cleanStage); });
        command->AddOnFinish([cleanGame] { ReportMinigameEnd(cleanGame); });
    }
    else
        command->AddOnFinish([] { ReportMinigameResult(false); });
    // Runs at once, while the fade is still going, not after the screen has left.
    if (mOnExit)
        mOnExit();
}

bool TrapMiniGame::IsTutorialRun() const
{
    return msLevelSet == "H" && !IsGameCompleted(kClassName);
}

// A small state machine: each message or pointer carries a callback that calls this method with
// the next step. Stage 1 uses steps 0 to 3 and stage 2 steps 0 to 4, and both start from step 0 in
// SetUpScene.
void TrapMiniGame::Tutorial(int step)
{
    Scene* scene = LoadedScene();
    if (!IsTutorialRun() || scene == nullptr)
        return;
    const auto text = [scene](const char* name) { return scene->GetWideString(name, std::wstring()); };
    const auto next = [this](int to) -> Callback { return [this, to] { Tutorial(to); }; };
    const auto besideClip = [this, &text](const char* name, const boost::shared_ptr<Clip>& clip, int to)
    {
        // Without the clip the message goes to (512, 384), so its callback can still move the
        // tutorial on.
        const Plox::PloxVector2 at = clip ? clip->GetAbsolutePosition() : Plox::PloxVector2(512.0f, 384.0f);
        ShowTutorialMessageAt(text(name), at.x, at.y, to < 0 ? Callback() : Callback([this, to] { Tutorial(to); }),
                              true, true);
    };
    if (miStage == 1)
    {
        switch (step)
        {
        case 0:
            ShowPromptMessage(text("TUTORIAL_1"), next(1), true, true);
            break;
        case 1:
            ShowTutorialMessage(text("TUTORIAL_2"), Callback(), false);
            if (!mArrows.empty())
                PointAtObject(mArrows.front(), next(2), 0);
            break;
        case 2:
            // Index 3 is the right arrow, so the full set of four must exist before it is used.
            if (mArrows.size() == 4)
            {
                HideHints();
                ShowTutorialMessage(text("TUTORIAL_3"), Callback(), false);
                // Aimed one cell of the board (mfBoardSize / n) above the right arrow, so that the
                // pointer's tip does not cover the button.
                PointAtObject(mArrows[3], next(3), 0,
                              miDimension > 0 ? mfBoardSize / float(miDimension) : 0.0f);
            }
            break;
        case 3:
            HideHints();
            ShowTutorialMessage(text("TUTORIAL_4"), Callback(), true);
            ToggleTimer();
            break;
        default:
            break;
        }
        return;
    }
    if (miStage != 2)
        return;
    switch (step)
    {
    case 0:
        ShowPromptMessage(text("TUTORIAL_5"), next(1), true, true);
        break;
    case 1:
        besideClip("TUTORIAL_6", BlockClip(1, 1), 2);
        break;
    case 2:
        ToggleTimer();
        break;
    case 3:
        besideClip("TUTORIAL_8", RequireClip("_root.tremble.Lever"), 4);
        break;
    case 4:
    {
        HideHints();
        Plox::PloxVector2 at(512.0f, 384.0f);
        if (TMenuWidget* hud = MenuWidgetOf(mHud))
            if (const auto& question = hud->GetQuestionButton())
            {
                const Plox::TPoint<int> pos = question->GetScreenPos();
                at = Plox::PloxVector2(float(pos.mX) + 30.0f, float(pos.mY) + 40.0f);
            }
        ShowTutorialMessageAt(text("TUTORIAL_9"), at.x, at.y, [this] { HideHints(); }, true, true);
        // From here IsTutorialRun is false: the arrow keys start to work and the tutorial does not
        // return for this profile.
        MarkGameCompleted(kClassName);
        break;
    }
    default:
        break;
    }
}

namespace
{
boost::shared_ptr<GamesBase> ConstructTrapMiniGame(ScreenHost* host, const MinigameRequest& request)
{
    const boost::shared_ptr<TrapMiniGame> game(new TrapMiniGame(host, request.instance));
    if (request.levels != 0)
        WriteLog("TrapMiniGame: %d stages cannot be asked for; the set's files are played", request.levels);
    if (request.onFinish)
    {
        // Copied out because the request is only a reference, while the callback lives as long as
        // the game.
        const auto onFinish = request.onFinish;
        game->mOnWin = [onFinish] { onFinish(true); };
    }
    if (request.onLeave)
    {
        // The callback is held by the game, so the game outlives every call of it.
        TrapMiniGame* const raw = game.get();
        // A plain pointer is captured on purpose: a shared_ptr inside the game's own callback
        // would make the game own itself and never be freed.
        const auto onLeave = request.onLeave;
        game->mOnExit = [raw, onLeave]
        {
            if (!raw->IsFinished())
                onLeave();
        };
    }
    return game;
}

// Initialising this constant registers the screen at program start-up; its value is not used.
[[maybe_unused]] const bool kRegistered = RegisterTrapMiniGame();
} // namespace

bool RegisterTrapMiniGame()
{
    return RegisterMinigameClass(TrapMiniGame::kClassName, &ConstructTrapMiniGame);
}
