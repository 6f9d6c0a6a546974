/*
 * Exercises the application's message boxes, web pages, dialog buttons, clipboard and screenshots
 * without a real desktop: the base test application records boxes, addresses and clipboard text in
 * its `dialogs` object, and the tests compare those records. A subclass adds counts of the popup
 * brackets and a log of button events. The fixture points the process-wide user data folder at a
 * temporary one, which the error file test reads back. The two screenshot tests start a windowed
 * application, draw a frame, present it and only then take the picture, since frame keeping has to
 * be switched on before the frame is presented.
 */
#include "AppTestSupport.h"
#include "ScreenshotTestSupport.h"

#include "framework/app/ScreenshotNames.h"
#include "framework/base/ImageLib.h"
#include "framework/base/UserDataDir.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"

#include "platform/Display2D.h"
#include "platform/VirtualKeys.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace Msg = Plox::InputMessage;

// The application with its popup brackets and button events counted.
class PopupApp : public AppTest::TestApp
{
public:
    void BeginSystemPopup() override
    {
        // Counted before forwarding, so the tests see the calls while the base class still does
        // its own work.
        ++begins;
        TestApp::BeginSystemPopup();
    }
    void EndSystemPopup() override
    {
        ++ends;
        TestApp::EndSystemPopup();
    }
    void OnButtonDownId(int id) override { buttonEvents.push_back("down " + std::to_string(id)); }
    void OnButtonPress(int id, int button) override
    {
        buttonEvents.push_back("press " + std::to_string(id) + " " + std::to_string(button));
    }
    // Sets only the flag, so a test can look at behaviour after shutdown without running a real
    // one.
    void MarkShutDown() { mShutdown.store(true); }

    int begins = 0;
    int ends = 0;
    std::vector<std::string> buttonEvents;
};

// A private user data folder for the test.
class PopupsTest : public ::testing::Test
{
protected:
    // The data folder is global to the process, so the former value is kept for TearDown. The
    // slash at the end matters because paths are made by plain concatenation, as in
    // `GetUserDataDir() + "_screenshots"`.
    void SetUp() override
    {
        saved = GetUserDataDir();
        SetUserDataDir(folder.Path().string() + "/");
    }
    // Runs after a failed ASSERT or a skip too, so the next test doesn't inherit this folder or
    // one that the application chose.
    void TearDown() override { SetUserDataDir(saved); }

    PloxTest::TempDir folder;
    std::string saved;
};

TEST_F(PopupsTest, InFullScreenInputDuringABoxIsNotQueuedAndHeldKeysAreReleasedAfterIt)
{
    PopupApp app;
    app.mPhysicallyWindowed = false;
    // Held down before the box opens, so that its release afterwards can be observed.
    app.GetWidgetManager()->SetKeyDown('A', true);
    // Stands for input arriving while the box is up. The expectation depends on the window mode
    // because the same callback serves both boxes of this test.
    app.dialogs.onBox = [&]
    {
        EXPECT_EQ(app.mSystemPopupOpen, !app.mPhysicallyWindowed);
        app.MainWindowProc(Plox::kMainWindow, Msg::KeyDown, 'B', 0);
        app.MainWindowProc(Plox::kMainWindow, Msg::LButtonDown, 0, 0);
    };
    EXPECT_EQ(app.ShowMessageBoxW(L"text", L"caption", Plox::AppDialogs::Buttons::YesNo,
                                  Plox::AppDialogs::Icon::Question),
              Plox::AppDialogs::Answer::Yes);
    EXPECT_FALSE(app.mSystemPopupOpen);
    EXPECT_TRUE(app.GetInputQueue().Empty());
    EXPECT_FALSE(app.GetWidgetManager()->IsKeyDown('A'));
    EXPECT_EQ(app.begins, 1);
    EXPECT_EQ(app.ends, 1);

    // In a window the popup does not stop the input.
    app.mPhysicallyWindowed = true;
    app.ShowMessageBoxW(L"text", L"caption", Plox::AppDialogs::Buttons::Ok, Plox::AppDialogs::Icon::None);
    // The key and the mouse button sent by the callback. The queue was empty after the first box,
    // so both come from this one.
    EXPECT_EQ(app.GetInputQueue().Size(), 2u);
}

TEST_F(PopupsTest, AFatalErrorShowsAnErrorBoxUnlessTheApplicationIsShutDown)
{
    PopupApp app;
    app.ShowFatalError("Brak pliku");
    ASSERT_EQ(app.dialogs.boxes.size(), 1u);
    EXPECT_EQ(app.dialogs.boxes[0].caption, L"FATAL ERROR");
    EXPECT_EQ(app.dialogs.boxes[0].text, L"Brak pliku");
    EXPECT_EQ(app.dialogs.boxes[0].icon, Plox::AppDialogs::Icon::Error);
    // It does not end the program by itself.
    EXPECT_TRUE(app.exitCodes.empty());

    app.MarkShutDown();
    app.ShowFatalErrorWide(L"too late");
    // Still the one box from before the shutdown.
    EXPECT_EQ(app.dialogs.boxes.size(), 1u);
    // The (absent) popup is still bracketed.
    EXPECT_EQ(app.begins, 2);
    EXPECT_EQ(app.ends, 2);
}

