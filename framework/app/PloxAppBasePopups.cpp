// What reaches outside the game's own window: system popups and message
// boxes, fatal errors and the error file of screen-saver runs, the exit, the
// web page opener and the mapping of dialog buttons to button events.
#include "framework/app/PloxAppBase.h"

#include "framework/app/InputRecord.h"
#include "framework/base/BackgroundWrites.h"
#include "framework/base/Log.h"
#include "framework/base/StringHelpers.h"
#include "framework/base/UserDataDir.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/WidgetManager.h"

#include "platform/Window.h"
#include "platform/WindowEvent.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace Plox
{

void PloxAppBase::BeginSystemPopup()
{
    // Over a full-screen display the popup takes the input.
    if (!mPhysicallyWindowed)
    {
        mSystemPopupOpen = true;
    }
}

void PloxAppBase::EndSystemPopup()
{
    if (!mPhysicallyWindowed)
    {
        mSystemPopupOpen = false;
    }
    // The time spent in the popup is not caught up, and keys and buttons
    // held when it opened were released where the game did not see it.
    ResetTiming(true);
    ClearKeyStates();
    if (mWidgetManager != nullptr && mWidgetManager->GetPressedButtons() != 0)
    {
        mWidgetManager->ReleaseHeldButtons();
        SetMouseCapture(false);
    }
    // What happened to the window meanwhile (the focus, a move) comes now, in order.
    for (const Platform::WindowEvent& event : mEventsUnderPopup)
    {
        if (mWindow != nullptr)
        {
            mWindow->PostEvent(event);
        }
    }
    mEventsUnderPopup.clear();
    // Where the box lay the window shows the game again: the next frame goes to it whole.
    mForceDraw = true;
}

void PloxAppBase::KeepWindowUnderPopup()
{
    // The window belongs to the main loop's thread, and only a running loop has a picture to show.
    if (!IsMainThread() || !mRunning || mShutdown.load() || mWindow == nullptr || !mWindow->IsOpen())
    {
        return;
    }
    bool uncovered = false;
    mWindow->PumpEvents(
        [&](const Platform::WindowEvent& event)
        {
            switch (event.kind)
            {
            case Platform::WindowEventKind::Exposed:
                uncovered = true;
                break;
            case Platform::WindowEventKind::KeyDown:
            case Platform::WindowEventKind::KeyUp:
            case Platform::WindowEventKind::Text:
            case Platform::WindowEventKind::MouseMove:
            case Platform::WindowEventKind::MouseDown:
            case Platform::WindowEventKind::MouseUp:
            case Platform::WindowEventKind::MouseWheel:
                // The box holds the input: the window under it takes none.
                break;
            default:
                mEventsUnderPopup.push_back(event);
                break;
            }
        },
        false);
    if (uncovered)
    {
        // The window shows its last picture again where the box or another window uncovered it.
        MainWindowProc(kMainWindow, InputMessage::Paint, 0, 0);
    }
    // A second start waits for its answer also while a box is up: the window comes forward, its
    // box above it.
    TakeBringToFrontRequestWhenDue();
}

AppDialogs::Answer PloxAppBase::ShowMessageBoxW(const std::wstring& text, const std::wstring& caption,
                                                AppDialogs::Buttons buttons, AppDialogs::Icon icon)
{
    if (mScreenSaverMode)
    {
        AppendScreenSaverError(WideToNarrow(text));
        return AppDialogs::Answer::Ok;
    }
    BeginSystemPopup();
    const AppDialogs::Answer answer = GetDialogs().ShowMessageBox(caption, text, buttons, icon);
    EndSystemPopup();
    return answer;
}

AppDialogs::Answer PloxAppBase::ShowMessageBoxA(const std::string& text, const std::string& caption,
                                                AppDialogs::Buttons buttons, AppDialogs::Icon icon)
{
    return ShowMessageBoxW(NarrowToWide(text), NarrowToWide(caption), buttons, icon);
}

void PloxAppBase::ShowFatalError(const std::string& message)
{
    ShowFatalErrorWide(NarrowToWide(message));
}

void PloxAppBase::ShowFatalErrorWide(const std::wstring& message)
{
    const std::string narrow = WideToNarrow(message);
    WriteLog("FATAL ERROR: %s", narrow.c_str());
    // Also where a terminal or a launcher's journal sees it: before the window
    // exists, and without a desktop, the message box has nowhere to appear.
    std::fprintf(stderr, "FATAL ERROR: %s\n", narrow.c_str());
    std::fflush(stderr);
    if (!IsMainThread())
    {
        // Popups belong to the main thread: it shows this at its next pass.
        std::lock_guard lock(mFatalMutex);
        mPendingFatalErrors.push_back(message);
        return;
    }
    ShowFatalErrorNow(message);
}

void PloxAppBase::ShowFatalErrorNow(const std::wstring& message)
{
    if (mScreenSaverMode)
    {
        AppendScreenSaverError(WideToNarrow(message));
        return;
    }
    AppDialogs& dialogs = AlertDialogs();
    BeginSystemPopup();
    if (!mShutdown.load())
    {
        dialogs.ShowMessageBox(L"FATAL ERROR", message, AppDialogs::Buttons::Ok,
                                    AppDialogs::Icon::Error);
    }
    EndSystemPopup();
}

void PloxAppBase::ShowPendingFatalErrors()
{
    std::vector<std::wstring> pending;
    {
        std::lock_guard lock(mFatalMutex);
        pending.swap(mPendingFatalErrors);
    }
    for (const std::wstring& message : pending)
    {
        ShowFatalErrorNow(message);
    }
}

void PloxAppBase::ShowResourceErrorAndExit(bool exit)
{
    ShowFatalError(mResourceManager != nullptr ? mResourceManager->GetErrorText() : std::string());
    if (exit)
    {
        Exit(1);
    }
}

void PloxAppBase::AppendScreenSaverError(const std::string& text)
{
    // Beside the other files the program writes, never beside the program.
    const std::string path = GetUserDataDir() + "ScrError.txt";
    std::FILE* file = std::fopen(path.c_str(), mFirstScreenSaverError ? "w" : "a+");
    mFirstScreenSaverError = false;
    if (file == nullptr)
    {
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::fprintf(file, "%s %02d:%02d:%02d %u\n", text.c_str(), local.tm_hour, local.tm_min, local.tm_sec,
                 unsigned(mClock->Now()));
    std::fclose(file);
}

void PloxAppBase::RestoreDisplayMode()
{
    // Full screen never changes the desktop's own mode here; leaving it is
    // hiding the full-screen window.
    if (mWindow != nullptr && !mPhysicallyWindowed)
    {
        mWindow->Hide();
    }
}

void PloxAppBase::Exit(int code)
{
    RestoreDisplayMode();
    // The saves still queued reach the disk before the process ends: std::exit does not wait for
    // the writer thread, and the objects it uses are destroyed under it.
    FlushBackgroundWrites();
    std::exit(code);
}

bool PloxAppBase::OpenWebPage(const std::string& url, bool quitAfterwards)
{
    if (mUrlPending && mPendingUrl == url)
    {
        return true;
    }
    mQuitAfterUrl = quitAfterwards;
    mUrlPending = true;
    mPendingUrl = url;
    mUrlOpenTime = mClock->Now();
    // Only web addresses go to the desktop's opener (the dialogs refuse
    // anything else), as one argument and never through a shell.
    if (GetDialogs().OpenWebAddress(url))
    {
        return true;
    }
    OnUrlOpenFailed(url);
    return false;
}

void PloxAppBase::OnDialogButtonDown(int dialogId, int buttonId)
{
    if (buttonId == 1000)
    {
        OnButtonDownId(dialogId + 2000);
    }
    else if (buttonId == 1001)
    {
        OnButtonDownId(dialogId + 3000);
    }
}

void PloxAppBase::OnDialogButtonUp(int dialogId, int buttonId)
{
    if (buttonId == 1000)
    {
        OnButtonPress(dialogId + 2000, -1);
    }
    else if (buttonId == 1001)
    {
        OnButtonPress(dialogId + 3000, -1);
    }
}

} // namespace Plox
