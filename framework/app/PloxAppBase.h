#pragma once

#include "framework/app/AppClock.h"
#include "framework/app/AppDialogs.h"
#include "framework/app/DemoFile.h"
#include "framework/app/DemoRecorder.h"
#include "framework/app/InputQueue.h"
#include "framework/app/InputTranslator.h"
#include "framework/app/LogFile.h"
#include "framework/app/RaiseRequest.h"
#include "framework/app/ScreenManager.h"
#include "framework/app/SettingsStore.h"
#include "framework/base/AspectRatio.h"
#include "framework/base/PropertyTables.h"
#include "framework/graphics/DisplayAppState.h"
#include "framework/graphics/DisplayImageHost.h"
#include "framework/graphics/TPoint.h"
#include "framework/graphics/TRect.h"
#include "framework/resources/ResourceHost.h"
#include "framework/widgets/WidgetHost.h"

#include "platform/WindowEvent.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Platform
{
class CursorSet;
class DisplayConnection;
class InstanceLock;
class MusicDevice;
class Waitable;
class Window;
} // namespace Platform

class SceneServices;

namespace Plox
{

class Buffer;
class DDImage;
class Color;
class DDInterface;
class DevOverlays;
class Dialog;
class Font;
class Graphics;
class DSoundManager;
class Image;
class MemoryImage;
class MusicInterface;
class MusicResourceLookup;
class ResourceManager;
class SoundInstance;
class SoundManager;
class Widget;
class WidgetManager;

// The framework's application: one object of a subclass per process. It owns
// the window, the display back end, the widget manager, the resource manager,
// the sound manager and the music player, the settings, the string table and
// property maps, the log file and the timing state of the fixed-step main
// loop. It is the widgets' host, the resource loader's host, the font host and
// the installed image host.
//
// Linux forms: time comes from an injectable clock (SetClock); a second
// running copy is found by a lock file in the private data folder; there is
// no cursor thread (the cursor is applied on every loop pass); popups and the
// clipboard go through AppDialogs and the settings through SettingsStore.
class PloxAppBase : public ScreenManager,
                    public WidgetHost,
                    public ResourceHost,
                    public DisplayImageHost,
                    public PropertyTables
{
public:
    // Step states of StepApp.
    static constexpr int kStepPump = 0;
    static constexpr int kStepTiming = 1;
    static constexpr int kStepAfterUpdate = 2;
    static constexpr int kStepDone = 3;

    // Cursor numbers beyond the toolkit's four.
    static constexpr int kCursorNo = 4;
    static constexpr int kCursorSizeAll = 5;
    static constexpr int kCursorSizeNeSw = 6;
    static constexpr int kCursorSizeNs = 7;
    static constexpr int kCursorSizeNwSe = 8;
    static constexpr int kCursorSizeWe = 9;
    static constexpr int kCursorWait = 10;
    static constexpr int kCursorNone = 11;
    static constexpr int kCursorCustom = 12;
    static constexpr int kCursorSlots = 16;

    // The owed real time is never more than this many ms.
    static constexpr double kMaxOwedMs = 200.0;

    PloxAppBase();
    ~PloxAppBase() override;
    PloxAppBase(const PloxAppBase&) = delete;
    PloxAppBase& operator=(const PloxAppBase&) = delete;

    // --- start-up, shutdown ---
    virtual void Initialize();
    // Sets the user data folder from the company and product names; nothing is
    // written there yet. Initialize does it; an application that reads the
    // command line earlier calls it first, so demo names resolve there.
    void PrepareUserDataFolder();
    // Takes the single-instance lock in the user data folder (unless the check
    // is off, as in screen-saver mode); then, unless another copy of the
    // program holds it, opens the log there and prunes the numbered demos that
    // "-recnum" asked for. So a second copy touches none of the running copy's
    // files. Runs once, after the command line was read; false when another
    // copy runs, or when the lock cannot be taken at all, which leaves no way
    // to tell (Initialize then calls OnAlreadyRunning, which says which).
    bool ClaimUserDataFolder();
    // Whether the user data folder's path still leads to the folder this copy locked. While it
    // does not (the folder was moved away or removed, and another copy may run in what has the
    // name now), the folder is forgotten and nothing is saved (the platform's writes refuse what
    // would go there, platform/HeldFolder.h); the log and the terminal say so, and so does a
    // message to the player, also after a save that was refused while the name led elsewhere for
    // a moment. Once the path leads to the locked folder again, saving goes on, and what was
    // refused is saved (ProgressSaves::RetryRefused). The player also hears of saves of the
    // progress that fail (TellOfFailedSaves). True where no lock was taken.
    bool KeepsUserDataFolder();
    // Tells the player once for each run of failed saves of the progress why they fail (the disk
    // full, no permission to write), and once more when a save works again; never while the
    // program ends.
    void TellOfFailedSaves();
    // A notice that saves fail; the next save that works is told.
    void TellOfSaves(const std::wstring& text);
    // A notice to the player about the saves: written to the log and the terminal at once, and
    // shown in a box once the window shows the game's picture (ShowPendingNotices).
    void TellPlayer(const std::wstring& text, AppDialogs::Icon icon);
    // Shows the notices that wait, once the window shows the game's picture: no change of screens
    // under way (PictureSettled) for half a second, and all that was painted presented. A notice
    // raised as the screen goes black for a change of screens comes over the screen that follows,
    // not over black.
    // At once where nothing is drawn (the window inactive or minimised, no display), and after
    // kLongestNoticeWaitMs at the latest. While a box is up nothing of the game runs.
    void ShowPendingNotices();
    // Whether the game's picture has settled: no change of screens and no fade going on. The
    // base has no screens of its own that change; the game application knows its own.
    virtual bool PictureSettled() const { return true; }
    // What became of a second start's request to the running copy to come to the front.
    enum class ForwardAnswer
    {
        Answered,    // the running copy brought its window forward and said so
        None,        // no answer came in time, or the request could not be left
        Interrupted, // a termination signal ended the wait
    };
    // A second start asks the copy that runs in this user data folder to bring its window to the
    // front, and waits a little for its answer to this request.
    ForwardAnswer AskRunningCopyToComeForward();
    // The running copy's side: the waiting requests are taken, the window restored and raised,
    // and each request answered.
    void TakeBringToFrontRequest();
    // The same, a few times a second: between frames, and while a box is up.
    void TakeBringToFrontRequestWhenDue();
    static constexpr std::uint32_t kBringToFrontCheckMs = 50;
    virtual void Run();
    virtual void RequestShutdown();
    void Quit();
    // Gives the desktop its display back and ends the process with the code
    // (tests override it to record instead).
    virtual void Exit(int code);
    void RestoreDisplayMode();
    virtual void CreateMainWindow();
    int InitDisplay();
    void Switch3D(bool want3D, bool reinitialise);
    // The one mapping from the window's client pixels to the game's picture, for everything that
    // takes a position from the window (clicks, the pointer's exit, demo recording): where the
    // picture is shown in the window as it is now, bars around it included.
    TPoint<int> WindowToGame(int x, int y);
    // The desktop may resize the window at any time: the picture, and with it the mapping,
    // follow the window's size (before each present and each conversion).
    void FollowWindowSize();
    virtual void HideForExit();
    virtual void OnAlreadyRunning();
    virtual bool CanRestoreWindow() { return !mWindowDisabled; }
    // Keeps the screen in the display's video-memory surface (the display
    // back end decides what that means on this machine).
    virtual void SetVideoMemoryScreen(bool use);

    // --- loading thread ---
    void LaunchLoadingThread();
    void JoinLoadingThread();
    virtual double GetLoadingProgress();
    // Loading total and count: the loader and the game set the total; the
    // count grows with each resource LoadGroupWithExtract loads.
    void SetLoadingTotal(int total) { mLoadingTotal.store(total); }

    // --- main loop (Run, StepApp and the timing step) ---
    virtual void RunMainLoop();
    // One pass of the loop: steps until an update has run (or the loop is left), then the
    // application's after-update step, unless a jump already gave each of its updates one.
    bool UpdateOnce();
    // What the application does once an update has run, before that update's delta tick (the
    // game runs its queued screen changes and its own commands here): once for every update,
    // also for each of the updates a playback's jump runs back to back. Nothing while the
    // application is inactive or minimised.
    virtual void AfterUpdateStep() {}
    // AfterUpdateStep while the application is active and not minimised.
    void RunAfterUpdateStep();
    bool StepApp(bool& updated) override;
    virtual bool RunTimingStep(bool allowSleep);
    virtual bool TickOnce();
    // While a demo records or plays: waits until the background group loader is done.
    void WaitForGroupsInDemo();
    virtual void TickWidgetsAndAudio();
    virtual void TickWithDelta(float fraction);
    virtual bool DrawFrame();
    // Presents the frame: only `count` rectangles from `rects` (what changed) when given, the
    // whole frame otherwise.
    virtual void PresentFrame(const TRect<int>* rects, std::size_t count = 1);
    // Called after each frame DrawFrame presents, with the parts of the frame that may have
    // changed since the last present (in the screen image's pixels; none when nothing changed)
    // and whether the whole frame went to the window or only those parts: a check of what the
    // window was given.
    using PresentWatcher = std::function<void(const std::vector<TRect<int>>& parts, bool wholeSent)>;
    void SetPresentWatcher(PresentWatcher watcher) { mPresentWatcher = std::move(watcher); }
    void UpdateAccumulator();
    // The loop's rest when no update is due: up to `milliseconds`, ended early by input
    // on the machine's clock; returns the milliseconds waited.
    std::uint32_t WaitForNextUpdate(std::uint32_t milliseconds);
    // The loading throttle's rest: up to `milliseconds`, ended early on the machine's clock when
    // the loading thread ends (nothing is left to make room for); a driven clock sleeps it whole.
    void RestForLoadingThread(std::uint32_t milliseconds);
    // A pass in which no update may run (a playback paused, held still by its dialog, or held
    // by its records): draws what changed, rests for an update's time and ends the pass, so
    // that the next pass takes the window's messages. False when it would rest but may not.
    bool HoldStep(bool allowSleep);
    void ResetTiming(bool holdCatchUp);
    void FlushDeferredDeletes();
    // The number of updates that may run between two draws once the loading
    // completion has been handled: ceil(speed x 10).
    int GetCatchUpLimit() const;
    // Deletes the object after the current step (by nesting depth).
    virtual void ScheduleDelete(std::function<void()> destroy);
    template <class T> void ScheduleDeleteObject(T* object)
    {
        ScheduleDelete([object] { delete object; });
    }

    // --- time ---
    // The clock the loop reads; null restores the machine's clock. The
    // application does not own it.
    void SetClock(AppClock* clock);
    AppClock& GetClock() { return *mClock; }

    // --- cursors ---
    virtual void ApplyCursor();
    void SelectCursor(int number) override;
    int GetCursorNumber() const override { return mCursorNumber; }
    void SetCursorImageSlot(int number, Image* image);
    Image* GetCursorImageSlot(int number) const;
    void SetCursorShown(bool shown) { mCursorShown = shown; }
    void SetCustomCursorsFlag(bool enabled);
    bool UsesCustomCursors() const override { return false; }
    virtual void SetCustomCursors(bool /*enabled*/) {}
    // The system cursor shape ApplyCursor chose last (-1: the image cursor).
    int GetAppliedSystemCursor() const { return mAppliedSystemCursor; }
    bool Is3DActive() const override;

    // --- scripted mouse ---
    // While set, mouse input still moves the application's mouse position but
    // reaches no widget (a screen moves the pointer itself).
    void SetMouseIgnored(bool ignored) { mMouseIgnored = ignored; }
    bool IsMouseIgnored() const { return mMouseIgnored; }
    // Moves the pointer to a game position through the window scaling; with
    // confine the pointer is held on that point until released.
    virtual void WarpMouse(int gameX, int gameY, bool confine);
    // Frees the pointer from a confinement.
    virtual void ReleaseMouseConfinement();

    // --- widget host ---
    const void* ShowCursorHint(Widget* screen, const std::wstring& text, float seconds) override;
    void HideCursorHint(Widget* screen, const void* shownHint) override;
    void CopyToClipboard(const std::string& text) override;
    std::wstring GetClipboardText() override;

    // --- button listener ---
    void OnButtonPress(int /*id*/, int /*button*/) override {}

    // --- settings ---
    virtual void LoadSettings();
    virtual void SaveSettings();
    bool WriteRegistryValue(const std::string& name, std::uint32_t type, const void* data, std::size_t size);
    bool WriteRegistryString(const std::string& name, const std::string& text);
    bool WriteRegistryInt(const std::string& name, int value);
    bool WriteRegistryBool(const std::string& name, bool value);
    bool WriteRegistryData(const std::string& name, const void* data, std::size_t length);
    // True when the value exists and fits the caller's `size` bytes; `size`
    // then holds its length and `type` its type.
    bool ReadRegistryValue(const std::string& name, std::uint32_t& type, void* data, std::size_t& size);
    bool ReadRegistryString(const std::string& name, std::string& out);
    bool ReadRegistryInt(const std::string& name, int& out);
    bool ReadRegistryBool(const std::string& name, bool& out);
    bool ReadRegistryData(const std::string& name, void* data, std::size_t& size);
    void DeleteRegistryValue(const std::wstring& name);
    bool DeleteRegistryKey(const std::wstring& name);
    bool EnumRegistrySubkeys(const std::string& name, std::vector<std::string>& out);
    // The settings store; null makes the application open its own file at
    // the first access. The application does not own a store given here.
    void SetSettingsStore(SettingsStore* store);
    SettingsStore* GetSettingsStore();

    // --- popups ---
    // The popups, clipboard and browser: the given ones, or (null) the
    // desktop's once the window is open and the log's before.
    void SetDialogs(AppDialogs* dialogs);
    AppDialogs& GetDialogs();
    // The popups that must reach the player also before the window exists (fatal errors, the
    // notice that the game runs already): the given ones, or the desktop's, which show a box
    // without a window too.
    AppDialogs& AlertDialogs();
    // Bracket every popup: in full screen no input is queued while it is
    // open; afterwards the timing restarts and held keys and buttons are let go.
    virtual void BeginSystemPopup();
    virtual void EndSystemPopup();
    // Runs while a desktop box is up: the window shows its picture again where it was uncovered;
    // the player's input to it goes nowhere (the box holds it), what else happened to the window
    // waits for the box's end.
    void KeepWindowUnderPopup();
    // In screen-saver mode the text goes to "ScrError.txt" and the answer is OK.
    virtual AppDialogs::Answer ShowMessageBoxW(const std::wstring& text, const std::wstring& caption,
                                               AppDialogs::Buttons buttons, AppDialogs::Icon icon);
    virtual AppDialogs::Answer ShowMessageBoxA(const std::string& text, const std::string& caption,
                                               AppDialogs::Buttons buttons, AppDialogs::Icon icon);
    // "FATAL ERROR" box (none once the application is shut down); the
    // caller ends the program.
    void ShowFatalError(const std::string& message) override;
    virtual void ShowFatalErrorWide(const std::wstring& message);
    // Appends "text hh:mm:ss ticks" to "ScrError.txt" in the user data
    // folder; the first line of a run replaces the file.
    virtual void AppendScreenSaverError(const std::string& text);
    // Hands a web address to the desktop's browser; while it is pending the
    // same address is not opened again. It counts as opened when the
    // application loses the focus (then, with `quitAfterwards`, the program
    // ends) and as failed when nothing happened for 12 s.
    virtual bool OpenWebPage(const std::string& url, bool quitAfterwards);
    // Buttons 1000 and 1001 of a dialog become the application's button
    // events of the ids dialog + 2000 and dialog + 3000.
    virtual void OnDialogButtonDown(int dialogId, int buttonId);
    virtual void OnDialogButtonUp(int dialogId, int buttonId);
    // Saves the current frame as the next "_screenshots/imageN.png" of the
    // user data folder; the file's path, or empty when nothing was saved.
    std::string TakeScreenshot();
    // Shows a fatal error raised on another thread: queued, and shown by the
    // main thread at its next loop pass.
    void ShowPendingFatalErrors();

    // --- sound and music ---
    virtual SoundInstance* PlaySoundByName(const std::string& name, int pan, double volume, bool looping);
    virtual SoundInstance* PlaySoundNamed(const std::string& name);
    virtual SoundInstance* PlaySoundId(int id, int pan, double volume, bool looping);
    virtual SoundInstance* PlaySoundIdPanned(int id, int pan, bool looping);
    virtual SoundInstance* PlaySoundIdPlain(int id, bool looping);
    virtual void ReleaseSoundInstance(SoundInstance* instance);
    virtual double GetMasterVolume();
    virtual double GetMusicVolume() { return mMusicVolume; }
    virtual double GetSfxVolume() { return mSfxVolume; }
    virtual bool IsMuted() { return mMuteCount > 0; }
    virtual void SetMasterVolume(double volume);
    virtual void ApplyMusicVolume(double volume);
    virtual void ApplySoundVolume(double volume);
    virtual void MuteAudio(bool automatic);
    virtual void UnmuteAudio(bool automatic);
    void UpdateActiveState();
    virtual void SetScreenMode(bool windowed, bool want3D, bool force);
    virtual void SetWindowed(bool windowed);
    virtual void ReinitScreenMode();
    // How often SetScreenMode changed the windowed flag since the start.
    unsigned GetScreenModeSwitches() const { return mScreenModeSwitches; }
    // The music player made by CreateMusicInterface.
    virtual std::unique_ptr<MusicInterface> CreateMusicInterface();
    // The sound manager (unless one is set already), the music device and the music player, with
    // the volumes applied. Without an audio device both run silently, and standard error gets one
    // line saying so; the sound library's own messages go to the log.
    void OpenSound();

    // --- string table and properties ---
    std::wstring LookupText(const std::string& id) const;
    std::wstring LookupTextOr(const std::string& id, const std::wstring& fallback) const;
    void StoreText(const std::string& id, const std::wstring& text) override;
    bool GetBool(const std::string& name) const { return GetBoolOr(name, false); }
    bool GetBoolOr(const std::string& name, bool fallback) const;
    int GetInt(const std::string& name) const { return GetIntOr(name, 0); }
    int GetIntOr(const std::string& name, int fallback) const;
    double GetDouble(const std::string& name) const { return GetDoubleOr(name, 0.0); }
    double GetDoubleOr(const std::string& name, double fallback) const;
    std::vector<std::string> GetTextList(const std::string& name) const;
    void SetBool(const std::string& name, bool value) override;
    void SetInt(const std::string& name, int value) override;
    void SetDouble(const std::string& name, double value) override;
    void AddStringArray(const std::string& name, const std::vector<std::string>& values) override;
    bool LoadTextProperties(const std::string& path, bool required);
    bool LoadDefaultProperties();
    // The points scene's integer constants: 1 before any was loaded, -66 for
    // an unknown name. The scene reader fills them (SetGlobalIntVars) until
    // the points scene itself is read here.
    int GetGlobalIntVar(const std::string& name) const;
    void SetGlobalIntVars(std::map<std::string, int> values);
    void LoadManifest(const std::string& path);
    void LoadDefaultManifest();
    void LoadNamedManifest();

    // --- images ---
    virtual std::unique_ptr<DDImage> LoadImageFile(const std::string& path, bool analyse);
    SharedImageHandle GetSharedImage(const std::string& path, const std::string& variant,
                                     bool* isNew = nullptr) override;
    void RebuildAllImages();
    void ReleaseAllImageSurfaces();
    void FreeAllImageExtras();

    // --- resource host ---
    ResourceManager* GetResourceManager() override { return mResourceManager.get(); }
    SoundManager* GetSoundManager() override;
    boost::shared_ptr<PFX::pfxParticleSystem> CreateParticleSystem(const std::string& id,
                                                                   const std::string& path) override;
    bool LoadingStarted(int total) override { return ShowTitleScreen(total); }
    void LoadingEnded() override { GroupLoadingFinished(); }
    void LoadingProgress() override { LoadingProgressed(); }
    bool IsShuttingDown() const override { return mShutdown.load(); }
    void ShowResourceErrorAndExit(bool exit) override;
    // Loading-screen request before a group loads on demand.
    virtual bool ShowTitleScreen(int /*total*/) { return true; }
    virtual void GroupLoadingFinished() {}
    virtual void LoadingProgressed() {}

    // --- demo-synchronised file operations (plain until demos exist) ---
    bool LoadFileIntoBuffer(const std::string& path, Buffer& buffer, bool bypassDemo = false);
    bool FileExists(const std::string& path);
    bool RemoveFile(const std::string& path);
    bool IsPlayingDemo() const { return mPlayingDemo; }
    bool IsRecordingDemo() const { return mRecordingDemo; }
    // The demo's record stream (recording and playback).
    DemoRecorder& GetDemoRecorder() { return mDemoRecorder; }

    // --- demo recording and playback ---
    // Starts recording into the demo file (the command line's "-record").
    void BeginDemoRecording();
    // Reads the demo file and plays it back; false with the error text
    // shown as a fatal error when the file is missing or damaged.
    bool BeginDemoPlayback();
    void WriteDemoTime();
    bool ReadDemoHeader();
    void WriteDemoFile();
    bool ReadDemoFile(std::string& error);
    void AddDemoMarker(const std::string& name);
    bool WriteFileSynced(const std::string& path, const void* bytes, std::size_t length);
    bool WriteBufferToFileSynced(const std::string& path, const Buffer& buffer);
    // Operations whose outcome comes from outside: recording stores it,
    // playback hands back what was stored.
    void SyncDemoData(Buffer& buffer);
    void SyncDemoInt(int& value);
    void SyncDemoFlag(bool& value);
    void SyncDemoText(std::string& text);
    void SyncDemoString(const std::string& text);
    void SyncDemoStamp(int value);
    // Waitable handles whose signal a demo keeps: while recording or playing, a registered
    // handle gets the next number (a second registration keeps the first number; the count
    // still advances). Polling a registered handle records its signal (record 22) and playback
    // reports it at the same update, after waiting for the handle; a handle that was never
    // registered is tested as it stands. A handle leaves the table when its signal is taken or
    // it is waited for.
    void RegisterDemoHandle(Platform::Waitable& handle);
    void WaitDemoHandle(Platform::Waitable& handle);
    bool PollDemoHandle(Platform::Waitable& handle);
    // The number of a registered handle, -1 for one that is not.
    int GetDemoHandleNumber(const Platform::Waitable& handle) const;
    // True when no update may run yet during playback: the loading end has
    // not been replayed up to its recorded moment, or a record due at the
    // current update count is still waiting.
    bool IsDemoUpdateGated();
    // The loop found the next update held by the playback (TickOnce refused it), or the
    // playback inactive or minimised after the input due now (no update runs then). Records
    // used up end the playback where they end; so does a record due now that no step of the
    // run takes in three passes (at the recording's last update: what its shutdown did; before
    // it: the run left the recorded course, or the demo is damaged), and an inactive or
    // minimised state that no record due now ends. Each end is logged once; the game then
    // stays at that update count, its window answering.
    void CheckHeldPlayback();
    // Ends the playback at the current update count with a log line saying why.
    void EndDemoPlayback(const char* why);
    bool IsDemoPlaybackOver() const { return mDemoPlaybackOver; }
    // During playback, applies every input record due at the current update.
    void ReplayDemoInput();
    // While recording: the record of one window message as it is taken from
    // the input queue, and of the pointer entering or leaving the window.
    void RecordDemoWindowMessage(std::uint32_t window, std::uint32_t message, std::uint32_t wParam,
                                 std::uint32_t lParam);
    void RecordDemoMouseCrossing(bool entered);
    // The playback keys ('+', '-', '=', '0', '4' to '9', 'J', 'L', 'M', 'N', 'P', 'S').
    bool HandleDemoPlaybackKey(int character);
    void ToggleDemoSound();
    // At the playback's end: the volumes the sound key holds at 0 are applied again.
    void GiveBackDemoSound();
    // The playback's fast-forward to the jump target or the next marker, run
    // by the timing step; false when there is nothing to run.
    bool RunDemoFastForward();
    // With -playfast: the playback runs to its end at once and the program then ends.
    bool RunFastPlayback();
    // The jump target of a time typed as "h:m:s", "m:s" or "s", counted back
    // from the end of the demo.
    int DemoJumpTargetFor(const std::string& timeText) const;
    // The markers still ahead of the playback, each as "name (hh:mm:ss)"
    // with the time left from it to the end of the demo, and its update count.
    std::vector<DemoMarker> DemoMarkersAhead() const;
    // The playback's "Jump To Time" and "Marker List" dialogs (keys 'J' and
    // 'L'), made of the toolkit's widgets over the game. While one is open the
    // replay holds still and the live keyboard and mouse reach the dialog.
    void ShowJumpToTimeDialog();
    void ShowMarkerListDialog();
    bool IsDemoDialogOpen() const { return mDemoDialog != nullptr; }
    Dialog* GetDemoDialog() const { return mDemoDialog.get(); }

    std::string mProductVersion;
    int mDemoEndCount = 0;
    bool mLoadingDoneInDemo = false;
    int mDemoMouseX = 0;
    int mDemoMouseY = 0;
    std::vector<DemoMarker> mDemoMarkers;
    int mDemoJumpTarget = 0;
    // -playfast: the demo plays at once to its end, then the session ends as a quit ends it.
    bool mDemoPlayFast = false;
    bool mDemoRunToMarker = false;
    bool mDemoSingleStep = false;
    bool mDemoFastForwardMute = false;
    bool mDemoFastForwardBegun = false;
    // Set when the pass's updates had their after-update steps already (a jump's).
    bool mAfterUpdateStepsTaken = false;
    // BeginDemoRecording has run: only then is there a demo file to write.
    bool mDemoRecordingStarted = false;
    // The registered waitable handles by address (never dereferenced through the table) and
    // the number the next one gets.
    std::map<const Platform::Waitable*, int> mDemoHandles;
    int mNextDemoHandle = 0;
    std::uint32_t mDemoFastForwardDrawTime = 0;
    // The last TickOnce of a playback was refused by the update gating.
    bool mDemoUpdateHeld = false;
    // The playback has ended (its records used up, or left at a record no step took).
    bool mDemoPlaybackOver = false;
    // The record position at which the loop last found the update held, and how many passes
    // in a row found it held there.
    std::size_t mDemoHeldAt = 0;
    int mDemoHeldPasses = 0;

    // --- logging ---
    // Receives every WriteLog line once the application is set up; the base
    // writes it to the log file.
    virtual void Log(const char* line);

    // --- hooks (empty in the base) ---
    virtual void OnInitializeStart() {}
    virtual void OnInitialized() {}
    virtual void OnShutdown() {}
    virtual void OnBeforeExit() {}
    virtual void LoadingThreadBody() {}
    virtual void LoadingDone() {}
    virtual void OnBeforeWindow() {}
    virtual void OnBeforeDisplayInit() {}
    virtual void OnAfterDisplayInit() {}
    virtual void OnGotFocus() {}
    virtual void OnLostFocus() {}
    // The close of the main window, taken from the queue: the base ends the
    // program; an application may ask its top screen first.
    virtual void OnQuitRequest() { RequestShutdown(); }
    // The session ends (or a terminating signal came): no question is asked;
    // an application saves what it must and the program ends.
    virtual void OnEndSession() { RequestShutdown(); }
    // Hands the window's waiting events to the window procedure (which
    // queues the input) and gives it a timer message every frame time.
    virtual void PumpMessages();
    // A terminating signal that came since the last look ends the session (logged); true when
    // one did.
    bool AnswerTerminationRequest();
    // Processes one queued input record; true when the queue is now empty.
    virtual bool ProcessInputRecord() { return !ProcessQueuedMessage(true); }

    // --- command line ---
    // The process's arguments as one text (quoted where they hold blanks).
    virtual std::string GetCommandLineTail();
    virtual void ParseCommandLine();
    virtual void ParseCommandLineText(const std::string& text);
    // Acts on one option; false when the option was invalid (the program
    // then ends and no later option is looked at).
    virtual bool HandleCommandLineOption(const std::string& name, const std::string& value);
    virtual bool HandleCutsceneSwitch(const std::string& text);
    virtual bool HandleHOSwitch(const std::string& text);

    // --- window procedure and input queue ---
    // The window procedure: handles a few messages at once and queues the
    // input and window-state messages (see InputQueue for what it drops).
    // Returns the message's result.
    virtual std::intptr_t MainWindowProc(std::uint32_t window, std::uint32_t message, std::uint32_t wParam,
                                         std::uint32_t lParam);
    // Screen-saver mode: the window procedure's first step. A key, a button,
    // the close, losing the focus or the fourth move of the pointer to a new
    // place closes the program; the first three moves are swallowed. True
    // when the message is handled (its result in `result`).
    bool ScreenSaverMessageFilter(std::uint32_t window, std::uint32_t message, std::uint32_t wParam,
                                  std::uint32_t lParam, std::intptr_t& result);
    // What the window procedure does with messages it does not handle.
    virtual std::intptr_t DefaultWindowProc(std::uint32_t window, std::uint32_t message, std::uint32_t wParam,
                                            std::uint32_t lParam);
    // Takes queued records (one, or all when `onlyOne` is false) and
    // dispatches them; true when records remain.
    bool ProcessQueuedMessage(bool onlyOne);
    // Dispatches one record taken from the queue: the demo record while
    // recording, then the widget manager (not during playback), then the
    // close handling.
    void DispatchInputRecord(const InputRecord& record);
    InputQueue& GetInputQueue() { return mInputQueue; }
    const InputQueue& GetInputQueue() const { return mInputQueue; }
    // Forgets every key held down (the widget manager's table, Ctrl and Alt).
    void ClearKeyStates();
    // Captures or releases the mouse for the main window.
    void SetMouseCapture(bool capture);
    bool IsMouseCaptured() const { return mMouseCaptured; }
    // Where the pointer is: inside the client area or not, and its position
    // relative to the client origin.
    struct MouseProbe
    {
        bool inside = false;
        int x = 0;
        int y = 0;
    };
    virtual MouseProbe ProbeMouse();
    // Hooks of the window procedure and the input processing.
    // A key-down filter: true takes the key before it is queued.
    virtual bool FilterKeyDown(int /*virtualKey*/, bool /*control*/, bool /*alt*/) { return false; }
    // The main window was closed (the close itself is queued).
    virtual void OnMainWindowClose() {}
    // System characters answered without the default handling (no beep).
    virtual bool SwallowsSysChar(std::uint32_t character);
    // The developer keys; true when the key was used.
    virtual bool HandleDebugKey(int virtualKey);
    // During demo playback every typed character goes to the playback
    // controls and never to the queue.
    virtual void HandlePlaybackChar(std::uint32_t character) { HandleDemoPlaybackKey(int(character)); }
    // While recording: the record as taken from the queue, and the pointer
    // entering (true) or leaving the client area.
    virtual void RecordInputForDemo(const InputRecord& record)
    {
        RecordDemoWindowMessage(record.window, record.message, record.wParam, record.lParam);
    }
    virtual void RecordMouseCrossingForDemo(bool entered) { RecordDemoMouseCrossing(entered); }
    // Ctrl+Alt+D switched the developer keys on or off.
    virtual void OnDebugKeysToggled() {}
    // The web address handed to the browser counts as opened or as failed.
    virtual void OnUrlOpened(const std::string& url);
    virtual void OnUrlOpenFailed(const std::string& url);

    // --- developer tools (PloxAppBaseDevTools.cpp) ---
    // Image utilities on the application's display (see ImageUtilities.h).
    std::unique_ptr<DDImage> CopyImageRect(Image* source, const TRect<int>& rect);
    std::unique_ptr<DDImage> CopyWholeImage(Image* source);
    std::unique_ptr<DDImage> BlendImages(Image* first, const TRect<int>& firstRect, Image* second,
                                         const TRect<int>& secondRect, double weight);
    void TintImage(Image* image, const Color& tint);
    std::unique_ptr<DDImage> MakeTintedImage(Image* source, const Color& tint);
    void MirrorHorizontally(Image* image);
    void MirrorVertically(Image* image);
    void ShiftHue(Image* image, int shift);
    static std::uint32_t HslToArgb(int hue, int saturation, int lightness);
    static std::uint32_t ArgbToHsl(int red, int green, int blue);
    static void HslArrayToArgb(const std::uint32_t* source, std::uint32_t* destination, std::size_t count);
    static void ArgbArrayToHsl(const std::uint32_t* source, std::uint32_t* destination, std::size_t count);
    void PrepareNativeBits(MemoryImage* image);
    void PrepareAlphaRuns(MemoryImage* image);
    void PrepareAdditiveRuns(MemoryImage* image);
    // The product version of a program file: the build's own version for this
    // program, empty for any other file.
    virtual std::string& ReadFileVersion(std::string& out, const std::string& path);
    virtual std::string& BuildSystemInfoText(std::string& out);
    void ShowVideoStats();
    bool DumpImageList();
    bool Is3DSupported();
    bool Is3DRecommended();
    void UpdateFpsOverlay();
    void UpdateMouseOverlay(int x, int y);
    void UpdateDemoTimeOverlay(std::int64_t remainingMs);
    // Renders the overlay of the current mode before the widgets are painted.
    void PrepareDevOverlays();
    // Draws the overlays over the frame while they are switched on.
    void DrawDevOverlays(Graphics& graphics);
    DevOverlays& GetDevOverlays();
    bool mShowOverlay = false;
    int mOverlayMode = 0;

    // --- accessors ---
    WidgetManager* GetWidgetManager() const { return mWidgetManager.get(); }
    DDInterface* GetDDInterface() const { return mDisplay.get(); }
    MusicInterface* GetMusicInterface() const { return mMusicInterface.get(); }
    Platform::Window* GetMainWindow() const { return mWindow.get(); }
    DisplayAppState& GetDisplayState() { return mDisplayState; }
    bool IsShutdown() const { return mShutdown.load(); }
    bool IsInitialized() const { return mInitialized; }
    int GetUpdateCount() const { return mUpdateCount; }
    int GetStepState() const { return mStepState; }
    int GetStepNesting() const { return mStepNesting; }
    double GetTimeAccumulator() const { return mTimeAccumulator; }
    int GetMuteCount() const { return mMuteCount; }
    int GetAutoMuteCount() const { return mAutoMuteCount; }
    bool IsLoadingDone() const { return mLoadingDone.load(); }
    bool IsLoadingHandled() const { return mLoadingHandled; }
    bool IsLoadingThrottled() const { return mLoadingThrottle.load(); }
    bool HadResourceFailure() const { return mResourceFailure.load(); }

    static PloxAppBase* Instance();

    // --- fields, as the rest of the application reads and sets them ---
    unsigned mRandomSeed = 0;
    std::string mCaptionPrefix;
    std::string mCompanyName;
    std::string mProductName = "Product";
    std::wstring mTitle = L"PloxApp";
    std::string mRegistryKey;
    std::string mExecutableFolder;
    int mPreferredX = -1;
    int mPreferredY = -1;
    int mWidth = 640;
    int mHeight = 480;
    double mMusicVolume = 0.85;
    double mSfxVolume = 0.85;
    // The volumes the playback's sound key took down to 0, and whether it holds each one there:
    // the end of the playback gives back only what the key holds (the player's own volumes stay).
    double mSavedMusicVolume = 0.0;
    double mSavedSfxVolume = 0.0;
    bool mDemoHoldsMusicVolume = false;
    bool mDemoHoldsSfxVolume = false;
    bool mSoundOption = false;
    bool mCommandLineParsed = false;
    // The demo file: the stem of numbered demo files and the file's path.
    std::string mDemoFileStem = "ploxapp";
    std::string mDemoFileName = "ploxapp.dmo";
    // "-recnum": how many numbered demos to keep (0: not asked for), and whether
    // the demo file is still to be the next numbered one ("-demofile" and
    // "-playnum" after it name another). Acted on by ClaimUserDataFolder.
    int mNumberedDemosKept = 0;
    bool mNumberedDemoName = false;
    // "-changedir": the data folder the program is to work in (empty: the
    // program's own folder).
    std::string mWorkingFolder;
    bool mSingleInstanceCheck = true;
    bool mHiddenForExit = false;
    bool mWindowed = false;
    bool mPhysicallyWindowed = true;
    bool mAutoFullScreen = false;
    bool mWindowedLocked = false;
    unsigned mScreenModeSwitches = 0;
    bool mScreenSaverMode = false;
    bool mSettingsLoaded = false;
    bool mMuteWhenInactive = true;
    bool mMouseInWindow = false;
    bool mRunning = false;
    bool mActive = true;
    bool mMinimized = false;
    bool mWindowDisabled = false;
    bool mAppliedActive = true;
    bool mAutoStartLoadingThread = true;
    bool mCustomCursorsEnabled = false;
    bool mForceDraw = false;
    bool mPreviousRunEndedCleanly = true;
    bool m3DChangedThisRun = false;
    bool mChooseAuto3D = false;
    bool mRun3DTest = false;
    bool mPlayingDemo = false;
    bool mRecordingDemo = false;
    bool mQuitting = false;
    bool mVideoMemoryScreen = false;
    TRect<int> mGameArea;

    // Timing state.
    int mFrameTime = 10;
    double mSpeed = 1.0;
    int mDisplayRate = 100;
    bool mVSyncRequested = false;
    bool mVSyncBroken = false;
    bool mWaitForVSync = false;
    // Frames are drawn at most once per refresh of the display, however often the updates come
    // (outside demos). On by the machine's clock; a driven clock (tests, benchmarks) gets a frame
    // after every update unless it asks for this.
    bool mDrawsFollowDisplayRate = true;
    bool mLastDrawFailed = false;
    bool mUpdatedSinceDraw = true;
    // What was painted and not yet presented (a present held back while loading): the next
    // present sends it too. Whole: a paint whose area is not known.
    TRect<int> mUnshownArea;
    // The parts of that area whose pixels changed (all of it unless a paint named smaller ones).
    std::vector<TRect<int>> mUnshownParts;
    std::vector<TRect<int>> mPresentedParts;
    PresentWatcher mPresentWatcher;
    bool mUnshownPainted = false;
    bool mUnshownWhole = false;
    double mUpdateFraction = 0.0;
    double mTimeAccumulator = 0.0;
    std::uint32_t mLastTime = 0;
    int mNoCatchUpCountdown = 0;
    int mUpdatesSinceDraw = 0;
    int mStepState = 0;
    int mStepNesting = 0;
    int mUpdateCount = 0;
    int mSleepCount = 0;
    int mDrawCount = 0;
    int mPresentCount = 0;
    int mPaintedUpdates = 0;
    int mUpdatesWithChanges = 0;
    int mDrawTime = 0;
    int mLastPresentDuration = 0;
    int mPaintCount = 0;
    int mTotalDrawTime = 0;
    int mLastPaintUpdate = 0;
    std::uint32_t mLastPresentTime = 0;
    std::uint32_t mNextPresentAllowed = 0;
    bool mPaused = false;
    int mDebugStepMode = 0;
    int mCheckpointCount = 0;
    std::uint32_t mCheckpointTime = 0;
    int mUpdatesSinceCheckpoint = 0;
    bool mPainting = false;
    bool mDisplayLost = false;
    std::uint32_t mLastRecoveryTime = 0;
    bool mLeaveLoop = false;
    bool mMouseIgnored = false;

    // Input state of the window procedure.
    bool mSystemPopupOpen = false;
    bool mControlDown = false;
    bool mAltDown = false;
    bool mDebugKeysEnabled = false;
    bool mMinimizedRaw = false;
    std::uint32_t mLastTimerTick = 0;
    std::uint32_t mActivityRestartTick = 0;
    std::uint32_t mLastInputTime = 0;
    // The last mouse position in game coordinates.
    TPoint<int> mLastMousePos;
    // The web address waiting to be confirmed.
    bool mUrlPending = false;
    bool mQuitAfterUrl = false;
    std::string mPendingUrl;
    std::uint32_t mUrlOpenTime = 0;

protected:
    // The period and updates-per-frame factor of the current timing mode.
    bool UsesDisplaySync() const;
    // Whether the frame owed after an update waits for a later pass: the last present is less
    // than a refresh of the display ago.
    bool DrawWaitsForDisplay(bool displaySync) const;
    void TimingPeriod(bool displaySync, double& period, float& factor) const;
    // The period at normal speed: the game time one update stands for.
    double GamePeriod(bool displaySync) const;
    bool IsMainThread() const;
    void HandleLoadingCompletion();
    // Writes the clock of the game from the current update count.
    void WriteGameClock();
    void FatalDisplayFailure(int result);
    // At the end of the run: keeps the hardware acceleration chosen during it (asking the player
    // when nothing decided it) and, after trouble with it, asks whether to keep it on.
    void AskAboutHardwareAcceleration();
    // The store while the settings are switched on (a key is set), else null;
    // with it the key path and value name of a setting's name.
    SettingsStore* SettingsFor(const std::string& name, std::string& keyPath, std::string& valueName);
    // A new instance of the sound, or null (no sound manager, unknown id).
    SoundInstance* NewSoundInstance(int id);
    void WriteRunStatistics(std::uint32_t elapsed);
    // Shows a fatal error on the main thread.
    void ShowFatalErrorNow(const std::wstring& message);
    // A relative file name in the user data folder; an absolute one as it is.
    std::string InUserDataFolder(const std::string& name) const;
    void ReleaseEverything();
    // The scene reader's pictures, fonts and texts come from this application while it lives.
    void InstallSceneServices();
    void RemoveSceneServices();
    // The operations as they act without a demo.
    bool LoadFileIntoBufferLive(const std::string& path, Buffer& buffer);
    bool ReadRegistryValueLive(const std::string& name, std::uint32_t& type, void* data, std::size_t& size);
    bool WriteRegistryValueLive(const std::string& name, std::uint32_t type, const void* data,
                                std::size_t size);
    bool DeleteRegistryKeyLive(const std::wstring& name);
    bool EnumRegistrySubkeysLive(const std::string& name, std::vector<std::string>& out);
    // Demo records of the operations: playback takes the pending record when
    // it is of the kind (false when quitting or when it is another kind).
    bool TakeDemoRecord(int code);
    void RecordDemoBit(int code, bool bit);
    bool ReplayDemoBit(int code, bool quittingResult);
    void ReplayMouseMove();
    void ReplayMouseButton(bool down, int button);
    void RecordLoadingDone();
    // Every display initialisation: recording stores the windowed flag and
    // the refresh rate, playback takes them from the demo.
    void SyncDemoDisplaySettings();

    std::atomic<bool> mShutdown{false};
    std::atomic<bool> mResourceFailure{false};
    std::atomic<bool> mLoadingStarted{false};
    std::atomic<bool> mLoadingDone{false};
    // Told by the loading thread as it sets the done flag: the throttle's rest ends with it.
    std::mutex mLoadingEndLock;
    std::condition_variable mLoadingEnded;
    std::atomic<bool> mLoadingThrottle{false};
    std::atomic<int> mLoadingTotal{0};
    bool mLoadingHandled = false;
    std::thread mLoadingThread;
    std::thread::id mMainThread;
    std::uint32_t mStartTick = 0;

    int mMuteCount = 0;
    int mAutoMuteCount = 0;

    int mCursorNumber = 0;
    bool mCursorShown = true;
    std::array<Image*, kCursorSlots> mCursorImages{};
    int mAppliedSystemCursor = 0;

    double mCurrentPeriod = 10.0;
    double mCurrentGamePeriod = 10.0;
    float mCurrentFactor = 1.0f;

    AppClock* mClock;
    SystemClock mSystemClock;
    AppDialogs* mDialogs = nullptr;
    LogDialogs mLogDialogs;
    DesktopDialogs mDesktopDialogs{[this]() -> const Platform::Window* { return mWindow.get(); },
                                   [this] { KeepWindowUnderPopup(); }};
    // What happened to the window while a desktop box was up, but the input the box held: handed
    // on in order once the box is gone (EndSystemPopup).
    std::vector<Platform::WindowEvent> mEventsUnderPopup;
    SettingsStore* mSettings = nullptr;
    std::unique_ptr<SettingsStore> mOwnSettings;
    LogFile mLogFile;

    std::map<std::string, std::wstring> mTextMap;
    std::map<std::string, std::vector<std::string>> mTextLists;
    std::map<std::string, bool> mBoolMap;
    std::map<std::string, int> mIntMap;
    std::map<std::string, double> mDoubleMap;
    std::unique_ptr<std::map<std::string, int>> mGlobalIntVars;

    struct DeferredDelete
    {
        int nesting;
        std::function<void()> destroy;
    };
    std::vector<DeferredDelete> mDeferredDeletes;

    // Shared images being loaded now: later callers wait for the first.
    std::map<SharedImageEntry*, std::shared_future<void>> mSharedLoads;

    std::mutex mFatalMutex;
    std::vector<std::wstring> mPendingFatalErrors;

    DisplayAppState mDisplayState;
    // Shared with the platform's writes, which go into the locked folder through it.
    std::shared_ptr<Platform::InstanceLock> mInstanceLock;
    // Open from the start to the end: the display is never left between two windows.
    std::unique_ptr<Platform::DisplayConnection> mDisplayConnection;
    // ClaimUserDataFolder ran, and found the lock held by another copy (or could not take it, for
    // the reason in mFolderLockFailure).
    bool mUserDataFolderClaimed = false;
    bool mAnotherCopyRuns = false;
    std::string mFolderLockFailure;
    // The user data folder's path no longer leads to the locked folder: it is forgotten until the
    // path leads there again.
    bool mUserDataFolderLost = false;
    std::string mLostUserDataFolder;
    // The writes into the locked folder refused so far (Platform::HeldFolderRefusals) as the
    // folder check last saw them, and whether the player was told of this loss of the folder.
    std::uint64_t mRefusedSavesSeen = 0;
    bool mPlayerToldOfLostFolder = false;
    // The outcomes of the saves of the player's progress as the folder check last saw them
    // (ProgressSaves::Record::notes); whether the player was told that saves fail (of a lost
    // folder or of a failed save) and has not heard yet that saving works again, and how many
    // saves had worked when the player was told.
    std::uint64_t mProgressNotesSeen = 0;
    bool mPlayerToldSavesFail = false;
    std::uint64_t mSavedWhenTold = 0;
    // Notices told but not shown yet (ShowPendingNotices), since when the first of them waits, and
    // the update at which the picture was first seen settled while they wait (-1: not yet).
    struct PendingNotice
    {
        std::wstring text;
        AppDialogs::Icon icon = AppDialogs::Icon::None;
    };
    std::vector<PendingNotice> mPendingNotices;
    std::uint32_t mNoticesWaitingSince = 0;
    int mUpdateCountWhenSettled = -1;
    // When the main loop last looked whether the path still leads to the locked folder, and
    // whether a second start asked this copy to bring its window to the front.
    std::uint32_t mUserDataFolderCheckedAt = 0;
    std::uint32_t mBringToFrontCheckedAt = 0;
    // The looks for those requests, which read the requests' folder only when it changed.
    RaiseRequest::Watch mRaiseRequests;
    // How long a second start waits for the running copy to answer its request to come to the
    // front (the running copy looks between frames, a few times a second).
    int mBringToFrontWaitMs = 4000;
    // Why PrepareUserDataFolder found no user data folder.
    std::string mUserDataFolderError;
    std::unique_ptr<Platform::Window> mWindow;
    std::unique_ptr<Platform::CursorSet> mCursors;
    std::unique_ptr<WidgetManager> mWidgetManager;
    std::unique_ptr<ResourceManager> mResourceManager;
    std::unique_ptr<DDInterface> mDisplay;
    std::shared_ptr<Platform::MusicDevice> mMusicDevice;
    std::unique_ptr<MusicResourceLookup> mMusicLookup;
    std::unique_ptr<MusicInterface> mMusicInterface;
    std::unique_ptr<DSoundManager> mSoundManager;
    std::unique_ptr<DevOverlays> mDevOverlays;
    // What the scene reader finds through this application (installed while it lives).
    std::unique_ptr<SceneServices> mSceneServices;
    bool mInitialized = false;
    // The hardware test's outcome was taken into the settings (once a run).
    bool m3DTestOutcomeTaken = false;
    DemoRecorder mDemoRecorder;

    InputQueue mInputQueue;
    InputTranslator mInputTranslator;
    bool mMouseCaptured = false;
    bool mFirstScreenSaverError = true;
    bool mSaverStarted = false;
    bool mSaverClosing = false;
    int mSaverMoves = 0;
    TPoint<int> mSaverMouse;
    std::uint32_t mLastTimerPost = 0;

    // The open playback dialog; after the widget manager, so it goes first.
    std::shared_ptr<Dialog> mDemoDialog;
    std::shared_ptr<Font> mDemoDialogFont;

private:
    // Shows the playback dialog centred over the game, modal, or closes it.
    void OpenDemoDialog(std::shared_ptr<Dialog> dialog, int width, int height, Widget* focus);
    void CloseDemoDialog();
    // The live keyboard and mouse input while a playback dialog is open.
    void DispatchDemoDialogInput(const InputRecord& record);
    void DispatchKeyRecord(const InputRecord& record);
    void DispatchTimerRecord();
    void DispatchMouseRecord(const InputRecord& record);
};

// The one application object; null before it is made and after it is gone.
PloxAppBase* GetApp();

} // namespace Plox
