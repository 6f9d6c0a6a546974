#include "AppTestSupport.h"

#include "framework/base/Log.h"
#include "framework/base/StringHelpers.h"
#include "framework/base/UserDataDir.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/ImageHost.h"
#include "framework/resources/ResourceHost.h"
#include "framework/scene/TSimplePhysic.h"
#include "framework/widgets/WidgetManager.h"

#include "framework/app/RaiseRequest.h"

#include "platform/TerminationSignals.h"
#include "platform/Window.h"

#include "support/TempDir.h"
#include "support/WithoutPowers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace
{

using AppTest::TestApp;

// A windowed application of the given size, started.
void Start(TestApp& app, int width = 640, int height = 480)
{
    app.mProductName = "LifecycleTest";
    app.mWindowed = true;
    app.mWidth = width;
    app.mHeight = height;
    app.Initialize();
}

TEST(AppLifecycleTest, StartsAndShutsDownTwiceInOneProcess)
{
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        {
            TestApp app;
            EXPECT_EQ(Plox::GetApp(), &app);
            EXPECT_EQ(&Plox::GetImageHost(), static_cast<Plox::ImageHost*>(&app));
            EXPECT_EQ(Plox::GetResourceHost(), static_cast<Plox::ResourceHost*>(&app));
            Start(app);
            ASSERT_TRUE(app.IsInitialized());
            EXPECT_TRUE(app.exitCodes.empty());
            ASSERT_NE(app.GetMainWindow(), nullptr);
            EXPECT_TRUE(app.GetMainWindow()->IsOpen());
            ASSERT_NE(app.GetDDInterface(), nullptr);
            EXPECT_EQ(app.GetWidgetManager()->GetTargetImage(), app.GetDDInterface()->GetScreenImage());
            EXPECT_NE(app.GetSoundManager(), nullptr);
            EXPECT_NE(app.GetMusicInterface(), nullptr);
            EXPECT_FALSE(GetUserDataDir().empty());
            // An image of the display lives and dies with the application.
            auto image = app.LoadImageFile("nothing-here.png", false);
            EXPECT_EQ(image, nullptr);
            Plox::SharedImageHandle shared = app.GetSharedImage("!canvas", "");
            ASSERT_NE(shared.GetImage(), nullptr);
            bool updated = false;
            for (int i = 0; i < 20; ++i)
            {
                app.clock.Advance(10);
                app.StepApp(updated);
            }
            EXPECT_GT(app.GetUpdateCount(), 0);
            app.RequestShutdown();
            EXPECT_TRUE(app.IsShutdown());
            EXPECT_FALSE(app.GetMainWindow()->IsVisible());
        }
        EXPECT_EQ(Plox::GetApp(), nullptr);
        EXPECT_EQ(Plox::GetResourceHost(), nullptr);
        EXPECT_EQ(&Plox::GetImageHost(), static_cast<Plox::ImageHost*>(&Plox::GetDefaultImageHost()));
        EXPECT_FALSE(HasLogSink());
        // The window is gone: the program may open a new one.
        Platform::Window window;
        Platform::WindowConfig config;
        config.startHidden = true;
        EXPECT_TRUE(window.Create(config)) << window.LastError();
    }
}

TEST(AppLifecycleTest, InitializeOpensTheLogAndScalesTheGameArea)
{
    std::string folder;
    {
        TestApp app;
        Start(app, 800, 600);
        ASSERT_TRUE(app.IsInitialized());
        WriteLog("hello from the test %d", 42);
        EXPECT_EQ(app.GetWidgetManager()->GetGameRect(), Plox::TRect<int>(0, 0, 800, 600));
        folder = GetUserDataDir();
    }
    std::ifstream log(folder + "LogFile.txt");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("hello from the test 42"), std::string::npos);
}

