// The program's path on the generated sample data, headless: splash, title, the common group
// loaded on the loading thread with the scene groups registered, the menu, and the end that
// writes the settings and "Stats.dat"; and a start whose "Init" group is incomplete.
#include "framework/app/StatisticsFile.h"
#include "framework/base/PakInterface.h"
#include "framework/base/PakWriter.h"
#include "framework/base/StringHelpers.h"
#include "framework/base/UserDataDir.h"
#include "framework/resources/ResourceManager.h"
#include "framework/scene/Scene.h"
#include "game/core/Hint.h"
#include "game/core/NotebookInfo.h"
#include "game/resources/ResourceGlobals.h"
#include "game/resources/ResourceTables.h"
#include "game/screens/TMenuScreen.h"
#include "game/screens/TSplashScreen.h"
#include "game/screens/TitleScreen.h"
#include "platform/TerminationSignals.h"

#include "tests/game/app/GameAppTestSupport.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

namespace
{

std::string SampleData()
{
    return GameAppTest::SampleDataFolder();
}

class StartUpTest : public ::testing::Test
{
protected:
    void SetUp() override { mFolder = std::filesystem::current_path(); }
    void TearDown() override
    {
        std::filesystem::current_path(mFolder);
        GetPakInterface()->UnmountAll();
        Res::resetResourceGlobals();
        // The hint font belonged to the test's application, which is gone.
        ResetHintState();
    }
    std::filesystem::path mFolder;
};

TEST_F(StartUpTest, SplashTitleLoadingAndMenuThenTheEndIsWritten)
{
    ASSERT_TRUE(std::filesystem::exists(SampleData() + "/Properties.pak")) << "build the sample_data target first";
    auto app = std::make_unique<GameAppTest::TestGameApp>();
    app->SetCommandLineTail("-changedir=" + SampleData());
    app->StartUp();
    ASSERT_FALSE(app->IsShutdown()) << (app->dialogs.boxes.empty() ? "" : "a message box was shown");
    ASSERT_EQ(app->GetScreens().size(), 1u);
    EXPECT_NE(dynamic_cast<TSplashScreen*>(app->GetTopScreen()), nullptr);
    EXPECT_EQ(app->store.GetInt("SOFTWARE\\NemtraxOlvun\\Krespol", "InProgress"), 1);

    std::vector<std::string> seen;
    auto note = [&](const char* what)
    {
        if (seen.empty() || seen.back() != what)
            seen.push_back(what);
    };
    for (int step = 0; step < 200000 && !app->IsShutdown(); ++step)
    {
        app->clock.Advance(10);
        app->UpdateOnce();
        Plox::Widget* top = app->GetTopScreen();
        if (dynamic_cast<TSplashScreen*>(top) != nullptr)
            note("splash");
        else if (dynamic_cast<TitleScreen*>(top) != nullptr)
            note("title");
        else if (dynamic_cast<TMenuScreen*>(top) != nullptr)
        {
            note("menu");
            break;
        }
        if (seen.back() == std::string("title") && !app->IsLoadingDone())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"splash", "title", "menu"}));
    EXPECT_EQ(app->GetScreens().size(), 1u) << "the title screen removed itself";
    EXPECT_EQ(app->GetTitleScreen(), nullptr);
    EXPECT_EQ(app->GetGroupRegistry().Size(), 20u);
    EXPECT_TRUE(app->GetResourceGroup("CampGame"));
    EXPECT_FALSE(app->GetResourceGroup("NoSuchGame"));
    EXPECT_TRUE(app->UsesCustomCursors());
    EXPECT_NE(Res::IMAGE_GAME_CURSOR, nullptr);
    EXPECT_TRUE(app->IsLogFileOpen());
    EXPECT_TRUE(app->dialogs.boxes.empty());

    // A close request on the menu asks the quit question; answering yes fades the menu out
    // and the empty screen stack ends the program.
    auto* menu = dynamic_cast<TMenuScreen*>(app->GetTopScreen());
    ASSERT_NE(menu, nullptr);
    // The menu's scene found its pictures through the application (a scene whose reader finds
    // no picture leaves the clip out).
    ASSERT_TRUE(menu->GetMenuScene());
    EXPECT_TRUE(menu->GetMenuScene()->GetClip("_root.Menu.picture"));
    EXPECT_TRUE(menu->GetMenuScene()->GetClip("_root.Frame2.picture"));
    app->OnQuitRequest();
    EXPECT_FALSE(app->IsShutdown());
    menu->OnQuitYes();
    for (int step = 0; step < 1000 && !app->IsShutdown(); ++step)
    {
        app->clock.Advance(10);
        app->UpdateOnce();
    }
    EXPECT_TRUE(app->IsShutdown());
    EXPECT_EQ(app->store.GetInt("SOFTWARE\\NemtraxOlvun\\Krespol", "InProgress"), 0);
    EXPECT_EQ(app->store.GetInt("SOFTWARE\\NemtraxOlvun\\Krespol", "CustomCursors"), 1);
    const std::string stats = Plox::StatisticsFilePath();
    std::filesystem::remove(stats);
    app.reset();
    EXPECT_TRUE(std::filesystem::exists(stats));
}

