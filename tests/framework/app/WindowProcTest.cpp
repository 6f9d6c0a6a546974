/*
 * Tests the path of input from the window to the widgets. MainWindowProc turns a window message
 * into a record in the input queue or deals with it at once, and ProcessQueuedMessage later takes
 * the records out and passes them to the widget manager or to the application's hooks. InputApp
 * records those hooks, and WindowProcTest puts one logging widget over the game area, so a test
 * sends messages, drains the queue and compares the log. The later tests start a real window and
 * post events to it instead, which run through StepApp.
 */
#include "AppTestSupport.h"

#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/framework/widgets/WidgetTestSupport.h"

#include "platform/VirtualKeys.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using Plox::InputRecord;
namespace Msg = Plox::InputMessage;
namespace VK = Platform::VirtualKey;

// The application with its window procedure's hooks recorded and the
// pointer's place set by the test.
class InputApp : public AppTest::TestApp
{
public:
    void OnQuitRequest() override { ++quitRequests; }
    // Returning true takes the key, so it does not go on to the widgets. Keys are noted whether
    // taken or not.
    bool HandleDebugKey(int virtualKey) override
    {
        debugKeys.push_back(virtualKey);
        return virtualKey == takenDebugKey;
    }
    void HandlePlaybackChar(std::uint32_t character) override { playbackChars.push_back(character); }
    void RecordInputForDemo(const InputRecord& record) override { recorded.push_back(record); }
    void RecordMouseCrossingForDemo(bool entered) override { crossings.push_back(entered); }
    // Stands in for asking the system where the pointer is, so a test can move it out of the
    // window without any mouse message.
    MouseProbe ProbeMouse() override { return probe; }
    void OnMainWindowClose() override { ++closeHooks; }

    // Calls the window procedure directly, as the window would, and hands back its result. Nothing
    // reaches a widget until the queue is processed.
    std::intptr_t Send(std::uint32_t message, std::uint32_t wParam = 0, std::uint32_t lParam = 0)
    {
        return MainWindowProc(Plox::kMainWindow, message, wParam, lParam);
    }
    // With false the queue is worked through to its end; with true one record is handled per call.
    void ProcessAll() { ProcessQueuedMessage(false); }

    int quitRequests = 0;
    int closeHooks = 0;
    // Matches no key, so by default the hook takes none.
    int takenDebugKey = -1;
    std::vector<int> debugKeys;
    std::vector<std::uint32_t> playbackChars;
    std::vector<InputRecord> recorded;
    std::vector<bool> crossings;
    MouseProbe probe{true, 0, 0};
};

// An application whose widget manager holds one focused widget over the
// whole game area.
class WindowProcTest : public ::testing::Test
{
protected:
    // Window and game area have the same size, so positions arrive unscaled. The log is cleared
    // last, since inserting and focusing the widget may already have written to it.
    void SetUp() override
    {
        manager().SetWindowScaling(Plox::TRect<int>(0, 0, 640, 480), Plox::TRect<int>(0, 0, 640, 480));
        widget.SetBounds(0, 0, 640, 480);
        manager().InsertChild(&widget);
        manager().SetFocus(&widget);
        log.clear();
    }
    // The widget is declared after the application and so destroyed before it. Without this the
    // manager would be left with a pointer to a dead widget.
    void TearDown() override { manager().DetachChild(&widget); }

    Plox::WidgetManager& manager() { return *app.GetWidgetManager(); }
    // Keeps the entries that contain the text anywhere, not just at the start, and returns what
    // follows the first colon: "w:KeyDown 65" gives "KeyDown 65".
    std::vector<std::string> Events(const std::string& prefix)
    {
        std::vector<std::string> out;
        for (const std::string& e : log)
            if (e.find(prefix) != std::string::npos)
                out.push_back(e.substr(e.find(':') + 1));
        return out;
    }

    InputApp app;
    WidgetTest::EventLog log;
    WidgetTest::TestWidget widget{"w", &log};
};

TEST_F(WindowProcTest, TenTimersWhileTheLoopIsBusyQueueOneRecord)
{
    // A timer that finds one already waiting adds nothing, so a slow loop does not come back to a
    // pile of old timers.
    for (int i = 0; i < 10; ++i)
        app.Send(Msg::Timer, 100);
    EXPECT_EQ(app.GetInputQueue().Size(), 1u);
}

