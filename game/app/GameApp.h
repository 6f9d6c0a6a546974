#pragma once

#include "framework/app/PloxAppBase.h"
#include "framework/app/TStatistics.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/TCommandManager.h"
#include "game/core/ProfileHost.h"
#include "game/screens/MenuHost.h"
#include "game/screens/StartupHost.h"

#include <boost/shared_ptr.hpp>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class AppScreenHost;
class GameApp;
class GamesBase;
class TitleScreen;

namespace Res
{
class ResourceSource;
}

namespace Plox
{
class DebugConsole;
class NotebookInfo;
class Widget;
} // namespace Plox

// The start-up screens' view of the game application.
class GameStartupHost : public StartupHost
{
public:
    explicit GameStartupHost(GameApp& app) : mApp(app) {}

    ScreenHost* GetScreenHost() override;
    Plox::SharedImageHandle LoadPicture(const std::string& path) override;
    void RemoveScreenDeferred(Plox::Widget* screen) override;
    void PushScreen(const boost::shared_ptr<Plox::Widget>& screen) override;
    void StartTitle() override;
    void RemoveTitleScreen() override;
    double GetLoadingProgress() override;
    void ResumeMusicAfter(float seconds) override;
    void PlaySoundId(int id) override;
    HostedCutscene CreateTitleCutscene(const std::string& path, std::function<void()> onFinished) override;
    boost::shared_ptr<Plox::Widget> CreateMainMenu() override;

private:
    GameApp& mApp;
};

// The player profiles' view of the game application.
class GameProfileHost : public ProfileHost
{
public:
    explicit GameProfileHost(GameApp& app) : mApp(app) {}

    float GetMusicVolume() const override;
    float GetSfxVolume() const override;
    bool IsWindowed() const override;
    bool UsesCustomCursors() const override;
    void ApplyMusicVolume(float volume) override;
    void ApplySoundVolume(float volume) override;
    void SetCustomCursors(bool on) override;
    void SetWindowed(bool windowed) override;
    unsigned GetScreenModeSwitches() const override;
    boost::shared_ptr<Plox::NotebookInfo> GetNotebookInfo() override;
    void ClearTrophyQueue() override;

private:
    GameApp& mApp;
};

// The main menu's view of the game application.
class GameMenuHost : public MenuHost
{
public:
    explicit GameMenuHost(GameApp& app) : mApp(app) {}

    bool ReadSettingText(const std::string& name, std::string& out) override;
    void WriteSettingText(const std::string& name, const std::string& text) override;
    void PushScreenDeferred(const boost::shared_ptr<GamesBase>& screen) override;
    void PushScreenDetachingDeferred(const boost::shared_ptr<GamesBase>& screen) override;
    void PopScreenDeferred() override;
    void SaveAndQuit() override;
    void LoadStringTable(const std::string& path) override;
    std::wstring LookupText(const std::string& id) override;
    void ShowNotice(const std::wstring& text) override;
    void SelectMusicSet(const std::string& name) override;
    void PlayMusicTrack(int id) override;
    Plox::Font* FindFont(const std::string& id) override;
    void SetMasterVolume(double volume) override;
    double GetMasterVolume() override;
    bool IsWindowedPossible() override;
    int GetCursorNumber() const override;
    void SelectCursor(int number) override;

private:
    GameApp& mApp;
};

// The game's application: the start-up order of the game's data, the splash and title screens,
// the common resources loaded on the loading thread with the twenty scene groups registered for
// loading on demand, the stack of screens with its deferred operations, the quit logic, the log
// file, the image cursors, the notebook data and "Stats.dat".
class GameApp : public Plox::PloxAppBase
{
public:
    static constexpr int kGroupCount = 20;
    // The scene groups that load on demand, in registration order.
    static const char* const kOnDemandGroups[kGroupCount];
    // The group of what every game screen shares (cursors, HUD, hints), loaded before the menu.
    static constexpr const char* kCommonGroup = "CommonGame";

    GameApp();
    ~GameApp() override;

