// What the application shows through the desktop's own message boxes where a player who started
// it from an icon has nothing else to read: a fatal error before its window exists (or when the
// window cannot be opened), and at the end of a run the questions about hardware acceleration.
// The application keeps its own desktop popups here; a stand-in takes the desktop's boxes.
#include "AppTestSupport.h"

#include "framework/app/SettingsStore.h"
#include "framework/base/UserDataDir.h"
#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/D3DTester.h"
#include "framework/graphics/DDInterface.h"

#include "support/TempDir.h"
#include "tests/platform/ScopedEnv.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// The application as the program makes it: the desktop's popups (no test dialogs). The clock,
// the settings and the stand-in for the desktop's boxes belong to the test and outlive it, so
// the end of its run (which may ask and write settings) is seen whole.
class DesktopApp : public Plox::PloxAppBase
{
public:
    DesktopApp(AppTest::ManualClock& clock, Plox::SettingsStore& store)
    {
        SetClock(&clock);
        SetSettingsStore(&store);
        mCommandLineParsed = true;
    }

    void Exit(int code) override
    {
        exitCodes.push_back(code);
        mShutdown.store(true);
        mLeaveLoop = true;
    }

    std::vector<int> exitCodes;
};

class DesktopAlertsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedFolder = GetUserDataDir();
        SetUserDataDir(folder.Path().string() + "/");
    }
    void TearDown() override { SetUserDataDir(savedFolder); }

    PloxTest::TempDir folder;
    std::string savedFolder;
    AppTest::ManualClock clock;
    AppTest::RecordingSettingsStore store;
    AppTest::RecordingDesktopBoxes desktop;
};

TEST_F(DesktopAlertsTest, AFatalErrorWithoutAWindowIsShownInABoxOfItsOwn)
{
    // Before the window: a damaged data file found while the game starts up.
    {
        DesktopApp app(clock, store);
        app.ShowFatalError("A data file of the game is damaged: Properties.pak");
        ASSERT_EQ(desktop.boxes.size(), 1u) << "no box for a fatal error before the window";
        EXPECT_EQ(desktop.boxes[0].caption, "FATAL ERROR");
        EXPECT_EQ(desktop.boxes[0].text, "A data file of the game is damaged: Properties.pak");
        EXPECT_EQ(desktop.boxes[0].icon, Platform::MessageBoxIcon::Error);
        EXPECT_FALSE(desktop.boxes[0].hasOwner);
    }
    // The window cannot be opened: no display is named at all.
    desktop.boxes.clear();
    {
        const ScopedEnv driver("SDL_VIDEODRIVER", std::nullopt);
        const ScopedEnv x11("DISPLAY", std::nullopt);
        const ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
        DesktopApp app(clock, store);
        app.mProductName = "DesktopAlertsTest";
        app.mWindowed = true;
        app.Initialize();
        EXPECT_EQ(app.exitCodes, std::vector<int>{1});
        ASSERT_EQ(desktop.boxes.size(), 1u) << "no box when the window cannot be opened";
        EXPECT_EQ(desktop.boxes[0].caption, "FATAL ERROR");
        EXPECT_EQ(desktop.boxes[0].text, "Cannot open the game's window: No display to show the window on "
                                         "(neither DISPLAY nor WAYLAND_DISPLAY is set)");
        EXPECT_FALSE(desktop.boxes[0].hasOwner);
    }
}

TEST_F(DesktopAlertsTest, AHardwareTestThatRanAfreshForgetsTheStoredChoice)
{
    // The player kept hardware acceleration in an earlier run; this run's hardware test finds no
    // outcome of its own stored (another card, or its first run), so it decides again.
    store.SetInt("SOFTWARE\\PloxTest\\Accel", "Is3D", 1);
    auto app = std::make_unique<DesktopApp>(clock, store);
    app->mRegistryKey = "PloxTest\\Accel";
    app->mProductName = "DesktopAlertsTest";
    app->mWindowed = true;
    app->Initialize();
    ASSERT_TRUE(app->IsInitialized());
    ASSERT_NE(app->GetDDInterface()->GetTester(), nullptr) << "the stored choice asked for no test";
    ASSERT_TRUE(app->GetDDInterface()->GetTester()->IsNewResult());
    EXPECT_EQ(store.GetInt("SOFTWARE\\PloxTest\\Accel", "Is3D"), -12345) << "the stored choice was kept";
}

// The hardware test keeps its outcome beside the settings: a start whose test finds the outcome of
// an earlier run on this machine still holding keeps the choice the player stored; the first
// start, which tests afresh, forgets it (the test above).
TEST_F(DesktopAlertsTest, AStoredChoiceSurvivesAStartWhoseHardwareTestOutcomeStillHolds)
{
    Plox::RegistrySettingsStore settings(folder.File("settings.dat"));
    const std::string key = "SOFTWARE\\PloxTest\\Kept";
    for (int start = 0; start < 2; ++start)
    {
        SCOPED_TRACE(start);
        ASSERT_TRUE(settings.WriteValue(key, "Is3D", Platform::Int32Value(1)));
        auto app = std::make_unique<DesktopApp>(clock, settings);
        app->mRegistryKey = "PloxTest\\Kept";
        app->mProductName = "DesktopAlertsTest";
        app->mWindowed = true;
        app->Initialize();
        ASSERT_TRUE(app->IsInitialized());
        const Plox::D3DTester* tester = app->GetDDInterface()->GetTester();
        ASSERT_NE(tester, nullptr) << "the stored choice asked for no test";
        EXPECT_EQ(tester->IsNewResult(), start == 0);
        Platform::RegistryValue value;
        EXPECT_EQ(settings.ReadValue(key, "Is3D", value), start == 1)
            << (start == 0 ? "a fresh test kept the stored choice" : "the stored choice went at a start");
        app.reset();
    }
}

