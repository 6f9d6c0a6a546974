// The window procedure and the input queue: which window messages are
// handled at once, which are queued, and how a queued record reaches the
// widget manager.
#include "framework/app/PloxAppBase.h"

#include "framework/base/Log.h"
#include "framework/graphics/DDInterface.h"
#include "framework/widgets/WidgetManager.h"

#include "platform/TerminationSignals.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"

#include <cstdlib>

namespace Plox
{
namespace
{

namespace VK = Platform::VirtualKey;

// Bit 30 of a key message's second parameter: the key was down before (a repeat).
constexpr std::uint32_t kKeyWasDownBit = 1u << 30;

// Signed difference of two wrapping millisecond counts.
std::int32_t Elapsed(std::uint32_t later, std::uint32_t earlier)
{
    // The subtraction is done unsigned, so it stays right when the counter wraps: later 5 and
    // earlier 0xFFFFFFFB give 10. The sign is meaningful only while the two counts are less than
    // 2^31 ms (about 24 days) apart.
    return static_cast<std::int32_t>(later - earlier);
}

// Picks the messages that MainWindowProc puts in mInputQueue; the others end in DefaultWindowProc.
// Paint, EndSession and SysChar are handled before this test. A message given a case in
// DispatchInputRecord must pass here too, or its record never gets there.
bool IsQueuedMessage(std::uint32_t message)
{
    switch (message)
    {
    case InputMessage::Move:
    case InputMessage::Size:
    case InputMessage::ActivateApp:
    case InputMessage::Close:
    case InputMessage::SysColorChange:
    case InputMessage::DisplayChange:
    case InputMessage::KeyDown:
    case InputMessage::KeyUp:
    case InputMessage::Char:
    case InputMessage::SysKeyDown:
    case InputMessage::SysKeyUp:
    case InputMessage::Timer:
    case InputMessage::MouseWheel:
        return true;
    default:
        return InputMessage::IsMouseMessage(message);
    }
}

} // namespace

// Turns a termination signal into an EndSession message handed straight to MainWindowProc, so it
// is handled at once instead of waiting in the input queue. The result tells whether there was a
// request.
bool PloxAppBase::AnswerTerminationRequest()
{
    // SIGTERM, SIGINT or SIGHUP: the session or the user ends the program from outside the
    // window, as the desktop's end of session does.
    if (!Platform::TakeTerminationRequest())
    {
        return false;
    }
    WriteLog("Signal %d: ending the session", Platform::LastTerminationSignal());
    MainWindowProc(kMainWindow, InputMessage::EndSession, 1, 0);
    return true;
}

void PloxAppBase::PumpMessages()
{
    // Asked before the window test, so an application that has no window still answers a signal.
    AnswerTerminationRequest();
    if (mWindow == nullptr)
    {
        return;
    }
    // One vector serves all the events of this pump. It is emptied for each event, because the
    // translator's records for the previous one have already been delivered.
    std::vector<InputRecord> messages;
    mWindow->PumpEvents(
        [&](const Platform::WindowEvent& event)
        {
            messages.clear();
            mInputTranslator.Translate(event, messages);
            for (const InputRecord& message : messages)
            {
                MainWindowProc(message.window, message.message, message.wParam, message.lParam);
            }
        });
    // The window's timer: one message per frame time.
    const std::uint32_t now = mClock->Now();
    if (Elapsed(now, mLastTimerPost) >= mFrameTime)
    {
        // The time restarts from now, not from the moment the message was due, so a late pass
        // sends one timer message and does not make up for missed ones. With a frame time of 10, a
        // last post at 1000 and now at 1035, one message goes out and the next is due at 1045.
        mLastTimerPost = now;
        MainWindowProc(kMainWindow, InputMessage::Timer, 100, 0);
    }
}

// Handles a message in stages: the screen saver filter may take it first, then painting, the end
// of the session and system characters are answered on the spot, and the queued kinds update a few
// flags before they wait for DispatchInputRecord. It can be entered again from DefaultWindowProc,
// which turns Alt+F4 into a Close.
std::intptr_t PloxAppBase::MainWindowProc(std::uint32_t window, std::uint32_t message, std::uint32_t wParam,
                                          std::uint32_t lParam)
{
    if (mScreenSaverMode)
    {
        std::intptr_t result = 0;
        if (ScreenSaverMessageFilter(window, message, wParam, lParam, result))
        {
            return result;
        }
    }
    switch (message)
    {
    case InputMessage::Paint:
        // Before initialisation or while hidden for exit, a paint gets only the default handling.
        // Once initialised but not yet running, it is answered without drawing.
        if (mInitialized && !mHiddenForExit)
        {
            if (mRunning)
            {
                // The window lost its picture under another window: it shows the last one
                // again. Another program's window moving over the game's sends many of these,
                // and a whole present for each kept an inactive game busy.
                if (mPainting || mDisplay == nullptr || !mDisplay->ShowAgain())
                {
                    // PresentFrame returns at once while mPainting is set, so a paint message that
                    // arrives in the middle of a paint shows nothing. The null rectangle list
                    // stands for the whole frame.
                    PresentFrame(nullptr);
                }
            }
            return 0;
        }
        return DefaultWindowProc(window, message, wParam, lParam);
    case InputMessage::EndSession:
        OnEndSession();
        return DefaultWindowProc(window, message, wParam, lParam);
    case InputMessage::SysChar:
        if (SwallowsSysChar(wParam))
        {
            return 0;
        }
        return DefaultWindowProc(window, message, wParam, lParam);
    default:
        break;
    }
    if (!IsQueuedMessage(message))
    {
        return DefaultWindowProc(window, message, wParam, lParam);
    }

    if (message == InputMessage::ActivateApp && window == kMainWindow && !mPlayingDemo)
    {
        // Set on arrival, so the main loop sees the change before the queued record is dispatched;
        // UpdateActiveState follows only with that record. During playback the live activation
        // leaves mActive alone.
        mActive = wParam != 0;
    }
    // While a system popup is open, no message is queued and no key is filtered or tracked. The
    // activation above is still noted.
    if (!mSystemPopupOpen)
    {
        if (InputMessage::IsKeyMessage(message))
        {
            // Control and Alt are tracked here on arrival, apart from the widget manager's key
            // states, because FilterKeyDown needs them now and the widget manager hears of the key
            // only when its record is dispatched.
            const bool down = message == InputMessage::KeyDown || message == InputMessage::SysKeyDown;
            if (wParam == std::uint32_t(VK::Control))
            {
                mControlDown = down;
            }
            if (wParam == std::uint32_t(VK::Menu))
            {
                mAltDown = down;
            }
            if (down && FilterKeyDown(int(wParam), mControlDown, mAltDown))
            {
                // A key taken by the filter is neither queued nor given to the default handling,
                // so a filter that takes Alt+F4 also stops the close.
                return 0;
            }
        }
        if (mPlayingDemo && mDemoDialog == nullptr)
        {
            // The demo supplies the input; the keyboard drives the playback.
            if (message == InputMessage::Char)
            {
                HandlePlaybackChar(wParam);
            }
            else if (message == InputMessage::KeyDown)
            {
                HandleDebugKey(int(wParam));
            }
            if (mDemoDialog != nullptr)
            {
                // The key that opened a playback dialog is not typed into it.
                return 0;
            }
        }
        mInputQueue.Offer(InputRecord{window, message, wParam, lParam});
        switch (message)
        {
        case InputMessage::Size:
            // This flag follows the window at once; mMinimized changes only when the queued Size
            // record is dispatched.
            mMinimizedRaw = wParam == InputMessage::kSizeMinimized;
            break;
        case InputMessage::SysKeyDown:
            // F1 + 3 is F4, as the function keys have consecutive codes. Only Alt+F4 goes on to
            // DefaultWindowProc; the other system keys end here, already queued.
            if (wParam != std::uint32_t(VK::F1 + 3))
            {
                return 0;
            }
            break;
        case InputMessage::Close:
            // Two things follow a close: this immediate call, and OnQuitRequest later, when the
            // record queued above is dispatched.
            OnMainWindowClose();
            return -1;
        default:
            break;
        }
    }
    return DefaultWindowProc(window, message, wParam, lParam);
}

std::intptr_t PloxAppBase::DefaultWindowProc(std::uint32_t window, std::uint32_t message,
                                             std::uint32_t wParam, std::uint32_t /*lParam*/)
{
    // Alt+F4 closes the window, as the desktop's default handling would.
    if (message == InputMessage::SysKeyDown && wParam == std::uint32_t(VK::F1 + 3))
    {
        // The call back into MainWindowProc goes one level deep, since a Close is not a SysKeyDown
        // and cannot come through this branch again.
        return MainWindowProc(window, InputMessage::Close, 0, 0);
    }
    return 0;
}

bool PloxAppBase::SwallowsSysChar(std::uint32_t character)
{
    return character == '\r' || character == 'r' || character == 'R';
}

// Dispatches one record, or with onlyOne false goes on until the queue is empty, including records
// queued by the handlers meanwhile. The result tells whether records are still waiting.
bool PloxAppBase::ProcessQueuedMessage(bool onlyOne)
{
    do
    {
        const std::optional<InputRecord> record = mInputQueue.TakeFront();
        if (!record)
        {
            break;
        }
        DispatchInputRecord(*record);
    } while (!onlyOne);
    return !mInputQueue.Empty();
}

// Acts on a record taken from the queue. In normal running it reaches the window state and the
// widgets; during playback live input goes only to an open playback dialog, so that it cannot
// disturb the replay. A close is looked at in both cases.
void PloxAppBase::DispatchInputRecord(const InputRecord& record)
{
    // Recorded before it is acted on, so the demo holds the input ahead of whatever its handling
    // causes.
    if (mRecordingDemo && !mShutdown.load())
    {
        RecordInputForDemo(record);
    }
    if (!mPlayingDemo)
    {
        switch (record.message)
        {
        case InputMessage::Move:
            // Only a position taken while windowed and not minimised is worth restoring; a
            // full-screen or minimised one would overwrite the place the player chose.
            if (record.window == kMainWindow && mWindowed && mWindow != nullptr && !mWindow->IsMinimized())
            {
                mPreferredX = PointX(record.lParam);
                mPreferredY = PointY(record.lParam);
            }
            break;
        case InputMessage::Size:
            if (record.window == kMainWindow && !mShutdown.load())
            {
                const bool minimized = record.wParam == InputMessage::kSizeMinimized;
                // Acts on a change only, so repeated Size records of the same kind do not mute or
                // unmute the audio again.
                if (minimized != mMinimized)
                {
                    mMinimized = minimized;
                    if (minimized)
                    {
                        if (mMuteWhenInactive)
                        {
                            MuteAudio(true);
                        }
                    }
                    else
                    {
                        if (mMuteWhenInactive)
                        {
                            UnmuteAudio(true);
                        }
                        mWidgetManager->InvalidateTree();
                    }
                }
                UpdateActiveState();
                if (!minimized)
                {
                    // The desktop resized the window: the picture is shown at its new size.
                    FollowWindowSize();
                }
                if (record.wParam == InputMessage::kSizeMaximized)
                {
                    // Maximising the window is taken as a wish for full screen.
                    SetWindowed(false);
                }
            }
            break;
        case InputMessage::SysColorChange:
        case InputMessage::DisplayChange:
            mWidgetManager->ColorsChangedTree();
            mWidgetManager->InvalidateTree();
            break;
        case InputMessage::ActivateApp:
            if (record.window == kMainWindow && !mHiddenForExit && !mShutdown.load())
            {
                UpdateActiveState();
                if (mAppliedActive && !mPhysicallyWindowed)
                {
                    mWidgetManager->InvalidateTree();
                }
                // Losing the focus while a web address is pending is taken as the browser coming
                // to the front, so the opening counts as done. DispatchTimerRecord reaches the
                // same conclusion by time.
                if (!mAppliedActive && mUrlPending)
                {
                    OnUrlOpened(mPendingUrl);
                }
            }
            break;
        case InputMessage::KeyDown:
        case InputMessage::SysKeyDown:
        case InputMessage::KeyUp:
        case InputMessage::SysKeyUp:
        case InputMessage::Char:
            DispatchKeyRecord(record);
            break;
        case InputMessage::Timer:
            if (mRunning && !mHiddenForExit)
            {
                DispatchTimerRecord();
            }
            break;
        case InputMessage::MouseWheel:
        {
            // Whole notches, cut towards zero, as a signed byte.
            const int notches = WheelDelta(record.wParam) / 120;
            if (!mMouseIgnored)
            {
                // A delta of 180 gives 1 and -180 gives -1; 60 gives 0, which is still passed on.
                mWidgetManager->DispatchMouseWheel(int(std::int8_t(notches)));
            }
            break;
        }
        default:
            if (InputMessage::IsMouseMessage(record.message) && !mHiddenForExit)
            {
                DispatchMouseRecord(record);
            }
            break;
        }
    }
    else if (mDemoDialog != nullptr)
    {
        // A playback dialog is open: the live input is the dialog's.
        DispatchDemoDialogInput(record);
    }
    // The close: also during playback, unless a group is loading.
    if (record.message == InputMessage::Close &&
        (record.window == kMainWindow || record.window == kInvisibleWindow) && !IsLoadingGroup())
    {
        OnQuitRequest();
    }
}

void PloxAppBase::DispatchKeyRecord(const InputRecord& record)
{
    // Input is dated by the last timer record, not by a fresh clock reading, so this time is only
    // as fine as the timer's steps.
    mLastInputTime = mLastTimerTick;
    const int key = int(record.wParam);
    switch (record.message)
    {
    case InputMessage::KeyDown:
    case InputMessage::SysKeyDown:
        if (record.message == InputMessage::SysKeyDown && key == VK::Return)
        {
            // Alt+Enter: the other screen mode, once per press. A key held down repeats (and a
            // key held while the window is replaced comes to the new window as a repeat): the
            // switch each repeat made switched back and forth for as long as the key was held.
            const bool repeat = (record.lParam & kKeyWasDownBit) != 0;
            if (!repeat && !mAutoFullScreen && !mWindowedLocked)
            {
                SetWindowed(!mWindowed);
            }
            // Also done for a repeat or a locked mode. Alt and Enter would otherwise stay marked
            // as held if their releases never came to this window, and Alt would then colour later
            // keys.
            ClearKeyStates();
            return;
        }
        // The toggle does not use up the key: D goes on to HandleDebugKey if the debug keys are
        // now on, and to the widgets if that does not take it.
        if (key == 'D' && mWidgetManager->IsKeyDown(VK::Control) && mWidgetManager->IsKeyDown(VK::Menu))
        {
            mDebugKeysEnabled = !mDebugKeysEnabled;
            OnDebugKeysToggled();
        }
        if (mDebugKeysEnabled && HandleDebugKey(key))
        {
            return;
        }
        mWidgetManager->DispatchKeyDown(key);
        break;
    case InputMessage::KeyUp:
    case InputMessage::SysKeyUp:
        mWidgetManager->DispatchKeyUp(key);
        break;
    case InputMessage::Char:
        mWidgetManager->DispatchChar(static_cast<wchar_t>(record.wParam));
        break;
    default:
        break;
    }
}

void PloxAppBase::DispatchTimerRecord()
{
    const std::uint32_t now = mClock->Now();
    // A gap of more than 500 ms between timer records means the program was held up, so the period
    // of steady activity starts anew. With records at 1000 and 1600 it restarts at 1600, and a
    // pending address is not judged until after 6600.
    if (Elapsed(now, mLastTimerTick) > 500)
    {
        mActivityRestartTick = now;
    }
    mLastTimerTick = now;

    if (mUrlPending && Elapsed(now, mActivityRestartTick) > 5000)
    {
        // After 8 seconds an inactive application means the browser took the focus, so the address
        // counts as opened. If the application is still active after 12 seconds, the opening
        // failed. Between the two an active application keeps waiting: active at 9000 ms and
        // inactive at 10000 ms ends as opened.
        const std::int32_t sinceOpen = Elapsed(now, mUrlOpenTime);
        if (sinceOpen > 8000 && !mAppliedActive)
        {
            OnUrlOpened(mPendingUrl);
        }
        else if (sinceOpen > 12000 && mAppliedActive)
        {
            OnUrlOpenFailed(mPendingUrl);
        }
    }

    const MouseProbe probe = ProbeMouse();
    // The pointer's leaving is found here, as mouse records may simply stop coming once it is
    // outside. Its entry is usually noticed sooner, by DispatchMouseRecord.
    if (probe.inside != mMouseInWindow)
    {
        if (mRecordingDemo)
        {
            RecordMouseCrossingForDemo(probe.inside);
        }
        if (!probe.inside)
        {
            const TPoint<int> at = WindowToGame(probe.x, probe.y);
            mWidgetManager->DispatchMouseExit(at.mX, at.mY);
        }
        mMouseInWindow = probe.inside;
        ApplyCursor();
    }
}

// Reports the position as a motion before any press or release, so the widgets know where the
// pointer is when the button arrives. The position, the input time and the entry into the window
// are noted even while the mouse is ignored.
void PloxAppBase::DispatchMouseRecord(const InputRecord& record)
{
    const TPoint<int> at = WindowToGame(PointX(record.lParam), PointY(record.lParam));
    const int x = at.mX;
    const int y = at.mY;
    mLastInputTime = mLastTimerTick;
    mLastMousePos = TPoint<int>{x, y};
    if (!mMouseIgnored)
    {
        mWidgetManager->DispatchMouseMotion(x, y);
    }
    // The first mouse record proves the pointer is inside, so the entry is noted without waiting
    // for the next timer record, which then finds no change and does not record the crossing
    // twice.
    if (!mMouseInWindow)
    {
        if (mRecordingDemo)
        {
            RecordMouseCrossingForDemo(true);
        }
        mMouseInWindow = true;
        ApplyCursor();
    }
    if (mMouseIgnored)
    {
        // A screen moves the pointer itself: no widget hears the mouse.
        return;
    }

    // Releases the capture when no button but `bit` is held.
    auto releaseUnlessOthersHeld = [this](int bit)
    {
        // This runs before DispatchMouseUp, so the button being released may still count as held
        // and is masked out. If left and right are held and left goes up, right remains and the
        // capture stays; with left alone the result is 0 and the capture ends.
        if ((mWidgetManager->GetHeldButtons() & ~bit) == 0)
        {
            SetMouseCapture(false);
        }
    };
    // The last argument names the button and the click: 1 is left, 2 a left double click, -1
    // right, -2 a right double click and 3 middle, whose double click is passed as a plain press.
    // Releases use 1, -1 and 3.
    switch (record.message)
    {
    case InputMessage::LButtonDown:
        SetMouseCapture(true);
        mWidgetManager->DispatchMouseDown(x, y, 1);
        break;
    case InputMessage::LButtonDblClk:
        SetMouseCapture(true);
        mWidgetManager->DispatchMouseDown(x, y, 2);
        break;
    case InputMessage::RButtonDown:
        SetMouseCapture(true);
        mWidgetManager->DispatchMouseDown(x, y, -1);
        break;
    case InputMessage::RButtonDblClk:
        SetMouseCapture(true);
        mWidgetManager->DispatchMouseDown(x, y, -2);
        break;
    case InputMessage::MButtonDown:
    case InputMessage::MButtonDblClk:
        SetMouseCapture(true);
        mWidgetManager->DispatchMouseDown(x, y, 3);
        break;
    case InputMessage::LButtonUp:
        releaseUnlessOthersHeld(WidgetManager::kButtonLeft);
        mWidgetManager->DispatchMouseUp(x, y, 1);
        break;
    case InputMessage::RButtonUp:
        releaseUnlessOthersHeld(WidgetManager::kButtonRight);
        mWidgetManager->DispatchMouseUp(x, y, -1);
        break;
    case InputMessage::MButtonUp:
        releaseUnlessOthersHeld(WidgetManager::kButtonMiddle);
        mWidgetManager->DispatchMouseUp(x, y, 3);
        break;
    default:
        break;
    }
}

void PloxAppBase::ClearKeyStates()
{
    for (int key = 0; key < 255; ++key)
    {
        mWidgetManager->SetKeyDown(key, false);
    }
    // The modifiers are kept in two places. Clearing only the widget manager's states would leave
    // FilterKeyDown seeing Control or Alt as held.
    mControlDown = false;
    mAltDown = false;
}

void PloxAppBase::SetMouseCapture(bool capture)
{
    // The wish is stored even when there is no window to apply it to.
    mMouseCaptured = capture;
    if (mWindow != nullptr)
    {
        mWindow->CaptureMouse(capture);
    }
}

PloxAppBase::MouseProbe PloxAppBase::ProbeMouse()
{
    MouseProbe probe;
    if (mWindow == nullptr)
    {
        // Without a window the answer repeats the known state, so DispatchTimerRecord sees no
        // crossing.
        probe.inside = mMouseInWindow;
        return probe;
    }
    const Platform::Point position = mWindow->LastMousePosition();
    probe.x = position.x;
    probe.y = position.y;
    // The window's own report and the position must agree. The far edges are outside: with a
    // client width of 800, x 799 is inside and 800 is not.
    probe.inside = mWindow->IsMouseInside() && position.x >= 0 && position.y >= 0 &&
                   position.x < mWindow->ClientWidth() && position.y < mWindow->ClientHeight();
    return probe;
}

void PloxAppBase::OnUrlOpened(const std::string& /*url*/)
{
    // Cleared first, so neither the timer nor a later loss of focus reports the same address
    // again.
    mUrlPending = false;
    if (mQuitAfterUrl)
    {
        RequestShutdown();
    }
}

void PloxAppBase::OnUrlOpenFailed(const std::string& /*url*/)
{
    // A failed opening only ends the wait; unlike a successful one it does not shut down, even
    // with mQuitAfterUrl set.
    mUrlPending = false;
}

} // namespace Plox
