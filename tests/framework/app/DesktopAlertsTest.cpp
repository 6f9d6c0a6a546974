// What the application shows through the desktop's own message boxes where a player who started
// it from an icon has nothing else to read: a fatal error before its window exists (or when the
// window cannot be opened).
// The application keeps its own desktop popups here; a stand-in takes the desktop's boxes.
#include "AppTestSupport.h"

#include "framework/base/UserDataDir.h"

#include "support/TempDir.h"
#include "tests/platform/ScopedEnv.h"

#include <gtest/gtest.h>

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
    DesktopApp(AppTest::ManualClock& clock, AppTest::RecordingSettingsStore& store)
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

} // namespace