TEST_F(PopupsTest, InScreenSaverModeBoxesGoToTheErrorFileInTheDataFolder)
{
    const std::string path = folder.File("ScrError.txt");
    // Written before the application exists. Finding exactly two lines below shows that the old
    // content is replaced, not appended to.
    std::ofstream(path) << "a line of an earlier run\n";
    PopupApp app;
    app.mScreenSaverMode = true;
    app.ShowFatalError("first");
    // Ok isn't among the buttons of a YesNo box: nobody was asked, so the answer is a fixed one.
    EXPECT_EQ(app.ShowMessageBoxW(L"second", L"caption", Plox::AppDialogs::Buttons::YesNo,
                                  Plox::AppDialogs::Icon::Question),
              Plox::AppDialogs::Answer::Ok);
    EXPECT_TRUE(app.dialogs.boxes.empty());
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    // "text hh:mm:ss ticks"
    EXPECT_EQ(lines[0].rfind("first ", 0), 0u);
    EXPECT_EQ(lines[1].rfind("second ", 0), 0u);
    // "first " fills positions 0 to 5, so the hours stand at 6 and 7, the colons at 8 and 11, the
    // seconds at 12 and 13, and the ticks begin at 15 after a space.
    EXPECT_EQ(lines[0][8], ':');
    EXPECT_EQ(lines[0][11], ':');
    EXPECT_EQ(lines[0].substr(15), std::to_string(app.clock.now));
}

TEST_F(PopupsTest, AWebPageOpensOnceWhilePendingAndCanEndTheProgram)
{
    PopupApp app;
    EXPECT_TRUE(app.OpenWebPage("https://example.com/", true));
    // Reports success although nothing new is opened: the first request is still pending, so only
    // one address is recorded.
    EXPECT_TRUE(app.OpenWebPage("https://example.com/", true));
    EXPECT_EQ(app.dialogs.urls.size(), 1u);
    EXPECT_TRUE(app.mUrlPending);
    // The browser takes the focus: the page counts as opened and the
    // program ends.
    app.MainWindowProc(Plox::kMainWindow, Msg::ActivateApp, 0, 0);
    app.ProcessQueuedMessage(false);
    EXPECT_FALSE(app.mUrlPending);
    EXPECT_TRUE(app.IsShutdown());
}

TEST_F(PopupsTest, AWebPageTheDesktopRefusesLeavesNothingPending)
{
    PopupApp app;
    app.dialogs.openSucceeds = false;
    EXPECT_FALSE(app.OpenWebPage("https://example.com/", false));
    EXPECT_FALSE(app.mUrlPending);
    // With nothing left pending, the same address goes to the desktop again, hence two recorded
    // addresses.
    EXPECT_FALSE(app.OpenWebPage("https://example.com/", false));
    EXPECT_EQ(app.dialogs.urls.size(), 2u);
}

TEST_F(PopupsTest, DialogButtonsBecomeButtonEventsOfTheApplication)
{
    PopupApp app;
    app.OnDialogButtonDown(7, 1000);
    app.OnDialogButtonDown(7, 1001);
    app.OnDialogButtonDown(7, 1002);
    app.OnDialogButtonUp(7, 1000);
    app.OnDialogButtonUp(7, 1001);
    app.OnDialogButtonUp(7, 5);
    // Button 1000 adds 2000 to the dialog's id and 1001 adds 3000, so dialog 7 gives 2007 and
    // 3007. The ids 1002 and 5 produce no event.
    EXPECT_EQ(app.buttonEvents,
              (std::vector<std::string>{"down 2007", "down 3007", "press 2007 -1", "press 3007 -1"}));
}

TEST_F(PopupsTest, TheClipboardIsLeftAloneDuringPlayback)
{
    PopupApp app;
    app.CopyToClipboard("kopia");
    EXPECT_EQ(app.GetClipboardText(), L"kopia");
    app.mPlayingDemo = true;
    app.CopyToClipboard("other");
    // Read straight from the recorded clipboard, as the application's own getter returns an empty
    // text during playback.
    EXPECT_EQ(app.dialogs.clipboard, "kopia");
    EXPECT_EQ(app.GetClipboardText(), L"");
}

TEST_F(PopupsTest, ScreenshotNumbersFollowTheHighestImageNumber)
{
    EXPECT_EQ(Plox::NextScreenshotNumber(folder.Path().string()), 1);
    EXPECT_EQ(Plox::NextScreenshotNumber(folder.File("missing")), 1);
    for (const char* name : {"image1.png", "image7.png", "photo.png", "image12.jpg", "imageX.png"})
        folder.Write(name, "x");
    // Only image1.png and image7.png count, so 7 + 1 = 8. The gap from 2 to 6 isn't filled, and
    // image12.jpg has the wrong extension.
    EXPECT_EQ(Plox::NextScreenshotNumber(folder.Path().string()), 8);
    EXPECT_EQ(Plox::ScreenshotFileName(8), "image8.png");
}

