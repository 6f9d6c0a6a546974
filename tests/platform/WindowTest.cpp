#include "platform/Window.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowHandOver.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Platform::Window;
using Platform::WindowConfig;
using Platform::WindowEvent;
using Platform::WindowEventKind;

WindowConfig Config(int width = 1024, int height = 768)
{
    WindowConfig config;
    config.title = "Plox \xC5\xBC\xC3\xB3\xC5\x82w"; // "Plox żółw"
    config.clientWidth = width;
    config.clientHeight = height;
    return config;
}

std::vector<WindowEvent> Drain(Window& window)
{
    std::vector<WindowEvent> events;
    window.PumpEvents([&](const WindowEvent& e) { events.push_back(e); });
    return events;
}

// Posts one event and returns what the pump hands back for it.
WindowEvent RoundTrip(Window& window, const WindowEvent& event)
{
    Drain(window);
    EXPECT_TRUE(window.PostEvent(event));
    const std::vector<WindowEvent> events = Drain(window);
    for (const WindowEvent& e : events)
    {
        if (e.kind == event.kind)
        {
            return e;
        }
    }
    ADD_FAILURE() << "event kind " << static_cast<int>(event.kind) << " not delivered";
    return WindowEvent{};
}

TEST(WindowTest, CreatesTheWindowWithItsClientSizeAndUtf8Title)
{
    Window window;
    ASSERT_TRUE(window.Create(Config())) << window.LastError();
    EXPECT_TRUE(window.IsOpen());
    EXPECT_EQ(window.ClientWidth(), 1024);
    EXPECT_EQ(window.ClientHeight(), 768);
    EXPECT_EQ(window.Title(), Config().title);
    window.SetTitle("Nowy tytu\xC5\x82");
    EXPECT_EQ(window.Title(), "Nowy tytu\xC5\x82");
    EXPECT_TRUE(window.IsVisible());
    EXPECT_FALSE(window.IsMinimized());

    window.Hide();
    EXPECT_FALSE(window.IsVisible());
    window.Show();
    window.RaiseAndFocus();
    window.ShowSystemCursor(false);
    window.ShowSystemCursor(true);
    EXPECT_TRUE(window.IsVisible());

    // Re-creating (a screen-mode change) replaces the window.
    ASSERT_TRUE(window.Create(Config(800, 600))) << window.LastError();
    EXPECT_EQ(window.ClientWidth(), 800);
    window.Destroy();
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(window.ClientWidth(), 0);
    EXPECT_EQ(window.Title(), "");
    EXPECT_EQ(window.PumpEvents(nullptr), 0);
}

TEST(WindowTest, ThereIsOnlyOneWindowAtATime)
{
    Window first;
    ASSERT_TRUE(first.Create(Config()));
    Window second;
    EXPECT_FALSE(second.Create(Config()));
    EXPECT_FALSE(second.LastError().empty());
    first.Destroy();
    EXPECT_TRUE(second.Create(Config())) << second.LastError();
}

TEST(WindowTest, PointerIsWarpedConfinedToOnePointAndReleased)
{
    Window closed;
    EXPECT_FALSE(closed.IsMouseConfined());
    const Platform::Rect point{30, 40, 1, 1};
    EXPECT_FALSE(closed.ConfineMouse(&point));
    EXPECT_TRUE(closed.ConfineMouse(nullptr));

    Window window;
    ASSERT_TRUE(window.Create(Config()));
    Drain(window);
    window.WarpMouse(30, 40);
    Drain(window);
    EXPECT_EQ(window.LastMousePosition(), (Platform::Point{30, 40}));
    EXPECT_TRUE(window.ConfineMouse(&point));
    EXPECT_TRUE(window.IsMouseConfined());
    EXPECT_TRUE(window.ConfineMouse(nullptr));
    EXPECT_FALSE(window.IsMouseConfined());
}

TEST(WindowTest, RefusesAnEmptyClientArea)
{
    Window window;
    EXPECT_FALSE(window.Create(Config(0, 768)));
    EXPECT_FALSE(window.IsOpen());
}