TEST(AppLifecycleTest, AFullScreenWindowShowsAsItIsMadeAndAWindowWaitsForTheLoop)
{
    // Full screen, the display's pixels are made for the window as it shows; a window shows
    // only when the main loop starts.
    for (const bool windowed : {false, true})
    {
        SCOPED_TRACE(windowed ? "windowed" : "full screen");
        TestApp app;
        app.mProductName = "LifecycleTest";
        app.mWindowed = windowed;
        app.Initialize();
        ASSERT_TRUE(app.IsInitialized());
        ASSERT_NE(app.GetMainWindow(), nullptr);
        EXPECT_EQ(app.GetMainWindow()->IsVisible(), !windowed);
        app.RequestShutdown();
    }
}

// The files the requests to come to the front left in the user data folder.
std::size_t RequestFilesLeft()
{
    std::size_t count = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(RaiseRequest::FolderIn(GetUserDataDir()), error), end;
         !error && entry != end; entry.increment(error))
        ++count;
    return count;
}

// A second copy of the program, started as the game starts it: the user data folder is claimed
// (and found held) before the settings are read.
void StartAsSecondCopy(TestApp& second)
{
    second.mProductName = "LifecycleTest";
    second.mWindowed = true;
    second.PrepareUserDataFolder();
    ASSERT_FALSE(second.ClaimUserDataFolder());
    second.Initialize();
}

// A second copy asks the running one to bring its window to the front; when the running copy
// does not take the request (here its loop never runs), the second says the game runs and ends
// with exit code one, and takes its request back so that the window does not jump forward later.
TEST(AppLifecycleTest, ASecondCopyWhoseRequestNobodyTakesSaysSoAndEndsWithExitCodeOne)
{
    TestApp first;
    Start(first);
    ASSERT_TRUE(first.IsInitialized());
    {
        TestApp second;
        second.mProductName = "LifecycleTest";
        second.mWindowed = true;
        second.SetBringToFrontWait(200);
        second.Initialize();
        EXPECT_EQ(second.exitCodes, std::vector<int>{1});
        ASSERT_EQ(second.dialogs.boxes.size(), 1u);
        EXPECT_EQ(second.dialogs.boxes[0].text, L"LifecycleTest is already running.");
        EXPECT_FALSE(second.IsInitialized());
        EXPECT_EQ(second.GetMainWindow(), nullptr);
        EXPECT_EQ(RequestFilesLeft(), 0u);
    }
    // A request that comes while the copy runs is taken and answered once.
    const std::string request = RaiseRequest::Leave(GetUserDataDir());
    ASSERT_FALSE(request.empty());
    first.TakeBringToFrontRequest();
    EXPECT_TRUE(RaiseRequest::IsAnswered(GetUserDataDir(), request));
    EXPECT_FALSE(RaiseRequest::Withdraw(GetUserDataDir(), request)) << "it was taken";
    RaiseRequest::Forget(GetUserDataDir(), request);
    first.TakeBringToFrontRequest();
    EXPECT_FALSE(RaiseRequest::IsAnswered(GetUserDataDir(), request)) << "answered twice";
}

