#include "framework/app/PloxAppBase.h"

#include "framework/app/BuiltInCursors.h"
#include "framework/app/DemoFileNumbers.h"
#include "framework/app/DemoRecorder.h"
#include "framework/app/DevOverlays.h"
#include "framework/app/RaiseRequest.h"
#include "framework/app/services/TransferDemo.h"

#include "framework/base/AudiereMusicInterface.h"
#include "framework/base/DSoundManager.h"
#include "framework/base/Log.h"
#include "framework/base/MTRand.h"
#include "framework/base/MusicInterface.h"
#include "framework/base/ProgressSaves.h"
#include "framework/base/StringHelpers.h"
#include "framework/base/UserDataDir.h"
#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/D3DTester.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/DisplayResult.h"
#include "framework/resources/ResourceManager.h"
#include "framework/scene/MusicSetList.h"
#include "framework/scene/SceneServices.h"
#include "framework/scene/TSimplePhysic.h"
#include "framework/scene/pfxParticleManager.h"
#include "framework/widgets/WidgetManager.h"

#include "platform/AtomicFile.h"
#include "platform/Cursors.h"
#include "platform/DisplayConnection.h"
#include "platform/HeldFolder.h"
#include "platform/InstanceLock.h"
#include "platform/SystemFont.h"
#include "platform/LargeBlockReuse.h"
#include "platform/MusicStream.h"
#include "platform/Paths.h"
#include "platform/TerminationSignals.h"
#include "platform/Window.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Plox
{
namespace
{

// A second start looks this often whether its request was answered (or a signal asked it to end).
constexpr int kBringToFrontPollMs = 10;
// A request the running copy took as the wait ran out: its answer follows the window's raise.
constexpr int kTakenRequestAnswerMs = 2000;

std::atomic<PloxAppBase*> gApp{nullptr};

// Songs of the music player are music resources of the application's
// resource manager.
class ManagerMusicLookup : public MusicResourceLookup
{
public:
    explicit ManagerMusicLookup(PloxAppBase& app) : mApp(app) {}
    std::string GetMusicOrThrow(const std::string& id) override
    {
        ResourceManager* manager = mApp.GetResourceManager();
        if (manager == nullptr)
            throw std::runtime_error("no resource manager for music '" + id + "'");
        return manager->GetMusicOrThrow(id);
    }

private:
    PloxAppBase& mApp;
};

// A demo record's content is a short string: at most 32767 bytes.
constexpr std::size_t kMaxRecordedContent = 0x7FFF;

// HTTP transfers play and record their results with the demo of the running
// application (GetApp), and with none when no application runs.
class AppTransferDemo final : public TransferDemo
{
public:
    bool IsPlaying() const override
    {
        const PloxAppBase* app = GetApp();
        return app != nullptr && app->IsPlayingDemo();
    }

    bool IsRecording() const override
    {
        const PloxAppBase* app = GetApp();
        return app != nullptr && app->IsRecordingDemo();
    }

    bool ReadResult(int transferId, int& result, std::string& content) override
    {
        PloxAppBase* app = GetApp();
        if (app == nullptr)
        {
            return false;
        }
        DemoRecorder& demo = app->GetDemoRecorder();
        if (!demo.ReadHeader(app->GetUpdateCount()) || !demo.IsPendingLong(DemoCode::kHttpResult))
        {
            return false;
        }
        DemoBitReader& fields = demo.Fields();
        const std::size_t start = fields.Position();
        std::int32_t id = 0;
        std::uint8_t code = 0;
        if (!fields.ReadInt32(id) || id != transferId || !fields.ReadUInt8(code) ||
            !fields.ReadShortString(content))
        {
            // The record belongs to another transfer.
            fields.SetPosition(start);
            return false;
        }
        demo.ConsumeRecord();
        result = code;
        return true;
    }

    void WriteResult(int transferId, int result, const std::string& content) override
    {
        PloxAppBase* app = GetApp();
        if (app == nullptr)
        {
            return;
        }
        DemoRecorder& demo = app->GetDemoRecorder();
        demo.WriteLongHeader(app->GetUpdateCount(), DemoCode::kHttpResult);
        Buffer& stream = demo.Stream();
        stream.WriteInt32(transferId);
        stream.WriteUInt8(static_cast<std::uint8_t>(result));
        stream.WriteShortString(content.substr(0, kMaxRecordedContent));
    }
};

AppTransferDemo gTransferDemo;

} // namespace

PloxAppBase* GetApp()
{
    return gApp.load();
}

PloxAppBase* PloxAppBase::Instance()
{
    return gApp.load();
}

PloxAppBase::PloxAppBase() : mClock(&mSystemClock)
{
    gApp.store(this);
    // HTTP transfers play and record their results with this application's demo.
    SetTransferDemo(&gTransferDemo);
    // The object is made on the main thread; Initialize stores it again.
    mMainThread = std::this_thread::get_id();
    mExecutableFolder = Platform::GetExecutableFolder();
    // Pixel arrays of pictures dropped are reused by the next ones instead of mapped afresh,
    // unless whoever started the program asked to keep the system allocator's settings.
    if (Platform::LargeBlockReuseAllowed())
        Platform::KeepLargeFreedBlocks();
    const std::uint32_t now = mClock->Now();
    mStartTick = now;
    mLastPresentTime = now;
    mNextPresentAllowed = now;

    StoreText("DIALOG_BUTTON_OK", L"OK");
    StoreText("DIALOG_BUTTON_CANCEL", L"CANCEL");
    StoreText("UPDATE_CHECK_TITLE", L"Update Check");
    StoreText("UPDATE_CHECK_BODY", L"Checking if there are any updates available for this product ...");
    StoreText("UP_TO_DATE_TITLE", L"Up to Date");
    StoreText("UP_TO_DATE_BODY", L"There are no updates available for this product at this time.");
    StoreText("NEW_VERSION_TITLE", L"New Version");
    StoreText("NEW_VERSION_BODY",
              L"There is an update available for this product.  Would you like to visit the "
              L"web site to download it?");

    mWidgetManager = std::make_unique<WidgetManager>(this);
    // A screen painted whole at every update is drawn and presented only where it changed.
    mWidgetManager->SetComparesWholePaints(true);
    mResourceManager = std::make_unique<ResourceManager>(this);
    mDisplayState.mImageHost = this;
    mDisplayState.mCursorAreaWidth = 64;
    mDisplayState.mCursorAreaHeight = 64;
    mDisplayState.mOwnsImage = [this](const Image* image)
    { return mResourceManager != nullptr && mResourceManager->OwnsImage(image); };

    SetImageHost(this);
    SetResourceHost(this);
    // Scenes find their pictures, fonts and texts through this application.
    InstallSceneServices();
    SetLogSink([this](const char* line) { Log(line); });
}

PloxAppBase::~PloxAppBase()
{
    if (IsMainThread())
    {
        RequestShutdown();
    }
    JoinLoadingThread();

    // Hardware acceleration: keep the choice made during this run, and offer to switch it off
    // after a run that had trouble with it.
    if (mDisplay != nullptr)
    {
        AskAboutHardwareAcceleration();
    }

    // The recording of this run, as far as it went.
    WriteDemoFile();
    if (mRecordingDemo || mPlayingDemo)
    {
        PFX::HoldParticleDensity(false);
    }

    ReleaseEverything();
    // The crash reporter and other threads find no application from here on.
    PloxAppBase* self = this;
    gApp.compare_exchange_strong(self, nullptr);
}

void PloxAppBase::AskAboutHardwareAcceleration()
{
    // Both questions ask whether to keep hardware acceleration on, in the text of `id`.
    const auto keepItOn = [this](const char* id, const wchar_t* text)
    {
        const std::wstring caption =
            (mCaptionPrefix.empty() ? std::wstring() : NarrowToWide(mCaptionPrefix) + L" ") +
            LookupTextOr("HARDWARE_ACCEL_CONFIRMATION", L"Hardware Acceleration Confirmation");
        return ShowMessageBoxW(LookupTextOr(id, text), caption, AppDialogs::Buttons::YesNo,
                               AppDialogs::Icon::Question);
    };
    bool switchedOff = false;
    if (m3DChangedThisRun)
    {
        bool stored = false;
        const bool known = ReadRegistryBool("Is3D", stored);
        const D3DTester* tester = mDisplay->GetTester();
        const bool testAgreed = tester != nullptr && tester->GetFailure().empty();
        if (known || testAgreed)
        {
            WriteRegistryBool("Is3D", mDisplay->mb3DActive);
        }
        else if (mDisplay->mb3DActive)
        {
            if (keepItOn("HARDWARE_ACCEL_SWITCHED_ON",
                         L"Hardware Acceleration was switched on during this session.\r\nIf this resulted in "
                         L"slower performance, it should be switched off.\r\nWould you like to keep Hardware "
                         L"Acceleration switched on?") == AppDialogs::Answer::Yes)
            {
                WriteRegistryBool("Is3D", true);
            }
            else
            {
                mDisplay->mb3DActive = false;
                switchedOff = true;
            }
        }
    }
    // A 3-D start that failed (also where a lost display was started again) or a last frame whose
    // render target could not be set: the player may want the 2-D display from the next start on.
    const bool trouble = mDisplay->mb3DTroubleSeen || gRenderTargetFailed;
    if (trouble && !switchedOff && !mScreenSaverMode &&
        keepItOn("HARDWARE_ACCEL_NOT_WORKING",
                 L"Hardware Acceleration may not have been working correctly during this session.\r\nIf you "
                 L"noticed graphics problems, you may want to turn off Hardware Acceleration.\r\nWould you "
                 L"like to keep Hardware Acceleration switched on?") == AppDialogs::Answer::No)
    {
        WriteRegistryBool("Is3D", false);
    }
}

void PloxAppBase::ReleaseEverything()
{
    // Whatever waits for deletion goes first: it may hold images and widgets.
    mStepNesting = 0;
    FlushDeferredDeletes();
    // An open playback dialog leaves the manager before the manager goes.
    mDemoDialog.reset();
    // Images of the resources and the shared table unregister from this host,
    // so they go before the host is uninstalled; the display goes after them.
    mWidgetManager.reset();
    RemoveSceneServices();
    mResourceManager.reset();
    {
        std::lock_guard lock(GetDisplayLock());
        GetSharedTable().Clear();
    }
    mMusicInterface.reset();
    mMusicDevice.reset();
    mSoundManager.reset();
    SetDisplay(nullptr);
    mDisplay.reset();
    mCursors.reset();
    if (mWindow != nullptr)
    {
        mWindow->Destroy();
        mWindow.reset();
    }
    mDisplayConnection.reset();
    if (mInstanceLock != nullptr)
    {
        Platform::ReleaseHeldFolder(*mInstanceLock);
    }
    mInstanceLock.reset();
    if (GetResourceHost() == this)
    {
        SetResourceHost(nullptr);
    }
    SetImageHost(nullptr);
    SetLogSink({});
    mLogFile.Close();
}

bool PloxAppBase::IsMainThread() const
{
    return mMainThread == std::this_thread::get_id();
}

void PloxAppBase::SetClock(AppClock* clock)
{
    mClock = clock != nullptr ? clock : &mSystemClock;
    mDrawsFollowDisplayRate = mClock == &mSystemClock;
    // Times taken from the old clock mean nothing on the new one.
    const std::uint32_t now = mClock->Now();
    mStartTick = now;
    mLastPresentTime = now;
    mNextPresentAllowed = now;
    mLastTime = 0;
}

void PloxAppBase::SetDialogs(AppDialogs* dialogs)
{
    mDialogs = dialogs;
}

AppDialogs& PloxAppBase::GetDialogs()
{
    if (mDialogs != nullptr)
    {
        return *mDialogs;
    }
    if (mWindow != nullptr && mWindow->IsOpen())
    {
        return mDesktopDialogs;
    }
    return mLogDialogs;
}

AppDialogs& PloxAppBase::AlertDialogs()
{
    // Before the window exists (or when it could not be opened) the desktop shows the box
    // alone: a player who started the game from an icon has no terminal to read.
    return mDialogs != nullptr ? *mDialogs : mDesktopDialogs;
}

void PloxAppBase::Initialize()
{
    mMainThread = std::this_thread::get_id();
    if (mShutdown.load())
    {
        return;
    }
    OnInitializeStart();
    LoadSettings();

    PrepareUserDataFolder();
    mDemoFileName = InUserDataFolder(mDemoFileName);
    if (!mCommandLineParsed)
    {
        ParseCommandLine();
    }
    // The saves of this run start with nothing failed and nothing kept to be made again.
    ProgressSaves::Reset();
    // A write beyond a file-size limit fails as on a full disk (the log's too) instead of ending
    // the program.
    Platform::IgnoreFileSizeLimitSignal();
    // The lock comes before anything is written in the user data folder; it is taken after a bad
    // command line too, so that the error reaches the log of a copy that runs alone.
    const bool aloneInTheFolder = ClaimUserDataFolder();
    if (mShutdown.load())
    {
        return;
    }
    if (!aloneInTheFolder)
    {
        OnAlreadyRunning();
        if (mShutdown.load())
        {
            return;
        }
    }

    mRandomSeed = mClock->Now();
    SeedRandom(mRandomSeed);
    // A demo chosen on the command line: playback reads the file (and the
    // seed of the recorded run) now, or ends the program when it cannot.
    if (mPlayingDemo)
    {
        if (!BeginDemoPlayback())
        {
            return;
        }
    }
    else if (mRecordingDemo)
    {
        BeginDemoRecording();
    }

    OnBeforeWindow();
    mWidgetManager->SetWindowScaling(TRect<int>(0, 0, mWidth, mHeight), TRect<int>(0, 0, mWidth, mHeight));
    TSimplePhysic::SetScreenSize(mWidth, mHeight);

    // The system fonts are set up beside the window's creation and the sound probe, which mostly
    // wait for the window system and the sound systems; the first font made waits for them.
    const Platform::SystemFontSetUp fonts;

    // The display stays connected from the desktop's reading to the program's end; when it
    // cannot be reached, the window's creation below says why.
    mDisplayConnection = std::make_unique<Platform::DisplayConnection>();
    mDisplayConnection->Open();
    Platform::DesktopInfo desktop;
    if (Platform::QueryDesktop(desktop) &&
        (mWidth >= desktop.usableBounds.width || mHeight >= desktop.usableBounds.height))
    {
        mWindowed = false;
        mAutoFullScreen = true;
    }

    CreateMainWindow();
    if (mShutdown.load())
    {
        return;
    }
    // The pointers need the window system, so they come after the window.
    mCursors = std::make_unique<Platform::CursorSet>();
    mCursors->SetCustom(Platform::CursorShape::Hand, kHandCursorRows, kHandCursorHotX, kHandCursorHotY);
    mCursors->SetCustom(Platform::CursorShape::Drag, kDragCursorRows, kDragCursorHotX, kDragCursorHotY);

    OpenSound();

    if (mScreenSaverMode)
    {
        mCursorNumber = kCursorNone;
    }
    OnInitialized();
    mInitialized = true;
}

void PloxAppBase::PrepareUserDataFolder()
{
    // The private data folder: logs, profiles, demos, the single-instance lock.
    const std::string subfolder = mCompanyName.empty() ? mProductName : mCompanyName + "/" + mProductName;
    mUserDataFolderError.clear();
    SetUserDataDir(Platform::GetUserDataFolder(subfolder, &mUserDataFolderError));
}

bool PloxAppBase::ClaimUserDataFolder()
{
    if (mUserDataFolderClaimed)
    {
        return !mAnotherCopyRuns;
    }
    mUserDataFolderClaimed = true;
    const std::string folder = GetUserDataDir();
    if (folder.empty())
    {
        // Nothing of the run can be kept: said where the player who started the game from a
        // terminal sees it.
        std::fprintf(stderr, "There is no user data folder (%s): nothing of this run is kept.\n",
                     mUserDataFolderError.c_str());
        std::fflush(stderr);
    }
    if (mScreenSaverMode)
    {
        mSingleInstanceCheck = false;
    }
    if (mSingleInstanceCheck && !folder.empty())
    {
        mInstanceLock = std::make_shared<Platform::InstanceLock>();
        const Platform::InstanceLock::Result lock =
            mInstanceLock->AcquireFolder(folder, mProductName + ".lock");
        if (lock != Platform::InstanceLock::Result::Acquired)
        {
            // Opening the log would move the running copy's log aside, and "-recnum" would
            // delete its demos: neither happens. A lock that cannot be taken tells nothing of
            // another copy, which may run: this one does not start either.
            if (lock == Platform::InstanceLock::Result::Failed)
            {
                mFolderLockFailure = mInstanceLock->FailureReason();
                WriteLog("The single-copy lock cannot be taken: %s", mFolderLockFailure.c_str());
            }
            mInstanceLock.reset();
            mAnotherCopyRuns = true;
            return false;
        }
        // From here on the saves go into the locked folder through the lock's descriptor.
        Platform::HoldFolder(mInstanceLock);
        mRefusedSavesSeen = Platform::HeldFolderRefusals();
    }
    // Requests to come to the front left by starts that were killed while they waited: only in
    // the folder this copy holds (a screen saver's start holds none, and runs beside the copy
    // whose requests they may be).
    RaiseRequest::RemoveStale(folder);
    if (!folder.empty() && !mLogFile.IsOpen() && !mLogFile.Open(folder))
    {
        // Nor here. Only a folder that takes no files keeps nothing of the run (the profiles and
        // the saves go into it too); otherwise only the log failed, and the saves say for
        // themselves how they go.
        if (mLogFile.FolderTakesNoFiles())
        {
            std::fprintf(stderr,
                         "The user data folder %s cannot be written (%s): nothing of this run is kept.\n",
                         folder.c_str(), mLogFile.LastError().c_str());
        }
        else
        {
            std::fprintf(stderr, "The log %s%s cannot be made (%s): this run keeps no log.\n", folder.c_str(),
                         LogFile::kFileName, mLogFile.LastError().c_str());
        }
        std::fflush(stderr);
    }
    if (mNumberedDemosKept > 0)
    {
        const int highest = FindDemoFileNumber(folder, mDemoFileStem, mNumberedDemosKept, true);
        if (mNumberedDemoName)
        {
            mDemoFileName = InUserDataFolder(mDemoFileStem + std::to_string(highest + 1) + ".dmo");
        }
    }
    return true;
}

std::unique_ptr<MusicInterface> PloxAppBase::CreateMusicInterface()
{
    // The player streams on the music device (silent without one), reads its
    // set lists as scene files and finds songs among the music resources.
    mMusicLookup = std::make_unique<ManagerMusicLookup>(*this);
    // Without the music device (no audio output was found) the player stays silent rather than
    // look for one again.
    auto player = mMusicDevice != nullptr ? std::make_unique<AudiereMusicInterface>(mMusicDevice)
                                          : std::make_unique<AudiereMusicInterface>(AudiereMusicInterface::Silent{});
    player->SetSetListReader(&ReadMusicSetList);
    player->SetResourceLookup(mMusicLookup.get());
    return player;
}

bool PloxAppBase::KeepsUserDataFolder()
{
    const bool held = mInstanceLock != nullptr && mInstanceLock->IsHeld();
    const bool reachable = !held || mInstanceLock->NameStillLeadsHere();
    const std::uint64_t refused = Platform::HeldFolderRefusals();
    const bool savesRefused = refused != mRefusedSavesSeen;
    mRefusedSavesSeen = refused;
    // The folder is back, or a save was refused while its name led elsewhere for a moment: what
    // was refused is saved now.
    bool retry = reachable && savesRefused;
    if (!reachable && !mUserDataFolderLost)
    {
        mUserDataFolderLost = true;
        mLostUserDataFolder = GetUserDataDir();
        const std::string text = "The user data folder " + mLostUserDataFolder +
                                 " is no longer the one this copy started in (it was moved away or removed): "
                                 "nothing of this run is saved there until it is back.";
        WriteLog("%s", text.c_str());
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
        // What would be read or written by this path now is another folder's.
        SetUserDataDir("");
    }
    else if (reachable && mUserDataFolderLost)
    {
        mUserDataFolderLost = false;
        SetUserDataDir(mLostUserDataFolder);
        const std::string text =
            "The user data folder " + mLostUserDataFolder + " leads to this copy's folder again: saving goes on.";
        WriteLog("%s", text.c_str());
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
        mLostUserDataFolder.clear();
        retry = true;
    }
    if (retry && !mShutdown.load())
    {
        ProgressSaves::RetryRefused();
    }
    // The player hears of it once for each time the folder goes, or a save is refused while its
    // name leads elsewhere for a moment; never while the program ends.
    if ((mUserDataFolderLost || savesRefused) && !mPlayerToldOfLostFolder && !mShutdown.load())
    {
        mPlayerToldOfLostFolder = true;
        TellOfSaves(LookupTextOr("USER_DATA_FOLDER_LOST",
                                 L"Your progress cannot be saved: the folder of your saved games was moved "
                                 L"away or replaced. Saving goes on once it is back in its place."));
    }
    if (!mUserDataFolderLost && !savesRefused)
    {
        mPlayerToldOfLostFolder = false;
    }
    TellOfFailedSaves();
    return !mUserDataFolderLost;
}

void PloxAppBase::TellOfFailedSaves()
{
    const ProgressSaves::Record saves = ProgressSaves::Read();
    mProgressNotesSeen = saves.notes;
    if (mShutdown.load())
    {
        return;
    }
    // Once for each run of failed saves (a folder away is told above), and once more when a save
    // works again.
    if (saves.lastFailed && !mPlayerToldSavesFail && saves.why != Platform::WriteFailure::FolderAway)
    {
        std::wstring text;
        switch (saves.why)
        {
        case Platform::WriteFailure::DiskFull:
            text = LookupTextOr("SAVE_FAILED_DISK_FULL", L"Your progress could not be saved: the disk is full. "
                                                         L"The game tries again at its next save.");
            break;
        case Platform::WriteFailure::NoPermission:
            text = LookupTextOr("SAVE_FAILED_NO_PERMISSION",
                                L"Your progress could not be saved: the game may not write into the folder of "
                                L"your saved games. The game tries again at its next save.");
            break;
        default:
            text = LookupTextOr("SAVE_FAILED", L"Your progress could not be saved: the disk refused it. "
                                               L"The game tries again at its next save.");
            break;
        }
        TellOfSaves(text);
    }
    else if (mPlayerToldSavesFail && !saves.lastFailed && saves.saved != mSavedWhenTold && !mUserDataFolderLost)
    {
        mPlayerToldSavesFail = false;
        TellPlayer(LookupTextOr("SAVING_WORKS_AGAIN", L"Your progress is saved again."), AppDialogs::Icon::Information);
    }
}

void PloxAppBase::TellOfSaves(const std::wstring& text)
{
    mPlayerToldSavesFail = true;
    mSavedWhenTold = ProgressSaves::Read().saved;
    TellPlayer(text, AppDialogs::Icon::Warning);
}

PloxAppBase::ForwardAnswer PloxAppBase::AskRunningCopyToComeForward()
{
    const std::string folder = GetUserDataDir();
    const std::string request = RaiseRequest::Leave(folder);
    if (request.empty())
    {
        return ForwardAnswer::None;
    }
    using Clock = std::chrono::steady_clock;
    Clock::time_point until = Clock::now() + std::chrono::milliseconds(mBringToFrontWaitMs);
    bool taken = false;
    for (;;)
    {
        // SIGTERM, SIGINT or SIGHUP: whoever asked this start to end gets its end at once, and
        // the request goes with it.
        if (Platform::TerminationRequested())
        {
            RaiseRequest::Forget(folder, request);
            return ForwardAnswer::Interrupted;
        }
        if (RaiseRequest::IsAnswered(folder, request))
        {
            RaiseRequest::Forget(folder, request);
            return ForwardAnswer::Answered;
        }
        const Clock::time_point now = Clock::now();
        if (now >= until)
        {
            // Nobody took it (the running copy is stuck, or still loading): taken back, so that
            // the window does not jump forward some time later.
            if (taken || RaiseRequest::Withdraw(folder, request))
            {
                RaiseRequest::Forget(folder, request);
                return ForwardAnswer::None;
            }
            // Taken just now: the window is coming forward, and the answer follows.
            taken = true;
            until = now + std::chrono::milliseconds(kTakenRequestAnswerMs);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kBringToFrontPollMs));
    }
}

