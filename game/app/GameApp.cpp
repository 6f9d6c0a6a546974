#include "game/app/GameApp.h"

#include "framework/app/DebugConsole.h"
#include "framework/app/DeveloperSwitches.h"
#include "framework/app/StatisticsFile.h"
#include "framework/base/BackgroundWrites.h"
#include "framework/base/DiskPath.h"
#include "framework/base/Log.h"
#include "framework/base/MusicInterface.h"
#include "framework/base/PakInterface.h"
#include "framework/base/StringHelpers.h"
#include "framework/base/UserDataDir.h"
#include "framework/graphics/DDImage.h"
#include "framework/resources/ResourceManager.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/ActiveObject.h"
#include "game/core/AppScreenHost.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/GamesBase.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Highlighting.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MessageLayout.h"
#include "game/core/MinigamePointer.h"
#include "game/core/NotebookInfo.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileHost.h"
#include "game/core/TGameBaseWidget.h"
#include "game/core/TrophyRowArt.h"
#include "game/resources/DataPacks.h"
#include "game/resources/ManagerResourceSource.h"
#include "game/resources/ResourceGlobals.h"
#include "game/resources/ResourceGroups.h"
#include "game/resources/ResourceTables.h"
#include "game/screens/TMenuWidgetSpawner.h"
#include "game/screens/TitleScreen.h"

#include <algorithm>
#include <filesystem>
#include <map>

const char* const GameApp::kOnDemandGroups[GameApp::kGroupCount] = {
    "CampGame",    "EntranceGame", "MemoGame",     "MacroDGame",             "MacroEGame",
    "DungeonGame", "MacroHGame",   "RotateGame",   "MacroIGame",             "MacroKGame",
    "MacroLGame",  "MacroFGame",   "MacroJGame",   "Labirynth",              "SlidersGame",
    "TrapMiniGame", "HiddenMatchingElements", "WheelsMinigame2D", "RiddleMinigame", "TwoMatchingMinigame"};

namespace
{

// The chapters of the story and the location keys of each.
struct Chapter
{
    const char* name;
    std::vector<const char*> locations;
};
const Chapter kChapters[] = {{"1", {"A", "B"}},
                             {"2", {"C", "D1", "D2", "D3"}},
                             {"3", {"E1", "E2", "E3", "E4", "E5"}},
                             {"4", {"F", "G1", "G2"}},
                             {"5", {"H1", "H2", "H3"}},
                             {"6", {"I1", "I2", "I3"}},
                             {"7", {"J", "K1", "K2", "K3"}},
                             {"8", {"L"}}};

} // namespace

GameApp::GameApp()
{
    mCompanyName = "Nemtrax Olvun";
    mProductName = "Tesk Vorl";
    mTitle = L"Tesk Vorl";
    mRegistryKey = "NemtraxOlvun\\Krespol";
    mWidth = 1024;
    mHeight = 768;
    mChooseAuto3D = true;
    mAutoStartLoadingThread = false;
    // Every game screen runs on the elapsed time the main loop hands the widgets each update.
    mVSyncRequested = true;
    mDisplayState.mCursorAreaWidth = 128;
    mDisplayState.mCursorAreaHeight = 128;
    SetResourceNameResolver([](int id) { return std::string(resourceNameOfId(id)); });

    mpNotebookInfo = boost::shared_ptr<Plox::NotebookInfo>(new Plox::NotebookInfo());
    std::vector<const char*> chapterNames;
    for (const Chapter& chapter : kChapters)
        chapterNames.push_back(chapter.name);
    mpNotebookInfo->AddChapters(chapterNames.data(), static_cast<int>(chapterNames.size()));
    for (const Chapter& chapter : kChapters)
        mpNotebookInfo->AddLocations(chapter.name, chapter.locations.data(),
                                     static_cast<int>(chapter.locations.size()));

    mScreenHost = std::make_unique<AppScreenHost>(*this);
    mScreenHost->SetGroupRegistry(&mGroupRegistry);
    AppScreenHost::Publish(mScreenHost.get());
    SetProfileHost(&mProfileHost);
    // Scene objects take their reserved behaviour and items float with this effect.
    ActiveObject::sbReserved = true;
    Item::sFloatingParticleName = "PARTICLE_ITEM_FLOATING";
}

GameApp::~GameApp()
{
    // The loading threads may still use the groups and the log below.
    FinishCommonPreload();
    JoinLoadingThread();
    for (const ScreenPtr& screen : mScreens)
        if (GetWidgetManager() != nullptr)
            GetWidgetManager()->DetachChild(screen.get());
    mScreens.clear();
    // The saves the screens queued are on the disk before the program ends.
    FlushBackgroundWrites();
    if (Plox::ResourceManager* manager = GetResourceManager())
        for (const char* group : {"Init", "TitleScreen", "CommonGame"})
            manager->DeleteGroup(group);
    if (mInitialized)
        Plox::WriteStatistics(mStatistics);
    mpNotebookInfo.reset();
    mDeferredCalls.clear();
    mpTitleScreen.reset();
    mGroupRegistry.Clear();
    mpConsole.reset();
    if (::GetProfileHost() == &mProfileHost)
        SetProfileHost(nullptr);
    if (AppScreenHost::GetPublished() == mScreenHost.get())
        AppScreenHost::Publish(nullptr);
}