// A second copy whose request the running copy answers (here a stand-in for the running copy's
// loop) ends with exit code zero and no box. Neither its start nor its end writes any setting:
// the settings are the running copy's, their in-progress mark too.
TEST(AppLifecycleTest, ASecondCopyThatIsAnsweredEndsWithExitCodeZeroAndWritesNoSetting)
{
    TestApp first;
    Start(first);
    ASSERT_TRUE(first.IsInitialized());
    const std::string folder = GetUserDataDir();
    std::atomic<bool> ended{false};
    std::thread runningCopy(
        [&]
        {
            RaiseRequest::Watch watch;
            while (!ended.load())
            {
                for (const std::string& request : watch.TakeWaiting(folder))
                    RaiseRequest::Answer(folder, request);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    TestApp second;
    second.mRegistryKey = "TestCo\\SecondCopy";
    StartAsSecondCopy(second);
    ended.store(true);
    runningCopy.join();
    EXPECT_EQ(second.exitCodes, std::vector<int>{0});
    EXPECT_TRUE(second.dialogs.boxes.empty());
    EXPECT_EQ(RequestFilesLeft(), 0u);
    // The game's end (its exit code zero runs the shutdown) saves the settings.
    second.SaveSettings();
    EXPECT_TRUE(second.store.writes.empty()) << second.store.writes.size() << " written, the first "
                                             << (second.store.writes.empty() ? "" : second.store.writes[0]);
}

// SIGTERM or SIGINT (SIGHUP is taken alike) while a second copy waits for the running copy's answer (which never
// comes here): it ends at once, with exit code zero as the program ends on these signals, without
// the "already running" box (which waits for a click), and takes its request with it.
TEST(AppLifecycleTest, ASecondCopyAskedToEndWhileItWaitsEndsAtOnceWithoutABox)
{
    Platform::InstallTerminationSignals();
    TestApp first;
    Start(first);
    ASSERT_TRUE(first.IsInitialized());
    for (const int signal : {SIGTERM, SIGINT})
    {
        SCOPED_TRACE(signal);
        // The signal comes once the request waits.
        std::thread session(
            [&]
            {
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                while (RequestFilesLeft() == 0 && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                std::raise(signal);
            });
        TestApp second;
        const auto start = std::chrono::steady_clock::now();
        StartAsSecondCopy(second);
        const auto took = std::chrono::steady_clock::now() - start;
        session.join();
        Platform::TakeTerminationRequest();
        EXPECT_EQ(second.exitCodes, std::vector<int>{0});
        EXPECT_TRUE(second.dialogs.boxes.empty());
        EXPECT_LT(took, std::chrono::seconds(3)) << "it waited for the answer's four seconds";
        EXPECT_EQ(RequestFilesLeft(), 0u);
    }
}

// The files of the folder do not decide whether a copy runs: with the lock file of a copy of old
// deleted, or a folder made where it was, a second copy still finds the first and leaves its
// log where it is.
TEST(AppLifecycleTest, ASecondCopyFindsTheFirstWhateverBecomesOfTheLockFile)
{
    TestApp first;
    Start(first);
    ASSERT_TRUE(first.IsInitialized());
    const std::string folder = GetUserDataDir();
    const std::string lockFile = folder + "LifecycleTest.lock";
    for (const bool asFolder : {false, true})
    {
        SCOPED_TRACE(asFolder ? "a folder where the lock file was" : "the lock file deleted");
        std::filesystem::remove_all(lockFile);
        if (asFolder)
            std::filesystem::create_directory(lockFile);
        std::ofstream(folder + "LogFile.txt", std::ios::app) << "the first copy's line\n";
        TestApp second;
        second.mProductName = "LifecycleTest";
        second.mWindowed = true;
        second.SetBringToFrontWait(200);
        second.Initialize();
        EXPECT_EQ(second.exitCodes, std::vector<int>{1});
        ASSERT_EQ(second.dialogs.boxes.size(), 1u);
        EXPECT_EQ(second.dialogs.boxes[0].text, L"LifecycleTest is already running.");
        EXPECT_NE(PloxTest::ReadFileBytes(folder + "LogFile.txt").find("the first copy's line"), std::string::npos)
            << "the first copy's log was moved";
    }
    std::filesystem::remove_all(lockFile);
}

// A single-copy lock that cannot be taken (here the user data folder went away after it was
// made) tells nothing of another copy: the copy does not start, and says why.
TEST(AppLifecycleTest, ACopyThatCannotTakeTheLockSaysWhyAndDoesNotStart)
{
    struct App : TestApp
    {
        App() { mCommandLineParsed = false; }
        // Runs between the making of the user data folder and the lock.
        void ParseCommandLine() override
        {
            mCommandLineParsed = true;
            std::filesystem::remove_all(GetUserDataDir());
        }
    } app;
    Start(app);
    EXPECT_EQ(app.exitCodes, std::vector<int>{1});
    EXPECT_FALSE(app.IsInitialized());
    ASSERT_EQ(app.dialogs.boxes.size(), 1u);
    const std::wstring& text = app.dialogs.boxes[0].text;
    EXPECT_EQ(
        text.rfind(L"LifecycleTest cannot make sure that no other copy of it runs (cannot open the folder ",
                   0),
        0u)
        << Plox::WideToNarrow(text);
    EXPECT_NE(text.find(L": No such file or directory), so it does not start."), std::wstring::npos)
        << Plox::WideToNarrow(text);
}

// A log that cannot be made says what failed and why. A folder that holds a file at the log's name
// (the previous run's log beside it, so it cannot be moved aside) fails the log alone: the words
// claim nothing of the saves, which go on as usual. Only a folder that takes no files keeps
// nothing of the run. The folder is claimed on a thread without the superuser's powers, for whom
// a folder's mode holds as for any owner.
TEST(AppLifecycleTest, ALogThatCannotBeMadeSaysWhatFailedAndWhy)
{
    namespace fs = std::filesystem;
    struct Case
    {
        const char* what;
        std::function<void(const fs::path&)> plant;
        const char* said;
        bool nothingKept;
    };
    const Case cases[] = {
        {"a folder that holds a file at the log's name",
         [](const fs::path& folder)
         {
             fs::create_directory(folder / "LogFile.txt");
             std::ofstream(folder / "LogFile.txt" / "notes.txt") << "the player's notes";
             std::ofstream(folder / "LogFile.old.txt") << "the run before\n";
         },
         "LogFile.txt cannot be made (Is a directory): this run keeps no log.", false},
        {"a folder that may not be written",
         [](const fs::path& folder)
         {
             // The lock file of a run before; the folder then takes no new file.
             std::ofstream(folder / "LogWordsTest.lock");
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
         },
         "cannot be written (Permission denied): nothing of this run is kept.", true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        TestApp app;
        app.mProductName = "LogWordsTest";
        app.PrepareUserDataFolder();
        const fs::path folder = GetUserDataDir();
        ASSERT_FALSE(folder.empty());
        fs::remove_all(folder / "LogFile.txt");
        test.plant(folder);
        bool claimed = false;
        ::testing::internal::CaptureStderr();
        const bool ran = PloxTest::RunWithoutPowers([&] { claimed = app.ClaimUserDataFolder(); });
        const std::string said = ::testing::internal::GetCapturedStderr();
        fs::permissions(folder, fs::perms::owner_all);
        ASSERT_TRUE(ran) << "the test thread's powers cannot be dropped";
        EXPECT_TRUE(claimed) << said;
        EXPECT_NE(said.find(test.said), std::string::npos) << said;
        EXPECT_EQ(said.find("nothing of this run is kept") != std::string::npos, test.nothingKept) << said;
        EXPECT_FALSE(fs::is_regular_file(folder / "LogFile.txt"));
        app.RequestShutdown();
    }
}

TEST(AppLifecycleTest, RequestShutdownTwiceActsOnce)
{
    struct App : TestApp
    {
        void OnShutdown() override { ++shutdowns; }
        int shutdowns = 0;
    } app;
    app.mRegistryKey = "TestCo\\Twice";
    app.LoadSettings();
    app.RequestShutdown();
    const std::size_t writes = app.store.writes.size();
    app.RequestShutdown();
    EXPECT_EQ(app.shutdowns, 1);
    EXPECT_EQ(app.store.writes.size(), writes);
    bool updated = true;
    EXPECT_FALSE(app.StepApp(updated));
    EXPECT_FALSE(updated);
}

TEST(AppLifecycleTest, WithoutASoundManagerEveryPlayGivesNothing)
{
    TestApp app;
    EXPECT_EQ(app.PlaySoundNamed("SOUND_CLICK"), nullptr);
    EXPECT_EQ(app.PlaySoundByName("SOUND_CLICK", 0, 1.0, false), nullptr);
    EXPECT_EQ(app.PlaySoundId(3, 0, 1.0, true), nullptr);
    EXPECT_EQ(app.PlaySoundIdPanned(3, 10, false), nullptr);
    EXPECT_EQ(app.PlaySoundIdPlain(3, false), nullptr);
    app.ReleaseSoundInstance(nullptr);
    // The volumes are only stored.
    app.ApplyMusicVolume(0.3);
    app.ApplySoundVolume(0.6);
    EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.3);
    EXPECT_DOUBLE_EQ(app.GetSfxVolume(), 0.6);
}

TEST(AppLifecycleTest, UnknownSoundNamesGiveNothingWithASoundManager)
{
    TestApp app;
    Start(app);
    ASSERT_TRUE(app.IsInitialized());
    EXPECT_EQ(app.PlaySoundNamed("SOUND_NOT_IN_ANY_MANIFEST"), nullptr);
    EXPECT_EQ(app.PlaySoundId(-1, 0, 1.0, false), nullptr);
}

TEST(AppLifecycleTest, CursorSlotsAndNumbers)
{
    TestApp app;
    Start(app);
    ASSERT_TRUE(app.IsInitialized());
    app.mMouseInWindow = true;
    // Any image may be the cursor here (normally only the resource manager's).
    app.GetDisplayState().mOwnsImage = {};
    Plox::DDImage cursor(app.GetDDInterface());
    const std::uint32_t pixel = 0xFFFFFFFFu;
    cursor.SetBits(&pixel, 1, 1, false);

    app.SetCursorImageSlot(20, &cursor);
    EXPECT_EQ(app.GetCursorImageSlot(20), nullptr);
    app.SetCursorImageSlot(12, &cursor);
    app.SetCursorImageSlot(1, &cursor);
    // Slot 12 shows its image even with image cursors off; other slots do not.
    app.SelectCursor(12);
    EXPECT_EQ(app.GetAppliedSystemCursor(), -1);
    EXPECT_EQ(app.GetDDInterface()->GetCursorImage(), &cursor);
    app.SelectCursor(1);
    EXPECT_EQ(app.GetAppliedSystemCursor(), TestApp::kCursorHand);
    EXPECT_EQ(app.GetDDInterface()->GetCursorImage(), nullptr);
    app.SetCustomCursorsFlag(true);
    EXPECT_EQ(app.GetAppliedSystemCursor(), -1);
    EXPECT_EQ(app.GetCursorNumber(), 1);
    // Outside the window the arrow is shown.
    app.mMouseInWindow = false;
    app.ApplyCursor();
    EXPECT_EQ(app.GetAppliedSystemCursor(), TestApp::kCursorArrow);
    app.SetCursorImageSlot(1, nullptr);
    app.SetCursorImageSlot(12, nullptr);
}

} // namespace

namespace
{

TEST(AppLoadingTest, AFailedGroupShowsTheErrorAndTheNextStepShutsDown)
{
    AppTest::TestApp app;
    // The extract function finds what it needs missing.
    EXPECT_FALSE(app.LoadGroupWithExtract("Empty", [](Plox::ResourceManager*) { return false; }));
    EXPECT_TRUE(app.LoadFailed());
    ASSERT_EQ(app.dialogs.boxes.size(), 1u);
    EXPECT_EQ(app.dialogs.boxes[0].caption, L"FATAL ERROR");
    // Not ended there: the main loop's next timing step does it.
    EXPECT_FALSE(app.IsShutdown());
    EXPECT_TRUE(app.exitCodes.empty());
    app.RunTimingStep(true);
    EXPECT_TRUE(app.IsShutdown());
    // Later groups are refused at once.
    EXPECT_FALSE(app.LoadGroupWithExtract("Other", [](Plox::ResourceManager*) { return true; }));
    EXPECT_EQ(app.dialogs.boxes.size(), 1u);
}

TEST(AppActiveStateTest, FocusLossWhileMinimisedMutesOnce)
{
    AppTest::TestApp app;
    app.mMinimized = true;
    app.UpdateActiveState();
    EXPECT_EQ(app.GetMuteCount(), 1);
    app.mActive = false;
    app.UpdateActiveState();
    EXPECT_EQ(app.GetMuteCount(), 1);
    app.mMinimized = false;
    app.UpdateActiveState();
    EXPECT_TRUE(app.IsMuted());
    app.mActive = true;
    app.UpdateActiveState();
    EXPECT_FALSE(app.IsMuted());
    EXPECT_EQ(app.GetAutoMuteCount(), 0);
}

TEST(AppActiveStateTest, AVolumeSetWhileMutedIsHeardWhenTheLastMuteLifts)
{
    AppTest::TestApp app;
    app.MuteAudio(false);
    app.ApplyMusicVolume(0.25);
    EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.25);
    app.UnmuteAudio(false);
    EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.25);
    EXPECT_FALSE(app.IsMuted());
}

} // namespace