TEST(WindowTest, DesktopReportsAModeWithAndWithoutAWindow)
{
    Platform::DesktopInfo desktop;
    ASSERT_TRUE(Platform::QueryDesktop(desktop));
    EXPECT_GT(desktop.mode.width, 0);
    EXPECT_GT(desktop.mode.height, 0);
    EXPECT_GE(desktop.mode.bitsPerPixel, 16);
    EXPECT_LE(desktop.usableBounds.width, desktop.bounds.width);

    Window window;
    ASSERT_TRUE(window.Create(Config()));
    const Platform::DisplayModeInfo mode = window.DesktopMode();
    EXPECT_EQ(mode.width, desktop.mode.width);
    EXPECT_EQ(mode.height, desktop.mode.height);
}

TEST(WindowTest, FullScreenDesktopWindowOpens)
{
    WindowConfig config = Config();
    config.mode = Platform::WindowMode::FullScreenDesktop;
    Window window;
    ASSERT_TRUE(window.Create(config)) << window.LastError();
    EXPECT_EQ(window.Mode(), Platform::WindowMode::FullScreenDesktop);
    EXPECT_GT(window.ClientWidth(), 0);
}

// A desktop larger than the window system makes windows: the full-screen window is refused in
// the window system's own words, and the window there was stays as it was, with its events.
TEST(WindowTest, AWindowTheSystemRefusesLeavesTheOldOneAsItWas)
{
    Window window;
    ASSERT_TRUE(window.Create(Config(640, 480))) << window.LastError();
    WindowConfig full = Config(640, 480);
    full.mode = Platform::WindowMode::FullScreenDesktop;
    Platform::SetHeadlessDesktopSize(20000, 15000);
    EXPECT_FALSE(window.Create(full));
    Platform::SetHeadlessDesktopSize(0, 0);
    EXPECT_EQ(window.LastError(), "Create window: Window is too large.");
    ASSERT_TRUE(window.IsOpen());
    EXPECT_EQ(window.Mode(), Platform::WindowMode::Windowed);
    EXPECT_EQ(window.ClientWidth(), 640);
    WindowEvent move;
    move.kind = WindowEventKind::MouseMove;
    move.x = 12;
    move.y = 34;
    EXPECT_EQ(RoundTrip(window, move).x, 12);

    ASSERT_TRUE(window.Create(full)) << window.LastError();
    EXPECT_EQ(window.Mode(), Platform::WindowMode::FullScreenDesktop);
}

// The desktop resizes the window: its client size follows, and the pump says so.
TEST(WindowTest, AResizedWindowReportsItsNewSize)
{
    Window window;
    ASSERT_TRUE(window.Create(Config(1024, 768))) << window.LastError();
    Drain(window);
    window.ResizeClient(800, 600);
    EXPECT_EQ(window.ClientWidth(), 800);
    EXPECT_EQ(window.ClientHeight(), 600);
    bool reported = false;
    for (const WindowEvent& e : Drain(window))
        reported = reported || (e.kind == WindowEventKind::Resized && e.x == 800 && e.y == 600);
    EXPECT_TRUE(reported);
}

TEST(WindowTest, KeysArriveAsVirtualKeyCodes)
{
    Window window;
    ASSERT_TRUE(window.Create(Config()));
    namespace Vk = Platform::VirtualKey;
    const int keys[] = {'A',        'Z',          '0',         '9',       Vk::Return,  Vk::Escape,
                        Vk::Space,  Vk::Back,     Vk::Tab,     Vk::Left,  Vk::Up,      Vk::Right,
                        Vk::Down,   Vk::F1,       Vk::F1 + 11, Vk::Shift, Vk::Control, Vk::Menu,
                        Vk::Delete, Vk::Home,     Vk::End,     Vk::Prior, Vk::Next,    Vk::Numpad0 + 5,
                        Vk::Add,    Vk::OemMinus, Vk::Oem7};
    for (int key : keys)
    {
        WindowEvent down;
        down.kind = WindowEventKind::KeyDown;
        down.virtualKey = key;
        down.shift = true;
        down.repeat = true;
        const WindowEvent got = RoundTrip(window, down);
        EXPECT_EQ(got.virtualKey, key);
        EXPECT_TRUE(got.shift);
        EXPECT_FALSE(got.control);
        EXPECT_TRUE(got.repeat);

        WindowEvent up;
        up.kind = WindowEventKind::KeyUp;
        up.virtualKey = key;
        up.control = true;
        const WindowEvent gotUp = RoundTrip(window, up);
        EXPECT_EQ(gotUp.virtualKey, key);
        EXPECT_TRUE(gotUp.control);
    }
}