void PloxAppBase::TakeBringToFrontRequestWhenDue()
{
    const std::uint32_t now = mClock->Now();
    if (now - mBringToFrontCheckedAt >= kBringToFrontCheckMs)
    {
        mBringToFrontCheckedAt = now;
        TakeBringToFrontRequest();
    }
}

void PloxAppBase::TakeBringToFrontRequest()
{
    // Only a window that is there can come forward: without one the requests wait, and their
    // starts say that the game runs.
    if (mAnotherCopyRuns || mWindow == nullptr || !mWindow->IsOpen())
    {
        return;
    }
    const std::string folder = GetUserDataDir();
    const std::vector<std::string> requests = mRaiseRequests.TakeWaiting(folder);
    if (requests.empty())
    {
        return;
    }
    WriteLog("Another start of the game: the window comes to the front");
    if (mWindow->IsMinimized())
    {
        mWindow->Restore();
    }
    mWindow->RaiseAndFocus();
    for (const std::string& request : requests)
    {
        RaiseRequest::Answer(folder, request);
    }
}

void PloxAppBase::OnAlreadyRunning()
{
    if (!mSingleInstanceCheck)
    {
        return;
    }
    // The player started the game while it runs: the running copy brings its window to the front
    // and this one ends, its work done.
    const ForwardAnswer answer =
        mFolderLockFailure.empty() ? AskRunningCopyToComeForward() : ForwardAnswer::None;
    if (answer == ForwardAnswer::Answered)
    {
        std::fprintf(stderr, "%s is already running: its window comes to the front.\n", mProductName.c_str());
        std::fflush(stderr);
        Exit(0);
        return;
    }
    // Asked to end while it waited (or just before the box): it ends as asked, with no box that
    // would wait for a click.
    if (answer == ForwardAnswer::Interrupted || Platform::TerminationRequested())
    {
        Exit(0);
        return;
    }
    // The player started the game while it runs: say so instead of vanishing. A lock that could
    // not be taken is said with its reason.
    const std::wstring text =
        mFolderLockFailure.empty()
            ? LookupTextOr("ALREADY_RUNNING", NarrowToWide(mProductName) + L" is already running.")
            : NarrowToWide(mProductName) + L" cannot make sure that no other copy of it runs (" +
                  NarrowToWide(mFolderLockFailure) + L"), so it does not start.";
    WriteLog("%s", WideToNarrow(text).c_str());
    std::fprintf(stderr, "%s\n", WideToNarrow(text).c_str());
    AlertDialogs().ShowMessageBox(NarrowToWide(mProductName), text, AppDialogs::Buttons::Ok,
                                  AppDialogs::Icon::Information);
    // Asked to end while the box showed (the box went at once): it ends as asked.
    Exit(Platform::TerminationRequested() ? 0 : 1);
}