TEST_F(WindowProcTest, KeysAfterAQueuedCloseAreDroppedAndTheCloseAsksToQuit)
{
    app.Send(Msg::KeyDown, 'A');
    EXPECT_EQ(app.Send(Msg::Close), -1);
    EXPECT_EQ(app.closeHooks, 1);
    app.Send(Msg::KeyDown, 'B');
    app.Send(Msg::Char, 'b');
    // The two records are the first key and the close. The later key and character were dropped on
    // arrival, not when the queue was processed.
    EXPECT_EQ(app.GetInputQueue().Size(), 2u);

    app.ProcessAll();
    EXPECT_EQ(Events("KeyDown"), (std::vector<std::string>{"KeyDown 65"}));
    EXPECT_EQ(app.quitRequests, 1);
}

TEST_F(WindowProcTest, KeysAndCharactersReachTheFocusedWidgetOnePerPass)
{
    app.Send(Msg::KeyDown, VK::Back);
    app.Send(Msg::Char, 8);
    app.Send(Msg::KeyUp, VK::Back);
    // One pass handles one record, so the log has a single entry although three are waiting. On
    // the empty queue at the end the same call returns false.
    EXPECT_TRUE(app.ProcessQueuedMessage(true));
    EXPECT_EQ(log.size(), 1u);
    app.ProcessAll();
    EXPECT_EQ(Events("w:"), (std::vector<std::string>{"KeyDown 8", "Char 8", "KeyUp 8"}));
    EXPECT_FALSE(app.ProcessQueuedMessage(true));
}

TEST_F(WindowProcTest, NothingIsQueuedWhileASystemPopupIsOpen)
{
    app.mSystemPopupOpen = true;
    app.Send(Msg::KeyDown, 'A');
    app.Send(Msg::LButtonDown, 0, Plox::PackPoint(5, 5));
    app.Send(Msg::Close);
    EXPECT_TRUE(app.GetInputQueue().Empty());
    // The close is stopped as well, before its hook runs, so a popup cannot have the application
    // closed beneath it.
    EXPECT_EQ(app.closeHooks, 0);
}

TEST_F(WindowProcTest, PressesGiveTheirClickCountsAndTheCaptureFollowsTheButtons)
{
    struct Case
    {
        std::uint32_t message;
        std::string expected;
    };
    // The count tells the button and the kind of press: 1 and 2 for the left button, -1 and -2 for
    // the right, 3 for the middle. A release after a double click reports the single count again.
    // The order matters, as each press is released before the next.
    const std::vector<Case> cases = {
        {Msg::LButtonDown, "Down 10,20 1"},    {Msg::LButtonUp, "Up 10,20 1"},
        {Msg::LButtonDblClk, "Down 10,20 2"},  {Msg::LButtonUp, "Up 10,20 1"},
        {Msg::RButtonDown, "Down 10,20 -1"},   {Msg::RButtonUp, "Up 10,20 -1"},
        {Msg::RButtonDblClk, "Down 10,20 -2"}, {Msg::RButtonUp, "Up 10,20 -1"},
        {Msg::MButtonDown, "Down 10,20 3"},    {Msg::MButtonUp, "Up 10,20 3"},
    };
    for (const Case& c : cases)
    {
        log.clear();
        app.Send(c.message, 0, Plox::PackPoint(10, 20));
        app.ProcessAll();
        // The first two letters, "Do" or "Up", pick out presses or releases and leave aside other
        // events the message may cause.
        const auto downs = Events(c.expected.substr(0, 2));
        ASSERT_EQ(downs.size(), 1u) << c.expected;
        EXPECT_EQ(downs[0], c.expected);
    }
    EXPECT_EQ(app.mLastMousePos, (Plox::TPoint<int>{10, 20}));

    // Left, then right, then the left released: the capture stays until the
    // right button is released too.
    app.Send(Msg::LButtonDown, 0, Plox::PackPoint(1, 1));
    app.Send(Msg::RButtonDown, 0, Plox::PackPoint(1, 1));
    app.Send(Msg::LButtonUp, 0, Plox::PackPoint(1, 1));
    app.ProcessAll();
    EXPECT_TRUE(app.IsMouseCaptured());
    app.Send(Msg::RButtonUp, 0, Plox::PackPoint(1, 1));
    app.ProcessAll();
    EXPECT_FALSE(app.IsMouseCaptured());
}