// The common group loads on a thread of its own from the splash's first frame on: the title that
// follows the splash finds it loaded, and its cutscene starts at once instead of after the load.
// The common pictures reach the game's screens only as the title starts, as before.
TEST_F(StartUpTest, TheCommonGroupLoadsWhileTheSplashShowsAndTheTitleDoesNotWaitForIt)
{
    ASSERT_TRUE(std::filesystem::exists(SampleData() + "/Properties.pak")) << "build the sample_data target first";
    auto app = std::make_unique<GameAppTest::TestGameApp>();
    app->SetCommandLineTail("-changedir=" + SampleData());
    app->StartUp();
    ASSERT_FALSE(app->IsShutdown());
    const int commonTotal = app->GetResourceManager()->CountGroupResources(GameApp::kCommonGroup);
    ASSERT_GT(commonTotal, 0);

    // The splash's first frame; the updates after it are the splash's seconds.
    for (int step = 0; step < 100 && app->mDrawCount == 0; ++step)
    {
        app->clock.Advance(10);
        app->UpdateOnce();
        app->PaintFrame();
    }
    ASSERT_GT(app->mDrawCount, 0);
    std::vector<std::string> seen;
    int loadedAsTheTitleShows = -1;
    bool cursorsOnDuringSplash = false;
    bool loadMoves = true;
    for (int step = 0; step < 200000 && !app->IsShutdown(); ++step)
    {
        app->clock.Advance(10);
        app->UpdateOnce();
        Plox::Widget* top = app->GetTopScreen();
        const char* what = dynamic_cast<TSplashScreen*>(top) != nullptr  ? "splash"
                           : dynamic_cast<TitleScreen*>(top) != nullptr  ? "title"
                           : dynamic_cast<TMenuScreen*>(top) != nullptr ? "menu"
                                                                         : "other";
        if (seen.empty() || seen.back() != what)
            seen.push_back(what);
        if (seen.back() == std::string("splash"))
        {
            cursorsOnDuringSplash = cursorsOnDuringSplash || app->UsesCustomCursors();
            // The splash's updates run faster than a player's here, and the loading thread as slowly
            // as the machine lets it: the splash's clock waits while the load moves on, as a player's
            // splash gives it its seconds. A load that stands still (one that did not start) for
            // long is waited for no more.
            const auto bound = std::chrono::seconds(10);
            for (auto start = std::chrono::steady_clock::now(); loadMoves && app->GetLoadedCount() < commonTotal;)
            {
                const int loaded = app->GetLoadedCount();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (app->GetLoadedCount() != loaded)
                    start = std::chrono::steady_clock::now();
                else if (std::chrono::steady_clock::now() - start > bound)
                    loadMoves = false;
            }
        }
        if (seen.back() == std::string("title"))
        {
            if (loadedAsTheTitleShows < 0)
                loadedAsTheTitleShows = app->GetLoadedCount();
            if (!app->IsLoadingDone())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (seen.back() == std::string("menu"))
            break;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"splash", "title", "menu"}));
    EXPECT_TRUE(app->IsCommonGroupPreloaded());
    EXPECT_FALSE(cursorsOnDuringSplash) << "the common pictures were handed over during the splash";
    // The title's loading bar is full from its first update: nothing is left to load.
    EXPECT_EQ(loadedAsTheTitleShows, commonTotal);
    EXPECT_TRUE(app->UsesCustomCursors());
    EXPECT_NE(Res::IMAGE_GAME_CURSOR, nullptr);
    EXPECT_EQ(app->GetGroupRegistry().Size(), 20u);
    EXPECT_TRUE(app->dialogs.boxes.empty());
}