TEST(WindowTest, UnknownKeysHaveCodeZero)
{
    EXPECT_EQ(Platform::ToolkitKeyFromVirtualKey(0xFF), 0);
    EXPECT_EQ(Platform::VirtualKeyFromToolkitKey(0), 0);
}

TEST(WindowTest, MouseEventsCarryPositionButtonsAndClicks)
{
    Window window;
    ASSERT_TRUE(window.Create(Config()));

    WindowEvent move;
    move.kind = WindowEventKind::MouseMove;
    move.x = 100;
    move.y = 200;
    WindowEvent got = RoundTrip(window, move);
    EXPECT_EQ(got.x, 100);
    EXPECT_EQ(got.y, 200);
    EXPECT_EQ(got.buttons & (Platform::kMouseStateLeft | Platform::kMouseStateRight), 0u);
    EXPECT_EQ(window.LastMousePosition(), (Platform::Point{100, 200}));

    WindowEvent down;
    down.kind = WindowEventKind::MouseDown;
    down.button = Platform::kMouseButtonRight;
    down.clicks = 2;
    down.x = 10;
    down.y = 20;
    got = RoundTrip(window, down);
    EXPECT_EQ(got.button, Platform::kMouseButtonRight);
    EXPECT_EQ(got.clicks, 2);
    EXPECT_NE(got.buttons & Platform::kMouseStateRight, 0u) << "the pressed button counts as held";
    EXPECT_EQ(window.LastMousePosition(), (Platform::Point{10, 20}));

    WindowEvent drag;
    drag.kind = WindowEventKind::MouseMove;
    drag.x = 11;
    drag.y = 21;
    drag.buttons = Platform::kMouseStateRight;
    got = RoundTrip(window, drag);
    EXPECT_EQ(got.buttons & Platform::kMouseStateRight, Platform::kMouseStateRight);

    WindowEvent up = down;
    up.kind = WindowEventKind::MouseUp;
    got = RoundTrip(window, up);
    EXPECT_EQ(got.button, Platform::kMouseButtonRight);
    EXPECT_EQ(got.buttons & Platform::kMouseStateRight, 0u);

    WindowEvent wheel;
    wheel.kind = WindowEventKind::MouseWheel;
    wheel.wheelDelta = -240;
    wheel.x = 5;
    wheel.y = 6;
    got = RoundTrip(window, wheel);
    EXPECT_EQ(got.wheelDelta, -240);
    EXPECT_EQ(got.x, 5);
}

TEST(WindowTest, TextAndWindowStateEventsPassThrough)
{
    Window window;
    ASSERT_TRUE(window.Create(Config()));

    WindowEvent text;
    text.kind = WindowEventKind::Text;
    text.text = "\xC5\xBC"; // "ż"
    EXPECT_EQ(RoundTrip(window, text).text, "\xC5\xBC");

    // Text longer than one toolkit event holds is cut at a character boundary.
    text.text = std::string(29, 'a') + "\xC5\xBC\xC5\xBC";
    EXPECT_EQ(RoundTrip(window, text).text, std::string(29, 'a') + "\xC5\xBC");
    text.text = std::string(30, 'a') + "\xC5\xBC";
    EXPECT_EQ(RoundTrip(window, text).text, std::string(30, 'a'));

    const WindowEventKind kinds[] = {
        WindowEventKind::Close,      WindowEventKind::FocusGained, WindowEventKind::FocusLost,
        WindowEventKind::Minimized,  WindowEventKind::Restored,    WindowEventKind::Exposed,
        WindowEventKind::MouseEnter, WindowEventKind::MouseLeave,  WindowEventKind::Quit};
    for (WindowEventKind kind : kinds)
    {
        WindowEvent e;
        e.kind = kind;
        RoundTrip(window, e);
    }
    WindowEvent resized;
    resized.kind = WindowEventKind::Resized;
    resized.x = 640;
    resized.y = 480;
    const WindowEvent got = RoundTrip(window, resized);
    EXPECT_EQ(got.x, 640);
    EXPECT_EQ(got.y, 480);
}

} // namespace