    // --- program ---
    // The whole command-line tail as main rebuilt it from the arguments.
    void SetCommandLineTail(std::string tail);
    std::string GetCommandLineTail() override { return mCommandLineTail; }
    bool IsConsoleRequested() const { return mbConsoleRequested; }
    // The application's initialisation: data packs, string tables, the base's set-up, manifests,
    // the "Init" group, the first screen. False when the program is to end instead of running:
    // a fatal error (the exit code is not 0) or an option that ends it.
    bool StartUp();
    // Ends the program: the main loop stops and main returns the code (no exit from inside).
    void Exit(int code) override;
    bool IsExitRequested() const { return mExitRequested; }
    int GetExitCode() const { return mExitCode; }

    // --- screen stack ---
    using ScreenPtr = boost::shared_ptr<Plox::Widget>;
    void ReactivateTopScreen() override;
    void PushScreen(ScreenPtr screen) override { PushScreen(std::move(screen), false); }
    void PushScreen(ScreenPtr screen, bool detachPrevious);
    void RemoveScreen(ScreenPtr screen) override { RemoveScreen(screen.get()); }
    void RemoveScreen(Plox::Widget* screen);
    void PopScreen() override;
    void RemoveScreenDeferred(ScreenPtr screen) override;
    void PopScreenDeferred() override;
    void PopToBottomScreen() override;
    // Queues a push; the screen below stays in the widget manager (hidden and disabled) unless
    // `detachPrevious` takes it out, so that it is added again when it is on top again.
    void PushScreenDeferred(ScreenPtr screen, bool detachPrevious = false);
    const std::vector<ScreenPtr>& GetScreens() const { return mScreens; }
    Plox::Widget* GetTopScreen() const { return mScreens.empty() ? nullptr : mScreens.back().get(); }
    // Runs the deferred calls queued so far; calls they queue wait for the next run.
    void RunDeferredCalls();
    std::size_t GetDeferredCallCount() const { return mDeferredCalls.size(); }

    // --- per frame ---
    // After each update: the title removal, the deferred calls, the end on an empty stack and
    // the application's own commands.
    void AfterUpdateStep() override;
    // No change of screens under way: the deferred calls done, the game screen on top not fading
    // (notices wait for this).
    bool PictureSettled() const override;

    // --- title and loading ---
    void StartTitle();
    bool ShowTitleScreen(int total) override;
    void GroupLoadingFinished() override { RequestTitleRemoval(); }
    void LoadingProgressed() override;
    void LoadingThreadBody() override { LoadCommonResources(); }
    void LoadCommonResources();
    // The common group loads on a thread of its own while the splash shows, from its first frame
    // on, so that the title does not wait for it; the title's loading thread then finds it loaded.
    void BeginCommonPreload();
    // Waits for that load (main thread): the title's own loads use the manager's one current group.
    void FinishCommonPreload();
    // The common group's load with its extract; false when it failed (the loop then ends).
    bool LoadCommonGroup();
    // Starts the loading thread StartTitle left for the next update, once that update ran.
    void LaunchDeferredLoadingThread();
    bool IsCommonGroupPreloaded() const { return mbCommonPreloaded; }
    void LoadingDone() override;
    void RequestTitleRemoval() { mbRemoveTitle = true; }
    void RemoveTitleScreen();
    const boost::shared_ptr<TitleScreen>& GetTitleScreen() const { return mpTitleScreen; }
    Plox::ResourceGroupRef GetResourceGroup(const char* name) const;
    const Plox::ResourceGroupRegistry& GetGroupRegistry() const { return mGroupRegistry; }

    // --- quit ---
    // The window was closed: the menu asks, a game screen opens its in-game menu, the splash and
    // title screens ask again 20 updates later.
    void OnQuitRequest() override { RequestQuit(); }
    void RequestQuit();
    void SaveAndQuit();
    // The session ends or a terminating signal came: save and quit without the question.
    void OnEndSession() override;
    TCommandManager& GetCommands() { return mCommands; }

    // --- cursors ---
    // A button's hover text on a game screen's cursor hint, shown and hidden.
    const void* ShowCursorHint(Plox::Widget* screen, const std::wstring& text, float seconds) override;
    void HideCursorHint(Plox::Widget* screen, const void* shownHint) override;
    bool UsesCustomCursors() const override { return mbCustomCursors; }
    void SetCustomCursors(bool enabled) override;

    // --- log ---
    void Log(const char* line) override;
    void LogF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool OpenLogFile();
    bool IsLogFileOpen() const { return mLogFile.IsOpen(); }