void PloxAppBase::CreateMainWindow()
{
    mWidgetManager->SetTargetImage(nullptr);
    if (mDisplay != nullptr)
    {
        // A new window replaces the old one with its renderer: what the display and the images
        // hold of that renderer goes first.
        ReleaseAllImageSurfaces();
        mDisplay->Cleanup();
    }
    if (mWindow == nullptr)
    {
        mWindow = std::make_unique<Platform::Window>();
    }
    Platform::WindowConfig config;
    config.title = WideToNarrow(mTitle);
    config.clientWidth = mWidth;
    config.clientHeight = mHeight;
    config.startHidden = true;
    bool windowed = mWindowed || mPlayingDemo;
    config.mode = windowed ? Platform::WindowMode::Windowed : Platform::WindowMode::FullScreenDesktop;
    if (windowed && mPreferredX != -1 && mPreferredY != -1)
    {
        config.preferredPosition = Platform::Point{mPreferredX, mPreferredY};
    }
    if (!mWindow->Create(config))
    {
        if (!mWindow->IsOpen())
        {
            // Said in the window's own words: most often there is no display at all.
            ShowFatalErrorWide(LookupTextOr("FAILED_CREATE_WINDOW", L"Cannot open the game's window: ") +
                               NarrowToWide(mWindow->LastError()));
            mLeaveLoop = true;
            Exit(1);
            return;
        }
        // The window of the other screen mode was refused: the game goes on in the one it has.
        windowed = mWindow->Mode() == Platform::WindowMode::Windowed;
        WriteLog("Cannot switch to %s (%s): the game stays %s", windowed ? "full screen" : "a window",
                 mWindow->LastError().c_str(), windowed ? "in its window" : "in full screen");
        mWindowed = windowed;
    }
    mPhysicallyWindowed = windowed;
    // The full-screen window of the start shows as it is made, before the display draws into it:
    // the display's pixels are then made once for the window as it shows, instead of again at
    // its first showing, a tenth of a second before the first frame.
    if (!windowed && mDisplay == nullptr)
    {
        mWindow->Show();
    }

    if (mDisplay == nullptr)
    {
        mDisplayState.mWidth = mWidth;
        mDisplayState.mHeight = mHeight;
        // The 3-D test keeps its outcome in the platform's settings file when
        // the settings live there.
        auto* registryStore =
            dynamic_cast<RegistrySettingsStore*>(mRegistryKey.empty() ? nullptr : GetSettingsStore());
        mDisplayState.mRegistry = registryStore != nullptr ? &registryStore->GetRegistry() : nullptr;
        mDisplayState.mRegistryKey = mRegistryKey;
        mDisplay = std::make_unique<DDInterface>(&mDisplayState);
        mDisplay->UseVideoMemoryScreen(mVideoMemoryScreen);
        SetDisplay(mDisplay.get());
        bool is3D = false;
        if (ReadRegistryBool("Is3D", is3D))
        {
            if (mChooseAuto3D)
            {
                mChooseAuto3D = false;
                mRun3DTest = true;
            }
            if (is3D)
            {
                mRun3DTest = true;
            }
            mDisplay->mb3DActive = is3D;
        }
        mDisplayState.mAuto3D = mChooseAuto3D;
        mDisplayState.mTest3DRequested = mRun3DTest;
    }

    const int result = InitDisplay();
    // A hardware test that ran afresh (another graphics card or driver, or its first run)
    // decides anew: the choice a player kept in an earlier run goes.
    const D3DTester* tester = mDisplay->GetTester();
    if (tester != nullptr && !m3DTestOutcomeTaken)
    {
        m3DTestOutcomeTaken = true;
        if (tester->IsNewResult())
        {
            DeleteRegistryValue(L"Is3D");
        }
    }
    if (result == kResultInvalidColorDepth && mPhysicallyWindowed)
    {
        if (!mWindowedLocked)
        {
            mAutoFullScreen = true;
            SetWindowed(false);
            return;
        }
        ShowFatalErrorWide(
            LookupTextOr("PLEASE_SET_COLOR_DEPTH", L"Please set your desktop color depth to 16 bit."));
        Exit(1);
        return;
    }
    if (!mPhysicallyWindowed && (result == kResultExclusiveFail || result == kResultDispChangeFail))
    {
        mWindowedLocked = true;
        SetWindowed(true);
    }
    else if (result == kResult3DFail)
    {
        Switch3D(false, true);
        return;
    }
    else if (result != kResultOk)
    {
        if (mDisplay->mb3DActive)
        {
            Switch3D(false, true);
            return;
        }
        FatalDisplayFailure(result);
        return;
    }

    mMinimized = false;
    mActive = true;
    UpdateActiveState();
    RebuildAllImages();
    mWidgetManager->SetTargetImage(mDisplay->GetScreenImage());
    mWidgetManager->InvalidateTree();
}

