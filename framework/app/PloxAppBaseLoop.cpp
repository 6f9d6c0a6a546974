// The main loop of the application: Run, the step state machine and the
// fixed-step timing with its catch-up, draw pacing and loading throttle.
#include "framework/app/PloxAppBase.h"

#include "framework/base/DSoundManager.h"
#include "framework/base/Log.h"
#include "framework/base/MusicInterface.h"
#include "framework/base/ProgressSaves.h"
#include "framework/graphics/ChangedParts.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/DisplayResult.h"
#include "framework/graphics/Graphics.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/GameClock.h"
#include "framework/widgets/WidgetManager.h"

#include "platform/HeldFolder.h"
#include "platform/Window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>

namespace Plox
{
namespace
{

// An inactive or minimised application waits this long at most for the window's next event
// between two passes of its loop.
constexpr std::uint32_t kInactiveWaitMs = 100;

// How often the loop looks whether the user data folder's path still leads to the locked folder.
constexpr std::uint32_t kUserDataFolderCheckMs = 1000;

// Signed difference of two wrapping millisecond counts.
std::int32_t TickDiff(std::uint32_t later, std::uint32_t earlier)
{
    return static_cast<std::int32_t>(later - earlier);
}

} // namespace

void PloxAppBase::Run()
{
    if (mShutdown.load())
    {
        return;
    }
    if (mAutoStartLoadingThread)
    {
        LaunchLoadingThread();
    }
    if (mWindow != nullptr)
    {
        mWindow->Show();
        mWindow->RaiseAndFocus();
    }
    mRunning = true;
    const std::uint32_t start = mClock->Now();
    mLastInputTime = start;
    mLastTimerTick = start;

    RunMainLoop();

    FlushDeferredDeletes();
    mRunning = false;
    JoinLoadingThread();
    WriteRunStatistics(mClock->Now() - start);
    OnBeforeExit();
    // Settings that were never read are defaults: writing them would replace the player's.
    if (mSettingsLoaded)
    {
        SaveSettings();
    }
}

void PloxAppBase::WriteRunStatistics(std::uint32_t elapsed)
{
    WriteLog("Seconds       = %g", elapsed / 1000.0);
    WriteLog("Sleep Count   = %d", mSleepCount);
    WriteLog("Update Count  = %d", mUpdateCount);
    WriteLog("Draw Count    = %d", mDrawCount);
    WriteLog("Draw Time     = %d", mDrawTime);
    WriteLog("Screen Blt    = %d", mLastPresentDuration);
    // Frames drawn per second of the run (the time spent drawing alone would
    // give how fast a frame could be drawn, not how many were).
    if (elapsed > 0)
    {
        WriteLog("Avg FPS       = %d", int(std::uint64_t(mDrawCount) * 1000 / elapsed));
    }
}

void PloxAppBase::RunMainLoop()
{
    while (!mShutdown.load())
    {
        mLeaveLoop = false;
        UpdateOnce();
    }
}

bool PloxAppBase::UpdateOnce()
{
    mAfterUpdateStepsTaken = false;
    bool updated = false;
    bool result = true;
    for (;;)
    {
        if (!StepApp(updated))
        {
            result = false;
            break;
        }
        if (updated)
        {
            break;
        }
        if (mMinimized)
        {
            mClock->Sleep(1);
        }
    }
    if (!mAfterUpdateStepsTaken)
    {
        RunAfterUpdateStep();
    }
    return result;
}

void PloxAppBase::RunAfterUpdateStep()
{
    if (mActive && !mMinimized)
    {
        AfterUpdateStep();
    }
}

bool PloxAppBase::StepApp(bool& updated)
{
    updated = false;
    if (mLeaveLoop)
    {
        return false;
    }
    // No cursor thread: the cursor follows the mouse on every pass.
    if (mDisplay != nullptr && mWindow != nullptr)
    {
        const Platform::Point mouse = mWindow->LastMousePosition();
        mDisplay->SetCursorPos(mouse.x, mouse.y);
    }
    ShowPendingFatalErrors();
    if (mStepState == kStepDone || !mActive || mMinimized)
    {
        mStepState = kStepPump;
    }

    ++mStepNesting;
    struct NestingGuard
    {
        int& depth;
        ~NestingGuard() { --depth; }
    } guard{mStepNesting};

    if (mStepState == kStepPump)
    {
        PumpMessages();
        // Now and then: the saves made as the player plays go into the folder this copy locked.
        const std::uint32_t now = mClock->Now();
        if (now - mUserDataFolderCheckedAt >= kUserDataFolderCheckMs)
        {
            mUserDataFolderCheckedAt = now;
            KeepsUserDataFolder();
        }
        else if (Platform::HeldFolderRefusals() != mRefusedSavesSeen ||
                 ProgressSaves::Read().notes != mProgressNotesSeen)
        {
            // A save was refused, failed or worked since: the player hears of it now, not up to a
            // second later.
            KeepsUserDataFolder();
        }
        // What the player was told comes in a box over the game's picture.
        ShowPendingNotices();
        // A second start waits for the answer: it is looked for between frames.
        TakeBringToFrontRequestWhenDue();
        // A recording takes the window's input here, before the frame drawn after an update: a
        // playback hands over the input recorded at this update count at the same point, so that
        // the frame (whose draw moves the faders and clips of the scenes it paints) comes after
        // it there too.
        ReplayDemoInput();
        if (!mActive || mMinimized)
        {
            // No update runs in this state: the playback cannot wait for one.
            CheckHeldPlayback();
        }
        if (ProcessInputRecord())
        {
            mStepState = kStepTiming;
            if ((!mActive || mMinimized) && !mPlayingDemo && !mLeaveLoop)
            {
                // Nothing runs until the window's next event (the press that gives the focus
                // back, a close): the pass waits for it instead of coming straight back here,
                // which spun a whole core. A termination signal and the window's timer (the
                // pointer's leaving, a pending web address) are taken at the end of the wait.
                WaitForNextUpdate(kInactiveWaitMs);
            }
        }
        return true;
    }
    if (mDebugStepMode != 0)
    {
        if (mDebugStepMode == 2)
        {
            mClock->Sleep(std::uint32_t(mFrameTime));
            mStepState = kStepDone;
        }
        else
        {
            mDebugStepMode = 2;
            TickOnce();
            TickWithDelta(1.0f);
            DrawFrame();
        }
        return true;
    }
    const int before = mUpdateCount;
    RunTimingStep(true);
    updated = mUpdateCount != before;
    return true;
}

bool PloxAppBase::UsesDisplaySync() const
{
    return !mPlayingDemo && mVSyncRequested && !mLastDrawFailed && !mVSyncBroken && !mPhysicallyWindowed;
}

double PloxAppBase::GamePeriod(bool displaySync) const
{
    return displaySync ? 1000.0 / mDisplayRate : double(mFrameTime);
}

void PloxAppBase::TimingPeriod(bool displaySync, double& period, float& factor) const
{
    period = GamePeriod(displaySync) / mSpeed;
    factor = displaySync ? static_cast<float>(1000.0 / (double(mFrameTime) * mDisplayRate)) : 1.0f;
}

int PloxAppBase::GetCatchUpLimit() const
{
    return static_cast<int>(std::ceil(mSpeed * 10.0));
}

void PloxAppBase::WriteGameClock()
{
    // The game's time runs by the period at normal speed: a speed (a playback's + and -, the
    // slow motion of the developer keys) changes how often the updates come on the wall clock,
    // never what one update does.
    GameClock::Instance().SetFromUpdateCount(static_cast<float>(mCurrentGamePeriod), mUpdateCount,
                                             mCurrentFactor);
    mDisplayState.mUpdateCount.store(mUpdateCount);
}

bool PloxAppBase::RunTimingStep(bool allowSleep)
{
    if (mResourceFailure.load() || LoadFailed())
    {
        // The failure's box, raised on the loader thread after this pass looked for boxes,
        // shows before the shutdown, which shows none.
        ShowPendingFatalErrors();
        RequestShutdown();
    }
    const bool displaySync = UsesDisplaySync();
    TimingPeriod(displaySync, mCurrentPeriod, mCurrentFactor);
    mCurrentGamePeriod = GamePeriod(displaySync);
    const double period = mCurrentPeriod;
    const double factor = mCurrentFactor;
    WriteGameClock();
    if (mDemoDialog != nullptr)
    {
        // A playback dialog holds the replay still, as a pause does.
        return HoldStep(allowSleep);
    }
    if (RunFastPlayback() || RunDemoFastForward())
    {
        if (mDemoUpdateHeld)
        {
            CheckHeldPlayback();
            return HoldStep(allowSleep);
        }
        // The jump goes on in the next pass, after the window's messages (the jump's own keys,
        // a close, a termination request).
        if (mStepState == kStepTiming)
        {
            mStepState = kStepDone;
        }
        return true;
    }

    if (mPaused || !(mSpeed > 0.0))
    {
        return HoldStep(allowSleep);
    }

    const std::uint32_t now = mClock->Now();
    if (!displaySync)
    {
        UpdateAccumulator();
    }
    std::uint32_t slept = 0;

    bool drawBranch = mStepState != kStepTiming && mStepState != kStepAfterUpdate;
    if (mStepState == kStepTiming)
    {
        ++mUpdatesSinceDraw;
        if (mLoadingHandled && mUpdatesSinceDraw >= GetCatchUpLimit())
        {
            drawBranch = true;
        }
        else
        {
            bool due;
            if (displaySync)
            {
                due = mUpdatesSinceDraw == 1 || mTimeAccumulator >= double(int(0.75 * period));
            }
            else
            {
                due = mTimeAccumulator >= period;
            }
            if (!due)
            {
                drawBranch = true;
            }
            else
            {
                if (!mPlayingDemo && mSpeed == 1.0)
                {
                    if (++mUpdatesSinceCheckpoint >= (mFrameTime + 999) / mFrameTime)
                    {
                        if (TickDiff(now, mCheckpointTime) <= 800)
                        {
                            if (++mCheckpointCount >= 3)
                            {
                                mVSyncBroken = true;
                            }
                        }
                        else
                        {
                            mCheckpointCount = 0;
                        }
                        mCheckpointTime = now;
                        mUpdatesSinceCheckpoint = 0;
                    }
                }
                if (TickOnce())
                {
                    mStepState = kStepAfterUpdate;
                    mUpdatedSinceDraw = true;
                }
                else if (mDemoUpdateHeld)
                {
                    CheckHeldPlayback();
                    return HoldStep(allowSleep);
                }
            }
        }
    }
    else if (mStepState == kStepAfterUpdate)
    {
        mStepState = kStepDone;
        mUpdateFraction += factor - 1.0;
        FlushDeferredDeletes();
        while (mUpdateFraction >= 1.0)
        {
            ++mUpdatesSinceDraw;
            if (!TickOnce())
            {
                break;
            }
            FlushDeferredDeletes();
            mUpdateFraction -= 1.0;
        }
        TickWithDelta(static_cast<float>(factor));
        FlushDeferredDeletes();
        mTimeAccumulator -= period;
        if (displaySync)
        {
            mTimeAccumulator = std::max(mTimeAccumulator - 0.2, 0.0);
        }
        if (mNoCatchUpCountdown > 0)
        {
            mTimeAccumulator = 0.0;
        }
    }

    if (drawBranch)
    {
        mStepState = kStepDone;
        mUpdatesSinceDraw = 0;
        if (mUpdatedSinceDraw && !DrawWaitsForDisplay(displaySync))
        {
            DrawFrame();
        }
        else
        {
            // Until the update is due; on the machine's clock rounded up, as a wait of nothing
            // would only spin there (a driven clock keeps the steps it was given).
            const double owed = period - mTimeAccumulator;
            const int sleepMs = static_cast<int>(mClock == &mSystemClock ? std::ceil(owed) : owed);
            if (sleepMs >= 1)
            {
                if (!allowSleep)
                {
                    return false;
                }
                ++mSleepCount;
                slept = WaitForNextUpdate(std::uint32_t(sleepMs));
            }
        }
    }

    // While the loading thread works the main thread leaves it about two
    // thirds of the processor: it sleeps twice as long as it worked. Once the thread has ended
    // (its completion is handled at the next update) there is nothing to leave it: a rest of up
    // to a quarter of a second then only held back that update, and the owed time was caught up
    // after it, skipping what the screens showed meanwhile (the title's cutscene its start).
    if (mLoadingThrottle.load() && !mLoadingDone.load())
    {
        const std::int32_t worked = TickDiff(mClock->Now(), now) - std::int32_t(slept);
        std::int32_t rest = worked * 2 - std::int32_t(slept);
        if (rest > 0)
        {
            rest = std::min(rest, 250);
            if (!allowSleep)
            {
                return false;
            }
            RestForLoadingThread(std::uint32_t(rest));
        }
    }

    FlushDeferredDeletes();
    return true;
}

bool PloxAppBase::DrawWaitsForDisplay(bool displaySync) const
{
    // The display shows a new picture once per refresh: a frame presented sooner after the last
    // one would be replaced before it is seen, so its paint and present would be spent for
    // nothing. Updates go on at their own step (the owed frame shows them all); a demo, recorded
    // or played, keeps a frame after every update, as its playback must draw where its recording
    // drew. With display-synchronised timing the updates already come once per refresh.
    if (!mDrawsFollowDisplayRate || displaySync || mPlayingDemo || mRecordingDemo || mDisplayRate <= 0)
    {
        return false;
    }
    return TickDiff(mClock->Now(), mLastPresentTime) < 1000 / mDisplayRate;
}

bool PloxAppBase::HoldStep(bool allowSleep)
{
    // Without this rest and the pass's end the loop would come back to the same step at once,
    // and never again to the window's messages: the key that resumes, a close, a termination.
    mStepState = kStepDone;
    mUpdatesSinceDraw = 0;
    // Only widgets that changed are painted (a playback dialog as it is typed into); the
    // frame after the last update is drawn as the draw step would have drawn it.
    DrawFrame();
    FlushDeferredDeletes();
    if (!allowSleep)
    {
        return false;
    }
    ++mSleepCount;
    WaitForNextUpdate(static_cast<std::uint32_t>(std::max(mFrameTime, 1)));
    return true;
}

std::uint32_t PloxAppBase::WaitForNextUpdate(std::uint32_t milliseconds)
{
    // On the machine's clock the wait ends when input arrives, so the next pass answers it at
    // once; a clock of a test or a bench keeps its own sleep.
    if (mClock != &mSystemClock || mWindow == nullptr)
    {
        mClock->Sleep(milliseconds);
        return milliseconds;
    }
    const std::uint32_t start = mClock->Now();
    mWindow->WaitForEvent(milliseconds);
    return mClock->Now() - start;
}

void PloxAppBase::RestForLoadingThread(std::uint32_t milliseconds)
{
    if (mClock != &mSystemClock)
    {
        mClock->Sleep(milliseconds);
        return;
    }
    std::unique_lock lock(mLoadingEndLock);
    mLoadingEnded.wait_for(lock, std::chrono::milliseconds(milliseconds),
                           [this] { return mLoadingDone.load(); });
}

void PloxAppBase::UpdateAccumulator()
{
    const std::uint32_t now = mClock->Now();
    if (mLastTime == 0)
    {
        mLastTime = now;
        return;
    }
    const std::uint32_t elapsed = now - mLastTime;
    mTimeAccumulator = std::min(mTimeAccumulator + double(elapsed), kMaxOwedMs);
    mLastTime = now;
    if (mNoCatchUpCountdown > 0)
    {
        mNoCatchUpCountdown =
            elapsed >= std::uint32_t(mNoCatchUpCountdown) ? 0 : mNoCatchUpCountdown - int(elapsed);
    }
}

void PloxAppBase::ResetTiming(bool holdCatchUp)
{
    mTimeAccumulator = 0.0;
    mLastTime = mClock->Now();
    if (holdCatchUp)
    {
        mNoCatchUpCountdown = 1000;
    }
}

bool PloxAppBase::TickOnce()
{
    if (mPlayingDemo)
    {
        // The recorded input comes first; then the update waits for what is
        // still due now, and the loading end comes at its recorded moment.
        ReplayDemoInput();
        mDemoUpdateHeld = IsDemoUpdateGated();
        if (mDemoUpdateHeld)
        {
            return false;
        }
    }
    else if (mLoadingDone.load() && !mLoadingHandled)
    {
        HandleLoadingCompletion();
        RecordLoadingDone();
    }
    WaitForGroupsInDemo();
    TickWidgetsAndAudio();
    return true;
}

void PloxAppBase::WaitForGroupsInDemo()
{
    // The screens poll their groups in their updates and in their timed work (a location sets
    // its scenes up in a command once its groups are in): left to the loader's own pace a group
    // would be ready at another update in the playback than in the recording, and a jump, which
    // runs an update's delta tick right after it, would find a group still loading that a
    // normal step finds whole. While a demo records or plays, a group begun before an update or
    // its delta tick is whole when it runs.
    if ((mRecordingDemo || mPlayingDemo) && IsGroupLoaderBusy())
    {
        WaitForGroupLoader();
    }
}

void PloxAppBase::TickWidgetsAndAudio()
{
    ++mUpdateCount;
    // Every update moves the game clock, or no modifier moves.
    WriteGameClock();
    if (!mMinimized && mWidgetManager != nullptr && mWidgetManager->TickAllWidgets())
    {
        ++mUpdatesWithChanges;
    }
    if (mMusicInterface != nullptr)
    {
        mMusicInterface->Update();
    }
    if (mSoundManager != nullptr)
    {
        mSoundManager->Update();
    }
    PurgeSharedImages();
}

void PloxAppBase::TickWithDelta(float fraction)
{
    if (mVSyncRequested && !mMinimized && mWidgetManager != nullptr)
    {
        WaitForGroupsInDemo();
        mWidgetManager->TickWidgetsFractional(fraction);
    }
}

bool PloxAppBase::DrawFrame()
{
    auto fail = [this]
    {
        mUpdatedSinceDraw = false;
        mLastDrawFailed = true;
        return false;
    };
    if (mDisplayLost)
    {
        PresentFrame(nullptr);
        return fail();
    }
    const std::uint32_t start = mClock->Now();

    mPaintedUpdates = mUpdateCount - mLastPaintUpdate;
    bool painted = false;
    if (mWidgetManager != nullptr && mWidgetManager->GetTargetImage() != nullptr)
    {
        PrepareDevOverlays();
        mPainting = true;
        painted = mWidgetManager->PaintDirtyWidgets();
        mPainting = false;
        if (mShowOverlay)
        {
            Graphics overlay(mWidgetManager->GetTargetImage());
            DrawDevOverlays(overlay);
            // Drawn over the frame: the next paint draws the frame anew.
            mWidgetManager->ForgetWrittenPaint();
        }
        mLastPaintUpdate = mUpdateCount;
    }

    if (painted)
    {
        // Painted areas add up until a present shows them: one held back while loading
        // would otherwise never reach the window.
        TRect<int> area;
        if (mWidgetManager->GetPaintedArea(area))
        {
            mUnshownArea = mUnshownArea.Union(area);
            for (const TRect<int>& part : mWidgetManager->GetPaintedParts())
            {
                AddChangedPart(mUnshownParts, part);
            }
        }
        else
        {
            mUnshownWhole = true;
        }
        mUnshownPainted = true;
    }

    const std::uint32_t now = mClock->Now();
    // A frame goes to the window when a widget painted something, the pointer moved or
    // changed, or at least once a second; an unchanged frame is not presented again.
    const bool keepAlive = TickDiff(now, mLastPresentTime) >= 1000;
    const bool due = mUnshownPainted || keepAlive || mForceDraw ||
                     (mDisplay != nullptr && mDisplay->CursorChangedSincePresent());
    // Only the painted area goes to the window when nothing else was painted (and an
    // unpainted frame shows only the pointer's move). A widget painted whole, and the
    // keep-alive, name the whole frame: the display sends on only the pixels that differ from
    // what it last presented (all of them when it keeps no copy of that), so a still screen's
    // keep-alive costs a comparison, not a whole frame scaled and sent every second.
    const Image* target = mWidgetManager != nullptr ? mWidgetManager->GetTargetImage() : nullptr;
    const bool paintedWhole = mUnshownWhole || keepAlive;
    const bool partial = !mForceDraw && !mShowOverlay && (!paintedWhole || target != nullptr);
    if (!due || TickDiff(now, mNextPresentAllowed) < 0)
    {
        return fail();
    }
    // Nothing changed is said by one empty rectangle.
    mPresentedParts.swap(mUnshownParts);
    mUnshownParts.clear();
    if (paintedWhole && target != nullptr)
    {
        mPresentedParts.assign(1, TRect<int>(0, 0, target->GetWidth(), target->GetHeight()));
    }
    if (mPresentedParts.empty())
    {
        mPresentedParts.emplace_back();
    }
    mUnshownArea = TRect<int>();
    mUnshownPainted = false;
    mUnshownWhole = false;
    ++mDrawCount;
    mLastDrawFailed = false;
    ++mPaintCount;
    const int paintDuration = TickDiff(now, start);
    mDrawTime += paintDuration;
    mTotalDrawTime += paintDuration;

    if (mWaitForVSync && mPhysicallyWindowed && mDisplay != nullptr && mDisplay->miRefreshRate > 0)
    {
        const std::int32_t interval = 1000 / mDisplay->miRefreshRate;
        const std::int32_t since = TickDiff(mClock->Now(), mLastPresentTime);
        if (since < interval)
        {
            mClock->Sleep(std::uint32_t(interval - since));
        }
    }

    mLastPresentTime = mClock->Now();
    PresentFrame(partial ? mPresentedParts.data() : nullptr, mPresentedParts.size());
    if (mPresentWatcher)
    {
        std::vector<TRect<int>> changed;
        for (const TRect<int>& part : mPresentedParts)
        {
            if (part.mWidth > 0 && part.mHeight > 0)
            {
                changed.push_back(part);
            }
        }
        mPresentWatcher(changed, !partial);
    }
    UpdateAccumulator();
    const std::uint32_t end = mClock->Now();
    mLastPresentDuration = TickDiff(end, mLastPresentTime);

    if (mLoadingThrottle.load())
    {
        const std::int32_t duration = std::max(TickDiff(end, start), 15);
        mNextPresentAllowed += std::uint32_t(duration + 35);
        if (TickDiff(mNextPresentAllowed, end) < 0)
        {
            mNextPresentAllowed = end;
        }
    }
    else
    {
        mNextPresentAllowed = end;
    }
    mUpdatedSinceDraw = false;
    mForceDraw = false;
    return true;
}

void PloxAppBase::PresentFrame(const TRect<int>* rects, std::size_t count)
{
    if (mPainting || mShutdown.load() || mDisplay == nullptr)
    {
        return;
    }
    FollowWindowSize();
    if (mDisplay->PresentFrame(rects, count))
    {
        if (mDisplayLost)
        {
            mDisplayLost = false;
            mLastRecoveryTime = 0;
        }
        ++mPresentCount;
        return;
    }
    // A present that fails is a lost display, not trouble of the 3-D path: the recovery below
    // starts the display again, and a 3-D start that fails there notes trouble anew.
    mDisplayLost = true;
    mDisplay->mb3DTroubleSeen = false;
    const std::uint32_t now = mClock->Now();
    const bool mayRecover = mActive || (mPhysicallyWindowed &&
                                        (mLastRecoveryTime == 0 || TickDiff(now, mLastRecoveryTime) >= 1000));
    if (!mayRecover || mMinimized || (mWindow != nullptr && mWindow->IsMinimized()))
    {
        return;
    }
    mLastRecoveryTime = now;
    mWidgetManager->SetTargetImage(nullptr);
    const int result = InitDisplay();
    if (result == kResultInvalidColorDepth && mPhysicallyWindowed)
    {
        if (mActive && !mWindowedLocked)
        {
            mAutoFullScreen = true;
            SetWindowed(false);
        }
    }
    else if (result == kResult3DFail)
    {
        Switch3D(false, true);
    }
    else if (result == kResultOk)
    {
        RebuildAllImages();
        mWidgetManager->SetTargetImage(mDisplay->GetScreenImage());
        mWidgetManager->InvalidateTree();
    }
}

void PloxAppBase::ScheduleDelete(std::function<void()> destroy)
{
    mDeferredDeletes.push_back(DeferredDelete{mStepNesting, std::move(destroy)});
}

void PloxAppBase::FlushDeferredDeletes()
{
    // A destructor may schedule more deletions: walk by index over a list
    // that can grow, removing the entries that are due.
    std::size_t i = 0;
    while (i < mDeferredDeletes.size())
    {
        if (mDeferredDeletes[i].nesting >= mStepNesting)
        {
            std::function<void()> destroy = std::move(mDeferredDeletes[i].destroy);
            mDeferredDeletes.erase(mDeferredDeletes.begin() + std::ptrdiff_t(i));
            if (destroy)
            {
                destroy();
            }
        }
        else
        {
            ++i;
        }
    }
}

} // namespace Plox