    // --- data ---
    boost::shared_ptr<Plox::NotebookInfo> GetNotebookInfo() const { return mpNotebookInfo; }
    AppScreenHost& GetScreenHost() { return *mScreenHost; }
    GameStartupHost& GetStartupHost() { return mStartupHost; }
    GameProfileHost& GetProfileHost() { return mProfileHost; }
    GameMenuHost& GetMenuHost() { return mMenuHost; }
    int ReservedHook(int, int, int, int, int, int) { return 0; }
    void ChangeScreenMode(bool windowed, bool hardware3D) { SetScreenMode(windowed, hardware3D, false); }
    // The first screen made by StartUp: the splash screen, or the cutscene of "/cutscene".
    ScreenPtr CreateFirstScreen();

    // --- the screens by kind (each made in one place, so the path to the menu is wired here) ---
    ScreenPtr CreateSplashScreen();
    // The screen of the "/cutscene" developer switch: the cutscene of that file.
    ScreenPtr CreateCutsceneScreen(const std::string& path);
    // The title cutscene the title screen hosts; onFinished runs when it has played.
    StartupHost::HostedCutscene CreateTitleCutscene(const std::string& path, std::function<void()> onFinished);
    // The main menu, not pushed.
    ScreenPtr CreateMainMenu();
    static bool IsMainMenu(const Plox::Widget* screen);
    // When the top screen is the main menu it takes the close request (its exit question): true.
    bool OfferMenuExit(Plox::Widget* top);

    // --- the game core's start-up values ---
    // The integer variables of "properties\\PointsMap.xml" become the global variable table;
    // false (and the table left as it was) when the file cannot be read.
    bool LoadPointsMap();
    // Hands the common resources to the game core once "CommonGame" is loaded: cursors, hint
    // font and frame, message layout and images, highlight spot, count font, the second
    // observable sound and the story's location names.
    void HandCommonAssetsToCore();

private:
    // Mounts a data pack. A missing pack is logged (the files may lie loose); a damaged one is
    // a fatal error naming it, and false.
    bool MountDataPack(const std::string& path, const std::string& prefix);
    // Ends a start-up that failed: a non-zero exit code, the settings left unwritten; false.
    bool FailStartUp();
    // Keeps a game screen's progress and has its profile saved when the screen goes.
    static void SaveGameScreen(GamesBase& game);
    // Logs the class of a game screen on top once its scene has set itself up: the log's times
    // then say how long a location or minigame took to come.
    void LogReadyScreen();
    // Loads a group and runs its extract function; on failure the resource-failure flag is set
    // and the manager's error is shown as fatal (the program ends).
    bool LoadRequiredGroup(const std::string& group, bool (*extract)(Res::ResourceSource&));

    std::shared_ptr<Plox::DebugConsole> mpConsole;
    Plox::ResourceGroupRegistry mGroupRegistry;
    // Set on the group loader's thread when a batch ends, read by the next update step.
    std::atomic<bool> mbRemoveTitle{false};
    boost::shared_ptr<TitleScreen> mpTitleScreen;
    std::vector<ScreenPtr> mScreens;
    std::vector<std::function<void()>> mDeferredCalls;
    // The common group's load during the splash: wanted once the first screen is the splash and
    // the first manifest names the group, begun after the splash's first frame, joined by the title.
    bool mbCommonPreloadWanted = false;
    bool mbCommonPreloaded = false;
    // With the common group preloaded, the loading thread starts at the update after the title's
    // (see StartTitle); 0 while no start waits.
    int mLaunchLoadingAfterUpdate = 0;
    std::thread mCommonPreload;
    std::atomic<int> mPreloadedCount{0};
    Plox::TStatistics mStatistics;
    boost::shared_ptr<Plox::NotebookInfo> mpNotebookInfo;
    bool mbCustomCursors = false;
    bool mbConsoleRequested = false;
    std::mutex mLogMutex;
    TCommandManager mCommands;

    // The main menu last logged as shown (compared, never used): one log line each time it comes up.
    const Plox::Widget* mShownMenu = nullptr;
    const Plox::Widget* mReadyScreen = nullptr;
    std::string mCommandLineTail;
    bool mExitRequested = false;
    int mExitCode = 0;
    std::unique_ptr<AppScreenHost> mScreenHost;
    GameStartupHost mStartupHost{*this};
    GameProfileHost mProfileHost{*this};
    GameMenuHost mMenuHost{*this};
};