void PloxAppBase::FatalDisplayFailure(int result)
{
    std::wstring text = LookupTextOr("FAILED_INIT_DIRECTDRAW", L"Failed to initialize DirectDraw: ");
    text += NarrowToWide(GetDisplayResultName(result));
    if (mDisplay != nullptr)
    {
        text += L" " + NarrowToWide(mDisplay->msErrorText);
    }
    ShowFatalErrorWide(text);
    mShutdown.store(true);
    mLeaveLoop = true;
    Exit(1);
}

int PloxAppBase::InitDisplay()
{
    OnBeforeDisplayInit();
    ReleaseAllImageSurfaces();
    const int result = mDisplay->Init(mWindow.get(), mPhysicallyWindowed);
    SyncDemoDisplaySettings();
    if (mDisplay->miRefreshRate > 0)
    {
        mDisplayRate = mDisplay->miRefreshRate;
    }
    mVSyncBroken = mVSyncBroken || mDisplayState.mRefreshUnusable;
    if (result == kResultOk)
    {
        mGameArea = TRect<int>((mWidth - mDisplay->miWidth) / 2, (mHeight - mDisplay->miHeight) / 2,
                               mDisplay->miWidth, mDisplay->miHeight);
        mWidgetManager->SetWindowScaling(mGameArea, mDisplayState.mPresentationRect);
        OnAfterDisplayInit();
    }
    return result;
}