// A request to end the program (SIGTERM) that comes while the demo chosen on the command line is
// read ends the start the orderly way: exit code 0, no fatal error.
TEST_F(StartUpTest, ASignalWhileTheDemoIsReadEndsTheProgramWithCodeZero)
{
    ASSERT_TRUE(std::filesystem::exists(SampleData() + "/Properties.pak")) << "build the sample_data target first";
    Platform::InstallTerminationSignals();
    PloxTest::TempDir folder;
    const std::string demo = folder.Write("run.dmo", std::string(4096, '\0'));
    GameAppTest::TestGameApp app;
    app.SetCommandLineTail("-changedir=" + SampleData() + " -play -demofile=" + demo);
    std::raise(SIGTERM);
    const bool started = app.StartUp() && !app.IsShutdown();
    // A request still pending would end another test's run instead.
    const bool pending = Platform::TakeTerminationRequest();
    EXPECT_FALSE(started);
    EXPECT_FALSE(pending) << "the request was not taken while the demo was read";
    EXPECT_TRUE(app.IsExitRequested());
    EXPECT_EQ(app.GetExitCode(), 0);
    EXPECT_TRUE(app.dialogs.boxes.empty()) << Plox::WideToNarrow(app.dialogs.boxes.front().text);
}

// The user data folder moved away while the game runs, and another made at its path (a second copy
// started there): the running copy saves nothing of its end (statistics, profile, state, the demo
// it records) into the second copy's folder, and its log says why.
TEST_F(StartUpTest, AUserDataFolderMovedAwayWhileTheGameRunsGetsNothingOfItsEnd)
{
    ASSERT_TRUE(std::filesystem::exists(SampleData() + "/Properties.pak")) << "build the sample_data target first";
    auto app = std::make_unique<GameAppTest::TestGameApp>();
    app->SetCommandLineTail("-changedir=" + SampleData() + " -record");
    app->StartUp();
    ASSERT_FALSE(app->IsShutdown());
    for (int step = 0; step < 50; ++step)
    {
        app->clock.Advance(10);
        app->UpdateOnce();
    }
    const std::filesystem::path user = GetUserDataDir();
    ASSERT_FALSE(user.empty());
    const std::filesystem::path folder = user.parent_path();
    const std::filesystem::path moved = folder.string() + ".moved";
    std::filesystem::remove_all(moved);
    std::filesystem::rename(folder, moved);
    std::filesystem::create_directory(folder);

    // The loop notices within a few of its seconds; the end saves nothing there either way.
    for (int step = 0; step < 300; ++step)
    {
        app->clock.Advance(10);
        app->UpdateOnce();
    }
    app->OnQuitRequest();
    if (auto* menu = dynamic_cast<TMenuScreen*>(app->GetTopScreen()))
        menu->OnQuitYes();
    else
        app->Quit();
    for (int step = 0; step < 1000 && !app->IsShutdown(); ++step)
    {
        app->clock.Advance(10);
        app->UpdateOnce();
    }
    EXPECT_TRUE(app->IsShutdown());
    app.reset();

    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        written.push_back(entry.path().string());
    const std::string log = PloxTest::ReadFileBytes((moved / "LogFile.txt").string());
    // The folder goes back for the tests after this one.
    std::filesystem::remove_all(folder);
    std::filesystem::rename(moved, folder);
    EXPECT_TRUE(written.empty()) << ::testing::PrintToString(written);
    EXPECT_NE(log.find("is no longer the one this copy started in"), std::string::npos) << log;
}

