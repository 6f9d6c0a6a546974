/*
 * Runs the life of a scene screen from construction to removal, and the work of each update.
 * AddedToManager starts the screen's statistics level and makes it the scene owner; Tick counts
 * down the first queued trophy, and TickDelta charges elapsed time to the profile, the current
 * level and the named timers. Unload cancels the screen's commands and lets go of the scene, and
 * RemovedFromManager closes the level. The current screen, the instance counter and the last clock
 * value are shared by all screens. The exit methods record the way out in flags, which FinishExit
 * reads.
 */
#include "game/core/GamesBase.h"

#include "framework/base/Log.h"
#include "framework/scene/GameClock.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TParticleControler.h"
#include "framework/scene/pfxParticleSystem.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/GameStatsCollector.h"
#include "game/core/Hint.h"
#include "game/core/NewTrophyQueue.h"
#include "game/core/OverlayScreens.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileFiles.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"
#include "game/core/TWidgetFader.h"

#include <typeinfo>

namespace
{
// Not owned. Set by the last screen to run Tick, and cleared by that screen when it is removed or
// destroyed.
GamesBase* gCurrentScreen = nullptr;
int gInstanceCounter = 0;
// The application clock at the last time accounting; 0 before the first.
float gLastClock = 0.0f;

// The screen stops being the current scene owner when it goes.
void ForgetSceneOwner(GamesBase* screen)
{
    // A screen that goes after its successor was added must not clear the successor's ownership.
    if (GetCurrentSceneOwner() == screen)
        SetCurrentSceneOwner(nullptr);
}
} // namespace

void ResetGamesBaseState()
{
    SetCurrentSceneOwner(nullptr);
    gCurrentScreen = nullptr;
    // The next screen gets number 1 again. Statistics records are keyed by this number, so a
    // collector kept across the reset would hand that screen an old record.
    gInstanceCounter = 0;
    gLastClock = 0.0f;
}

GamesBase::GamesBase(ScreenHost* host) : TGameBaseWidget(host)
{
    if (mHost != nullptr)
    {
        miObservableRevealedPoints = mHost->GetGlobalIntVar("OBSERVABLE_REVEALED");
        miChildTraceRevealedPoints = mHost->GetGlobalIntVar("CHILD_TRACE_REVEALED");
    }
    miInstance = ++gInstanceCounter;
    if (const auto factory = GetOverlayFactory())
        mScreensManager = factory->CreateManager(*this);
    mScene = nullptr;
    CreateHintObjects();
    // Spawned last, so that the spawner is given a screen that already has its number and hint
    // objects.
    if (const auto spawner = GetMenuSpawner())
        mHud = spawner->Spawn(*this);
}

GamesBase::~GamesBase()
{
    // A screen that goes while it moves the mouse must give the mouse back.
    if (mMousePath || mMouseMoveCommand)
        StopMouseMove();
    ReleaseLoopedSounds();
    SwitchOffExclusiveMouse();
    DetachOwnButtons();
    mTimers.clear();
    WriteLog("Gamebase destructor");
    if (gCurrentScreen == this)
        gCurrentScreen = nullptr;
    ForgetSceneOwner(this);
    if (mbSaveProfileOnDestroy)
        SaveProfileIfActive();
}

GamesBase* GamesBase::GetCurrent()
{
    return gCurrentScreen;
}

boost::shared_ptr<PFX::pfxParticleSystem> GamesBase::SpawnParticle(const std::string& name)
{
    // As for a particle spawned into a clip: the manager updates it, the clip draws it.
    return SpawnParticle(name, 0.0f, 0.0f, false);
}

boost::shared_ptr<PFX::pfxParticleSystem> GamesBase::CreateParticleSystem(const std::string& name)
{
    return CreateParticleSystem(name, 0.0f, 0.0f);
}