void PloxAppBase::FollowWindowSize()
{
    if (mDisplay != nullptr && mDisplay->FollowClientSize())
    {
        mWidgetManager->SetWindowScaling(mGameArea, mDisplayState.mPresentationRect);
        // The picture moved in the window: the next pass shows it at its new place.
        mForceDraw = true;
    }
}

TPoint<int> PloxAppBase::WindowToGame(int x, int y)
{
    FollowWindowSize();
    mWidgetManager->ScaleToGame(x, y);
    return TPoint<int>{x, y};
}

void PloxAppBase::Switch3D(bool want3D, bool reinitialise)
{
    if (mDisplay == nullptr || mDisplay->mb3DActive == want3D)
    {
        return;
    }
    m3DChangedThisRun = true;
    mDisplay->mb3DActive = want3D;
    if (reinitialise)
    {
        int result = InitDisplay();
        if (result != kResultOk && want3D)
        {
            mDisplay->mb3DActive = false;
            result = InitDisplay();
        }
        if (result != kResultOk)
        {
            FatalDisplayFailure(result);
            return;
        }
    }
    RebuildAllImages();
    mWidgetManager->SetTargetImage(mDisplay->GetScreenImage());
    mWidgetManager->InvalidateTree();
}

void PloxAppBase::SetVideoMemoryScreen(bool use)
{
    mVideoMemoryScreen = use;
    if (mDisplay != nullptr)
    {
        mDisplay->UseVideoMemoryScreen(use);
    }
}