TEST_F(WindowProcTest, MousePositionsAreScaledToTheGameArea)
{
    // The window is twice the size of the game area in both directions, so 200,100 in the window
    // is 100,50 in the game. The stored last position is in game units too.
    manager().SetWindowScaling(Plox::TRect<int>(0, 0, 640, 480), Plox::TRect<int>(0, 0, 1280, 960));
    app.Send(Msg::LButtonDown, 0, Plox::PackPoint(200, 100));
    app.ProcessAll();
    EXPECT_EQ(Events("Down"), (std::vector<std::string>{"Down 100,50 1"}));
    EXPECT_EQ(app.mLastMousePos, (Plox::TPoint<int>{100, 50}));
}

TEST_F(WindowProcTest, IgnoredMouseInputMovesThePositionButReachesNoWidget)
{
    // The press must not capture the mouse either, or the capture would outlast the time in which
    // input is ignored. The last position is the release's, 31,41.
    app.SetMouseIgnored(true);
    app.Send(Msg::LButtonDown, 0, Plox::PackPoint(30, 40));
    app.Send(Msg::LButtonUp, 0, Plox::PackPoint(31, 41));
    app.Send(Msg::MouseWheel, Plox::PackWheel(120, 0), 0);
    app.ProcessAll();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(app.mLastMousePos, (Plox::TPoint<int>{31, 41}));
    EXPECT_FALSE(app.IsMouseCaptured());
    app.SetMouseIgnored(false);
    app.Send(Msg::LButtonDown, 0, Plox::PackPoint(30, 40));
    app.ProcessAll();
    EXPECT_EQ(Events("Down"), (std::vector<std::string>{"Down 30,40 1"}));
}

TEST_F(WindowProcTest, WheelNotchesAreCutTowardsZero)
{
    // One notch is 120. 119 / 120 gives 0, and -130 / 120 gives -1, not the -2 that rounding down
    // would give.
    for (const int delta : {120, -240, 119, -130, 240 * 100})
        app.Send(Msg::MouseWheel, Plox::PackWheel(delta, 0), 0);
    app.ProcessAll();
    // 24000 / 120 = 200 does not fit a signed byte: it wraps as a byte does.
    EXPECT_EQ(Events("Wheel"),
              (std::vector<std::string>{"Wheel 1", "Wheel -2", "Wheel 0", "Wheel -1", "Wheel -56"}));
}

TEST_F(WindowProcTest, AltF4ClosesAndOtherAltKeysStopAtTheWindowProcedure)
{
    // Alt with another key ends here: the result 0 marks it as handled, and no close follows.
    EXPECT_EQ(app.Send(Msg::SysKeyDown, 'X'), 0);
    EXPECT_EQ(app.closeHooks, 0);
    // F1 + 3 is F4, as the function keys have consecutive codes. The message kind itself says that
    // Alt is held, so no press of Alt is sent first.
    app.Send(Msg::SysKeyDown, VK::F1 + 3);
    EXPECT_EQ(app.closeHooks, 1);
    ASSERT_FALSE(app.GetInputQueue().Empty());
    EXPECT_EQ(app.GetInputQueue().Records().back().message, Msg::Close);
    EXPECT_EQ(app.Send(Msg::SysChar, 'r'), 0);
}

TEST_F(WindowProcTest, CtrlAltDSwitchesTheDeveloperKeysWhichThenSeeKeysFirst)
{
    app.takenDebugKey = 'Q';
    auto press = [&](int key)
    {
        app.Send(Msg::KeyDown, std::uint32_t(key));
        app.ProcessAll();
    };
    // The developer keys are still off, so the hook is not asked, not even for the key it would
    // take.
    press('Q');
    EXPECT_TRUE(app.debugKeys.empty());
    press(VK::Control);
    press(VK::Menu);
    press('D');
    EXPECT_TRUE(app.mDebugKeysEnabled);
    // Both keys are let go and the log is cleared, so that Q and W count as plain presses and
    // nothing from the switching is left in the log.
    app.Send(Msg::KeyUp, VK::Control);
    app.Send(Msg::KeyUp, VK::Menu);
    app.ProcessAll();
    log.clear();
    press('Q');
    press('W');
    // D is in the list too: the keys are switched on before the hook is asked about that same
    // press. Q is taken, while W, code 87, is seen by the hook and still goes to the widget.
    EXPECT_EQ(app.debugKeys, (std::vector<int>{'D', 'Q', 'W'}));
    // The taken key never reaches the widget.
    EXPECT_EQ(Events("KeyDown"), (std::vector<std::string>{"KeyDown 87"}));
}