TEST_F(StartUpTest, AnIncompleteInitGroupIsAFatalErrorAndTheProgramEndsWithOne)
{
    ASSERT_TRUE(std::filesystem::exists(SampleData() + "/Properties.pak")) << "build the sample_data target first";
    // The sample data with a manifest whose "Init" group lacks its fonts.
    PloxTest::TempDir data;
    std::filesystem::create_directories(std::filesystem::path(data.Path()) / "2dGame" / "data");
    std::filesystem::copy_file(SampleData() + "/2dGame/data/Game.pak", data.File("2dGame/data/Game.pak"));
    Plox::PakWriter properties;
    std::string error;
    ASSERT_TRUE(properties.AddFile("localized\\Common.xml", "<?xml version=\"1.0\"?>\n<Properties/>\n", 0, error));
    ASSERT_TRUE(properties.AddFile("TeskVorl_res.xml",
                                   "<?xml version=\"1.0\"?>\n<ResourceManifest>\n  <Resources id=\"Init\">\n"
                                   "    <Image id=\"IMAGE_BLACK_PIXEL\" "
                                   "path=\"..\\2dGame\\data\\game\\images\\ids\\IMAGE_BLACK_PIXEL.png\"/>\n"
                                   "  </Resources>\n</ResourceManifest>\n",
                                   0, error));
    ASSERT_TRUE(properties.WriteFile(data.File("Properties.pak"), error)) << error;

    GameAppTest::TestGameApp app;
    app.SetCommandLineTail("-changedir=" + data.Path().string());
    app.StartUp();
    EXPECT_TRUE(app.IsExitRequested());
    EXPECT_EQ(app.GetExitCode(), 1);
    EXPECT_TRUE(app.IsShutdown());
    EXPECT_TRUE(app.GetScreens().empty());
    ASSERT_FALSE(app.dialogs.boxes.empty());
    EXPECT_EQ(app.dialogs.boxes[0].caption, L"FATAL ERROR");
    EXPECT_NE(app.dialogs.boxes[0].text.find(L"Font resource not found: "), std::wstring::npos)
        << Plox::WideToNarrow(app.dialogs.boxes[0].text);
}