bool PloxAppBase::Is3DActive() const
{
    return DisplayImageHost::Is3DActive();
}

void PloxAppBase::HideForExit()
{
    if (mMusicInterface != nullptr)
    {
        mMusicInterface->SetVolume(0.0);
    }
    if (mWindow != nullptr)
    {
        mWindow->Hide();
    }
    mHiddenForExit = true;
    ApplyCursor();
}

// --- cursors ---

void PloxAppBase::ApplyCursor()
{
    if (mDisplay == nullptr)
    {
        return;
    }
    const int number = mCursorShown ? mCursorNumber : kCursorNone;
    if (mHiddenForExit || !mMouseInWindow)
    {
        mAppliedSystemCursor = kCursorArrow;
        if (mCursors != nullptr)
        {
            mCursors->Show(Platform::CursorShape::Arrow);
        }
        return;
    }
    Image* image = number >= 0 && number < kCursorSlots ? mCursorImages[std::size_t(number)] : nullptr;
    if (image != nullptr && (mPlayingDemo || mCustomCursorsEnabled || number == kCursorCustom))
    {
        if (mDisplay->SetCursorImage(image))
        {
            mForceDraw = true;
        }
        mAppliedSystemCursor = -1;
        if (mWindow != nullptr)
        {
            mWindow->ShowSystemCursor(mPlayingDemo);
        }
        return;
    }
    mAppliedSystemCursor = (number >= kCursorArrow && number <= kCursorCustom) ? number : kCursorArrow;
    const bool visible = mAppliedSystemCursor != kCursorNone && mAppliedSystemCursor != kCursorCustom;
    if (mCursors != nullptr && visible)
    {
        // Numbers 0 to 10 are the shapes in the same order.
        mCursors->Show(static_cast<Platform::CursorShape>(mAppliedSystemCursor));
    }
    if (mWindow != nullptr)
    {
        mWindow->ShowSystemCursor(visible);
    }
    if (mDisplay->SetCursorImage(nullptr))
    {
        mForceDraw = true;
    }
}