TEST_F(WindowProcTest, ThePointerLeavingTheWindowIsNoticedAtTheTimer)
{
    app.mRunning = true;
    app.Send(Msg::MouseMove, 0, Plox::PackPoint(3, 4));
    app.ProcessAll();
    EXPECT_TRUE(app.mMouseInWindow);
    // No message says that the pointer has left. The next timer asks ProbeMouse, and its answer
    // clears the flag in the application and in the widget manager.
    app.probe = {false, 700, 10};
    app.Send(Msg::Timer);
    app.ProcessAll();
    EXPECT_FALSE(app.mMouseInWindow);
    EXPECT_FALSE(manager().IsMouseInWindow());
}

TEST_F(WindowProcTest, WhileRecordingEveryTakenRecordIsRecordedFirst)
{
    app.mRecordingDemo = true;
    app.mRunning = true;
    app.Send(Msg::KeyDown, 'A');
    app.Send(Msg::MouseMove, 0, Plox::PackPoint(1, 2));
    app.ProcessAll();
    ASSERT_EQ(app.recorded.size(), 2u);
    // The record is kept as it was queued, with the window, the message and both parameters, which
    // is what a playback needs to repeat it.
    EXPECT_EQ(app.recorded[0], (InputRecord{Plox::kMainWindow, Msg::KeyDown, 'A', 0}));
    // The first mouse message brought the pointer in; the timer sees it leave.
    app.probe = {false, 0, 0};
    app.Send(Msg::Timer);
    app.ProcessAll();
    EXPECT_EQ(app.crossings, (std::vector<bool>{true, false}));
}

TEST_F(WindowProcTest, DuringPlaybackKeysDriveThePlaybackAndOnlyTheCloseIsHandled)
{
    // The developer keys were never switched on here, yet the key reaches their hook: playback
    // passes keys there by itself. Characters go to the playback hook, and the mouse press is
    // dropped.
    app.mPlayingDemo = true;
    app.Send(Msg::Char, 'p');
    app.Send(Msg::KeyDown, 'P');
    app.Send(Msg::LButtonDown, 0, Plox::PackPoint(5, 5));
    app.Send(Msg::Close);
    app.ProcessAll();
    EXPECT_EQ(app.playbackChars, (std::vector<std::uint32_t>{'p'}));
    EXPECT_EQ(app.debugKeys, (std::vector<int>{'P'}));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(app.quitRequests, 1);
}

TEST_F(WindowProcTest, AScreenSaverSwallowsThreeMovesAndClosesOnTheFourthOrAKey)
{
    app.mScreenSaverMode = true;
    // The pointer starts at 10,10 and the first message reports that place, so it does not count.
    // The moves to 11, 12 and 13 are the three that are swallowed, and the one to 20 closes.
    app.probe = {true, 10, 10};
    // The same place is no move.
    EXPECT_EQ(app.Send(Msg::MouseMove, 0, Plox::PackPoint(10, 10)), 0);
    for (int i = 1; i <= 3; ++i)
        app.Send(Msg::MouseMove, 0, Plox::PackPoint(10 + i, 10));
    EXPECT_TRUE(app.GetInputQueue().Empty());
    EXPECT_EQ(app.closeHooks, 0);
    app.Send(Msg::MouseMove, 0, Plox::PackPoint(20, 10));
    EXPECT_EQ(app.closeHooks, 1);
    app.ProcessAll();
    EXPECT_EQ(app.quitRequests, 1);

    // A new application, because the first has used up its moves and been asked to quit. One key
    // is enough here, and what lands in the queue is the close and not the key.
    InputApp keyed;
    keyed.mScreenSaverMode = true;
    keyed.Send(Msg::KeyDown, 'A');
    EXPECT_EQ(keyed.closeHooks, 1);
    ASSERT_EQ(keyed.GetInputQueue().Size(), 1u);
    EXPECT_EQ(keyed.GetInputQueue().Records().front().message, Msg::Close);
}