void GameApp::SetCommandLineTail(std::string tail)
{
    mCommandLineTail = std::move(tail);
    mbConsoleRequested = mCommandLineTail == "-debug_console";
}

void GameApp::Exit(int code)
{
    // Ending the process from inside a call would skip the shutdown (settings, "Stats.dat",
    // the loading thread): the main loop stops instead and main returns the code.
    if (!mExitRequested)
        mExitCode = code;
    mExitRequested = true;
    // A failure before the main loop ran leaves the player's settings as they were.
    if (code != 0 && !mRunning)
        mSettingsLoaded = false;
    RestoreDisplayMode();
    RequestShutdown();
}

bool GameApp::LoadRequiredGroup(const std::string& group, bool (*extract)(Res::ResourceSource&))
{
    Plox::ResourceManager* manager = GetResourceManager();
    if (manager->LoadGroup(group) && Res::extractFromManager(extract, manager))
        return true;
    mResourceFailure.store(true);
    ShowResourceErrorAndExit(true);
    return false;
}

bool GameApp::StartUp()
{
    // The user data folder comes first: demo names on the command line resolve in that folder.
    PrepareUserDataFolder();
    // The options come next: "-changedir" names the data folder the packs mount from. Reading
    // them changes no file.
    ParseCommandLine();
    // Then the single-instance lock, before anything is written in the user data folder: a second
    // copy leaves the running copy's log and demos alone, and says so once the texts are in
    // (Initialize). A copy alone opens its log here, with what was logged so far (a bad command
    // line's error among it).
    ClaimUserDataFolder();
    if (IsShutdown())
        return false;
    const std::string folder = mWorkingFolder.empty() ? mExecutableFolder : mWorkingFolder;
    std::error_code error;
    if (!folder.empty())
        std::filesystem::current_path(folder, error);
    if (error)
        WriteLog("Cannot work in %s: %s", folder.c_str(), error.message().c_str());

    if (!MountDataPack(DataPacks::kGamePack, DataPacks::kGamePackPrefix) ||
        !MountDataPack(DataPacks::kPropertiesPack, DataPacks::kPropertiesPackPrefix))
        return false;
    if (!LoadTextProperties("properties\\localized\\Common.xml", true))
        return FailStartUp();
    if (IsShutdown())
        return false;
    mTitle = LookupTextOr("TITLE_OF_THE_GAME", mTitle);

    Initialize();
    // A request to end the program (a signal while a demo was read) ends the start the orderly
    // way, with the code it asked for: it is no failure.
    if (IsShutdown() && mExitRequested && mExitCode == 0)
        return false;
    if (IsShutdown() || !mInitialized)
        return FailStartUp();
    if (mbConsoleRequested)
    {
        mpConsole = std::make_shared<Plox::DebugConsole>();
        mpConsole->Open();
    }
    Plox::ReadStatistics(mStatistics);

    LoadManifest("properties\\TeskVorl_res.xml");
    if (IsShutdown())
        return FailStartUp();
    if (!LoadRequiredGroup("Init", Res::extractInitResources))
        return FailStartUp();
    LoadTextProperties("properties\\localized\\Trophies.xml", false);
    LoadPointsMap();
    PushScreen(CreateFirstScreen(), false);
    // The splash's seconds are idle time for the processor: the common group loads in them
    // (when this manifest names it; otherwise the title loads it as it starts).
    mbCommonPreloadWanted =
        !Plox::gbCutsceneSwitch && GetResourceManager()->CountGroupResources(kCommonGroup) > 0;
    return true;
}

bool GameApp::MountDataPack(const std::string& path, const std::string& prefix)
{
    PakInterface* packs = GetPakInterface();
    if (packs->AddPakFile(path, prefix))
        return true;
    std::error_code error;
    if (!std::filesystem::exists(Plox::ResolveDiskPath(path), error))
    {
        // The same files may lie loose in the data folder; a file that is missing there too
        // is named when it is read.
        WriteLog("Data pack %s not found in %s: reading loose files", path.c_str(),
                 std::filesystem::current_path(error).string().c_str());
        return true;
    }
    ShowFatalErrorWide(LookupTextOr("DATA_FILE_DAMAGED", L"A data file of the game is damaged: ") +
                       Plox::NarrowToWide(path) + L"\n" + Plox::NarrowToWide(packs->GetMountError()));
    FailStartUp();
    return false;
}