boost::shared_ptr<Plox::TClipContent> GamesBase::CreateParticleContent(const ParticleDesc& desc)
{
    const boost::shared_ptr<PFX::pfxParticleSystem> system = CreateParticleSystem(desc.path, desc.transX, desc.transY);
    if (!system)
        return {};
    const boost::shared_ptr<Plox::TParticleControler> controller(new Plox::TParticleControler(system, false));
    controller->SetMoveParticles(desc.moveParticles);
    system->SetStopped(desc.paused);
    system->SetInfinite(desc.infinite);
    // The colour is packed with alpha in the top byte, then red, green and blue: 0x80FF4020 is
    // passed on as 255, 64, 32 and alpha 128.
    system->SetColor(int((desc.color >> 16) & 0xFF), int((desc.color >> 8) & 0xFF), int(desc.color & 0xFF),
                     int(desc.color >> 24));
    if (desc.scaleX != 1.0f)
        system->SetScale(desc.scaleX);
    system->SetOptional(desc.optional);
    return controller;
}

const char* GamesBase::GetClassName() const
{
    // Names a type, not an object, so the result does not follow the dynamic type: derived screens
    // share this text unless they override the method.
    return typeid(const GamesBase*).name();
}

void GamesBase::CopyMousePosition()
{
    if (mHost == nullptr)
        return;
    int x = 0;
    int y = 0;
    mHost->GetMousePosition(x, y);
    mfMouseX = static_cast<float>(x);
    mfMouseY = static_cast<float>(y);
}

void GamesBase::SwitchOffExclusiveMouse()
{
    // A screen that is on no manager still reaches the host's one.
    Plox::WidgetManager* manager = GetManager();
    if (manager == nullptr && mHost != nullptr)
        manager = mHost->GetWidgetManager();
    if (manager != nullptr)
        manager->mExclusiveMouse = false;
}

void GamesBase::AddedToManager(Plox::WidgetManager* manager)
{
    TGameBaseWidget::AddedToManager(manager);
    if (mHud)
        mHud->LoadLayout();
    // Emptied first, so that without a profile RemovedFromManager has no statistics to report to.
    mStartedStats.reset();
    if (const auto profile = GetCurrentProfile())
        if (const auto stats = profile->GetStats())
        {
            stats->LevelStart(*this);
            mStartedStats = stats;
        }
    PostponeQueuedTrophy(10.0f);
    WriteLog("AddedToManager - %s", GetClassName());
    mbExitToMenu = false;
    SetCurrentSceneOwner(this);
}

void GamesBase::RemovedFromManager(Plox::WidgetManager* manager)
{
    // The next screen must get the mouse back even when this one leaves mid-move.
    if (mMousePath || mMouseMoveCommand)
        StopMouseMove();
    TGameBaseWidget::RemovedFromManager(manager);
    // Only the statistics that saw the level start see it go: a menu shown before the first
    // profile existed was never started in the profile made on it.
    if (const auto stats = mStartedStats.lock())
        stats->LevelRemove(*this);
    mStartedStats.reset();
    if (manager != nullptr)
        manager->mExclusiveMouse = false;
    // Runs before the HUD's menu is closed and the messages are dropped, so the callback still
    // finds both.
    if (mOnRemoved)
        mOnRemoved();
    if (mHud)
        mHud->CloseInGameMenu();
    ClearMessageState();
    StopAllSounds(true);
    if (gCurrentScreen == this)
        gCurrentScreen = nullptr;
    ForgetSceneOwner(this);
    WriteLog("RemovedFromManager - %s", GetClassName());
}

bool GamesBase::IsBusyForTrophy() const
{
    if (mHud && (mHud->IsVisible() || mHud->IsTemporarilyShown() || mHud->IsQuestionScreenShown()))
        return true;
    if (IsMessageShowing() || IsMessageBoxShowing() || mbPointing)
        return true;
    if (mMajorHintScreen && mMajorHintScreen->IsVisible())
        return true;
    return mFader && mFader->IsVisible();
}