TEST_F(WindowProcTest, FocusLossAndMinimisingMuteAndRestoreUnmutes)
{
    app.Send(Msg::ActivateApp, 0);
    app.ProcessAll();
    EXPECT_FALSE(app.mActive);
    EXPECT_TRUE(app.IsMuted());
    app.Send(Msg::ActivateApp, 1);
    app.ProcessAll();
    EXPECT_FALSE(app.IsMuted());

    app.Send(Msg::Size, Msg::kSizeMinimized);
    // The raw flag changes as soon as the message arrives, the other one when the queue is
    // processed. The muting follows the second.
    EXPECT_TRUE(app.mMinimizedRaw);
    app.ProcessAll();
    EXPECT_TRUE(app.mMinimized);
    EXPECT_TRUE(app.IsMuted());
    app.Send(Msg::Size, Msg::kSizeRestored);
    app.ProcessAll();
    EXPECT_FALSE(app.mMinimized);
    EXPECT_FALSE(app.IsMuted());
    // Each automatic mute was taken back exactly once; a leftover would keep the sound off after
    // the window is restored.
    EXPECT_EQ(app.GetMuteCount(), 0);
}

TEST_F(WindowProcTest, APendingWebAddressCountsAsOpenedWhenTheBrowserTakesTheFocus)
{
    // Losing the focus while an address is pending is taken as the browser coming to the front. As
    // mQuitAfterUrl is set, the application then shuts down.
    app.mUrlPending = true;
    app.mQuitAfterUrl = true;
    app.Send(Msg::ActivateApp, 0);
    app.ProcessAll();
    EXPECT_FALSE(app.mUrlPending);
    EXPECT_TRUE(app.IsShutdown());
}

TEST_F(WindowProcTest, APendingWebAddressIsDecidedBySteadyTimers)
{
    app.mRunning = true;
    // Moves the clock on by 100 ms per timer and handles each at once, so timersFor(12000) is 120
    // evenly spaced timers.
    auto timersFor = [&](int ms)
    {
        for (int t = 0; t < ms; t += 100)
        {
            app.clock.Advance(100);
            app.Send(Msg::Timer);
            app.ProcessAll();
        }
    };
    // Still active 12 s after the browser was asked: it failed.
    app.mUrlPending = true;
    app.mUrlOpenTime = app.clock.now;
    timersFor(12000);
    // Exactly 12 s after the request nothing is decided yet; the limit has to be passed, which the
    // next 200 ms do.
    EXPECT_TRUE(app.mUrlPending);
    timersFor(200);
    EXPECT_FALSE(app.mUrlPending);
    EXPECT_FALSE(app.IsShutdown());

    // Inactive after 8 s (the browser has the focus): it opened. The
    // timers stalled for a second, so they must run steadily for 5 s again.
    app.mUrlPending = true;
    app.mUrlOpenTime = app.clock.now;
    app.mActive = false;
    app.UpdateActiveState();
    // A jump of the clock without timers is the stall.
    app.clock.Advance(1000);
    timersFor(4900);
    // 5.9 s have gone by since the request, 4.9 s of them with steady timers, so neither the 8 s
    // nor the 5 s is reached. The next 3.2 s make it 9.1 s and 8.1 s, and both are met.
    EXPECT_TRUE(app.mUrlPending);
    timersFor(3200);
    EXPECT_FALSE(app.mUrlPending);
}

} // namespace