void PloxAppBase::SelectCursor(int number)
{
    mCursorNumber = number;
    ApplyCursor();
}

void PloxAppBase::WarpMouse(int gameX, int gameY, bool confine)
{
    if (mWindow == nullptr || mWidgetManager == nullptr)
    {
        return;
    }
    // The inverse of the mapping input goes through, centring bars included.
    FollowWindowSize();
    int x = gameX;
    int y = gameY;
    mWidgetManager->ScaleToWindow(x, y);
    mWindow->WarpMouse(x, y);
    if (confine)
    {
        const Platform::Rect point{x, y, 1, 1};
        mWindow->ConfineMouse(&point);
    }
}

void PloxAppBase::ReleaseMouseConfinement()
{
    if (mWindow != nullptr)
    {
        mWindow->ConfineMouse(nullptr);
    }
}

void PloxAppBase::SetCursorImageSlot(int number, Image* image)
{
    if (number < 0 || number >= kCursorSlots)
    {
        return;
    }
    mCursorImages[std::size_t(number)] = image;
    ApplyCursor();
}

Image* PloxAppBase::GetCursorImageSlot(int number) const
{
    return number >= 0 && number < kCursorSlots ? mCursorImages[std::size_t(number)] : nullptr;
}

void PloxAppBase::SetCustomCursorsFlag(bool enabled)
{
    mCustomCursorsEnabled = enabled;
    ApplyCursor();
}