void GamesBase::Tick()
{
    CopyMousePosition();
    NewTrophyList& queue = NewTrophyQueue();
    if (!queue.empty() && mHud && !mHud->CanOpenMenu())
    {
        // The copied pointer keeps the announcement alive even if the queue is cleared while it is
        // being shown.
        const boost::shared_ptr<sNewTrophyInfo> head = queue.front();
        // A shown announcement stays in the queue at 0, and this test keeps it from being shown
        // again while it waits for PopShownTrophy. At the step below, a timer of 1 lasts about 100
        // updates.
        if (head->fTimer > 0.0f)
        {
            // A fixed step per update, not the elapsed time.
            head->fTimer -= 0.01f;
            if (head->fTimer <= 0.0f)
            {
                if (IsBusyForTrophy())
                {
                    // Tries again about 100 updates later, or about 600 when the fader is visible,
                    // since both additions then apply.
                    head->fTimer += 1.0f;
                    if (mFader && mFader->IsVisible())
                        head->fTimer += 5.0f;
                }
                else
                {
                    mHud->ShowTrophyInfo(head->sText);
                    head->fTimer = 0.0f;
                    mbPaused = true;
                }
            }
        }
    }
    if (mHud)
        mHud->Tick();
    if (mScreensManager)
        mScreensManager->Update();
    // Set before the base Tick, so that code run from there finds this screen through GetCurrent.
    gCurrentScreen = this;
    SetCurrentSceneOwner(this);
    TGameBaseWidget::Tick();
}

void GamesBase::TickDelta(float dt)
{
    CopyMousePosition();
    TGameBaseWidget::TickDelta(dt);
    ForgetFinishedScreenCommands();
    const float now = Plox::GetGameTimeSeconds();
    const auto profile = GetCurrentProfile();
    // The first update has no earlier clock value to subtract, so it charges nothing and only
    // stores the clock.
    if (profile && gLastClock != 0.0f && !(mHud && mHud->IsVisible()))
    {
        const float elapsed = now - gLastClock;
        profile->AddActiveTime(elapsed);
        // The time goes to the collector's current level, which need not be this screen's.
        if (const auto stats = profile->GetStats())
            stats->AddLevelTime(elapsed);
        for (sSimpleTimer& timer : mTimers)
            timer.mfTime += elapsed;
    }
    UpdateHiddenObjectsLists();
    // Stored even when nothing was charged. If the HUD is visible from 50 to 80 s, those 30 s are
    // dropped instead of being added in one step when it hides.
    gLastClock = now;
    // The scene and the HUD take a hundredth of the widget step: a dt of 2 reaches them as 0.02.
    if (mScene != nullptr)
        mScene->Update(dt * 0.01f);
    if (mHud)
        mHud->TickDelta(dt * 0.01f);
}

void GamesBase::Paint(Plox::Graphics* g)
{
    TGameBaseWidget::Paint(g);
    CopyMousePosition();
}

void GamesBase::OnCovered(Plox::Widget* /*newTop*/)
{
    HideCursorText();
    mCoveredMessage.reset();
    if (mMessageCommand && IsMessageShowing())
    {
        mCoveredMessage = mMessageCommand;
        miCoveredAtMs = Plox::GameClock::Instance().GetTimeMs();
    }
    // A scene still being set up, or already unloaded, must not be written over the player's
    // progress.
    if (mbSceneReady)
        SaveProgress();
}

void GamesBase::OnActivated()
{
    TGameBaseWidget::OnActivated();
    // Only the message that was up under the cover: one closed or shown since keeps its own time.
    if (mCoveredMessage && mCoveredMessage == mMessageCommand)
        mMessageHint->PostponeBy(Plox::GameClock::Instance().GetTimeMs() - miCoveredAtMs);
    mCoveredMessage.reset();
}

void GamesBase::OnMouseMove(int /*x*/, int /*y*/) {}

void GamesBase::OnKeyPressed(int virtualKey)
{
    if (mHud)
        mHud->OnKeyDown(virtualKey);
    TGameBaseWidget::OnKeyPressed(virtualKey);
}