bool GameApp::FailStartUp()
{
    // A start-up that failed ends the program with a code that says so, and leaves the
    // player's settings as they were: nothing of this run is worth keeping.
    Exit(1);
    if (mExitCode == 0)
        mExitCode = 1;
    return false;
}

bool GameApp::LoadPointsMap()
{
    const boost::shared_ptr<Scene> points = Scene::Create();
    if (!points->LoadScene("properties\\PointsMap.xml"))
    {
        WriteLog("Nie mogę wczytać PointsMap");
        return false;
    }
    // Plain variables with an integer value; structures and other texts are not points.
    std::map<std::string, int> values;
    for (const auto& [name, variable] : points->GetVariables())
    {
        int value = 0;
        if (!variable.members && points->GetIntVar(name, value, 0))
            values[name] = value;
    }
    SetGlobalIntVars(std::move(values));
    return true;
}

GameApp::ScreenPtr GameApp::CreateFirstScreen()
{
    if (Plox::gbCutsceneSwitch)
        return CreateCutsceneScreen(Plox::gCutsceneSwitchFile);
    return CreateSplashScreen();
}

void GameApp::StartTitle()
{
    // The loads below take the manager's current group, which the common group's load during the
    // splash steps through: it ends first (a splash shows for seconds, so it has as a rule).
    mbCommonPreloadWanted = false;
    FinishCommonPreload();
    if (LoadFailed())
        return;
    LoadManifest("properties\\2DGame_res2.xml");
    if (IsShutdown())
        return;
    OpenLogFile();
    Plox::ResourceManager* manager = GetResourceManager();
    if (!manager->LoadGroup("TitleScreen_0"))
    {
        mResourceFailure.store(true);
        ShowResourceErrorAndExit(true);
        return;
    }
    if (!ShowTitleScreen(1))
        return;
    if (Plox::MusicInterface* music = GetMusicInterface())
    {
        music->LoadSetList("properties\\SetList.xml");
        music->SelectSet("TMenuScreen");
        music->PauseAllMusic();
    }
    SetLoadingTotal(manager->CountGroupResources(kCommonGroup));
    if (!mbCommonPreloaded)
    {
        LaunchLoadingThread();
        return;
    }
    SetLoadedCount(mPreloadedCount.load());
    // The loading thread only registers the scene groups now. While it runs, the loop sleeps
    // after each step twice as long as the step worked: started in this update, which read the
    // title's manifest and groups, it would hold the title's cutscene back by up to a quarter
    // of a second for nothing. It starts at the next update instead.
    mLaunchLoadingAfterUpdate = std::max(GetUpdateCount(), 1);
}

void GameApp::LaunchDeferredLoadingThread()
{
    if (mLaunchLoadingAfterUpdate == 0 || GetUpdateCount() <= mLaunchLoadingAfterUpdate)
        return;
    mLaunchLoadingAfterUpdate = 0;
    LaunchLoadingThread();
}

void GameApp::BeginCommonPreload()
{
    mbCommonPreloadWanted = false;
    if (mCommonPreload.joinable() || mbCommonPreloaded)
        return;
    mCommonPreload = std::thread(
        [this]
        {
            const int before = GetLoadedCount();
            LoadCommonGroup();
            mPreloadedCount.store(GetLoadedCount() - before);
        });
}

void GameApp::FinishCommonPreload()
{
    if (!mCommonPreload.joinable())
        return;
    mCommonPreload.join();
    mbCommonPreloaded = true;
}

bool GameApp::LoadCommonGroup()
{
    return LoadGroupWithExtract(kCommonGroup, [](Plox::ResourceManager* manager)
                                { return Res::extractFromManager(Res::extractCommonGameResources, manager); });
}

bool GameApp::ShowTitleScreen(int total)
{
    if (mpTitleScreen)
        return true;
    if (!LoadRequiredGroup("TitleScreen", Res::extractTitleScreenResources))
        return false;
    mpTitleScreen = boost::shared_ptr<TitleScreen>(new TitleScreen(mStartupHost));
    mpTitleScreen->SetBounds(0, 0, mWidth, mHeight);
    SetLoadedCount(0);
    SetLoadingTotal(total);
    if (mScreens.size() <= 3)
        if (Plox::MusicInterface* music = GetMusicInterface())
            music->StopCurrentSet(true);
    PushScreen(mpTitleScreen, false);
    return true;
}

void GameApp::LoadingProgressed()
{
    // Called on the loading threads: the title screen is redrawn every update anyway.
}