// A data pack cut in half ends the start before the window exists: the player who started the
// game from the desktop still gets the fatal error in a box of its own (the desktop's popups are
// in force, as in the program; a stand-in takes the desktop's box).
TEST_F(StartUpTest, ADamagedDataPackIsShownInABoxBeforeTheWindowExists)
{
    ASSERT_TRUE(std::filesystem::exists(SampleData() + "/Properties.pak")) << "build the sample_data target first";
    for (const std::string pack : {"Properties.pak", "2dGame/data/Game.pak"})
    {
        SCOPED_TRACE(pack);
        PloxTest::TempDir data;
        std::filesystem::create_directories(std::filesystem::path(data.Path()) / "2dGame" / "data");
        for (const std::string file : {"Properties.pak", "2dGame/data/Game.pak", "Splashscreen.xml"})
            std::filesystem::copy_file(SampleData() + "/" + file, data.File(file));
        const std::string bytes = PloxTest::ReadFileBytes(data.File(pack));
        data.Write(pack, bytes.substr(0, bytes.size() / 2));

        AppTest::RecordingDesktopBoxes desktop;
        GameAppTest::TestGameApp app;
        app.SetDialogs(nullptr);
        app.SetCommandLineTail("-changedir=" + data.Path().string());
        EXPECT_FALSE(app.StartUp());
        EXPECT_EQ(app.GetExitCode(), 1);
        EXPECT_EQ(app.GetMainWindow(), nullptr) << "the window was opened";
        ASSERT_EQ(desktop.boxes.size(), 1u) << "no message box";
        EXPECT_EQ(desktop.boxes[0].caption, "FATAL ERROR");
        EXPECT_EQ(desktop.boxes[0].icon, Platform::MessageBoxIcon::Error);
        EXPECT_FALSE(desktop.boxes[0].hasOwner);
        const std::string name = std::filesystem::path(pack).filename().string();
        EXPECT_EQ(desktop.boxes[0].text.rfind("A data file of the game is damaged: ", 0), 0u) << desktop.boxes[0].text;
        EXPECT_NE(desktop.boxes[0].text.find(name), std::string::npos) << desktop.boxes[0].text;
        GetPakInterface()->UnmountAll();
    }
}

// The game pack mounts under the folder the data names its files by: every picture of the camp's
// group is read from the pack (the sample data folder holds no loose copies), and the camp's
// group loads whole.
TEST_F(StartUpTest, TheCampsPicturesComeFromTheGamePack)
{
    ASSERT_TRUE(std::filesystem::exists(SampleData() + "/Properties.pak"))
        << "build the sample_data target first";
    auto app = std::make_unique<GameAppTest::TestGameApp>();
    app->SetCommandLineTail("-changedir=" + SampleData());
    app->StartUp();
    ASSERT_FALSE(app->IsShutdown());
    Plox::ResourceManager* resources = app->GetResourceManager();
    const auto group = resources->GetGroups().find("CampGame");
    ASSERT_NE(group, resources->GetGroups().end());
    int pictures = 0;
    for (const Plox::ResourceManager::BaseRes* resource : group->second)
    {
        if (resource->mType != Plox::ResourceManager::kImage)
            continue;
        ++pictures;
        EXPECT_EQ(Plox::StringToUpper(resource->mPath).rfind("..\\2DGAME\\DATA\\GAME", 0), 0u)
            << resource->mPath;
        PakFile* file = pak_fopen(resource->mPath.c_str(), "rb");
        ASSERT_NE(file, nullptr) << resource->mPath;
        EXPECT_NE(file->entry, nullptr) << resource->mPath << " is not in the pack";
        pak_fclose(file);
    }
    EXPECT_GT(pictures, 20);
    ASSERT_TRUE(resources->LoadGroup("CampGame")) << resources->GetErrorText();
    app.reset();
}

TEST(GameAppTest, OnlyTheExactConsoleSwitchAsksForTheConsole)
{
    const struct
    {
        const char* tail;
        bool console;
    } cases[] = {{"-debug_console", true}, {"-debug_console ", false}, {"", false}, {"-changedir=x -debug_console", false}};
    for (const auto& c : cases)
    {
        GameAppTest::TestGameApp app;
        app.SetCommandLineTail(c.tail);
        EXPECT_EQ(app.IsConsoleRequested(), c.console) << c.tail;
    }
}

TEST(GameAppTest, TheNotebookHoldsTheStoryChapters)
{
    GameAppTest::TestGameApp app;
    const auto notebook = app.GetNotebookInfo();
    ASSERT_NE(notebook, nullptr);
    EXPECT_EQ(notebook->FindEntry("A"), "1");
    EXPECT_EQ(notebook->FindEntry("E5"), "3");
    EXPECT_EQ(notebook->FindEntry("L"), "8");
    EXPECT_EQ(notebook->LocationsOfChapter("7").size(), 4u);
}

} // namespace