void GamesBase::OnMouseUpAt(int x, int y)
{
    if (mbMessageClickCloses && IsMessageShowing())
    {
        const float fx = float(x);
        const float fy = float(y);
        // The left and top edges count as inside, the right and bottom ones do not: with mX 100
        // and mWidth 200, x 299 closes the message and 300 does not.
        if (fx >= mHintRect.mX && fx < mHintRect.mX + mHintRect.mWidth && fy >= mHintRect.mY &&
            fy < mHintRect.mY + mHintRect.mHeight)
            HideHintBlockers();
    }
    // The lists and the base also see a release that has just closed a message.
    ReportReleaseToHiddenObjectsLists();
    TGameBaseWidget::OnMouseUpAt(x, y);
}

float GamesBase::FadeOut()
{
    const float time = TGameBaseWidget::FadeOut();
    // The extra 0.1 s makes the HUD's hold outlast the fade.
    if (mHud)
        mHud->ShowFor(time + 0.1f);
    PostponeQueuedTrophy(1.0f);
    return time;
}

void GamesBase::Unload()
{
    // Cleared first, so that being covered during the tear-down does not save a half-dismantled
    // scene.
    mbSceneReady = false;
    TGameBaseWidget::Unload();
    while (!mScreenCommands.empty())
    {
        // Taking the front entry anew on each pass means no iterator is held across RemoveCommand.
        mCommands.RemoveCommand(mScreenCommands.front());
        mScreenCommands.erase(mScreenCommands.begin());
    }
    mHiddenObjectsLists.clear();
    if (mMousePath || mMouseMoveCommand)
        StopMouseMove();
    if (mHud && mbRefreshHudOnUnload)
        mHud->LoadLayout();
    // SetRefreshHudOnUnload(false) therefore holds for one unload only.
    mbRefreshHudOnUnload = true;
    SwitchOffExclusiveMouse();
    ReleaseLoopedSounds();
    // Only a reload counts as a reset of the current level; leaving the screen does not.
    if (mbReloading)
        if (const auto profile = GetCurrentProfile())
            if (const auto stats = profile->GetStats())
                stats->Reset();
    mScene = nullptr;
}

void GamesBase::ExitToMenu()
{
    // Clears a flag left by an earlier ExitAndSave, so that FinishExit removes just this screen.
    mbExitAndSave = false;
    mbExitToMenu = true;
    Exit();
}

void GamesBase::ExitWithFlag()
{
    ExitAndSave();
}

void GamesBase::ExitAndSave()
{
    // Saves while the scene is still there, before the base starts the exit.
    SaveProgress();
    mbExitAndSave = true;
    mbExitToMenu = false;
    // The qualified call is needed: the override in this class calls ExitAndSave, so a plain call
    // would recurse without end.
    TGameBaseWidget::ExitWithFlag();
}

void GamesBase::FinishExit()
{
    if (mHost == nullptr)
        return;
    if (mbExitAndSave)
        mHost->PopToBottomScreen();
    else
        mHost->RemoveScreenDeferred(this);
}

void GamesBase::OpenInGameMenu(const Callback& onClose)
{
    if (!mHud)
        return;
    mHud->OpenInGameMenu(onClose);
    mbPaused = true;
}

void GamesBase::RecreateHud()
{
    const auto spawner = GetMenuSpawner();
    // Without a spawner the old HUD stays in place; a spawner that returns nothing leaves the
    // screen without one.
    if (!spawner)
        return;
    mHud = spawner->Spawn(*this);
    if (mHud)
        mHud->LoadLayout();
}

void GamesBase::PostponeQueuedTrophy(float seconds)
{
    NewTrophyList& queue = NewTrophyQueue();
    // Only the first announcement is delayed. Those behind it keep their timers, which do not run
    // until they reach the front.
    if (!queue.empty())
        queue.front()->fTimer += seconds;
}

void GamesBase::PopShownTrophy()
{
    NewTrophyList& queue = NewTrophyQueue();
    // A positive timer means the first announcement has not been shown yet, so it stays queued and
    // the pause is left as it is.
    if (!queue.empty() && queue.front()->fTimer <= 0.0f)
    {
        queue.erase(queue.begin());
        mbPaused = false;
    }
}

void GamesBase::ClearTrophyQueue()
{
    ClearNewTrophyQueue();
}