namespace
{

TEST(WindowProcScreenModeTest, AltEnterSwitchesTheScreenModeAndMakesTheWindowAgain)
{
    AppTest::TestApp app;
    app.StartWindowed("WindowProcTest");
    ASSERT_TRUE(app.IsInitialized());
    ASSERT_NE(app.GetMainWindow(), nullptr);
    ASSERT_EQ(app.GetMainWindow()->Mode(), Platform::WindowMode::Windowed);

    // Alt arrives as a plain key and Enter as a system key because Alt is held. The switch itself
    // happens while the queue is processed, so the new mode can be checked straight after.
    auto altEnter = [&]
    {
        app.MainWindowProc(Plox::kMainWindow, Msg::KeyDown, VK::Menu, 0);
        app.MainWindowProc(Plox::kMainWindow, Msg::SysKeyDown, VK::Return, 0);
        app.ProcessQueuedMessage(false);
    };
    altEnter();
    EXPECT_FALSE(app.mWindowed);
    // The window is fetched afresh after each switch, since the switch replaces it and an older
    // pointer would no longer be valid.
    ASSERT_NE(app.GetMainWindow(), nullptr);
    EXPECT_TRUE(app.GetMainWindow()->IsOpen());
    EXPECT_EQ(app.GetMainWindow()->Mode(), Platform::WindowMode::FullScreenDesktop);
    // The keys held when the switch came are forgotten.
    EXPECT_FALSE(app.GetWidgetManager()->IsKeyDown(VK::Menu));
    EXPECT_FALSE(app.mAltDown);

    altEnter();
    EXPECT_TRUE(app.mWindowed);
    EXPECT_EQ(app.GetMainWindow()->Mode(), Platform::WindowMode::Windowed);

    // A locked windowed mode does not switch.
    app.mWindowedLocked = true;
    // With the lock set, the same keys that switched twice before leave the windowed mode as it
    // is.
    altEnter();
    EXPECT_TRUE(app.mWindowed);
}

// Alt+Enter held down: one switch. The keyboard repeats the held keys, and the toolkit presses
// keys held while the window was replaced anew for the new window; neither switches again (each
// new window switched again, four times a second, for as long as the keys were held). Released
// and pressed again, it switches.
TEST(WindowProcScreenModeTest, AnAltEnterHeldDownSwitchesOnce)
{
    AppTest::TestApp app;
    app.StartWindowed("WindowProcTest");
    ASSERT_TRUE(app.IsInitialized());
    // Asks for the main window at each call, because a switch replaces it between calls. A failed
    // ASSERT_TRUE leaves just this lambda, not the test.
    const auto key = [&](Platform::WindowEventKind kind, int virtualKey, bool repeat)
    {
        Platform::WindowEvent event;
        event.kind = kind;
        event.virtualKey = virtualKey;
        event.repeat = repeat;
        event.alt = true;
        ASSERT_TRUE(app.GetMainWindow()->PostEvent(event));
    };
    // Twenty passes of 10 ms on the test's clock give the events time to go through the window,
    // the queue and the switch.
    const auto run = [&]
    {
        bool updated = false;
        for (int i = 0; i < 20; ++i)
        {
            app.clock.Advance(10);
            app.StepApp(updated);
        }
    };
    using Kind = Platform::WindowEventKind;
    key(Kind::KeyDown, VK::Menu, false);
    key(Kind::KeyDown, VK::Return, false);
    run();
    ASSERT_FALSE(app.mWindowed) << "Alt+Enter did not switch";

    // First the keyboard's own repeat, which is marked as one.
    key(Kind::KeyDown, VK::Return, true);
    run();
    EXPECT_FALSE(app.mWindowed) << "the keyboard's repeat switched again";
    // Now the same keys without the repeat mark, as the toolkit sends them to a new window. They
    // look like new presses; that no release came before them is what tells them apart.
    key(Kind::KeyDown, VK::Menu, false);
    key(Kind::KeyDown, VK::Return, false);
    run();
    EXPECT_FALSE(app.mWindowed) << "the keys held through the window's replacement switched again";

    // Enter alone is released and pressed again while Alt stays down, which is enough for a new
    // switch.
    key(Kind::KeyUp, VK::Return, false);
    key(Kind::KeyDown, VK::Return, false);
    run();
    EXPECT_TRUE(app.mWindowed) << "a new press did not switch";
}

} // namespace