void GameApp::LoadCommonResources()
{
    // Loaded already while the splash showed, or now.
    if (!mbCommonPreloaded)
        LoadCommonGroup();
    for (const char* name : kOnDemandGroups)
    {
        bool (*extract)(Res::ResourceSource&) = nullptr;
        for (const Res::ResourceRange& range : Res::kResourceRanges)
            if (range.group != nullptr && std::string(range.group) == name)
                extract = range.extract;
        if (extract != nullptr)
            mGroupRegistry.Register(
                name, [extract](Plox::ResourceManager* manager) { return Res::extractFromManager(extract, manager); });
    }
}

void GameApp::LoadingDone()
{
    PloxAppBase::LoadingDone();
    if (HadResourceFailure())
        return;
    // The cursors and the game core's shared assets are set here, on the main thread that uses
    // them, rather than on the loading thread.
    HandCommonAssetsToCore();
    if (mpTitleScreen)
        mpTitleScreen->OnLoadingDone();
}

void GameApp::HandCommonAssetsToCore()
{
    SetCustomCursorsFlag(true);
    SetCustomCursors(true);
    static const char* const kLocationClasses[] = {"TLocationA", "TLocationB", "TMemoBoard", "TLocationD",
                                                   "TLocationE", "TLocationF", "TLocationG", "TLocationH",
                                                   "TLocationI", "TLocationJ", "TLocationK", "TLocationL",
                                                   nullptr};
    PlayerProfile::SetLocationNames(kLocationClasses);
    // Every game screen made from now on gets the HUD bar.
    TMenuWidgetSpawner::Install(&mMenuHost);

    SetHintFont(Res::FONT_HINT_FONT);
    // The hidden-object searches write their lists of things to find with the hint font; without
    // it a list draws nothing.
    HiddenObjectsList::SetFont(Res::FONT_HINT_FONT);
    SetHintFrameImage(Res::IMAGE_HINT_FRAME);
    GamesBase::SetMessageLayout(0.0f, -580.0f, 0.0f);
    sMessageLayout& layout = MessageLayout();
    layout.mfWrapWidth = 450.0f;
    SetHintTextJustification(0);
    layout.mBoxFrame = Res::IMAGE_GUI_MAJOR_HINT_FRAME;
    layout.mPortrait = Res::IMAGE_GUI_TESK_FULL;
    SetHighlightSpotImage(Res::IMAGE_HIGHTLIGHT);
    if (Res::IMAGE_HINT_FRAME != nullptr)
    {
        // Messages sit on the hint frame and wrap inside it.
        layout.mBackground = Res::IMAGE_HINT_FRAME;
        layout.mfWrapWidth = static_cast<float>(Res::IMAGE_HINT_FRAME->GetWidth() - 32);
    }
    RevealNames().msObservableSound2 = "SND_COMMON_HINT";
    Inventory::sCountFont = Res::FONT_ITEM_COUNT;
    // The cursor and text of the places that open a minigame, and the cursor of the ways to
    // another location.
    SetMinigamePointerCursor(13);
    SetLocationPointerCursor(14);
    SetMinigamePointerContext(LookupTextOr("COMMON_MINIGAME_POINTER_CONTEXT", std::wstring()));
    // The trophy list's progress bars and marks.
    LoadTrophyOkSign();
    LoadTrophyFailSign();
    LoadTrophyBar();
    LoadTrophyBarBackground();
}

void GameApp::RemoveTitleScreen()
{
    mpTitleScreen.reset();
    if (Plox::ResourceManager* manager = GetResourceManager())
        manager->DeleteGroup("TitleScreen_0");
}

Plox::ResourceGroupRef GameApp::GetResourceGroup(const char* name) const
{
    return name == nullptr ? Plox::ResourceGroupRef() : mGroupRegistry.Find(name);
}

void GameApp::SetCustomCursors(bool enabled)
{
    if (enabled == mbCustomCursors)
        return;
    mbCustomCursors = enabled;
    SetCustomCursorsFlag(enabled);
    if (!enabled)
        return;
    SetCursorImageSlot(0, Res::IMAGE_GAME_CURSOR);
    SetCursorImageSlot(1, Res::IMAGE_HAND_CURSOR);
    SetCursorImageSlot(2, Res::IMAGE_DRAGGING_CURSOR);
    SetCursorImageSlot(13, Res::IMAGE_GAME_MAGNIFY_CURSOR);
    SetCursorImageSlot(14, Res::IMAGE_GAME_LEGS_CURSOR);
}

// --- log ---

void GameApp::Log(const char* line)
{
    // The base's log file, opened in the user data folder as the start-up begins.
    PloxAppBase::Log(line);
    std::lock_guard lock(mLogMutex);
    if (mpConsole != nullptr)
        mpConsole->AddLine(line);
}

void GameApp::LogF(const char* format, ...)
{
    // One line holds at most 511 characters; a longer text is cut.
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    Log(buffer);
}

bool GameApp::OpenLogFile()
{
    // Normally open since the start-up; false when it is open already.
    if (mLogFile.IsOpen())
        return false;
    return mLogFile.Open();
}