namespace
{

// A window replaced by another (a switch of the screen mode): a button released over the old
// window ends the press made there, as the new window's release at the same place on the
// desktop; a key held through the replacement and pressed again for the new window is the same
// hold (a repeat) until it is released.
TEST(WindowReplacementTest, AReleaseOverTheOldWindowAndAKeyHeldThroughReachTheNewOne)
{
    Window window;
    WindowConfig first = Config(640, 480);
    first.preferredPosition = Platform::Point{100, 50};
    ASSERT_TRUE(window.Create(first)) << window.LastError();
    const Platform::Point oldOrigin = window.ClientOrigin();

    WindowEvent returnKey;
    returnKey.kind = WindowEventKind::KeyDown;
    returnKey.virtualKey = Platform::VirtualKey::Return;
    EXPECT_FALSE(RoundTrip(window, returnKey).repeat);

    // The release of a press on the old window, at (10, 20) of its client area, is still queued
    // when the window is replaced.
    WindowEvent release;
    release.kind = WindowEventKind::MouseUp;
    release.button = Platform::kMouseButtonLeft;
    release.clicks = 1;
    release.x = 10;
    release.y = 20;
    ASSERT_TRUE(window.PostEvent(release));
    // The old window still holds the pointer: a click made over the new window comes to the old
    // one. It is the new window's where it lies in the new window; a press outside the new
    // window is nobody's.
    WindowEvent press = release;
    press.kind = WindowEventKind::MouseDown;
    press.x = 400;
    press.y = 300;
    ASSERT_TRUE(window.PostEvent(press));
    WindowEvent pressOutside = press;
    pressOutside.x = 0;
    pressOutside.y = 0;
    ASSERT_TRUE(window.PostEvent(pressOutside));
    WindowConfig second = Config(800, 600);
    second.preferredPosition = Platform::Point{300, 200};
    ASSERT_TRUE(window.Create(second)) << window.LastError();
    const Platform::Point newOrigin = window.ClientOrigin();
    const int dx = newOrigin.x - oldOrigin.x;
    const int dy = newOrigin.y - oldOrigin.y;
    ASSERT_GT(dx, 0) << "the new window lies right of the old one";
    ASSERT_TRUE(400 - dx >= 0 && 300 - dy >= 0 && 400 - dx < 800 && 300 - dy < 600);
    std::vector<WindowEvent> clicks;
    for (const WindowEvent& e : Drain(window))
        if (e.kind == WindowEventKind::MouseUp || e.kind == WindowEventKind::MouseDown)
            clicks.push_back(e);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].kind, WindowEventKind::MouseUp);
    EXPECT_EQ(clicks[0].button, Platform::kMouseButtonLeft);
    EXPECT_EQ(clicks[0].x, 10 - dx) << "a release is handed on wherever it is";
    EXPECT_EQ(clicks[0].y, 20 - dy);
    EXPECT_EQ(clicks[1].kind, WindowEventKind::MouseDown);
    EXPECT_EQ(clicks[1].x, 400 - dx);
    EXPECT_EQ(clicks[1].y, 300 - dy);

    EXPECT_TRUE(RoundTrip(window, returnKey).repeat) << "the key held through the replacement is a new press";
    WindowEvent up = returnKey;
    up.kind = WindowEventKind::KeyUp;
    RoundTrip(window, up);
    EXPECT_FALSE(RoundTrip(window, returnKey).repeat) << "a press after the release counts as a repeat";
}