namespace
{

TEST(WindowProcPumpTest, WindowEventsReachTheWidgetsThroughTheQueueAndACloseEndsTheRun)
{
    AppTest::TestApp app;
    app.StartWindowed("WindowProcPumpTest");
    ASSERT_TRUE(app.IsInitialized());
    WidgetTest::EventLog log;
    // Declared after the application, so it is destroyed first and has to be detached at the end
    // of the test.
    WidgetTest::TestWidget widget{"w", &log};
    widget.SetBounds(0, 0, 640, 480);
    app.GetWidgetManager()->InsertChild(&widget);
    app.GetWidgetManager()->SetFocus(&widget);

    Platform::Window& window = *app.GetMainWindow();
    Platform::WindowEvent key;
    key.kind = Platform::WindowEventKind::KeyDown;
    key.virtualKey = 'A';
    ASSERT_TRUE(window.PostEvent(key));
    Platform::WindowEvent text;
    text.kind = Platform::WindowEventKind::Text;
    // The UTF-8 form of one character: 0xC4 gives 4 x 64 = 256 and 0x85 adds 5, so the widget must
    // get a single Char 261 and not two bytes.
    text.text = "\xC4\x85";
    ASSERT_TRUE(window.PostEvent(text));
    Platform::WindowEvent close;
    close.kind = Platform::WindowEventKind::Close;
    ASSERT_TRUE(window.PostEvent(close));
    // The first key once more, now behind the close. It can still be posted; it must merely not
    // reach the widget.
    ASSERT_TRUE(window.PostEvent(key));

    bool updated = false;
    // The limit of 20 passes lets the test fail instead of running on if the close does not shut
    // the application down.
    for (int i = 0; i < 20 && !app.IsShutdown(); ++i)
    {
        app.clock.Advance(10);
        app.StepApp(updated);
    }
    EXPECT_TRUE(app.IsShutdown());
    std::vector<std::string> input;
    for (const std::string& e : log)
        if (e.find("KeyDown") != std::string::npos || e.find("Char") != std::string::npos)
            input.push_back(e);
    // The key after the close is dropped.
    EXPECT_EQ(input, (std::vector<std::string>{"w:KeyDown 65", "w:Char 261"}));
    app.GetWidgetManager()->DetachChild(&widget);
}

// What a program reading its window late reads in one go: the focus coming back, the pointer moved
// onto a button, pressed and released there, and moved off again, all before the loop's next
// pass; or a press and a release where the pointer never was before. Each is handled before the
// next update, and the button under the press takes each click.
TEST(WindowProcPumpTest, AClickReadTogetherWithTheMoveAndTheFocusIsTakenWhereItLands)
{
    AppTest::TestApp app;
    app.StartWindowed("WindowProcPumpTest");
    ASSERT_TRUE(app.IsInitialized());
    WidgetTest::EventLog log;
    WidgetTest::RecordingListener listener(&log);
    Plox::ButtonWidget button(7, &listener);
    // The button covers x from 300 to 339 and y from 200 to 219, and the positions in the cases
    // below all lie inside it.
    button.Resize(300, 200, 40, 20);
    app.GetWidgetManager()->InsertChild(&button);

    Platform::Window& window = *app.GetMainWindow();
    const auto post = [&](Platform::WindowEventKind kind, int x, int y)
    {
        Platform::WindowEvent event;
        event.kind = kind;
        event.x = x;
        event.y = y;
        event.button = Platform::kMouseButtonLeft;
        event.clicks = 1;
        return window.PostEvent(event);
    };
    const auto clicks = [&]
    {
        // Counts the listener's entries that begin with "Press 7", where 7 is the id given to the
        // button.
        return std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.rfind("Press 7", 0) == 0; });
    };
    bool updated = false;
    const auto run = [&]
    {
        for (int i = 0; i < 10; ++i)
        {
            app.clock.Advance(10);
            app.StepApp(updated);
        }
    };
    using Kind = Platform::WindowEventKind;
    // The starting point for the cases: the window has the focus and the pointer is at 10,10, away
    // from the button.
    ASSERT_TRUE(post(Kind::FocusGained, 0, 0));
    ASSERT_TRUE(post(Kind::MouseMove, 10, 10));
    run();

    struct Case
    {
        const char* what;
        bool focusBack;
        bool moveFirst;
        int x;
        int y;
    };
    // The four combinations of the focus coming back or not and a move before the press or not.
    // Without the move, the press itself has to bring the pointer onto the button.
    const Case cases[] = {
        {"moved onto the button, pressed, released and moved off", false, true, 310, 210},
        {"the focus back, then moved onto the button and clicked", true, true, 335, 215},
        {"pressed and released where the pointer never was", false, false, 302, 202},
        {"the focus back with a press where the pointer never was", true, false, 320, 218},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        log.clear();
        if (c.focusBack)
        {
            ASSERT_TRUE(post(Kind::FocusLost, 0, 0));
            // The loss of the focus is handled in passes of its own, so that what is read together
            // with the click is the focus coming back.
            run();
            ASSERT_TRUE(post(Kind::FocusGained, 0, 0));
        }
        if (c.moveFirst)
        {
            ASSERT_TRUE(post(Kind::MouseMove, c.x, c.y));
        }
        ASSERT_TRUE(post(Kind::MouseDown, c.x, c.y));
        ASSERT_TRUE(post(Kind::MouseUp, c.x, c.y));
        // The pointer is off the button again before the loop has run once. The click must go by
        // the place of the press, not by where the pointer ends up.
        ASSERT_TRUE(post(Kind::MouseMove, 10, 10));
        run();
        // Exactly one: 0 would mean that the click was lost, 2 that it was taken twice.
        EXPECT_EQ(clicks(), 1) << ::testing::PrintToString(log);
    }
    app.GetWidgetManager()->DetachChild(&button);
}

} // namespace