// --- widget host ---

const void* PloxAppBase::ShowCursorHint(Widget* /*screen*/, const std::wstring& /*text*/, float /*seconds*/)
{
    return nullptr;
}

void PloxAppBase::HideCursorHint(Widget* /*screen*/, const void* /*shownHint*/) {}

void PloxAppBase::CopyToClipboard(const std::string& text)
{
    // A replayed run leaves the desktop's clipboard alone, and reads nothing
    // from it: the demo could not repeat what it held.
    if (mPlayingDemo)
    {
        return;
    }
    GetDialogs().SetClipboardText(text);
}

std::wstring PloxAppBase::GetClipboardText()
{
    if (mPlayingDemo)
    {
        return {};
    }
    return GetDialogs().GetClipboardText();
}

// --- loading thread ---

void PloxAppBase::LaunchLoadingThread()
{
    if (mLoadingStarted.exchange(true))
    {
        return;
    }
    mLoadingThrottle.store(true);
    mLoadingThread = std::thread(
        [this]
        {
            LoadingThreadBody();
            WriteLog("Resource Loading Time: %u", unsigned(mClock->Now() - mStartTick));
            {
                const std::lock_guard lock(mLoadingEndLock);
                mLoadingDone.store(true);
            }
            mLoadingEnded.notify_all();
        });
}

void PloxAppBase::JoinLoadingThread()
{
    if (mLoadingThread.joinable())
    {
        mLoadingThread.join();
    }
}

double PloxAppBase::GetLoadingProgress()
{
    const int total = mLoadingTotal.load();
    if (!mLoadingStarted.load() || total == 0)
    {
        return 0.0;
    }
    return std::min(double(GetLoadedCount()) / double(total), 1.0);
}

void PloxAppBase::HandleLoadingCompletion()
{
    mLoadingHandled = true;
    mLoadingThrottle.store(false);
    LoadingDone();
}

// --- shutdown ---

void PloxAppBase::RequestShutdown()
{
    if (!IsMainThread())
    {
        mResourceFailure.store(true);
        return;
    }
    if (mShutdown.load())
    {
        return;
    }
    mLeaveLoop = true;
    mShutdown.store(true);
    // What the end saves goes into the folder this copy locked, or nowhere.
    KeepsUserDataFolder();
    OnShutdown();
    if (mPlayingDemo)
    {
        GiveBackDemoSound();
    }
    if (mMusicInterface != nullptr)
    {
        mMusicInterface->StopAllMusic();
    }
    if (mWindow != nullptr)
    {
        mWindow->Hide();
    }
    if (mSettingsLoaded)
    {
        SaveSettings();
    }
}

void PloxAppBase::Quit()
{
    mQuitting = true;
    RequestShutdown();
}

// --- logging ---

void PloxAppBase::Log(const char* line)
{
    mLogFile.WriteLine(line);
}

} // namespace Plox