// Hardware acceleration switched on during a run, with no stored choice and no hardware test to
// vouch for it: the player is asked whether to keep it, in the text of "HARDWARE_ACCEL_SWITCHED_ON";
// "Yes" stores it on, "No" switches it off and stores nothing.
TEST_F(DesktopAlertsTest, HardwareAccelerationSwitchedOnInARunIsOfferedToKeep)
{
    for (const int answer : {Platform::kMessageBoxYes, Platform::kMessageBoxNo})
    {
        SCOPED_TRACE(answer);
        store.values.clear();
        desktop.boxes.clear();
        desktop.answer = answer;
        auto app = std::make_unique<DesktopApp>(clock, store);
        app->mRegistryKey = "PloxTest\\Accel";
        app->mProductName = "DesktopAlertsTest";
        app->mCaptionPrefix = "Plox";
        app->mWindowed = true;
        app->Initialize();
        ASSERT_TRUE(app->IsInitialized());
        ASSERT_FALSE(app->Is3DActive());
        ASSERT_EQ(app->GetDDInterface()->GetTester(), nullptr);
        app->StoreText("HARDWARE_ACCEL_SWITCHED_ON", L"Keep the hardware drawing on?");
        app->Switch3D(true, true);
        ASSERT_TRUE(app->Is3DActive());
        app.reset();
        ASSERT_EQ(desktop.boxes.size(), 1u);
        EXPECT_EQ(desktop.boxes[0].caption, "Plox Hardware Acceleration Confirmation");
        EXPECT_EQ(desktop.boxes[0].text, "Keep the hardware drawing on?");
        EXPECT_EQ(desktop.boxes[0].buttons, Platform::MessageBoxButtons::YesNo);
        EXPECT_EQ(store.GetInt("SOFTWARE\\PloxTest\\Accel", "Is3D"),
                  answer == Platform::kMessageBoxYes ? 1 : -12345);
    }
}

// A present that fails (a renderer call failed on the way to it) is a lost display, not trouble of
// hardware acceleration: the display's note of 3-D trouble is cleared, the display is started
// again (on the 2-D path the failed renderer left), and the run ends with no question about it.
TEST_F(DesktopAlertsTest, AFailedPresentIsNoTroubleOfHardwareAcceleration)
{
    desktop.answer = Platform::kMessageBoxYes;
    auto app = std::make_unique<DesktopApp>(clock, store);
    app->mRegistryKey = "PloxTest\\Accel";
    app->mProductName = "DesktopAlertsTest";
    app->mWindowed = true;
    app->Initialize();
    ASSERT_TRUE(app->IsInitialized());
    app->Switch3D(true, true);
    ASSERT_TRUE(app->Is3DActive());
    Plox::gRendererErrorText = "DrawPrimitive (fRect): the device went away";
    app->PresentFrame(nullptr);
    EXPECT_FALSE(app->GetDDInterface()->mb3DTroubleSeen);
    EXPECT_TRUE(app->mDisplayLost);
    app->PresentFrame(nullptr);
    EXPECT_FALSE(app->mDisplayLost) << "the display was not started again";
    app.reset();
    Plox::ResetRendererState();
    for (const Platform::MessageBoxRequest& box : desktop.boxes)
        EXPECT_EQ(box.text.find("may not have been working correctly"), std::string::npos) << box.text;
}

// A unit test of the end of a run (its prepared state is the display's note of 3-D trouble,
// which a failed 3-D start or a renderer that stopped working leaves): the player is asked
// whether to keep hardware acceleration on; "No" stores it off, "Yes" stores nothing.
TEST_F(DesktopAlertsTest, AfterTroubleWithHardwareAccelerationThePlayerIsAskedWhetherToKeepIt)
{
    struct Case
    {
        int answer;
        long stored;
    };
    for (const Case c : {Case{Platform::kMessageBoxNo, 0}, Case{Platform::kMessageBoxYes, -12345}})
    {
        SCOPED_TRACE(c.answer);
        store.values.clear();
        desktop.boxes.clear();
        desktop.answer = c.answer;
        auto app = std::make_unique<DesktopApp>(clock, store);
        app->mRegistryKey = "PloxTest\\Accel";
        app->mProductName = "DesktopAlertsTest";
        app->mCaptionPrefix = "Plox";
        app->mWindowed = true;
        app->Initialize();
        ASSERT_TRUE(app->IsInitialized());
        app->GetDDInterface()->mb3DTroubleSeen = true;
        app.reset();
        ASSERT_EQ(desktop.boxes.size(), 1u);
        EXPECT_EQ(desktop.boxes[0].caption, "Plox Hardware Acceleration Confirmation");
        EXPECT_EQ(desktop.boxes[0].text,
                  "Hardware Acceleration may not have been working correctly during this session.\r\nIf you "
                  "noticed graphics problems, you may want to turn off Hardware Acceleration.\r\nWould you like "
                  "to keep Hardware Acceleration switched on?");
        EXPECT_EQ(desktop.boxes[0].buttons, Platform::MessageBoxButtons::YesNo);
        EXPECT_EQ(store.GetInt("SOFTWARE\\PloxTest\\Accel", "Is3D"), c.stored);
    }
    // A run without trouble asks nothing.
    desktop.boxes.clear();
    {
        DesktopApp app(clock, store);
        app.mProductName = "DesktopAlertsTest";
        app.mWindowed = true;
        app.Initialize();
    }
    EXPECT_TRUE(desktop.boxes.empty());
}

} // namespace