TEST_F(PopupsTest, AScreenshotHoldsThePresentedFrame)
{
    AppTest::TestApp app;
    app.StartWindowed("PopupsTest");
    ASSERT_TRUE(app.IsInitialized());
    // Initialize chose its own data folder: the screenshots go there.
    const std::string shots = GetUserDataDir() + "_screenshots";
    std::filesystem::create_directories(shots);
    std::ofstream(shots + "/image1.png") << "x";
    std::ofstream(shots + "/image7.png") << "x";

    Plox::DDInterface* display = app.GetDDInterface();
    ASSERT_NE(display, nullptr);
    // Must come before PresentFrame, or there would be no kept frame to compare the picture with.
    display->GetDisplay2D().SetKeepPresentedFrame(true);
    Plox::DDImage* screen = display->GetScreenImage();
    ASSERT_NE(screen, nullptr);
    {
        Plox::Graphics g(screen);
        g.SetColor(Plox::Color(20, 40, 60));
        g.FillRect(0, 0, 640, 480);
        g.SetColor(Plox::Color(250, 128, 3));
        g.FillRect(100, 50, 200, 120);
    }
    app.PresentFrame(nullptr);

    const std::string path = app.TakeScreenshot();
    EXPECT_EQ(path, shots + "/image8.png");
    const Platform::PresentedFrame& frame = display->GetDisplay2D().LastPresentedFrame();
    ImageLib::ImagePtr picture = AppTest::ReadPictureOfFrame(path, frame);
    ASSERT_NE(picture, nullptr);
    // The orange box is in the picture.
    const std::uint32_t inBox = picture->GetBits()[std::size_t(60 * frame.width + 110)];
    EXPECT_GT((inBox >> 16) & 0xFFu, 240u);
    EXPECT_LT(inBox & 0xFFu, 10u);
    EXPECT_EQ(inBox >> 24, 0xFFu);
    // This folder lies outside the fixture's temporary one, so it is removed by hand.
    std::filesystem::remove_all(shots);
}

} // namespace

namespace
{

TEST_F(PopupsTest, OnThe3DPathTheScreenshotIsReadFromTheDevice)
{
    AppTest::TestApp app;
    app.mRegistryKey = "PloxTest\\Shot3D";
    // The path is "SOFTWARE\" followed by the registry key set above. Both must be in place before
    // StartWindowed for the setting to count at startup.
    app.store.SetInt("SOFTWARE\\PloxTest\\Shot3D", "Is3D", 1);
    app.StartWindowed("PopupsTest3D");
    ASSERT_TRUE(app.IsInitialized());
    Plox::DDInterface* display = app.GetDDInterface();
    if (!display->mb3DActive || display->GetRenderer() == nullptr)
    {
        GTEST_SKIP() << "the 3-D path did not start on this machine";
    }
    display->SetKeepPresentedFrame3D(true);
    {
        Plox::Graphics g(display->GetScreenImage());
        g.SetColor(Plox::Color(10, 200, 30));
        g.FillRect(0, 0, 640, 480);
        g.SetColor(Plox::Color(200, 20, 220));
        g.FillRect(300, 100, 50, 300);
    }
    app.PresentFrame(nullptr);
    // Held by value, so taking the screenshot can't alter what it is compared with.
    const std::vector<std::uint32_t> shown = display->LastPresentedFrame3D();
    ASSERT_EQ(shown.size(), std::size_t(640 * 480));

    const std::string path = app.TakeScreenshot();
    ASSERT_FALSE(path.empty());
    ImageLib::ImagePtr picture = ImageLib::ReadPNGImage(path);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->GetWidth(), 640);
    ASSERT_EQ(picture->GetHeight(), 480);
    // The presented frame holds the cursor too; everywhere else they agree.
    int differing = 0;
    // Compares colour only; the mask drops the alpha byte.
    for (std::size_t i = 0; i < shown.size(); ++i)
        if ((picture->GetBits()[i] & 0xFFFFFFu) != (shown[i] & 0xFFFFFFu))
            ++differing;
    // Room for a cursor of up to 64 by 64 pixels, 4096 in all.
    EXPECT_LT(differing, 64 * 64);
    // Pixel (320, 200), inside the box at x 300 to 349 and y 100 to 399, must match exactly.
    EXPECT_EQ(picture->GetBits()[std::size_t(200 * 640 + 320)] & 0xFFFFFFu,
              shown[200 * 640 + 320] & 0xFFFFFFu);
    EXPECT_EQ(picture->GetBits()[std::size_t(200 * 640 + 320)] >> 24, 0xFFu);
    std::filesystem::remove(path);
}

} // namespace