// The keys carried over to a new window count as held until their release, or until the
// toolkit has read every pending event a second after the new window took the focus without a
// press of them (they were let go while no window of the program had the focus). Event times
// are the moments the toolkit read the events: a program busy for a while after the switch reads
// a held key's repeats late, all at once, and they are still the same hold.
TEST(WindowReplacementTest, KeysCarriedOverExpireOnceAReadASecondAfterTheFocusFindsNoPress)
{
    // Two keys by their scancodes (Return and the left Alt key).
    constexpr int kReturn = 40;
    constexpr int kAlt = 226;
    struct Case
    {
        const char* what;
        std::vector<std::uint32_t> reads; // the ends of the complete reads before the press
        std::uint32_t pressAt;            // the press's event time
        bool repeat;
    };
    // The new window takes the focus at 2000: the carried keys expire from 3000.
    const Case cases[] = {
        {"pressed within the second", {2100, 2500}, 2999, true},
        {"read late, with the read that brought it", {2100, 3800}, 3800, true},
        {"read late, while waiting for events", {2100, 2990}, 3200, true},
        {"after a read past the second found none", {2100, 3000, 3050}, 3050, false},
        {"read while waiting, after such a read", {2100, 3010}, 3020, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Platform::WindowHandOver handOver;
        bool repeat = false;
        handOver.KeyPressed(kReturn, 1000, repeat);
        handOver.KeyPressed(kAlt, 1000, repeat);
        EXPECT_FALSE(repeat);
        handOver.Retire(nullptr);
        handOver.KeyPressed(kAlt, 1200, repeat);
        EXPECT_TRUE(repeat) << "before the focus came";
        handOver.FocusGained(2000);
        for (const std::uint32_t read : c.reads)
            handOver.EventsRead(read);
        repeat = false;
        handOver.KeyPressed(kReturn, c.pressAt, repeat);
        EXPECT_EQ(repeat, c.repeat);
    }

    // A release ends the hold: a press after it is a new one, however soon.
    Platform::WindowHandOver handOver;
    bool repeat = false;
    handOver.KeyPressed(kReturn, 1000, repeat);
    handOver.Retire(nullptr);
    handOver.FocusGained(2000);
    handOver.KeyReleased(kReturn, 2050);
    handOver.KeyPressed(kReturn, 2100, repeat);
    EXPECT_FALSE(repeat);
}

// Another program's window takes the focus while keys are down: the toolkit lets go of them at
// the moment the focus goes, and the keyboard's repeat presses them anew once it is back. That
// press is the same hold (an Alt+Enter whose release never came switched again each time the
// game had the focus back); a key released before the focus went presses anew.
TEST(WindowReplacementTest, KeysDownAsTheFocusGoesAreTheSameHoldWhenItComesBack)
{
    constexpr int kReturn = 40;
    constexpr int kAlt = 226;
    constexpr int kSpace = 44;
    Platform::WindowHandOver handOver;
    bool repeat = false;
    handOver.KeyPressed(kAlt, 1000, repeat);
    handOver.KeyPressed(kReturn, 1000, repeat);
    handOver.KeyPressed(kSpace, 1200, repeat);
    handOver.KeyReleased(kSpace, 1500);
    // The toolkit's releases as the focus goes, at the time of the loss.
    handOver.KeyReleased(kReturn, 2000);
    handOver.KeyReleased(kAlt, 2000);
    handOver.FocusLost(2000);
    handOver.FocusGained(9000);
    for (const auto& [key, held] : {std::pair{kAlt, true}, std::pair{kReturn, true}, std::pair{kSpace, false}})
    {
        SCOPED_TRACE(key);
        repeat = false;
        handOver.KeyPressed(key, 9040, repeat);
        EXPECT_EQ(repeat, held);
    }
    // A release ends the hold: the next press is a new one.
    handOver.KeyReleased(kReturn, 9100);
    repeat = false;
    handOver.KeyPressed(kReturn, 9200, repeat);
    EXPECT_FALSE(repeat);

    // The toolkit's releases come one event after the other, right before the loss of the focus,
    // on a loaded machine some tens of milliseconds apart. A release with any other event between
    // it and the loss was the player's.
    handOver.KeyPressed(kAlt, 10000, repeat);
    handOver.KeyReleased(kReturn, 10990);
    handOver.OtherEvent();
    handOver.KeyReleased(kAlt, 11000);
    handOver.FocusLost(11060);
    handOver.FocusGained(12000);
    for (const auto& [key, held] : {std::pair{kAlt, true}, std::pair{kReturn, false}})
    {
        SCOPED_TRACE(key);
        repeat = false;
        handOver.KeyPressed(key, 12040, repeat);
        EXPECT_EQ(repeat, held);
    }
}

} // namespace
